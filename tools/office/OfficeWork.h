/*
 * Times the office's everyday work against a bare baseline on a seeded office. findSubjects reads
 * the busiest client, the busiest car, the last whole year and a reservation week from the data.
 * officeWork runs each task through the program's own classes and then through the lowest layer
 * doing the same work, and returns one Line per task holding both measures and a label for the
 * baseline. freeCar, rentAndReturn and RentalTrail serve timing a rental at the desk: they find a
 * car, rent it and take it back, then write back what that changed. Every database write made
 * while timing is rolled back or undone, so runs can repeat on the same office.
 */
#pragma once

// The office's work beyond the desk, each beside its limit on the same seeded office: the
// periodic report of a year (QPdfWriter painting the same lines alone), the arrears and a payment
// spread over hundreds of rentals (the same statements through SQLite's C API), a week of the
// reservation calendar and a car's archive as printed (their statements raw), and the backup (Info-ZIP's
// zip packing the same files). Shared by the benchmarks.
#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "desk/RentalDesk.h"
#include "maintenance/Backup.h"
#include "maintenance/BackupConfig.h"
#include "masterdata/ArchiveStore.h"
#include "office/BenchTools.h"
#include "platform/Messages.h"
#include "platform/report/Report.h"
#include "receivables/Receivables.h"
#include "reports/PeriodicReport.h"
#include "reports/ReportActions.h"
#include "reservations/Reservations.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRectF>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Answers every question with Yes and prints what would have been shown.
class PrintedMessages : public Messages {
public:
    // Only the text is printed; the icon and the title are dropped.
    void show(Icon, const QString &text, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool ask(const QString &text, bool, Icon, const QString &) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return true;
    }
};

// A current car that is not out, and the first current rate: what a rent and return takes.
struct FreeCar {
    int car = 0;
    int rate = 0;
};

// Picks the lowest-numbered current car that has no unreturned car rental, and the lowest-numbered
// current rate. The w_czy_auto = 1 test keeps a trailer rental that shares the car's id from
// counting.
inline FreeCar freeCar(Database &db)
{
    return {db.readValue(QStringLiteral("SELECT a_id FROM auto WHERE a_aktualny = 1 AND NOT EXISTS (SELECT 1 FROM "
                                        "wypozycz WHERE w_czy_auto = 1 AND w_pojazd_id = a_id AND w_zwrocono = 0) "
                                        "ORDER BY a_id LIMIT 1"))
                .toInt(),
            db.readValue(QStringLiteral("SELECT s_id FROM stawka WHERE s_aktualny = 1 ORDER BY s_id LIMIT 1")).toInt()};
}

// Rents the car to the client for two days and takes it back at once, as the desk records both.
inline void rentAndReturn(AppContext &ctx, int client, const FreeCar &c, const QDate &today)
{
    RentalDesk desk(ctx);
    RentalEntry e;
    e.clientId = client;
    e.vehicleId = c.car;
    e.rateId = c.rate;
    e.days = 2;
    // Amounts are in grosze: a 500.00 deposit, and 740.00 both due and paid.
    e.deposit = Money::fromGrosze(50000);
    e.due = Money::fromGrosze(74000);
    e.paid = Money::fromGrosze(74000);
    e.start = today;
    e.time = QTime(10, 0);
    // The id that recordRental returns is what ties the return below to this rental.
    const int id = desk.recordRental(e, today);
    const ReturnEntry r{id, client, c.car, true, 0, Money::fromGrosze(24000), Money::fromGrosze(24000), today, {}};
    desk.recordReturn(r);
}

// What renting and returning a car writes (the rentals made, their fees, the rentals' counter, the
// client's balance and the car's odometer and takings), noted before and put back after, so that
// timing them leaves the office as it was.
class RentalTrail {
public:
    // Must be built before the timed renting, because everything noted here is what restore writes
    // back. On an empty rentals table coalesce gives 0 for lastRental_, so restore then removes
    // every rental.
    RentalTrail(Database &db, int client, int car) : db_(db), client_(client), car_(car)
    {
        lastRental_ = db.readValue(QStringLiteral("SELECT coalesce(max(w_id), 0) FROM wypozycz"));
        counter_ = db.readValue(QStringLiteral("SELECT NEXTID FROM LICZNIK WHERE TABELA = 'WYPOZYCZ'"));
        // The order of these columns is the order of the placeholders in restore's UPDATE, so both
        // must change together.
        for (const char *column : {"k_saldo", "k_ost_wyp", "k_ilosc_trans"})
            clientValues_ << db.readValue(
                QStringLiteral("SELECT %1 FROM klient WHERE k_id = ?").arg(QLatin1String(column)), {client});
        for (const char *column : {"a_licznik", "a_wplywy"})
            carValues_ << db.readValue(QStringLiteral("SELECT %1 FROM auto WHERE a_id = ?").arg(QLatin1String(column)),
                                       {car});
    }
    // False when the office could not be put back.
    bool restore()
    {
        Transaction tx(db_);
        // Fees are deleted before rentals because they point at rentals through o_w_id. For
        // example, with 812 the highest rental noted, rentals 813 and 814 made while timing go,
        // and their fees with them.
        db_.ExecuteSql(QStringLiteral("DELETE FROM oplaty WHERE o_w_id > ?"), {lastRental_});
        db_.ExecuteSql(QStringLiteral("DELETE FROM wypozycz WHERE w_id > ?"), {lastRental_});
        db_.ExecuteSql(QStringLiteral("UPDATE LICZNIK SET NEXTID = ? WHERE TABELA = 'WYPOZYCZ'"), {counter_});
        db_.ExecuteSql(QStringLiteral("UPDATE klient SET k_saldo = ?, k_ost_wyp = ?, k_ilosc_trans = ? WHERE k_id = ?"),
                       clientValues_ + QVariantList{client_});
        db_.ExecuteSql(QStringLiteral("UPDATE auto SET a_licznik = ?, a_wplywy = ? WHERE a_id = ?"),
                       carValues_ + QVariantList{car_});
        // All five writes commit together or not at all; the result is what the commit reports.
        return tx.commit();
    }

private:
    Database &db_;
    int client_, car_;
    QVariant lastRental_, counter_;
    QVariantList clientValues_, carValues_;
};

// The same lines painted with QPdfWriter and nothing else: the limit for a printed report.
inline void paintAlone(const report::Rows &lines, const QStringList &fields, const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 1200 dots per inch one millimetre is 1200 / 25.4 ≈ 47.2 device units, and perMm turns
    // every layout length into those units.
    writer.setResolution(1200);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    const double perMm = 1200 / 25.4;
    const double lineHeight = 4.5 * perMm;
    double y = 30 * perMm;
    for (const report::Row &row : lines) {
        // Lines start 30 mm down, and a line moves to a new page when its bottom would pass 280
        // mm. That gives 55 lines a page, since 30 + 55 × 4.5 = 277.5; the 56th line starts page
        // two.
        if (y + lineHeight > 280 * perMm) {
            writer.newPage();
            y = 30 * perMm;
        }
        double x = 10 * perMm;
        // Each field gets a 38 mm column starting 10 mm in, so the five fields officeWork passes
        // end at 200 mm, inside A4's 210 mm width.
        for (const QString &field : fields) {
            painter.drawText(QRectF(x, y, 38 * perMm, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             report::fieldValue(row, field).toString());
            x += 38 * perMm;
        }
        y += lineHeight;
    }
    painter.end();
}

// What the office's work is done on: found in the office itself.
struct OfficeSubjects {
    int busyClient = 0;         // the client with the most rentals in arrears
    int busyCar = 0;            // the car with the most returned rentals
    QDate reportFrom, reportTo; // the last whole year of returns
    QDate week;                 // the Monday before the middle current reservation
};

// The subjects are read from the data, so the timings follow whatever office was seeded.
inline OfficeSubjects findSubjects(Database &db)
{
    OfficeSubjects s;
    // A rental counts here when it is returned and its payment differs from what was due, in
    // either direction. This is the same test the arrears statement below uses.
    s.busyClient = db.readValue(QStringLiteral("SELECT w_k_id FROM wypozycz WHERE w_zwrocono = 1 AND w_wplata <> "
                                               "w_naleznosc GROUP BY w_k_id ORDER BY count(*) DESC LIMIT 1"))
                       .toInt();
    s.busyCar = db.readValue(QStringLiteral("SELECT w_pojazd_id FROM wypozycz WHERE w_czy_auto = 1 AND w_zwrocono = 1 "
                                            "GROUP BY w_pojazd_id ORDER BY count(*) DESC LIMIT 1"))
                    .toInt();
    const QDate last = fmt::fromSqlDate(db.readValue(QStringLiteral("SELECT max(w_data_zwrotu) FROM wypozycz")));
    // If the latest return falls in year Y, the report covers all of Y − 1, the last year that is
    // surely whole. When no valid date comes back, the year before today is used.
    const int year = last.isValid() ? last.year() - 1 : QDate::currentDate().year() - 1;
    s.reportFrom = QDate(year, 1, 1);
    s.reportTo = QDate(year, 12, 31);
    // OFFSET count / 2 takes the middle current reservation by start date: with 7 of them it skips
    // 3 and returns the 4th.
    const QDate middle = fmt::fromSqlDate(db.readValue(
        QStringLiteral("SELECT r_data_od FROM rezerw WHERE r_aktualny = 1 ORDER BY "
                       "r_data_od LIMIT 1 OFFSET (SELECT count(*) / 2 FROM rezerw WHERE r_aktualny = 1)")));
    const QDate day = middle.isValid() ? middle : QDate::currentDate();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) moves back 3 days and a
    // Monday stays where it is.
    s.week = day.addDays(1 - day.dayOfWeek());
    return s;
}

// Times the office's work; the database is left as it was (payments are rolled back).
inline std::vector<Line> officeWork(AppContext &ctx, Raw &raw, const OfficeSubjects &s, int rounds,
                                    const QString &scratch)
{
    std::vector<Line> lines;
    Database &db = *ctx.db;

    const QStringList reportFields = {QStringLiteral("K_NR"), QStringLiteral("KLIENT"), QStringLiteral("POJAZD"),
                                      QStringLiteral("NR_REJ"), QStringLiteral("W_WPLATA")};
    // The lines are built once, before timing, for the baseline to paint; printPeriodic gathers
    // its own lines in every round.
    const report::Rows yearLines = PeriodicReport(db).lines(s.reportFrom, s.reportTo);
    // The report and backup rounds are held between 1 and 3: asking for 10 rounds gives 3, and
    // asking for 0 gives 1.
    const int reportRounds = std::max(1, std::min(rounds, 3));
    lines.push_back(
        {"periodic report, a year (" + std::to_string(yearLines.size()) + " lines) to PDF",
         timeIt(reportRounds, [&] { reports::printPeriodic(ctx, s.reportFrom, s.reportTo); }),
         timeIt(reportRounds, [&] { paintAlone(yearLines, reportFields, scratch + QStringLiteral("/alone.pdf")); }),
         "QPdfWriter alone painting the same lines"});

    Receivables receivables(db);
    // This is the arrears list's own statement. It puts overpaid rentals first, then orders by
    // return date, by two pieces of the temporary contract number, by contract number and by id.
    // The UNION tags cars 's' and trailers 'p', so one join covers both kinds of vehicle.
    const std::string arrearsSql =
        "SELECT w.w_id, v.typ, v.nr_rej, w.w_nr_umowy, w.w_nr_umowy_temp, w.w_data_od, w.w_data_zwrotu, "
        "w.w_naleznosc - w.w_wplata AS kwota FROM wypozycz w JOIN (SELECT 1 AS czy_auto, a_id AS id, 's' AS typ, "
        "a_nr_rej AS nr_rej FROM auto UNION ALL SELECT 0, p_id, 'p', p_nr_rej FROM przyczep) v ON v.czy_auto = "
        "w.w_czy_auto AND v.id = w.w_pojazd_id WHERE w.w_k_id = ? AND w.w_zwrocono = 1 AND w.w_wplata <> "
        "w.w_naleznosc ORDER BY CASE WHEN w.w_naleznosc - w.w_wplata < 0 THEN 0 ELSE 1 END, w.w_data_zwrotu, "
        "substr(w.w_nr_umowy_temp, 4, 4), substr(w.w_nr_umowy_temp, 1, 2), w.w_nr_umowy, w.w_id";
    const std::string client = std::to_string(s.busyClient);
    const QList<ArrearsRow> arrears = receivables.arrearsOf(s.busyClient);
    lines.push_back({"arrears of a client (" + std::to_string(arrears.size()) + " rentals)",
                     timeIt(rounds,
                            [&] {
                                receivables.arrearsOf(s.busyClient);
                                receivables.totalOf(s.busyClient);
                            }),
                     timeIt(rounds,
                            [&] {
                                raw.read(QString::fromStdString(arrearsSql), {client});
                                raw.read(QStringLiteral("SELECT sum(w_naleznosc - w_wplata) FROM wypozycz WHERE "
                                                        "w_k_id = ? AND w_zwrocono = 1 AND w_wplata <> w_naleznosc"),
                                         {client});
                            }),
                     "the same statements, raw"});

    // The whole debt paid at once: every rental of the list takes a share. Rolled back each time.
    Money debt;
    // debt is the sum of the list's open amounts, so the one payment is meant to settle the whole
    // list.
    for (const ArrearsRow &r : arrears)
        debt += r.open;
    const PaymentSpread spread = Receivables::spread(arrears, debt, QDate::currentDate());
    std::vector<double> ourWalls, ourCpus, rawWalls, rawCpus;
    // Round 0 runs both sides as an untimed warm-up. Rounds 1 to rounds are kept, so rounds + 1
    // passes give rounds samples.
    for (int i = 0; i <= rounds; ++i) {
        {
            // The outer transaction holds whatever book writes, so the rollback can discard it.
            // The time is read before the rollback, which leaves the rollback's cost out.
            Transaction outer(db);
            const double c0 = threadCpuMs();
            QElapsedTimer e;
            e.start();
            receivables.book(s.busyClient, arrears, spread);
            if (i > 0) {
                ourWalls.push_back(e.nsecsElapsed() / 1e6);
                ourCpus.push_back(threadCpuMs() - c0);
            }
            outer.rollback();
        }
        // The raw side mirrors this: BEGIN holds everything and the savepoint stands in for the
        // booking's own unit of work. RELEASE folds the savepoint into the still-open BEGIN, and
        // ROLLBACK after the timing throws all of it away.
        raw.exec("BEGIN");
        const double c0 = threadCpuMs();
        QElapsedTimer e;
        e.start();
        raw.exec("SAVEPOINT pay");
        raw.run("UPDATE klient SET k_saldo = k_saldo + ? WHERE k_id = ?", {spread.paid.grosze(), s.busyClient});
        raw.runMany("UPDATE wypozycz SET w_wplata = w_wplata + ? WHERE w_id = ?", [&](auto bind) {
            // Both bounds keep the index inside both lists, and each share is added to its own
            // rental by id.
            for (qsizetype r = 0; r < arrears.size() && r < spread.booked.size(); ++r)
                bind({spread.booked[r].grosze(), arrears[r].rentalId});
        });
        // Each vehicle's takings by what its rentals took, as the payment books them.
        std::map<std::pair<bool, int>, sqlite3_int64> takings;
        // The key is the pair (is it a car, vehicle id); kind "s" marks a car, as in the arrears
        // statement. Shares of zero are skipped, so a vehicle that takes nothing gets no UPDATE.
        // Because std::map sorts its keys, trailers (false) are updated before cars.
        for (qsizetype r = 0; r < arrears.size() && r < spread.booked.size(); ++r)
            if (!spread.booked[r].isZero())
                takings[{arrears[r].kind == QStringLiteral("s"), arrears[r].vehicleId}] += spread.booked[r].grosze();
        // coalesce stops a NULL takings value from swallowing the sum, since NULL plus a number is
        // NULL in SQL.
        for (const auto &[vehicle, amount] : takings)
            raw.run(vehicle.first ? "UPDATE auto SET a_wplywy = coalesce(a_wplywy, 0) + ? WHERE a_id = ?"
                                  : "UPDATE przyczep SET p_wplywy = coalesce(p_wplywy, 0) + ? WHERE p_id = ?",
                    {amount, vehicle.second});
        raw.exec("RELEASE pay");
        if (i > 0) {
            rawWalls.push_back(e.nsecsElapsed() / 1e6);
            rawCpus.push_back(threadCpuMs() - c0);
        }
        raw.exec("ROLLBACK");
    }
    // Each side's measure is the median of its kept rounds, wall time first and CPU time second.
    lines.push_back({"payment spread over " + std::to_string(spread.booked.size()) + " rentals",
                     {median(ourWalls), median(ourCpus)},
                     {median(rawWalls), median(rawCpus)},
                     "the same statements, raw"});

    Reservations book(db);
    // The week runs from Monday to Sunday: from is s.week and to is six days later, both in the
    // form the database stores.
    const std::string from = fmt::sqlDate(s.week).toString().toStdString();
    const std::string to = fmt::sqlDate(s.week.addDays(6)).toString().toStdString();
    lines.push_back(
        {"reservation week of the cars", timeIt(rounds, [&] { book.week(true, s.week); }),
         timeIt(rounds,
                [&] {
                    raw.read(QStringLiteral(
                        "SELECT a_id, a_marka, a_model, a_nr_rej FROM auto WHERE a_aktualny = 1 ORDER BY a_nr, a_id"));
                    // A reservation falls in the week when it ends on or after Monday and starts
                    // on or before Sunday; the bound "1" asks for cars.
                    raw.read(QStringLiteral("SELECT r.r_pojazd_id, k.k_nazwa, k.k_firma, r.r_data_od, r.r_rano_1, "
                                            "r.r_data_do, r.r_rano_2 FROM rezerw r JOIN klient k ON k.k_id = r.r_k_id "
                                            "WHERE r.r_czy_auto = ? AND r.r_aktualny = 1 AND r.r_data_do >= ? AND "
                                            "r.r_data_od <= ? ORDER BY r.r_data_od, r.r_data_do"),
                             {"1", from, to});
                }),
         "vehicles and the week's statement, raw"});

    const std::string car = std::to_string(s.busyCar);
    const QString archiveSql =
        QStringLiteral("SELECT w.w_id AS W_ID, k.k_id AS K_ID, k.k_nr AS K_NR, COALESCE(k.k_nazwa, '') || ', ' || "
                       "COALESCE(k.k_firma, '') AS KLIENT, w.w_data_od AS W_DATA_OD, w.w_data_zwrotu AS "
                       "W_DATA_ZWROTU, w.w_wplata AS W_WPLATA, COALESCE(w.w_data_zwrotu, '') AS KLUCZ "
                       "FROM wypozycz w JOIN klient k ON k.k_id = w.w_k_id "
                       "WHERE w.w_czy_auto = 1 AND w.w_pojazd_id = ? AND w.w_zwrocono = 1 "
                       "ORDER BY COALESCE(w.w_data_zwrotu, '') DESC, w.w_id DESC");
    // The raw side is timed first, and the row count for the label is taken outside any timing.
    const Measure archiveRaw = timeIt(rounds, [&] { raw.read(archiveSql, {car}); });
    const size_t archiveRows = ArchiveStore(db).vehicleRentals(true, s.busyCar).size();
    // A new ArchiveStore is built in each round, so every round starts from a fresh object.
    lines.push_back({"car archive, rows (" + std::to_string(archiveRows) + " rentals)",
                     timeIt(rounds, [&] { ArchiveStore(db).vehicleRentals(true, s.busyCar); }), archiveRaw,
                     "the same statement, raw"});
    // The backup of the database folder against zip packing the same files at its default level.
    const QString folder = ctx.folders.databaseFolder;
    // Only the folder's plain files are listed, once, before timing, and these are the names zip
    // is given.
    QStringList files = QDir(folder).entryList(QDir::Files);
    const QString archive = scratch + QStringLiteral("/backup.zip");
    const QString zipped = scratch + QStringLiteral("/zip.zip");
    const int backupRounds = std::max(1, std::min(rounds, 3));
    QString error;
    lines.push_back({"backup of the database folder",
                     timeIt(
                         backupRounds,
                         [&] {
                             // The last round's archive is removed first, so each round writes a
                             // new file. Info-ZIP's zip would otherwise update an archive that
                             // already exists.
                             QFile::remove(archive);
                             backup::Routine routine(*ctx.messages, *ctx.clock);
                             // The backup is given one rule line, "*.*", for the folder.
                             routine.makeArchive(folder, {backup::classifyLine(QStringLiteral("*.*"))}, archive, {},
                                                 &error);
                         },
                         true),
                     timeIt(
                         backupRounds,
                         [&] {
                             QFile::remove(zipped);
                             QProcess zip;
                             // zip runs inside the database folder, so it stores the bare file
                             // names it is given.
                             zip.setWorkingDirectory(folder);
                             zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), zipped} + files);
                             // -1 waits with no time limit, so the round's time covers the whole
                             // packing.
                             zip.waitForFinished(-1);
                         },
                         true),
                     "Info-ZIP zip -q of the same files"});
    return lines;
}

} // namespace bench
