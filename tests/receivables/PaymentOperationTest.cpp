/*
 * Tests PaymentOperation, which loads one client's arrears, takes the cash handed over and stores
 * the spread over the rentals. Each case checks what is paid, the change, what is booked on each
 * rental and the final balance. A second test checks that store refuses and writes nothing when
 * the rentals changed after load.
 */
#include "receivables/PaymentOperation.h"
#include "receivables/ReceivablesFixture.h"

#include <gtest/gtest.h>

TEST(PaymentOperation, TakesUpToTheTotalAndBooksTheSpread)
{
    const struct {
        const char *name;
        QList<qint64> open; // due less paid of each returned rental, in the order they are listed
        qint64 cash, paid, change;
        QList<qint64> booked; // on each rental
        qint64 balance;
    } cases[] = {
        {"partly", {20000, 15000}, 30000, 30000, 0, {20000, 10000}, -5000},
        {"overpaid: the total booked, the rest handed back", {20000, 15000}, 40000, 35000, 5000, {20000, 15000}, 0},
        {"a credit first, then the debt", {-5000, 20000}, 10000, 10000, 0, {-5000, 15000}, -5000},
        // Credits outweigh the debts: the negative total is booked and all the cash is handed back.
        {"negative total", {-5000, 2000}, 0, -3000, 3000, {-5000, 2000}, 0},
        {"nothing taken", {20000}, 0, 0, 0, {0}, -20000},
    };
    for (const auto &c : cases) {
        qint64 owed = 0;
        for (qint64 o : c.open)
            owed += o;
        // The balance starts at minus the sum of the open amounts, so the books agree with the
        // rentals.
        ArrearsOffice o(-owed);
        for (int i = 0; i < c.open.size(); ++i) {
            // A credit is a rental paid above its due.
            const qint64 due = c.open[i] < 0 ? 10000 : c.open[i];
            o.addRental(i + 1, due, due - c.open[i], 5 + i);
        }
        PaymentOperation payment(o.p.db(), 1);
        payment.load();
        ASSERT_EQ(payment.rows().size(), c.open.size()) << c.name;
        EXPECT_EQ(payment.total(), Money::fromGrosze(owed)) << c.name;
        payment.take(Money::fromGrosze(c.cash));
        EXPECT_EQ(payment.paid(), Money::fromGrosze(c.paid)) << c.name;
        EXPECT_EQ(payment.change(), Money::fromGrosze(c.change)) << c.name;
        ASSERT_TRUE(payment.store(o.p.clock().today())) << c.name;
        for (int i = 0; i < c.open.size(); ++i) {
            const qint64 due = c.open[i] < 0 ? 10000 : c.open[i];
            // Booked is measured as the change in w_wplata from what addRental stored.
            EXPECT_EQ(o.paid(i + 1) - (due - c.open[i]), c.booked[i]) << c.name << ": rental " << i + 1;
        }
        // For "negative total", the balance starts at 30 and -30 is booked, ending at 0 with 30
        // handed back.
        EXPECT_EQ(o.balance(), c.balance) << c.name;
        EXPECT_TRUE(payment.spread().confirmation.contains(Money::fromGrosze(c.paid).toString() + "zł")) << c.name;
    }
}

TEST(PaymentOperation, ArrearsChangedOnAnotherDeskStoreNothing)
{
    ArrearsOffice o(-35000);
    o.addRental(1, 20000, 0, 5);
    o.addRental(2, 15000, 0, 6);
    PaymentOperation payment(o.p.db(), 1);
    payment.load();
    // Another desk pays 50 on rental 1 after load, so the loaded rows no longer match and store
    // writes nothing.
    o.p.exec("UPDATE wypozycz SET w_wplata = 5000 WHERE w_id = 1");
    payment.take(Money::fromGrosze(35000));
    EXPECT_FALSE(payment.store(o.p.clock().today()));
    EXPECT_EQ(o.paid(2), 0);
    EXPECT_EQ(o.balance(), -35000);
    // Reloading sees 350 less the 50 paid elsewhere.
    payment.load();
    EXPECT_EQ(payment.total(), Money::fromGrosze(30000));
}
