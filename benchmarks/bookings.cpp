// Seeds a temporary office (20,000 clients, 300 cars, 100 trailers, 200,000 rentals, 50,000
// reservations) and times drawing a week of the reservation calendar against the bare SQLite
// time of its statement, opening the arrears of a client with 1,000 rentals, and a payment
// spread over 500 of them.
#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "receivables/Receivables.h"
#include "receivables/TfZaleglosci.h"
#include "reservations/ReservationDialogs.h"
#include "reservations/Reservations.h"
#include "reservations/TfRezerwacje.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Sizes of the seeded office; the reservations are split evenly, 50,000 / (300 + 100) = 125 per
// vehicle.
constexpr int Clients = 20000, Cars = 300, Trailers = 100, Rentals = 200000, ReservationCount = 50000;
// Client 1 owns rentals 1 to 1,000. On rentals 1 to 600 he paid bounded(due), which is always
// below the amount due.
constexpr int DebtorId = 1, DebtorRentals = 1000, DebtorUnpaid = 600;
const QDate SeedStart(2023, 1, 2);
// The week that is timed and shown. Rentals start up to 700 days after SeedStart, so they reach
// past this week.
const QDate Week(2024, 1, 15);

// Sorts a copy and takes the element at index size/2: with 9 times that is the 5th smallest, and
// with an even count the upper middle one.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void seed(Database &db)
{
    // All inserts go through one QSqlQuery between BEGIN and COMMIT, so the whole seed is a single
    // transaction.
    QSqlQuery q(db.connection());
    q.exec(QStringLiteral("BEGIN"));
    QRandomGenerator rng(11);
    q.prepare(QStringLiteral(
        "INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_saldo, k_aktualny) VALUES (?, ?, ?, ?, 0, 1)"));
    for (int i = 1; i <= Clients; ++i) {
        q.addBindValue(i);
        q.addBindValue(fmt::registerNumber(i));
        q.addBindValue(QStringLiteral("Klient %1").arg(i));
        // i % 500 gives 500 distinct company names shared across the clients.
        q.addBindValue(QStringLiteral("Firma %1").arg(i % 500));
        q.exec();
    }
    q.prepare(QStringLiteral(
        "INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_aktualny) VALUES (?, ?, 'Skoda', ?, ?, 1)"));
    for (int i = 1; i <= Cars; ++i) {
        q.addBindValue(i);
        // Register numbers run in reverse, so car 1 gets number 300 and ordering by number differs
        // from ordering by id.
        q.addBindValue(fmt::registerNumber(Cars + 1 - i));
        q.addBindValue(QStringLiteral("Model %1").arg(i % 7));
        q.addBindValue(QStringLiteral("WA %1").arg(10000 + i));
        q.exec();
    }
    q.prepare(QStringLiteral(
        "INSERT INTO przyczep (p_id, p_nr, p_model, p_nr_rej, p_aktualny) VALUES (?, ?, 'Neptun', ?, 1)"));
    for (int i = 1; i <= Trailers; ++i) {
        q.addBindValue(i);
        q.addBindValue(fmt::registerNumber(i));
        q.addBindValue(QStringLiteral("WB %1").arg(i));
        q.exec();
    }
    q.prepare(QStringLiteral(
        "INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_data_od, w_data_zwrotu, "
        "w_naleznosc, w_wplata, w_zwrocono, w_nr_umowy, w_nr_umowy_temp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"));
    for (int i = 1; i <= Rentals; ++i) {
        const bool debtor = i <= DebtorRentals;
        const bool isCar = rng.bounded(4) != 0;
        const QDate from = SeedStart.addDays(rng.bounded(700));
        const int due = 5000 + rng.bounded(50000);
        // The debtor leaves most of his rentals open; others rarely do.
        const int paid = debtor ? (i <= DebtorUnpaid ? rng.bounded(due) : due) : (rng.bounded(50) == 0 ? 0 : due);
        q.addBindValue(i);
        // Every other rental goes to clients 2 to 20,000: bounded(19999) gives 0 to 19,998, plus
        // 2.
        q.addBindValue(debtor ? DebtorId : 2 + rng.bounded(Clients - 1));
        q.addBindValue(1 + rng.bounded(isCar ? Cars : Trailers));
        q.addBindValue(isCar ? 1 : 0);
        q.addBindValue(fmt::sqlDate(from));
        // The return date falls 1 to 10 days after the start.
        q.addBindValue(fmt::sqlDate(from.addDays(1 + rng.bounded(10))));
        q.addBindValue(due);
        q.addBindValue(paid);
        // Contract numbers cycle through 1 to 9,000.
        q.addBindValue(1 + i % 9000);
        q.addBindValue(from.toString(QStringLiteral("MM/yyyy")));
        q.exec();
    }
    // Each vehicle's reservations one after another, never overlapping.
    q.prepare(QStringLiteral("INSERT INTO rezerw VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const int perVehicle = ReservationCount / (Cars + Trailers);
    for (int v = 0; v < Cars + Trailers; ++v) {
        const bool isCar = v < Cars;
        QDate day = SeedStart.addDays(rng.bounded(5));
        for (int r = 0; r < perVehicle; ++r) {
            const QDate to = day.addDays(rng.bounded(5));
            q.addBindValue(1 + rng.bounded(Clients));
            q.addBindValue(isCar ? 1 : 0);
            // Cars take ids 1 to 300 and trailers ids 1 to 100, each in its own numbering.
            q.addBindValue(isCar ? v + 1 : v - Cars + 1);
            q.addBindValue(fmt::sqlDate(day));
            q.addBindValue(fmt::sqlDate(to));
            q.addBindValue(1);
            q.addBindValue(1);
            // About one reservation in twenty gets 0 here instead of 1.
            q.addBindValue(rng.bounded(20) == 0 ? 0 : 1);
            q.exec();
            // The next reservation starts 1 or 2 days after this one ends, which is why a
            // vehicle's reservations never overlap. Each lasts 0 to 4 days.
            day = to.addDays(1 + rng.bounded(2));
        }
    }
    q.exec(QStringLiteral("COMMIT"));
}

// The week's statement straight through the SQLite library, every column of every row read.
double rawWeekMs(const QString &file)
{
    sqlite3 *h = nullptr;
    // A separate read-only handle, so the time covers only the SQLite library and none of the
    // program's own layers.
    sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const char *sql = "SELECT r.r_pojazd_id, k.k_nazwa, k.k_firma, r.r_data_od, r.r_rano_1, r.r_data_do, r.r_rano_2 "
                      "FROM rezerw r JOIN klient k ON k.k_id = r.r_k_id "
                      "WHERE r.r_czy_auto = ? AND r.r_aktualny = 1 AND r.r_data_do >= ? AND r.r_data_od <= ? "
                      "ORDER BY r.r_data_od, r.r_data_do";
    std::vector<double> times;
    int rows = 0;
    const QByteArray from = Week.toString(Qt::ISODate).toUtf8(), to = Week.addDays(6).toString(Qt::ISODate).toUtf8();
    // Nine rounds; the statement is prepared inside the timed part, so preparation counts too.
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        // Parameter 1 is set to 1, cars only, matching book.week(true, ...) below.
        sqlite3_bind_int(st, 1, 1);
        sqlite3_bind_text(st, 2, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, to.constData(), -1, SQLITE_STATIC);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Asking for each column as text makes SQLite produce every value, so the rows are
            // really read.
            for (int c = 0; c < 7; ++c)
                sqlite3_column_text(st, c);
            ++rows;
        }
        sqlite3_finalize(st);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    sqlite3_close(h);
    // The row count printed is the one from the last round.
    std::printf("week statement, bare SQLite: median %.2f ms (%d rows)\n", median(times), rows);
    return median(times);
}

// Runs f the given number of times and returns the median duration in milliseconds.
template <typename F> double medianOf(int rounds, F &&f)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless the caller chose one, so the windows need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication app(argc, argv);

    QTemporaryDir dir;
    AppContext ctx;
    ctx.folders = RuntimeFolders::forProgramFolder(dir.path());
    QDir().mkpath(ctx.folders.databaseFolder);
    QString error;
    DialogMessages messages;
    // Fixes "now" at 10:00 on the timed week's Monday, so code that reads the clock sees that
    // week.
    FixedClock clock(QDateTime(Week, QTime(10, 0)));
    Database db(messages);
    if (!Database::create(ctx.folders.databaseFile(), &error) || !db.open(ctx.folders.databaseFile(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ctx.db = &db;
    ctx.messages = &messages;
    ctx.clock = &clock;

    QElapsedTimer t;
    t.start();
    seed(db);
    std::printf("office seeded in %lld ms\n", qint64(t.elapsed()));

    const double raw = rawWeekMs(ctx.folders.databaseFile());
    Reservations book(db);
    int held = 0;
    // Counts the half-days held: each of the seven days adds 1 for a non-empty morning and 1 for a
    // non-empty afternoon.
    const double week = medianOf(9, [&] {
        const QList<WeekVehicle> vehicles = book.week(true, Week);
        held = 0;
        for (const WeekVehicle &v : vehicles)
            for (size_t d = 0; d < 7; ++d)
                held += !v.morning[d].isEmpty() + !v.afternoon[d].isEmpty();
    });
    std::printf("week of %d cars (vehicles + one statement for the week): median %.2f ms, %d half-days held; "
                "%.2f x the bare statement\n",
                Cars, week, held, week / raw);
    // Each round builds, shows and runs one pass of events for a new window. The window is
    // destroyed when the lambda returns, inside the timed part.
    const double window = medianOf(5, [&] {
        TfRezerwacje w(ctx, true, Week);
        w.show();
        QApplication::processEvents();
    });
    std::printf("calendar window opened and drawn: median %.1f ms\n", window);
    const double picker = medianOf(5, [&] {
        TfRezerwacjeKlient w(ctx);
        w.show();
        QApplication::processEvents();
    });
    std::printf("client picker with %d clients opened: median %.1f ms\n", Clients, picker);

    Receivables receivables(db);
    int listed = 0;
    const double arrears = medianOf(9, [&] {
        listed = int(receivables.arrearsOf(DebtorId).size());
        // The total's result is discarded; the call is there only to be timed.
        receivables.totalOf(DebtorId);
    });
    std::printf("arrears of a client with %d rentals: median %.2f ms (%d open)\n", DebtorRentals, arrears, listed);
    const double arrearsWindow = medianOf(5, [&] {
        TfZaleglosci w(ctx, DebtorId);
        w.show();
        QApplication::processEvents();
    });
    std::printf("arrears window opened: median %.1f ms\n", arrearsWindow);

    // Takes the first 500 open rows, or all of them if there are fewer.
    const QList<ArrearsRow> rows = receivables.arrearsOf(DebtorId).mid(0, 500);
    // The sum of the open amounts of those rows, so the payment is exactly enough to cover every
    // one of them.
    Money sum;
    for (const ArrearsRow &r : rows)
        sum += r.open;
    t.restart();
    const PaymentSpread spread = Receivables::spread(rows, sum, Week);
    const bool ok = receivables.book(DebtorId, rows, spread);
    std::printf("payment spread over %d rentals and stored in one transaction: %.2f ms (%s)\n", int(rows.size()),
                t.nsecsElapsed() / 1e6, ok ? "stored" : "FAILED");
    // The exit code follows whether the payment was stored.
    return ok ? 0 : 1;
}
