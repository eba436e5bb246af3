/*
 * Exercises RentalDesk against a database seeded by DeskData: client 1 with 15 % off, client 2
 * without, car 1 with odometer 1000, trailer 1 and rate 1. Each test builds a fresh DeskData, so
 * no rows or balances carry over between tests. Rentals are written through recordRental and read
 * back with raw SQL, where amounts are whole hundredths, so 120.00 owed shows as -12000. Return
 * and cancel tests first record a rental and use the id it returns. The failure tests break a
 * table before the call, to show that no part of the operation is kept.
 */
#include "desk/RentalDesk.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// Builds Money from a złoty amount. The tests compare it with columns stored in hundredths, so an
// unpaid zl(800) appears as -80000.
Money zl(double v)
{
    return Money::fromDouble(v);
}

struct DeskData {
    TestProgram p;
    // Declared after p, because members are initialised in declaration order and the desk needs
    // p's context.
    RentalDesk desk{p.ctx()};
    DeskData()
    {
        // Client 1's k_rabat 0.15 is read back as a 15 % discount. Client 2 is the renter in every
        // entry, so its k_saldo shows each balance move.
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) VALUES "
               "(1, '00000001', 'Nowak Jan', 0, 0.15, 0, 1), (2, '00000002', 'Adamski Piotr', 0, 0, 0, 1)");
        p.exec("INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_wplywy, a_aktualny) "
               "VALUES (1, '00000001', 'A', 'Skoda', 'Fabia', 'WA 1', 1000, 0, 1)");
        p.exec("INSERT INTO przyczep (p_id, p_nr, p_grupa, p_model, p_nr_rej, p_wplywy, p_aktualny) "
               "VALUES (1, '00000001', 'P', 'Neptun', 'WB 1', 0, 1)");
        p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 0, 0, 1)");
    }
    // A four-day rental of vehicle 1 by client 2, starting today, with a 300.00 deposit. isCar
    // chooses between the car and the trailer, which share id 1.
    RentalEntry entry(bool isCar, Money due, Money paid)
    {
        RentalEntry e;
        e.clientId = 2;
        e.vehicleId = 1;
        e.isCar = isCar;
        e.rateId = 1;
        e.days = 4;
        e.deposit = zl(300);
        e.due = due;
        e.paid = paid;
        e.start = p.clock().today();
        e.time = QTime(10, 0);
        return e;
    }
    // Returns k_saldo as stored, in hundredths: -12000 means 120.00 owed.
    qint64 balance(int client) { return p.value("SELECT k_saldo FROM klient WHERE k_id = ?", {client}).toLongLong(); }
};

} // namespace

TEST(Renting, RecordsTheRentalBalanceAndFeesTogether)
{
    DeskData d;
    EXPECT_EQ(d.desk.clientDiscountPercent(1), Decimal::whole(15));
    RentalEntry e = d.entry(true, zl(620), zl(500));
    e.feeIds = {7, 9};
    e.route = "Kraków \"przez\" Tarnów";
    int number = 0;
    // recordRental returns the new w_id and writes the month's contract number through the
    // pointer. Due 620.00 minus 500.00 paid leaves the client 120.00 in debt.
    const int id = d.desk.recordRental(e, d.p.clock().today(), &number);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(d.balance(2), -12000); // 120.00 left unpaid
    // k_ost_wyp gets the rental date, today 18.05.2025. w_data_do adds the four days, which gives
    // 22.05.2025.
    EXPECT_EQ(d.p.value("SELECT k_ost_wyp FROM klient WHERE k_id = 2").toString(), "2025-05-18");
    EXPECT_EQ(d.p.value("SELECT w_data_do FROM wypozycz WHERE w_id = 1").toString(), "2025-05-22");
    // The start reading is copied from the car's a_licznik. The trailer rental below gets 0.
    EXPECT_EQ(d.p.value("SELECT w_licznik1 FROM wypozycz WHERE w_id = 1").toDouble(), 1000);
    // The route, quotes included, is stored exactly as typed.
    EXPECT_EQ(d.p.value("SELECT w_trasa FROM wypozycz WHERE w_id = 1").toString(), e.route);
    // w_nr_umowy_temp holds month/year only; the running number comes back through the pointer.
    EXPECT_EQ(d.p.value("SELECT w_nr_umowy_temp FROM wypozycz WHERE w_id = 1").toString(), "05/2025");
    // Each fee id becomes its own oplaty row linked to the rental.
    EXPECT_EQ(d.p.joined("SELECT o_sl_id FROM oplaty WHERE o_w_id = 1 ORDER BY o_sl_id"), "7,9");

    // The next contract of the month, a trailer, gets 2; a new month starts at 1.
    const int trailer = d.desk.recordRental(d.entry(false, zl(620), zl(620)), d.p.clock().today(), &number);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(d.p.value("SELECT w_licznik1 FROM wypozycz WHERE w_id = ?", {trailer}).toDouble(), 0);
    EXPECT_EQ(d.desk.nextContractNumber(QDate(2025, 6, 1)), 1);
}

TEST(Renting, AFailedStatementStoresNothing)
{
    DeskData d;
    // Only the fee write can fail here. The rental row and the balance must still be absent
    // afterwards, so the writes succeed or fail together.
    d.p.exec("DROP TABLE oplaty");
    RentalEntry e = d.entry(true, zl(620), zl(0));
    e.feeIds = {7};
    // On failure recordRental returns 0 instead of an id and shows an error message.
    EXPECT_EQ(d.desk.recordRental(e, d.p.clock().today()), 0);
    EXPECT_TRUE(d.p.messages().texts().join("").contains("Błąd : "));
    EXPECT_EQ(d.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 0);
    EXPECT_EQ(d.balance(2), 0);
}

TEST(Renting, ExpiryQuestions)
{
    DeskData d; // today 18.05.2025
    // Today is 18.05 and the window is 3 days. AC ended yesterday and gets the expired wording. OC
    // ends in 2 days and is asked with its date. BTP lies outside the window and a NULL ZK is not
    // checked, so exactly two questions come back, in this order.
    d.p.exec("UPDATE auto SET a_ac = '2025-05-17', a_oc = '2025-05-20', a_btp = '2025-06-30', a_zk = NULL");
    EXPECT_EQ(d.desk.expiryQuestions(true, 1, d.p.clock().today(), 3),
              QStringList({"Ważność AC wygasła.\rCzy mimo to wypożyczyć pojazd?",
                           "Ważność OC wygasa 20.05.2025\rCzy mimo to wypożyczyć pojazd?"}));
    d.p.exec("UPDATE przyczep SET p_zk = '2025-05-19'");
    // For a trailer only the przyczep dates count. 19.05 is one day away, which is still inside a
    // one-day window.
    EXPECT_EQ(d.desk.expiryQuestions(false, 1, d.p.clock().today(), 1),
              QStringList({"Ważność Zielonej Karty wygasa 19.05.2025\rCzy mimo to wypożyczyć pojazd?"}));
}

TEST(Renting, ReservationQuestions)
{
    DeskData d;
    const QDate today = d.p.clock().today();
    // CheckReservation returns true only when the rental should stop. With no rezerw rows it asks
    // nothing and returns false.
    EXPECT_FALSE(d.desk.CheckReservation(true, 1, 2, today)); // none

    // The renter's own reservation starting today: recorded as realised on Yes, rental goes on.
    d.p.exec("INSERT INTO rezerw VALUES (2, 1, 1, '2025-05-18', '2025-05-20', 0, 0, 1)");
    // The Yes for exactly this question is registered before the call that asks it.
    d.p.messages().answer(true, "Pojazd był wcześniej zarezerwowany.\rCzy zapisać rezerwację jako zrealizowaną?");
    EXPECT_FALSE(d.desk.CheckReservation(true, 1, 2, today));
    // Marking the reservation realised clears its r_aktualny.
    EXPECT_EQ(d.p.value("SELECT r_aktualny FROM rezerw").toInt(), 0);

    // Another client's reservation in five days: No stops the rental.
    d.p.exec("INSERT INTO rezerw VALUES (1, 1, 1, '2025-05-10', '2025-05-12', 0, 0, 1)"); // past: skipped
    d.p.exec("INSERT INTO rezerw VALUES (1, 1, 1, '2025-05-23', '2025-05-25', 0, 0, 1)");
    d.p.messages().answer(false,
                          "Pojazd jest zarezerwowany na termin 23.05.2025 - 25.05.2025\rCzy mimo to wypożyczyć?");
    // The past reservation raises no question. The one starting in five days is answered No, so
    // the result is true.
    EXPECT_TRUE(d.desk.CheckReservation(true, 1, 2, today));
    // isCar keeps car 1 apart from trailer 1, so the car's reservation is not found for the
    // trailer.
    EXPECT_FALSE(d.desk.CheckReservation(false, 1, 2, today)); // the trailer with the same id is free
    // Both registered replies were used, so each expected question was asked.
    EXPECT_TRUE(d.p.messages().allAnswered());
}

TEST(Returning, ClosesTheRentalAndMovesBalanceAndTakings)
{
    DeskData d;
    // Rented: due 800.00, nothing paid.
    const int id = d.desk.recordRental(d.entry(true, zl(800), Money()), d.p.clock().today());
    // The whole 800.00 is charged to the balance when the rental is recorded.
    ASSERT_EQ(d.balance(2), -80000);
    const auto open = d.desk.openRental(true, 1);
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->unpaid, zl(800));

    // Returned: total due 300.00, "Wpłata" 0,00 -> the balance ends 300.00 lower.
    ReturnEntry r{id, 2, 1, true, 1350, zl(300), Money(), QDate(2025, 5, 21), {4}};
    // Aggregate values: the rental's id, client 2, car 1, reading 1350, 300.00 due, nothing paid,
    // 21.05 and fee 4.
    ASSERT_TRUE(d.desk.recordReturn(r));
    // The return replaces the 800.00 charged at rental with the 300.00 due now, so -80000 becomes
    // -30000.
    EXPECT_EQ(d.balance(2), -30000);
    EXPECT_EQ(d.p.value("SELECT k_ilosc_trans FROM klient WHERE k_id = 2").toInt(), 1);
    // The car's odometer takes the reading given at return.
    EXPECT_EQ(d.p.value("SELECT a_licznik FROM auto WHERE a_id = 1").toDouble(), 1350);
    EXPECT_EQ(d.p.value("SELECT w_zwrocono || ' ' || w_naleznosc || ' ' || w_wplata || ' ' || w_data_zwrotu "
                        "FROM wypozycz")
                  .toString(),
              "1 30000 0 2025-05-21");
    EXPECT_FALSE(d.desk.openRental(true, 1).has_value());

    // A later return confirmed with the reading left at 0 keeps the car's odometer.
    const int second = d.desk.recordRental(d.entry(true, zl(100), zl(100)), d.p.clock().today());
    // A reading of 0 leaves a_licznik at 1350, although the 0 itself goes into w_licznik2.
    ASSERT_TRUE(d.desk.recordReturn({second, 2, 1, true, 0, zl(100), zl(100), QDate(2025, 5, 22), {}}));
    EXPECT_EQ(d.p.value("SELECT a_licznik FROM auto WHERE a_id = 1").toDouble(), 1350);
    EXPECT_EQ(d.p.value("SELECT w_licznik2 FROM wypozycz WHERE w_id = ?", {second}).toDouble(), 0);
}

TEST(Returning, AFailedStatementStoresNothing)
{
    DeskData d;
    const int id = d.desk.recordRental(d.entry(false, zl(800), Money()), d.p.clock().today());
    // Renaming przyczep makes the trailer update fail. Neither the balance nor the returned flag
    // may change.
    d.p.exec("ALTER TABLE przyczep RENAME TO przyczep_old");
    ReturnEntry r{id, 2, 1, false, 0, zl(300), zl(300), QDate(2025, 5, 21), {}};
    EXPECT_FALSE(d.desk.recordReturn(r));
    EXPECT_EQ(d.balance(2), -80000);
    EXPECT_EQ(d.p.value("SELECT w_zwrocono FROM wypozycz").toInt(), 0);
}

TEST(Cancelling, GivesTheBalanceBackForTheRightVehicle)
{
    DeskData d;
    const struct {
        double due, paid;
    } cases[] = {{800, 500}, {800, 900}};
    for (const auto &c : cases) {
        // The balance is reset for each case, while rental ids keep growing from case to case.
        d.p.exec("UPDATE klient SET k_saldo = 0");
        const int car = d.desk.recordRental(d.entry(true, zl(c.due), zl(c.paid)), d.p.clock().today());
        // a trailer with the same id
        const int trailer = d.desk.recordRental(d.entry(false, zl(100), Money()), d.p.clock().today());
        ASSERT_TRUE(d.desk.cancelRental(car));
        EXPECT_EQ(d.balance(2), -10000) << c.paid; // only the trailer's unpaid part remains
        EXPECT_TRUE(d.desk.openRental(false, 1).has_value());
        EXPECT_FALSE(d.desk.openRental(true, 1).has_value());
        ASSERT_TRUE(d.desk.cancelRental(trailer));
    }
    EXPECT_EQ(d.balance(2), 0);
    // Every rental is cancelled by now, so rental 1 is not open and nothing is written.
    EXPECT_FALSE(d.desk.cancelRental(1)); // nothing open: nothing written
}
