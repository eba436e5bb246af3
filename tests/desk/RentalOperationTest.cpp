/*
 * Checks RentalOperation, which loads a client, vehicle and rate, recomputes the charge, due and
 * paid after each setter, and records the rental with store. RentalOffice seeds client 1 with 15 %
 * off, car 1, rate 1 at 80.00 a day with a 300.00 deposit, and fees of 20.00 and 15.50. loaded
 * returns an operation freshly loaded for today. The cases show that the discount applies only to
 * the charge by rate, and that fees and the deposit are added after it.
 */
#include "desk/RentalOperation.h"
#include "desk/RentalDesk.h"
#include "support/Amounts.h"
#include "support/TestProgram.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A client with 15 % off, a car and a trailer, a rate of 80.00 a day with 300.00 deposit and two fees.
struct RentalOffice {
    TestProgram p;
    RentalOffice()
    {
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) VALUES "
               "(1, '00000001', 'Nowak Jan', 0, 0.15, 0, 1)");
        p.exec("INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_wplywy, a_aktualny) "
               "VALUES (1, '00000001', 'A', 'Skoda', 'Fabia', 'WA 1234', 1000, 0, 1)");
        // 8000 and 30000 are 80.00 a day and a 300.00 deposit in hundredths. 100 is the km limit
        // that documentValues reports.
        p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 100, 50, 1)");
        // Fee amounts are stored as text with a decimal comma.
        p.exec("INSERT INTO slownik VALUES (1, 'o', 'Mycie', '20,00', 1), (2, 'o', 'Fotelik', '15,50', 1)");
    }
    RentalOperation loaded()
    {
        RentalOperation op(p.ctx());
        op.load(1, true, 1, 1, p.clock().today());
        return op;
    }
};

} // namespace

TEST(RentalOperation, ComputesTheAmountDueFromWhatIsSet)
{
    RentalOffice o;
    // Worked figures: one day is 80.00 × 0.85 = 68.00, plus the 300.00 deposit = 368.00. Days are
    // capped at 36500, so 40000 gives 2920000.00 × 0.85 + 300.00 = 2482300.00.
    const struct {
        const char *name;
        std::function<void(RentalOperation &)> steps;
        int days;
        const char *charge, *due, *paid;
    } cases[] = {
        {"as read: one day, the client's discount", [](RentalOperation &) {}, 1, "80", "368", "368"},
        {"four days", [](RentalOperation &op) { op.setDays(4); }, 4, "320", "572", "572"},
        {"days below one and beyond a hundred years",
         [](RentalOperation &op) {
             op.setDays(3);
             // 0 days becomes one day; the earlier 3 is not kept.
             op.setDays(0);
         },
         1, "80", "368", "368"},
        {"at most a hundred years", [](RentalOperation &op) { op.setDays(40000); }, 36500, "2920000", "2482300",
         "2482300"},
        {"fees, 12.5 % off and a deposit typed by hand",
         [](RentalOperation &op) {
             // The fees are not discounted: 80.00 × 0.875 = 70.00, plus 35.50 in fees and the
             // 100.00 deposit, gives 205.50.
             op.setFees({1, 2});
             op.setDiscount(Decimal::parse("12,5").value());
             op.setDeposit(zl("100"));
         },
         1, "80", "205,50", "205,50"},
        {"a charge typed by hand stays while the days are passed through",
         [](RentalOperation &op) {
             op.setDays(2);
             // 150.00 × 0.85 = 127.50, plus the 300.00 deposit, gives 427.50. Setting the same 2
             // days again keeps the charge typed by hand.
             op.setChargeByRate(zl("150"));
             op.setDays(2);
         },
         2, "150", "427,50", "427,50"},
        {"due and paid typed by hand",
         [](RentalOperation &op) {
             // A due typed by hand replaces the computed one, and paid no longer follows it.
             op.setDue(zl("400"));
             op.setPaid(zl("250"));
         },
         1, "80", "400", "250"},
    };
    for (const auto &c : cases) {
        // Each case takes a fresh operation, so one case's setters don't carry into the next.
        RentalOperation op = o.loaded();
        c.steps(op);
        EXPECT_EQ(op.days(), c.days) << c.name;
        // returnDate is checked as today plus the days in effect.
        EXPECT_EQ(op.returnDate(), o.p.clock().today().addDays(c.days)) << c.name;
        EXPECT_EQ(op.chargeByRate(), zl(c.charge)) << c.name;
        EXPECT_EQ(op.due(), zl(c.due)) << c.name;
        EXPECT_EQ(op.paid(), zl(c.paid)) << c.name;
    }
}

TEST(RentalOperation, StoresOnceAndPrintsWhatItRecorded)
{
    RentalOffice o;
    RentalOperation op = o.loaded();
    op.setDays(4);
    op.setFees({2});
    op.setPaid(zl("500"));
    op.setTime(QTime(10, 30));
    op.setRoute("Kraków");
    // Four days are 320.00 × 0.85 = 272.00, plus the 15.50 fee and the 300.00 deposit = 587.50
    // due. With 500.00 paid, k_saldo ends at -87.50.
    ASSERT_TRUE(op.store(o.p.clock().today()));
    EXPECT_EQ(o.p.joined("SELECT w_naleznosc || '/' || w_wplata || '/' || w_data_do || '/' || w_trasa FROM wypozycz"),
              "58750/50000/2025-05-22/Kraków");
    EXPECT_DOUBLE_EQ(o.p.value("SELECT w_rabat FROM wypozycz").toDouble(), 15);
    EXPECT_EQ(o.p.value("SELECT k_saldo FROM klient").toLongLong(), -8750);
    // Takes the fee text to print. The values match what store recorded, including the new rental
    // id.
    const DocumentValues v = op.documentValues("Fotelik (15,50 zł)");
    EXPECT_EQ(v.rentalId, op.rentalId());
    EXPECT_EQ(v.amountByRate, zl("320"));
    EXPECT_EQ(v.amountDue, zl("587,50"));
    EXPECT_EQ(v.paidNow, zl("500"));
    EXPECT_DOUBLE_EQ(v.discountPercent, 15);
    EXPECT_DOUBLE_EQ(v.kmLimit, 100);

    // The car is out now: another rental of it stores nothing.
    RentalOperation again = o.loaded();
    // Car 1 is out after the first store, so a second operation stores nothing and shows
    // alreadyOutText exactly once.
    EXPECT_FALSE(again.store(o.p.clock().today()));
    EXPECT_EQ(o.p.messages().count(RentalDesk(o.p.ctx()).alreadyOutText(true, 1)), 1);
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 1);
}
