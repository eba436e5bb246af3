/*
 * Tests Receivables directly. arrearsOf lists a client's returned, unsettled rentals, credits
 * first. spread divides a payment over those rows in order and writes the confirmation text. book
 * stores a spread on the rentals, the client's balance and each vehicle's takings. rowsOf builds
 * rows without a database, numbered from 1 with contracts n/05/2025, and grosze turns booked
 * amounts into plain numbers.
 */
#include "receivables/Receivables.h"
#include "receivables/ReceivablesFixture.h"

#include <gtest/gtest.h>

namespace {

QList<ArrearsRow> rowsOf(std::initializer_list<qint64> open)
{
    QList<ArrearsRow> rows;
    int n = 0;
    for (qint64 g : open) {
        ArrearsRow r;
        r.rentalId = ++n;
        r.contractNumber = QStringLiteral("%1/05/2025").arg(n);
        r.open = Money::fromGrosze(g);
        rows << r;
    }
    return rows;
}

QList<qint64> grosze(const QList<Money> &amounts)
{
    QList<qint64> out;
    for (Money m : amounts)
        out << m.grosze();
    return out;
}

} // namespace

TEST(Receivables, ListsReturnedRentalsWithOpenAmountsCreditsFirstThenByReturn)
{
    ArrearsOffice o;
    o.addRental(1, 20000, 5000, 12);      // 150 open, returned later
    o.addRental(2, 10000, 15000, 20);     // paid 50 above its due
    o.addRental(3, 30000, 0, 0);          // not back yet
    o.addRental(4, 8000, 8000, 5);        // settled
    o.addRental(5, 4000, 1000, 3, false); // trailer, returned first
    o.addClient(2, "Inny", "");
    o.addRental(6, 9900, 0, 1, true, 2); // someone else's
    Receivables r(o.p.db());
    const QList<ArrearsRow> rows = r.arrearsOf(1);
    // Rental 3 is not returned, rental 4 is settled and rental 6 belongs to client 2. That leaves
    // the credit first, then return day 3 before day 12.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].rentalId, 2);
    EXPECT_EQ(rows[0].open, Money::fromGrosze(-5000));
    EXPECT_EQ(rows[1].rentalId, 5);
    EXPECT_EQ(rows[1].kind, "p");
    EXPECT_EQ(rows[1].registration, "WB 1");
    EXPECT_EQ(rows[1].contractNumber, "5/05/2025");
    EXPECT_EQ(rows[1].returnedOn, QDate(2025, 5, 3));
    EXPECT_EQ(rows[2].rentalId, 1);
    EXPECT_EQ(rows[2].kind, "s");
    // 150 on rental 1, -50 on rental 2 and 30 on rental 5 give 130; an id with no rentals totals
    // zero.
    EXPECT_EQ(r.totalOf(1), Money::fromGrosze(15000 - 5000 + 3000));
    EXPECT_EQ(r.totalOf(3), Money());
}

TEST(Receivables, SpreadsThePaymentInRowOrder)
{
    // Rows come credits first, as the arrears list gives them. "balance" is what the client's
    // balance takes: always the sum booked on the rentals.
    const struct {
        const char *name;
        QList<ArrearsRow> rows;
        // The amount handed to spread, which may be negative or above the total.
        qint64 paid;
        QList<qint64> booked;
        qint64 balance;
    } cases[] = {
        {"partly", rowsOf({20000, 15000}), 30000, {20000, 10000}, 30000},
        {"exactly", rowsOf({20000, 15000}), 35000, {20000, 15000}, 35000},
        {"less than the first", rowsOf({20000, 15000}), 5000, {5000, 0}, 5000},
        {"nothing", rowsOf({20000, 15000}), 0, {0, 0}, 0},
        {"credit carried on", rowsOf({-5000, 20000, 3000}), 18000, {-5000, 20000, 3000}, 18000},
        {"credit then partly", rowsOf({-5000, 20000}), 10000, {-5000, 15000}, 10000},
        {"nothing with a credit", rowsOf({-5000, 20000}), 0, {-5000, 5000}, 0},
        {"two credits, negative total", rowsOf({-5000, -2000}), -7000, {-5000, -2000}, -7000},
        {"credits outweigh a debt", rowsOf({-5000, -4000, 2000}), -7000, {-5000, -4000, 2000}, -7000},
        {"credits outweigh two debts", rowsOf({-3000, -9000, 1000, 500}), -10500, {-3000, -9000, 1000, 500}, -10500},
        {"overpaid is cut to the total", rowsOf({-5000, 20000}), 20000, {-5000, 20000}, 15000},
        {"negative below the credits", rowsOf({-5000, -2000, 1000}), -9000, {-5000, -2000, 0}, -7000},
    };
    // In "nothing with a credit", paying 0 releases the -50 credit onto the 200 debt, booking -50
    // and +50. In "negative below the credits", -90 books both credits in full and nothing on the
    // debt, so the balance takes -70.
    for (const auto &c : cases) {
        const PaymentSpread s = Receivables::spread(c.rows, Money::fromGrosze(c.paid), QDate(2025, 5, 18));
        EXPECT_EQ(grosze(s.booked), c.booked) << c.name;
        EXPECT_EQ(s.paid, Money::fromGrosze(c.balance)) << c.name;
        Money sum;
        for (int i = 0; i < s.booked.size(); ++i) {
            sum += s.booked[i];
            // Every rental ends between settled and what it owed: never past zero, never further off.
            const Money before = c.rows[i].open, after = before - s.booked[i];
            EXPECT_TRUE(before < Money() ? after <= Money() && after >= before : after >= Money() && after <= before)
                << c.name << ": row " << i;
        }
        EXPECT_EQ(sum, s.paid) << c.name << ": the rentals take what the balance takes";
    }
}

TEST(Receivables, ConfirmationNamesEveryContract)
{
    const PaymentSpread partly =
        Receivables::spread(rowsOf({20000, 15000}), Money::fromGrosze(30000), QDate(2025, 5, 18));
    // Settled rows read "uregulowano należność"; other rows give what is still owed after the
    // payment.
    EXPECT_EQ(partly.confirmation, "Dnia 18.05.2025 do kasy wpłynęło 300,00zł.\r\rZaległe należności za wypożyczenia: "
                                   "\r - umowa wypożyczenia nr 1/05/2025 - uregulowano należność;"
                                   "\r - umowa wypożyczenia nr 2/05/2025 - pozostało do zapłaty 50,00zł.");
    const PaymentSpread none = Receivables::spread(rowsOf({20000, 15000}), Money(), QDate(2025, 5, 18));
    EXPECT_EQ(none.confirmation.count("pozostało do zapłaty"), 2);
    EXPECT_TRUE(none.confirmation.endsWith("pozostało do zapłaty 150,00zł."));
    EXPECT_EQ(Receivables::changeText(Money::fromGrosze(1250)), "Pobrano za wysoką kwotę. \rDo zwrotu 12,50 zł.");
}

TEST(Receivables, OlderDebtAndLaterCreditPaidExactlySettleEverything)
{
    // 200 owed, then 50 paid above a later rental: 150 settles both, and the balance ends where the
    // rentals say it should.
    ArrearsOffice o(-15000);
    // The later rental holds a -50 credit, which is booked first, so paying the total of 150 moves
    // 200 onto rental 1 and -50 onto rental 2.
    o.addRental(1, 20000, 0, 5);
    o.addRental(2, 10000, 15000, 9);
    Receivables r(o.p.db());
    const QList<ArrearsRow> rows = r.arrearsOf(1);
    const PaymentSpread s = Receivables::spread(rows, r.totalOf(1), QDate(2025, 5, 18));
    ASSERT_TRUE(r.book(1, rows, s));
    EXPECT_EQ(o.paid(1), 20000);
    EXPECT_EQ(o.paid(2), 10000);
    EXPECT_EQ(o.balance(), 0);
    EXPECT_TRUE(r.arrearsOf(1).isEmpty());
    EXPECT_TRUE(o.p.messages().shown.isEmpty());
}

TEST(Receivables, PaymentChangesTheTakingsOfEachVehicleByWhatItsRentalsTook)
{
    ArrearsOffice o(-17000);
    o.p.exec("UPDATE auto SET a_wplywy = 100000 WHERE a_id = 1"); // set by hand; never recomputed
    o.addRental(1, 10000, 13000, 3, false);                       // trailer rental paid 30 above its due
    o.addRental(2, 20000, 0, 5);
    o.addRental(3, 10000, 0, 6);
    o.addRental(4, 8000, 0, 7, false);
    Receivables r(o.p.db());
    const QList<ArrearsRow> rows = r.arrearsOf(1);
    // Rows run from the trailer credit of day 3 to the debts of days 5, 6 and 7.
    ASSERT_TRUE(r.book(1, rows, Receivables::spread(rows, Money::fromGrosze(25000), QDate(2025, 5, 18))));
    // The credit gives 30 back, so 280 reach the debts: 200 and 80 on the car, nothing on the trailer's debt.
    EXPECT_EQ(o.p.value("SELECT a_wplywy FROM auto WHERE a_id = 1").toLongLong(), 100000 + 20000 + 8000);
    EXPECT_EQ(o.p.value("SELECT p_wplywy FROM przyczep WHERE p_id = 1").toLongLong(), -3000);
    // The balance rises by the whole 250 paid, although 30 of credit was released inside the
    // spread.
    EXPECT_EQ(o.balance(), -17000 + 25000);
}

TEST(Receivables, PaymentFailingHalfWayStoresNothing)
{
    ArrearsOffice o(-35000);
    o.addRental(1, 20000, 0, 5);
    o.addRental(2, 15000, 0, 6);
    // The update of rental 2 fails after rental 1 has been handled, and the checks below show that
    // neither rental 1 nor the balance changed.
    o.p.refuseUpdates("wypozycz", "w_id", 2);
    Receivables r(o.p.db());
    const QList<ArrearsRow> rows = r.arrearsOf(1);
    EXPECT_FALSE(r.book(1, rows, Receivables::spread(rows, Money::fromGrosze(35000), QDate(2025, 5, 18))));
    EXPECT_EQ(o.balance(), -35000);
    EXPECT_EQ(o.paid(1), 0);
    EXPECT_TRUE(o.p.messages().saw("Błąd : zablokowane"));
    EXPECT_TRUE(o.p.messages().saw("Wpłata nie została zapisana."));
}

TEST(Receivables, DebtorsInPolishAlphabeticalOrder)
{
    ArrearsOffice o;
    // Code-point order would place Ł after Z; the expected order follows the Polish alphabet, with
    // Ł right after L and Ż after Z.
    const char *names[] = {"Żak Ewa", "Zalewski Adam", "Łukasik Jan", "Lis Anna"};
    for (int i = 0; i < 4; ++i) {
        o.addClient(10 + i, QString::fromUtf8(names[i]), "F");
        o.addRental(10 + i, 1000 * (i + 1), 0, 5, true, 10 + i);
    }
    o.addRental(20, 500, 0, 5, true, 10); // a second rental of the first client adds up
    const QList<Debtor> debtors = Receivables(o.p.db()).debtors();
    QStringList order;
    for (const Debtor &d : debtors)
        order << d.name;
    EXPECT_EQ(order, QStringList({"Lis Anna", "Łukasik Jan", "Zalewski Adam", "Żak Ewa"}));
    // Client 10 has two rentals, 10 and 5, which add up to 15.
    EXPECT_EQ(debtors.last().owed, Money::fromGrosze(1500));
    EXPECT_EQ(debtors.last().number, "00000010");
}
