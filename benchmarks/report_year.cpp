// Seeds an office with a year of returned rentals (20,000 by default) and times the periodic
// report of the whole year to PDF against painting the same lines with QPdfWriter alone, reports
// the peak memory, the opening of a vehicle archive with 5,000 rentals and the start-up date
// checks over 400 vehicles.
#include "data/AppContext.h"
#include "data/Database.h"
#include "masterdata/TfArchiwum.h"
#include "office/OfficeWork.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "reports/PeriodicReport.h"
#include "reports/ReportActions.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Answers Yes to printing and No to every other question, and shows nothing.
class QuietMessages : public Messages {
public:
    // Every message is dropped, so the offscreen run never waits on a dialog.
    void show(Icon, const QString &, const QString &) override {}
    bool ask(const QString &text, bool, Icon, const QString &) override
    {
        // The default answer and icon are ignored: only text beginning with this prefix gets true,
        // and every other question gets false.
        return text.startsWith(QStringLiteral("Czy rozpocząć"));
    }
};

// Reads VmHWM, the process's resident high-water mark in kB, from /proc/self/status. It returns -1
// when the file cannot be opened or has no such line, so the printed figures show -1 rather than a
// plausible 0.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void seed(Database &db, int rentals)
{
    // One transaction wraps every insert, so all rows are committed together at the end. Numbers
    // are zero-padded to eight digits, so 42 becomes 00000042.
    Transaction t(db);
    for (int i = 1; i <= 2000; ++i)
        db.ExecuteSql(
            QStringLiteral("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_aktualny) VALUES (?, ?, ?, ?, 1)"),
            {i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Klient %1").arg(i),
             QStringLiteral("Firma %1 sp. z o.o.").arg(i)});
    for (int i = 1; i <= 300; ++i)
        db.ExecuteSql(
            QStringLiteral("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_ac, a_oc, a_aktualny) "
                           "VALUES (?, ?, 'Skoda', 'Octavia', ?, ?, ?, 1)"),
            {i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("KR %1").arg(10000 + i),
             QDate(2025, 6, 1).addDays(i).toString(Qt::ISODate), QDate(2025, 7, 1).addDays(i).toString(Qt::ISODate)});
    for (int i = 1; i <= 100; ++i)
        db.ExecuteSql(QStringLiteral("INSERT INTO przyczep (p_id, p_nr, p_model, p_nr_rej, p_ac, p_aktualny) "
                                     "VALUES (?, ?, 'Neptun N7', ?, ?, 1)"),
                      {i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("KR %1P").arg(i),
                       QDate(2025, 6, 1).addDays(i).toString(Qt::ISODate)});
    for (int i = 1; i <= rentals; ++i) {
        // Return dates cycle through 2025 by i % 365: rental 364 comes back on 31 December and
        // rental 365 on 1 January. Each rental starts three days before its return.
        const QDate back = QDate(2025, 1, 1).addDays(i % 365);
        // Every fourth rental is of car 1, so its archive holds 5,000 of them.
        const int vehicle = i % 4 == 0 ? 1 : 1 + i % 300;
        // Rentals with i % 10 == 5 are of trailer 1 + i % 100 (w_czy_auto 0), overriding the car
        // choice. Such i are odd and never multiples of 4, so car 1 keeps all 20,000 / 4 = 5,000
        // of its rentals. The payment is 10000 + i % 9000, and the contract number equals the id.
        db.ExecuteSql(
            QStringLiteral("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_data_od, w_data_do, "
                           "w_data_zwrotu, w_wplata, w_zwrocono, w_nr_umowy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
            {i, 1 + i % 2000, i % 10 == 5 ? 1 + i % 100 : vehicle, i % 10 == 5 ? 0 : 1,
             back.addDays(-3).toString(Qt::ISODate), back.toString(Qt::ISODate), back.toString(Qt::ISODate),
             10000 + i % 9000, i});
    }
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // A platform the caller has already set is kept; otherwise offscreen lets the widgets be
    // created without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before QApplication and any widget exist, so every later formatting uses the Polish
    // locale.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication app(argc, argv);
    // A first argument that is not a number gives 0 rentals.
    const int rentals = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    QTemporaryDir dir;
    QuietMessages messages;
    // A fixed noon on the year's last day gives the report and the date checks the same current
    // time on every run.
    FixedClock clock(QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
    AppContext ctx;
    ctx.folders = RuntimeFolders::forProgramFolder(dir.path());
    QDir().mkpath(ctx.folders.databaseFolder);
    Database::create(ctx.folders.databaseFile());
    Database db(messages);
    db.open(ctx.folders.databaseFile());
    ctx.db = &db;
    ctx.messages = &messages;
    ctx.clock = &clock;
    PdfPrinting pdf(dir.path());
    ctx.printing = &pdf;
    seed(db, rentals);
    std::printf("seeded %d rentals; peak before the report %ld kB\n", rentals, peakKb());

    QElapsedTimer timer;
    timer.start();
    // The timing covers the whole action: the query and the PDF that PdfPrinting writes into the
    // temporary folder.
    reports::printPeriodic(ctx, QDate(2025, 1, 1), QDate(2025, 12, 31));
    const double reportMs = double(timer.nsecsElapsed()) / 1e6;
    // The high-water mark includes the seeding as well as the report.
    const long reportPeak = peakKb();

    // The lines are fetched again before the timer restarts, so the comparison times only the
    // painting.
    const report::Rows lines = PeriodicReport(db).lines(QDate(2025, 1, 1), QDate(2025, 12, 31));
    timer.restart();
    bench::paintAlone(lines, {"K_NR", "KLIENT", "POJAZD", "NR_REJ", "W_WPLATA"}, dir.filePath("alone.pdf"));
    const double aloneMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("periodic report of %lld lines to PDF: %.0f ms; QPdfWriter alone: %.0f ms; ratio %.2f\n",
                qlonglong(lines.size()), reportMs, aloneMs, reportMs / aloneMs);
    std::printf("peak memory after the report: %.1f MB\n", double(reportPeak) / 1024.0);

    timer.restart();
    {
        // Vehicle 1 is the car with 5,000 rentals. processEvents lets the shown window handle its
        // pending events before the row count is read. The block destroys the window before the
        // next timing starts.
        TfArchiwumAP archive(ctx, true, 1);
        archive.show();
        QApplication::processEvents();
        std::printf("vehicle archive of %d rentals opened in %.1f ms\n", archive.grid()->model()->rowCount(),
                    double(timer.nsecsElapsed()) / 1e6);
    }

    timer.restart();
    // The seed made 300 cars and 100 trailers, the 400 vehicles named below.
    reports::runStartupDateChecks(ctx);
    std::printf("start-up date checks over 400 vehicles: %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
