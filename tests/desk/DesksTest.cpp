// Several desks on one office database at the same moment: each desk is a thread with its own
// connection, as each would be a program on its own computer. On the embedded file the desks take
// turns; on a server (the "server." run of these tests) they really act at once.
#include "data/Catalog.h"
#include "data/NextId.h"
#include "data/NumberWidening.h"
#include "desk/RentalDesk.h"
#include "desk/TfMain.h"
#include "masterdata/ClientStore.h"
#include "receivables/Receivables.h"
#include "reservations/Reservations.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>

namespace {

// Everything one desk owns: its messages, its own connection, its clock, and an AppContext whose
// pointers refer to those same members, so ctx is only usable while this Desk lives.
struct Desk {
    ScriptedMessages messages;
    // Opened by secondDesk inside the desk's thread and reported through this desk's messages.
    std::unique_ptr<Database> db;
    FixedClock clock;
    AppContext ctx;
};

// Runs work(desk, index) on `count` desks at once, each in its own thread and connection; the
// desks start together once all are connected.
void atOnce(const TestProgram &p, int count, const std::function<void(Desk &, int)> &work)
{
    // Counts down once per thread; arrive_and_wait holds every desk until all count are connected,
    // so slow connecting does not stagger the work.
    std::latch ready(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            Desk d;
            // The connection is opened in the thread that uses it, so no two desks share one.
            d.db = p.secondDesk(d.messages);
            d.ctx = AppContext{};
            d.ctx.folders = p.folders();
            d.ctx.db = d.db.get();
            d.ctx.messages = &d.messages;
            d.ctx.clock = &d.clock;
            ready.arrive_and_wait();
            work(d, i);
            // The connection is closed explicitly in the same thread, before the thread ends.
            d.db.reset();
        });
    for (std::thread &t : threads)
        t.join();
}

// What each desk's work answered and what the desk said, in the order the desks finished.
struct Answer {
    // What work returned: a new id, an outcome cast to int, or a success flag, depending on the
    // test.
    int value;
    QStringList said;
};

QList<Answer> answersAtOnce(const TestProgram &p, int count, const std::function<int(Desk &, int)> &work)
{
    std::mutex m;
    QList<Answer> answers;
    // Desks finish on different threads, so appending is done under the mutex; the list ends up in
    // finishing order.
    atOnce(p, count, [&](Desk &d, int i) {
        const int value = work(d, i);
        const std::lock_guard lock(m);
        // The desk's message texts are copied while the Desk still exists.
        answers.append({value, d.messages.texts()});
    });
    return answers;
}

int countOf(const QList<Answer> &answers, const std::function<bool(int)> &which)
{
    return int(std::count_if(answers.begin(), answers.end(), [&](const Answer &a) { return which(a.value); }));
}

QStringList allSaid(const QList<Answer> &answers)
{
    QStringList said;
    for (const Answer &a : answers)
        said << a.said;
    return said;
}

// Seeds clients 1 and 2 with zero balance, cars 1..cars in group A, and rate 1 for group A; for
// cars = 3 the cars get numbers 00000001..00000003 and plates WA 1..WA 3.
void seedOffice(TestProgram &p, int cars)
{
    p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) VALUES "
           "(1, '00000001', 'Nowak Jan', 0, 0, 0, 1), (2, '00000002', 'Żak Anna', 0, 0, 0, 1)");
    for (int i = 1; i <= cars; ++i)
        p.exec("INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_nr_rej, a_licznik, a_wplywy, a_aktualny) "
               "VALUES (?, ?, 'A', 'Skoda', ?, 1000, 0, 1)",
               {i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("WA %1").arg(i)});
    p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 0, 0, 1)");
}

RentalEntry rentalOf(int client, int car, const QDate &day)
{
    RentalEntry e;
    e.clientId = client;
    e.vehicleId = car;
    e.rateId = 1;
    e.days = 2;
    e.deposit = Money::fromDouble(300);
    e.due = Money::fromDouble(460);
    e.paid = Money::fromDouble(400);
    e.start = day;
    e.time = QTime(10, 0);
    return e;
}

// What the rentals imply: every rental leaves its client owing what was not paid of it.
qint64 impliedBalance(TestProgram &p, int client)
{
    // Amounts are in hundredths: a returned rental with 550.00 due and 400.00 paid gives -(55000 -
    // 40000) = -15000.
    return -p.value("SELECT COALESCE(SUM(w_naleznosc - w_wplata), 0) FROM wypozycz WHERE w_k_id = ?", {client})
                .toLongLong();
}

} // namespace

TEST(Desks, IdsFromTheCountersAreNeverHandedOutTwice)
{
    TestProgram p;
    // The server run draws ten times more ids per desk.
    const int each = p.onServer() ? 1000 : 100;
    std::mutex m;
    QList<int> ids;
    atOnce(p, 2, [&](Desk &d, int) {
        QList<int> mine;
        for (int i = 0; i < each; ++i)
            mine << NextId(*d.db, QStringLiteral("KLIENT"));
        EXPECT_TRUE(d.messages.shown.isEmpty()) << d.messages.texts().join('|').toStdString();
        const std::lock_guard lock(m);
        ids << mine;
    });
    // With each = 100 the test needs 200 distinct ids, none of them 0, the largest being 200.
    const QSet<int> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 2 * each);
    EXPECT_FALSE(distinct.contains(0));
    EXPECT_EQ(*std::max_element(ids.begin(), ids.end()), 2 * each);
}

TEST(Desks, OneCarRentedFromTwoDesksAtOnceGoesOutOnce)
{
    TestProgram p;
    seedOffice(p, 1);
    const auto answers = answersAtOnce(p, 2, [](Desk &d, int i) {
        // Desk 0 rents car 1 for client 1 and desk 1 the same car for client 2.
        return RentalDesk(d.ctx).recordRental(rentalOf(i + 1, 1, d.clock.today()), d.clock.today());
    });
    // Only one desk gets a positive rental id.
    EXPECT_EQ(countOf(answers, [](int id) { return id > 0; }), 1);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM wypozycz WHERE w_zwrocono = 0").toInt(), 1);
    const QStringList said = allSaid(answers);
    // Only the losing desk said anything, and it named the car as already rented.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("jest już wypożyczony"))) << said[0].toStdString();
    // The desk that lost wrote nothing: no balance without a rental.
    for (int client : {1, 2})
        EXPECT_EQ(p.value("SELECT k_saldo FROM klient WHERE k_id = ?", {client}).toLongLong(),
                  impliedBalance(p, client));
}

TEST(Desks, ContractNumbersOfTheMonthAreNeverIssuedTwice)
{
    TestProgram p;
    const int each = 20;
    seedOffice(p, 2 * each);
    atOnce(p, 2, [&](Desk &d, int i) {
        for (int k = 0; k < each; ++k) {
            // Desk 0 takes cars 1..20 and desk 1 cars 21..40, so no car is contended and only the
            // contract numbering is.
            const int car = i * each + k + 1;
            EXPECT_GT(RentalDesk(d.ctx).recordRental(rentalOf(i + 1, car, d.clock.today()), d.clock.today()), 0);
        }
    });
    // All 40 rentals fall in the month tagged 05/2025; 40 distinct numbers whose maximum is 40.
    EXPECT_EQ(p.value("SELECT COUNT(DISTINCT w_nr_umowy) FROM wypozycz WHERE w_nr_umowy_temp = '05/2025'").toInt(),
              2 * each);
    EXPECT_EQ(p.value("SELECT MAX(w_nr_umowy) FROM wypozycz").toInt(), 2 * each);
    // A second number of the month is refused by the database itself.
    p.messages().clear();
    // Giving rental 2 the number 1 would repeat a number within the month, so the statement fails
    // and the conflict text is shown.
    EXPECT_FALSE(p.db().ExecuteSql("UPDATE wypozycz SET w_nr_umowy = 1 WHERE w_nr_umowy = 2"));
    EXPECT_EQ(p.messages().texts(), QStringList{Database::conflictText()});
}

TEST(Desks, OneHalfDayBookedFromTwoDesksAtOnceIsBookedOnce)
{
    TestProgram p;
    seedOffice(p, 1);
    const auto answers = answersAtOnce(p, 2, [](Desk &d, int i) {
        Reservation r;
        r.clientId = i + 1;
        r.vehicleId = 1;
        // Both desks ask for the morning half of the same single day on the same car.
        r.from = r.to = QDate(2025, 6, 2);
        r.fromMorning = r.toMorning = true;
        return int(Reservations(*d.db).book(r));
    });
    EXPECT_EQ(countOf(answers, [](int o) { return o == int(Reservations::Outcome::Stored); }), 1);
    EXPECT_EQ(countOf(answers, [](int o) { return o == int(Reservations::Outcome::Taken); }), 1);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM rezerw WHERE r_aktualny = 1").toInt(), 1);
}

TEST(Desks, PaymentAndReturnOfOneClientAtOnceKeepTheBalance)
{
    TestProgram p;
    seedOffice(p, 2);
    RentalDesk desk(p.ctx());
    const QDate day = p.clock().today();
    // One rental returned with 150.00 unpaid, one still out.
    const int first = desk.recordRental(rentalOf(1, 1, day), day);
    // The first rental is returned with 550.00 due against 400.00 paid, leaving the 150.00 unpaid.
    ReturnEntry back{first, 1, 1, true, 1200, Money::fromDouble(550), Money::fromDouble(400), day, {}};
    ASSERT_TRUE(desk.recordReturn(back));
    const int second = desk.recordRental(rentalOf(1, 2, day), day);
    ASSERT_GT(second, 0);
    ASSERT_EQ(p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toLongLong(), impliedBalance(p, 1));

    // In every round desk 0 pays 10.00; only in round 0 does desk 1 also return the second rental,
    // while in later rounds it does nothing.
    for (int round = 0; round < 3; ++round) {
        // The arrears are read before the race, so in round 0 the payment is spread over rows as
        // they stood before the concurrent return.
        const QList<ArrearsRow> rows = Receivables(p.db()).arrearsOf(1);
        atOnce(p, 2, [&](Desk &d, int i) {
            if (i == 0) {
                const PaymentSpread s = Receivables::spread(rows, Money::fromDouble(10), day);
                Receivables(*d.db).book(1, rows, s);
            } else if (round == 0) {
                ReturnEntry e{second, 1, 2, true, 1300, Money::fromDouble(500), Money::fromDouble(450), day, {}};
                RentalDesk(d.ctx).recordReturn(e);
            }
        });
        // Whichever desk writes first, the stored balance must match what the rentals imply after
        // every round.
        EXPECT_EQ(p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toLongLong(), impliedBalance(p, 1))
            << "round " << round;
    }
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM wypozycz WHERE w_zwrocono = 0").toInt(), 0);
}

TEST(Desks, TheSameArrearsPaidFromTwoDesksAtOnceArePaidOnce)
{
    TestProgram p;
    seedOffice(p, 1);
    RentalDesk desk(p.ctx());
    const QDate day = p.clock().today();
    const int id = desk.recordRental(rentalOf(1, 1, day), day);
    ASSERT_TRUE(desk.recordReturn({id, 1, 1, true, 1200, Money::fromDouble(550), Money::fromDouble(400), day, {}}));
    const QList<ArrearsRow> rows = Receivables(p.db()).arrearsOf(1);
    ASSERT_EQ(rows.size(), 1);
    // Both desks spread the full 150.00 over the same arrears row read beforehand.
    const auto answers = answersAtOnce(p, 2, [&](Desk &d, int) {
        return int(Receivables(*d.db).book(1, rows, Receivables::spread(rows, Money::fromDouble(150), day)));
    });
    // Exactly one desk books; the other returns 0.
    EXPECT_EQ(countOf(answers, [](int booked) { return booked != 0; }), 1);
    const QStringList said = allSaid(answers);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Zaległości klienta zmieniły się"))) << said[0].toStdString();
    // 40000 paid plus 15000 once gives 55000; a double booking would show 70000.
    EXPECT_EQ(p.value("SELECT w_wplata FROM wypozycz WHERE w_id = ?", {id}).toLongLong(), 55000);
    EXPECT_EQ(p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toLongLong(), impliedBalance(p, 1));
}

TEST(Desks, OneClientNumberAddedFromTwoDesksAtOnceIsGivenOnce)
{
    TestProgram p;
    // Both desks insert client number 00000042 under different names.
    const auto answers = answersAtOnce(p, 2, [](Desk &d, int i) {
        ClientRecord r;
        r.nr = "00000042";
        r.nazwa = i == 0 ? "Nowak Jan" : "Żak Anna";
        return ClientStore(*d.db).insert(r);
    });
    // The losing desk gets id 0 and is the only one to say something.
    EXPECT_EQ(countOf(answers, [](int id) { return id == 0; }), 1);
    EXPECT_EQ(allSaid(answers).size(), 1);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM klient WHERE k_nr = '00000042'").toInt(), 1);
}

TEST(Desks, TwoDesksStartingAtOnceBringTheTablesUpToDateOnce)
{
    TestProgram p;
    seedOffice(p, 1);
    // A database from before the newest indexes.
    const char *newest[] = {"klient_lista", "wypozycz_otwarte", "wypozycz_umowa_nr", "klient_nr_krotki"};
    for (const char *index : newest)
        p.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    const auto answers = answersAtOnce(p, 2, [](Desk &d, int) { return int(bringTablesUpToDate(*d.db)); });
    // Both desks report success and show nothing, although both upgrade at once.
    EXPECT_EQ(countOf(answers, [](int ok) { return ok != 0; }), 2);
    EXPECT_TRUE(allSaid(answers).isEmpty()) << allSaid(answers).join('|').toStdString();
    for (const char *index : newest)
        EXPECT_TRUE(catalog::hasIndex(p.db(), QLatin1String(index))) << index;
}

TEST(Desks, ARentalReturnedOnAnotherDeskIsNotReturnedAgain)
{
    TestProgram p;
    seedOffice(p, 1);
    RentalDesk desk(p.ctx());
    const QDate day = p.clock().today();
    const int id = desk.recordRental(rentalOf(1, 1, day), day);
    // A full settlement: 460.00 due and 460.00 paid.
    const ReturnEntry e{id, 1, 1, true, 1200, Money::fromDouble(460), Money::fromDouble(460), day, {}};
    ScriptedMessages other;
    std::unique_ptr<Database> second = p.secondDesk(other);
    AppContext ctx = p.ctx();
    ctx.db = second.get();
    ctx.messages = &other;
    // The second desk returns the rental first.
    ASSERT_TRUE(RentalDesk(ctx).recordReturn(e));
    // Both the repeated return and the cancel are refused on the first desk, each showing
    // settledElsewhereText, which is why it is counted twice below.
    EXPECT_FALSE(desk.recordReturn(e));
    EXPECT_FALSE(desk.cancelRental(id));
    EXPECT_EQ(p.messages().count(RentalDesk::settledElsewhereText()), 2);
    // The car's takings hold the 460.00 once, as 46000.
    EXPECT_EQ(p.value("SELECT a_wplywy FROM auto WHERE a_id = 1").toLongLong(), 46000);
    EXPECT_EQ(p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toLongLong(), impliedBalance(p, 1));
}

TEST(Desks, AVehicleOutTwiceIsNamedAtStartUntilPutRight)
{
    TestProgram p;
    seedOffice(p, 1);
    // A database from before the guard, where the car went out twice.
    p.exec("DROP INDEX wypozycz_otwarte");
    // Rows 7 and 8 become clients 1 and 2, start dates 2025-05-11 and 2025-05-12, and contract
    // numbers 1 and 2, all open on car 1.
    for (int id : {7, 8})
        p.exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_data_od, w_naleznosc, w_wplata, "
               "w_zwrocono, w_nr_umowy, w_nr_umowy_temp) VALUES (?, ?, 1, 1, '2025-05-1' || ?, 0, 0, 0, ?, '05/2025')",
               {id, id - 6, id - 6, id - 6});
    // The upgrade still succeeds but lists the duplicates and leaves the guard index out.
    ASSERT_TRUE(bringTablesUpToDate(p.db()));
    ASSERT_EQ(p.messages().shown.size(), 1);
    const QString text = p.messages().shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Te same pojazdy są wypożyczone więcej niż raz:")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("samochód WA 1, umowa nr 1/05/2025 z dnia 11.05.2025, klient: Nowak Jan")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("umowa nr 2/05/2025 z dnia 12.05.2025, klient: Żak Anna")));
    EXPECT_FALSE(catalog::hasIndex(p.db(), QStringLiteral("wypozycz_otwarte")));

    // Cancelling rental 8 leaves car 1 out once, so the next upgrade is silent and creates the
    // index.
    ASSERT_TRUE(RentalDesk(p.ctx()).cancelRental(8));
    p.messages().clear();
    ASSERT_TRUE(bringTablesUpToDate(p.db()));
    EXPECT_TRUE(p.messages().shown.isEmpty());
    EXPECT_TRUE(catalog::hasIndex(p.db(), QStringLiteral("wypozycz_otwarte")));
}

TEST(Desks, ADeskThatLostARaceShowsTheRentalsAsTheyNowStand)
{
    TestProgram p;
    seedOffice(p, 1);
    TfMain main(p.ctx());
    main.startDesk();
    auto *grid = main.findChild<QAbstractItemView *>("sgWypozyczenie");
    ASSERT_NE(grid, nullptr);
    // Joins every cell of the rentals grid into one string so the checks can search it.
    const auto shown = [grid] {
        QStringList cells;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                cells << grid->model()->index(r, c).data().toString();
        return cells.join('|');
    };
    // Before any rental the grid shows no 80,00.
    ASSERT_FALSE(shown().contains("80,00"));

    // Another desk rents the car; this desk does not know yet and tries too.
    ScriptedMessages other;
    std::unique_ptr<Database> second = p.secondDesk(other);
    AppContext ctx = p.ctx();
    ctx.db = second.get();
    ctx.messages = &other;
    const QDate day = p.clock().today();
    ASSERT_GT(RentalDesk(ctx).recordRental(rentalOf(2, 1, day), day), 0);
    // This desk's own attempt on the same car is refused with 0 and the already-rented text.
    EXPECT_EQ(RentalDesk(p.ctx()).recordRental(rentalOf(1, 1, day), day), 0);
    EXPECT_EQ(p.messages().texts(), QStringList{RentalDesk(p.ctx()).alreadyOutText(true, 1)});
    // Right after the refusal the grid still shows the old rows.
    EXPECT_FALSE(shown().contains("80,00"));
    QApplication::processEvents();
    // Only after the queued events have run does the grid show the other desk's rental.
    EXPECT_TRUE(shown().contains("80,00")) << shown().toStdString();
}
