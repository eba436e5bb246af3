/*
 * Checks ReturnOperation. It loads one open rental with load, recomputes the settlement as days,
 * reading, fees, deposit, rate, discount and payment change, and records the return with store.
 * Every case starts from a freshly loaded operation. Setters return a warning text, which is empty
 * when the value was accepted. The second test shows that store settles the balance, odometer and
 * vehicle takings once and refuses to do so a second time.
 */
#include "desk/ReturnOperation.h"
#include "desk/RentalDesk.h"
#include "support/Amounts.h"
#include "support/TestProgram.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A car rented two days ago at 10:00 for 80.00 a day (limit 100 km, 0.50 over it), 12.5 % off,
// 300.00 deposit, the child seat fee; 460.00 due and 200.00 paid, the rest on the balance.
struct ReturnOffice {
    TestProgram p;
    ReturnOffice()
    {
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) VALUES "
               "(1, '00000001', 'Nowak Jan', -26000, 0, 0, 1)");
        p.exec("INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_wplywy, a_aktualny) "
               "VALUES (1, '00000001', 'A', 'Skoda', 'Fabia', 'WA 1234', 1000, 0, 1)");
        p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 100, 50, 1)");
        p.exec("INSERT INTO slownik VALUES (1, 'o', 'Mycie', '20,00', 1), (2, 'o', 'Fotelik', '15,50', 1)");
        // Rental 1 is open, runs from 16.05 to 18.05 and gives 12.5 % off. Its start reading is
        // 1000 and its contract number is 7 of 05/2025.
        p.exec("INSERT INTO wypozycz VALUES (1, 1, 1, 1, 1, 30000, '2025-05-16', '2025-05-18', '2025-05-16', 46000, "
               "20000, 12.5, 1000, 0, 0, '', '10:00:00', 7, '05/2025')");
        p.exec("INSERT INTO oplaty (o_sl_id, o_w_id) VALUES (2, 1)");
    }
    ReturnOperation loaded()
    {
        ReturnOperation op(p.ctx());
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions may only appear in
        // functions returning void.
        EXPECT_TRUE(op.load(1, p.clock().now()));
        return op;
    }
};

} // namespace

TEST(ReturnOperation, ReadsTheRentalOnceAndSettlesEveryChange)
{
    ReturnOffice o;
    using Steps = std::function<QStringList(ReturnOperation &)>;
    const struct {
        const char *name;
        Steps steps;
        QStringList warnings;
        const char *charge, *km, *totalDue, *toPay, *paid, *refund, *totalPaid;
    } cases[] = {
        {"as read: 2 days, the prepayment above the due",
         [](ReturnOperation &) { return QStringList(); },
         {},
         "160",
         "0",
         "155,50",
         "0",
         "0",
         "44,50",
         "155,50"},
        {"fractional days, km over the limit, overpaid",
         [](ReturnOperation &op) {
             // 2.5 days cost 200.00, which is 175.00 after 12.5 % off. With the 15.50 fee and
             // 25.50 for km the total is 216.00. The 200.00 prepaid leaves 16.00, so of the 20.00
             // taken 16.00 counts and 4.00 goes back.
             const QStringList w{op.setDays(dec("2,5")), op.setReading(dec("1300,4"))};
             op.takePayment(zl("20"));
             return w;
         },
         {},
         "200",
         "25,50",
         "216",
         "16",
         "16",
         "4",
         "216"},
        {"a km charge typed by hand stays while the reading is passed through",
         [](ReturnOperation &op) {
             QStringList w{op.setReading(dec("1300"))};
             // A km charge of 10.00 typed by hand survives the same reading being set again:
             // 140.00 + 15.50 + 10.00 = 165.50, with 34.50 back.
             op.setKmCharge(zl("10"));
             return w << op.setReading(dec("1300"));
         },
         {},
         "160",
         "10",
         "165,50",
         "0",
         "0",
         "34,50",
         "165,50"},
        {"changed days bring the km charge back",
         [](ReturnOperation &op) {
             QStringList w{op.setReading(dec("1300"))};
             op.setKmCharge(zl("10"));
             // Changing days drops the typed km charge and brings back the computed one, here 0.
             // Then 210.00 + 15.50 = 225.50 leaves 25.50 above the prepayment.
             return w << op.setDays(dec("3"));
         },
         {},
         "240",
         "0",
         "225,50",
         "25,50",
         "0",
         "0",
         "200"},
        {"part of the deposit kept, no fee, paid partly",
         [](ReturnOperation &op) {
             // Returning 100.00 of the 300.00 deposit keeps 200.00, which is added to the due:
             // 140.00 + 200.00 = 340.00. That leaves 140.00 after the prepayment, and 100.00 of it
             // is paid.
             op.setDepositReturned(zl("100"));
             op.setFees({});
             op.takePayment(zl("100"));
             return QStringList();
         },
         {},
         "160",
         "0",
         "340",
         "140",
         "100",
         "0",
         "300"},
        {"to pay lowered by hand caps the payment",
         [](ReturnOperation &op) {
             op.setDepositReturned(Money());
             // Keeping the whole deposit makes 455.50 due. Lowering to-pay to 200.00 caps the
             // 250.00 taken at 200.00, and 50.00 is refunded.
             op.setToPay(zl("200"));
             op.takePayment(zl("250"));
             return QStringList();
         },
         {},
         "160",
         "0",
         "455,50",
         "200",
         "200",
         "50",
         "455,50"},
        {"the discount, the charge and the rate as inputs",
         [](ReturnOperation &op) {
             op.setDiscount(Decimal());
             op.setDailyRate(zl("90"));
             // With no discount, the 170.00 charge typed after the 90.00 rate stands: 170.00 +
             // 15.50 = 185.50.
             op.setChargeByRate(zl("170"));
             return QStringList();
         },
         {},
         "170",
         "0",
         "185,50",
         "0",
         "0",
         "14,50",
         "185,50"},
        {"bad days and a reading below the start are refused",
         [](ReturnOperation &op) {
             // Both values are refused with warnings. The 80.00 charge shows that one day is
             // charged after the empty days.
             return QStringList{op.setDays(std::nullopt), op.setReading(dec("900"))};
         },
         {"Niepoprawna wartość.", "Stan licznika nie może być niższy niż w dniu wypożyczenia (1000 km)."},
         "80",
         "0",
         "85,50",
         "0",
         "0",
         "114,50",
         "85,50"},
    };
    for (const auto &c : cases) {
        ReturnOperation op = o.loaded();
        QStringList warnings = c.steps(op);
        // Accepted values return an empty string. Those are removed so that only real warnings are
        // compared.
        warnings.removeAll(QString());
        EXPECT_EQ(warnings, c.warnings) << c.name;
        EXPECT_EQ(op.chargeByRate(), zl(c.charge)) << c.name;
        EXPECT_EQ(op.kmCharge(), zl(c.km)) << c.name;
        EXPECT_EQ(op.totalDue(), zl(c.totalDue)) << c.name;
        EXPECT_EQ(op.toPay(), zl(c.toPay)) << c.name;
        EXPECT_EQ(op.paidNow(), zl(c.paid)) << c.name;
        EXPECT_EQ(op.refund(), zl(c.refund)) << c.name;
        EXPECT_EQ(op.totalPaid(), zl(c.totalPaid)) << c.name;
    }
}

TEST(ReturnOperation, StoresTheReturnAndPrintsWhatItSettled)
{
    ReturnOffice o;
    ReturnOperation op = o.loaded();
    // Contract number and month/year, registration, then client name.
    EXPECT_EQ(op.label(), "Umowa nr 7/05/2025, WA 1234, Nowak Jan");
    op.setDays(dec("2,5"));
    op.setReading(dec("1300,4"));
    op.takePayment(zl("20"));
    const DocumentValues v = op.documentValues("Fotelik (15,50 zł)");
    // The document shows 2 whole days next to the 2.5 charged.
    EXPECT_EQ(v.days, 2);
    EXPECT_DOUBLE_EQ(v.chargedDays, 2.5);
    EXPECT_DOUBLE_EQ(v.discountPercent, 12.5);
    EXPECT_EQ(v.amountForKm, zl("25,50"));
    EXPECT_EQ(v.amountToRefund, zl("4"));
    EXPECT_EQ(v.prepayment, zl("200"));
    EXPECT_EQ(v.totalPaid, zl("216"));

    // Writes 216.00 as both due and paid, sets the returned flag and writes 1300.4 to the rental
    // and to the car. k_saldo goes from -260.00 to 0.
    ASSERT_TRUE(op.store(QDate(2025, 5, 18)));
    EXPECT_EQ(o.p.joined("SELECT w_naleznosc || '/' || w_wplata || '/' || w_zwrocono FROM wypozycz"), "21600/21600/1");
    EXPECT_DOUBLE_EQ(o.p.value("SELECT w_licznik2 FROM wypozycz").toDouble(), 1300.4);
    EXPECT_DOUBLE_EQ(o.p.value("SELECT a_licznik FROM auto").toDouble(), 1300.4);
    EXPECT_EQ(o.p.value("SELECT k_saldo FROM klient").toLongLong(), 0);
    // The car's takings receive the settled 216.00.
    EXPECT_EQ(o.p.value("SELECT a_wplywy FROM auto").toLongLong(), 21600);
    EXPECT_EQ(o.p.joined("SELECT o_sl_id FROM oplaty"), "2");

    // Stored once: neither this operation nor a new one settles it again.
    EXPECT_FALSE(op.store(QDate(2025, 5, 18)));
    EXPECT_EQ(o.p.messages().count(RentalDesk::settledElsewhereText()), 1);
    // A new operation cannot load the returned rental, and the takings stay at 21600.
    EXPECT_FALSE(ReturnOperation(o.p.ctx()).load(1, o.p.clock().now()));
    EXPECT_EQ(o.p.value("SELECT a_wplywy FROM auto").toLongLong(), 21600);
}
