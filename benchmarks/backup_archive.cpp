// Times the backup of an office with a database of about 100 MB against Info-ZIP's zip packing
// the same files at its default level, side by side, and counts how often the progress bar moved.
// Usage: backup_archive [megabytes]
#include "data/AppContext.h"
#include "data/Database.h"
#include "maintenance/Backup.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Stands in for the program's messages: each shown text is printed to stdout, and every question
// is answered with false, so the run never stops on a dialog.
class PrintedMessages : public Messages {
public:
    void show(Icon, const QString &text, const QString & = {}) override
    {
        std::printf("message: %s\n", qPrintable(text));
    }
    bool ask(const QString &, bool, Icon, const QString &) override { return false; }
};

// Counts how many times the reported value changed; main prints this count as how often the
// progress bar moved.
struct CountingProgress : backup::Progress {
    int moves = 0;
    // Starts at -1, so the first value reported counts as a move; for example, 0 differs from -1.
    qint64 last = -1;
    // begin resets last but not moves, so moves add up over every phase the routine begins. A
    // phase that starts at the value the previous one ended on still counts once.
    void begin(const QString &, qint64) override { last = -1; }
    void setValue(qint64 v) override
    {
        // Repeats count once: setValue(5), setValue(5), setValue(6) gives two moves.
        if (v != last)
            ++moves;
        last = v;
    }
    void end() override {}
};

// Rentals with realistic, partly repetitive text, until the file reaches the size.
void seed(Database &db, qint64 bytes, const QString &file)
{
    const char *towns[] = {"Kraków", "Wieliczka", "Zakopane", "Tarnów", "Nowy Sącz", "Katowice", "Warszawa"};
    // The fixed seed makes the rows the same from run to run; only where the loop stops depends on
    // the file size.
    QRandomGenerator rng(42);
    int id = 0;
    // The size is checked only after a commit, so the file can pass the target by up to one batch
    // of 20,000 rows.
    while (QFileInfo(file).size() < bytes) {
        Transaction tx(db);
        for (int i = 0; i < 20000; ++i, ++id) {
            // Two towns, a client number and a random base-36 number written three times over,
            // which gives text that is partly repetitive.
            const QString route =
                QStringLiteral("%1 - %2, klient %3, uwagi: %4")
                    .arg(QString::fromUtf8(towns[rng.bounded(7)]), QString::fromUtf8(towns[rng.bounded(7)]))
                    .arg(rng.bounded(100000))
                    .arg(QString::number(rng.generate64(), 36).repeated(3));
            // The contract number cycles through id % 999, so contract numbers repeat across rows.
            db.ExecuteSql(
                QStringLiteral("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, "
                               "w_kaucja, w_data_od, w_data_do, w_naleznosc, w_wplata, w_zwrocono, "
                               "w_trasa, w_godzina, w_nr_umowy, w_nr_umowy_temp) "
                               "VALUES (?, ?, ?, 1, 1, 50000, '2024-03-01', '2024-03-04', ?, ?, 1, ?, "
                               "'10:00:00', ?, '03/2024')"),
                {id, rng.bounded(20000), rng.bounded(300), rng.bounded(100000), rng.bounded(100000), route, id % 999});
        }
        tx.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the size in MB from the first argument, or 100 by default. A non-numeric argument
    // gives 0, and then the seed loop adds no rows.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir dir;
    PrintedMessages messages;
    SystemClock clock;
    AppContext ctx;
    ctx.folders = RuntimeFolders::forProgramFolder(dir.path() + QLatin1Char('/'));
    QDir().mkpath(ctx.folders.databaseFolder);
    Database db(messages);
    QString error;
    // Creates the file, then opens it; error holds the text from whichever step failed.
    if (!Database::create(ctx.folders.databaseFile(), &error) || !db.open(ctx.folders.databaseFile(), &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    std::printf("seeding a database of %lld MB ...\n", megabytes);
    // Shifting by 20 turns MB into bytes: 100 becomes 104,857,600.
    seed(db, megabytes << 20, ctx.folders.databaseFile());
    // Writes five RTF files beside the database so that both archivers pack them too. Each file is
    // one phrase repeated 200 times.
    for (const char *name : {"umowaA.rtf", "umowaP.rtf", "zwrotA.rtf", "zwrotP.rtf", "naglowek.rtf"}) {
        QFile f(ctx.folders.databaseFolder + QLatin1String(name));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("{\\rtf1 Umowa [NR UMOWY] ").repeated(200) + "}");
    }
    // The size printed can be above the requested size by the last batch.
    std::printf("database: %.1f MB\n", double(QFileInfo(ctx.folders.databaseFile()).size()) / (1 << 20));

    const QString backups = ctx.folders.databaseFolder + QStringLiteral("Backups/");
    QDir().mkpath(backups);
    double ours = 0, theirs = 0;
    int moves = 0;
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        CountingProgress progress;
        backup::Routine routine(messages, clock);
        routine.setProgress(&progress);
        QElapsedTimer t;
        t.start();
        // The single "*.*" pattern selects the database folder's files. The archive itself is
        // written under Backups/ inside that same folder.
        if (!routine.makeArchive(ctx.folders.databaseFolder, {backup::classifyLine(QStringLiteral("*.*"))},
                                 backups + QStringLiteral("DRIVANA_bench.zip"), {}, &error)) {
            std::printf("backup failed: %s\n", qPrintable(error));
            return 1;
        }
        ours += double(t.nsecsElapsed()) / 1e9;
        moves = progress.moves;

        // Removes the previous round's archive so zip builds a new one each time instead of
        // updating the existing one.
        QFile::remove(dir.filePath(QStringLiteral("zip.zip")));
        t.restart();
        QProcess zip;
        // Runs zip in the database folder so the stored names are bare file names; its archive
        // goes to the top of the temporary folder.
        zip.setWorkingDirectory(ctx.folders.databaseFolder);
        zip.start(QStringLiteral("zip"),
                  {QStringLiteral("-q"), dir.filePath(QStringLiteral("zip.zip")), QStringLiteral("drivana.db"),
                   QStringLiteral("umowaA.rtf"), QStringLiteral("umowaP.rtf"), QStringLiteral("zwrotA.rtf"),
                   QStringLiteral("zwrotP.rtf"), QStringLiteral("naglowek.rtf")});
        // A timeout of -1 waits for as long as zip takes. Its exit code is not checked.
        zip.waitForFinished(-1);
        theirs += double(t.nsecsElapsed()) / 1e9;
    }
    std::printf("backup (snapshot, pack, copy, verify, replace): %.2f s\n", ours / rounds);
    std::printf("zip -q at its default level:                    %.2f s\n", theirs / rounds);
    // The ratio is our time over zip's; for example, 6 s against 5 s gives 1.20, the stated limit.
    std::printf("ratio: %.2f (target at most 1.20); progress bar moved %d times\n", ours / theirs, moves);
    std::printf("archive %.1f MB, zip %.1f MB\n", double(QFileInfo(backups + "DRIVANA_bench.zip").size()) / (1 << 20),
                double(QFileInfo(dir.filePath("zip.zip")).size()) / (1 << 20));
    return 0;
}
