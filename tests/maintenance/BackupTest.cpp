/*
 * Exercises the exit backup and restore of a file office. Each test writes files into the database
 * folder and a backup configuration beside the program, then runs backupOnExit or a
 * backup::Routine directly. It reads the resulting zip back through verifyZip, extractZip or
 * listZip. BackupFixture gives every test one TestProgram, whose clock fixes the archive's name
 * and whose messages record what the user would have been shown. Restore tests close first to make
 * an archive, then change the office and move the clock on, and check both the restored state and
 * the one kept beside it.
 */
#include "maintenance/Backup.h"
#include "data/NextId.h"
#include "maintenance/Restore.h"
#include "maintenance/ZipArchive.h"
#include "platform/Messages.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Creates any missing parent folders first, so a nested path such as Dane/A/glebiej/f2.txt takes
// one call. A failed ASSERT inside this void helper returns only from the helper, so the calling
// test carries on.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// An unopenable file reads as an empty array, so a missing file simply compares unequal to any
// expected non-empty content instead of failing here.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sorts the names so comparisons do not depend on packing order. A zip that fails verification
// records a non-fatal failure and still returns the list.
QStringList namesIn(const QString &archive)
{
    QStringList names;
    QString error;
    EXPECT_TRUE(backup::verifyZip(archive, &names, &error)) << error.toStdString();
    names.sort();
    return names;
}

// The office's program folder with the backup configuration beside the program.
// The backup lines of a file office, whose database file is one of the folder's files; OfficeBackup
// runs the exit backup on both engines.
FILE_ONLY_SUITE(BackupFixture, "it packs a file office's folder, database file and all");

// Names are appended straight onto databaseFolder, so it ends in a separator. config() writes to
// the path configFilePath derives from the context, and close() returns whether the exit backup
// succeeded.
struct BackupFixture : ::testing::Test {
    TestProgram program;
    QString db() const { return program.folders().databaseFolder; }
    QString archive() const { return db() + QStringLiteral("Backups/DRIVANA_20250518.zip"); }
    void config(const QByteArray &text) { writeFile(backup::configFilePath(program.ctx()), text); }
    bool close() { return backup::backupOnExit(program.ctx()); }
};

TEST_F(BackupFixture, EveryKindOfLinePacksWhatItNames)
{
    for (const char *f :
         {"2008/a.txt", "2009/b.txt", "2025/c.txt", "Config/00000001/x.cfg", "Config/00000003/y.cfg", "Dane/A/f1.txt",
          "Dane/A/glebiej/f2.txt", "Dane/B/.ukryty", "umowaA.rtf", "notatki.txt", ".ukryty", "Inne/z.txt"})
        writeFile(db() + QLatin1String(f), "x");
    // REM lines are skipped whatever their case. Both backslash and slash separate folders. Lines
    // naming nothing, like brak.txt and Brak\*.*, are allowed.
    config("REM kopia danych\r\n"
           "rem [YYYY]\\*.*\r\n"
           "[YYYY]\\*.*\r\n"
           "[XXXX]/*.txt\r\n"
           "[0000]\\*.*\r\n"
           "Dane\\*\\\r\n"
           "*.rtf\r\n"
           ".ukryty\r\n"
           "Inne/z.txt\r\n"
           "brak.txt\r\n"
           "Brak\\*.*\r\n");
    ASSERT_TRUE(close());
    EXPECT_EQ(namesIn(archive()),
              QStringList({".ukryty", "2008/a.txt", "2009/b.txt", "2025/c.txt", "Config/00000001/x.cfg",
                           "Config/00000003/y.cfg", "Dane/A/f1.txt", "Dane/B/.ukryty", "Inne/z.txt", "umowaA.rtf"}));
    // Nothing at all is shown: neither the lines that matched nothing nor the success itself.
    EXPECT_TRUE(program.messages().shown.isEmpty());
}

TEST_F(BackupFixture, ArchivedDatabaseIsASnapshotThatOpens)
{
    program.exec(QStringLiteral("INSERT INTO klient (k_id, k_nazwa, k_aktualny) VALUES (7, 'Nowak', 1)"));
    writeFile(db() + QStringLiteral("umowaA.rtf"), "{\\rtf1 A}");
    // Neither a broken link nor a pipe may stall or fail the backup.
    ASSERT_TRUE(QFile::link(db() + QStringLiteral("nie-ma"), db() + QStringLiteral("zerwany.lnk")));
    // Opening a FIFO for reading blocks until a writer appears, so treating it as a plain file
    // would hang the backup.
    ASSERT_EQ(mkfifo(QFile::encodeName(db() + QStringLiteral("kolejka")).constData(), 0600), 0);
    config("*.*\n");
    // A transaction left open must not leave a half-written database in the archive.
    ASSERT_TRUE(program.db().connection().transaction());
    program.exec(QStringLiteral("INSERT INTO klient (k_id, k_nazwa, k_aktualny) VALUES (8, 'Kowal', 1)"));
    ASSERT_TRUE(close());
    // Rolled back only after the backup, so the transaction was still open while the snapshot was
    // taken.
    program.db().connection().rollback();

    // The dangling link and the FIFO are left out without failing the run.
    EXPECT_EQ(namesIn(archive()), QStringList({"drivana.db", "umowaA.rtf"}));
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(backup::extractZip(archive(), out.path(), &error)) << error.toStdString();
    ScriptedMessages quiet;
    Database copy(quiet);
    ASSERT_TRUE(copy.open(out.filePath("drivana.db"), &error)) << error.toStdString();
    // "7" alone shows that the uncommitted row 8 never reached the snapshot, and that the snapshot
    // opens as a database.
    EXPECT_EQ(copy.readValue(QStringLiteral("SELECT group_concat(k_id) FROM klient")).toString(), "7");
}

TEST_F(BackupFixture, SecondCloseOnADayReplacesTheArchive)
{
    config("dane.txt\n");
    writeFile(db() + QStringLiteral("dane.txt"), "pierwsza");
    ASSERT_TRUE(close());
    writeFile(db() + QStringLiteral("dane.txt"), "druga");
    ASSERT_TRUE(close());
    // One archive per day: the second close replaces the file rather than adding another beside
    // it.
    EXPECT_EQ(QDir(db() + QStringLiteral("Backups")).entryList(QDir::Files), QStringList({"DRIVANA_20250518.zip"}));
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(backup::extractZip(archive(), out.path(), &error));
    EXPECT_EQ(readFile(out.filePath("dane.txt")), "druga");
}

TEST_F(BackupFixture, MissingOrEmptyConfiguration)
{
    // With no configuration file the backup fails, shows exactly one message and writes no
    // archive.
    ASSERT_FALSE(close());
    EXPECT_EQ(program.messages().texts(),
              QStringList({backup::Routine::missingConfigText(backup::configFilePath(program.ctx()))}));
    // The message quotes the configuration path, so the file name sits just before the closing
    // quote.
    EXPECT_TRUE(program.messages().texts().first().endsWith("drivanatodo.cfg\""));
    EXPECT_FALSE(QFileInfo::exists(archive()));

    // An empty configuration packs nothing: the archive is made, and the closing message says so.
    program.messages().clear();
    config("");
    ASSERT_TRUE(close());
    EXPECT_TRUE(namesIn(archive()).isEmpty());
    ASSERT_EQ(program.messages().texts().size(), 1);
    EXPECT_TRUE(program.messages().texts().first().startsWith(
        backup::Routine::nothingPackedText(backup::configFilePath(program.ctx()))));
    // The number of stored archives, one here, closes the message after the nothing-packed text.
    EXPECT_TRUE(program.messages().texts().first().endsWith("Przechowywane archiwa kopii bezpieczeństwa: 1."));
}

TEST_F(BackupFixture, FailureLeavesEarlierArchivesAlone)
{
    config("*.*\n");
    const QString yesterday = db() + QStringLiteral("Backups/DRIVANA_20250517.zip");
    ASSERT_TRUE(close());
    ASSERT_TRUE(QFile::copy(archive(), yesterday));
    const QByteArray earlier = readFile(archive());

    // The copy beside the archive cannot be written.
    ASSERT_TRUE(QDir().mkpath(archive() + QStringLiteral(".part/x")));
    writeFile(db() + QStringLiteral("nowy.txt"), "nowy");
    EXPECT_FALSE(close());
    EXPECT_EQ(program.messages().texts(), QStringList({backup::Routine::failureText()}));
    EXPECT_EQ(readFile(archive()), earlier);
    EXPECT_EQ(readFile(yesterday), earlier);
    // The failed run altered neither archive: nowy.txt is absent and only the database from the
    // first run remains.
    EXPECT_EQ(namesIn(archive()), QStringList({"drivana.db"}));
}

TEST_F(BackupFixture, BackupsFolderThatCannotBeMadeIsAFailure)
{
    config("*.*\n");
    // A plain file named Backups blocks the folder from being made, which must count as a failure,
    // not a crash.
    writeFile(db() + QStringLiteral("Backups"), "to nie folder");
    EXPECT_FALSE(close());
    EXPECT_EQ(program.messages().texts(), QStringList({backup::Routine::failureText()}));
}

TEST_F(BackupFixture, SuccessAndDurationMessagesFollowTheOptions)
{
    config("dane.txt\n");
    writeFile(db() + QStringLiteral("dane.txt"), "x");
    backup::Routine routine(program.messages(), program.clock());
    const QString cfg = backup::configFilePath(program.ctx());
    ASSERT_TRUE(routine.run(db(), cfg, archive(), {.reportSuccess = false, .reportDuration = true}));
    // reportDuration alone shows nothing: the duration appears only as the tail of the success
    // message.
    EXPECT_TRUE(program.messages().shown.isEmpty());
    ASSERT_TRUE(routine.run(db(), cfg, archive(), {.reportSuccess = true, .reportDuration = true}));
    ASSERT_EQ(program.messages().shown.size(), 1);
    EXPECT_TRUE(program.messages().texts().first().startsWith(
        "Tworzenie kopii bezpieczeństwa zakończone powodzeniem!\rWykonanie kopii bezpieczeństwa zajęło: "));
}

TEST_F(BackupFixture, RestoreBringsBackTheOfficeAndKeepsTheCurrentState)
{
    config("*.*\n[YYYY]\\*.*\n");
    program.exec(QStringLiteral("INSERT INTO klient (k_id, k_nazwa, k_aktualny) VALUES (7, 'Nowak', 1)"));
    writeFile(db() + QStringLiteral("umowaA.rtf"), "stara");
    writeFile(db() + QStringLiteral("2024/raport.txt"), "2024");
    ASSERT_TRUE(close());

    program.exec(QStringLiteral("DELETE FROM klient"));
    program.exec(QStringLiteral("INSERT INTO klient (k_id, k_nazwa, k_aktualny) VALUES (9, 'Zmiana', 1)"));
    writeFile(db() + QStringLiteral("umowaA.rtf"), "nowa");
    QFile::remove(db() + QStringLiteral("2024/raport.txt"));

    // Moving the clock gives the safety archive a timestamp of its own, to the second. It also
    // shows that restoring makes no archive for the new day.
    program.clock().set(QDateTime(QDate(2025, 5, 20), QTime(12, 30, 5)));
    backup::Restore restore(program.ctx());
    const backup::Restore::Check check = restore.check(archive());
    ASSERT_TRUE(check.ok) << check.error.toStdString();
    EXPECT_TRUE(check.made.isValid());
    QString error;
    ASSERT_TRUE(restore.restore(archive(), &error)) << error.toStdString();

    EXPECT_EQ(program.joined("SELECT k_id FROM klient ORDER BY k_id"), "7");
    EXPECT_EQ(readFile(db() + QStringLiteral("umowaA.rtf")), "stara");
    // A file deleted after the backup comes back as well.
    EXPECT_EQ(readFile(db() + QStringLiteral("2024/raport.txt")), "2024");
    // The state before the restore is kept under a name of its own; the day's archive is untouched.
    EXPECT_EQ(restore.safetyArchive(), db() + "Backups/DRIVANA_PRZED_PRZYWROCENIEM_20250520_123005.zip");
    QTemporaryDir out;
    ASSERT_TRUE(backup::extractZip(restore.safetyArchive(), out.path(), &error));
    EXPECT_EQ(readFile(out.filePath("umowaA.rtf")), "nowa");
    EXPECT_FALSE(QFileInfo::exists(db() + "Backups/DRIVANA_20250520.zip"));
    // No .przywracanie working entry may remain after a successful restore. QDir::Hidden is needed
    // because the names start with a dot.
    EXPECT_TRUE(QDir(db()).entryList({".przywracanie*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(BackupFixture, DamagedArchiveIsRefusedAndNothingChanges)
{
    config("*.*\n");
    program.exec(QStringLiteral("INSERT INTO klient (k_id, k_nazwa, k_aktualny) VALUES (7, 'Nowak', 1)"));
    ASSERT_TRUE(close());
    QByteArray data = readFile(archive());
    const QString damaged = db() + QStringLiteral("zla.zip");
    const QString noDatabase = db() + QStringLiteral("bez-bazy.zip");
    // XOR with 0x55 flips four bits of the middle byte, so the contents no longer match what the
    // archive records.
    data[data.size() / 2] = char(data[data.size() / 2] ^ 0x55);
    writeFile(damaged, data);
    // A sound archive whose only entry is the day's archive stored as inne.zip: valid, but it
    // holds no database.
    ASSERT_TRUE(backup::writeZip(noDatabase, {{archive(), QStringLiteral("inne.zip")}}, {}, nullptr));
    program.exec(QStringLiteral("DELETE FROM klient"));

    backup::Restore restore(program.ctx());
    for (const QString &path : {damaged, noDatabase, db() + QStringLiteral("brak.zip")}) {
        QString error;
        EXPECT_FALSE(restore.check(path).ok);
        EXPECT_FALSE(restore.restore(path, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Still zero rows: none of the three refused archives touched the data.
    EXPECT_EQ(program.value(QStringLiteral("SELECT count(*) FROM klient")).toInt(), 0);
    // No safety archive appears, so refusal happens before anything is written.
    EXPECT_EQ(QDir(db() + "Backups").entryList(QDir::Files), QStringList({"DRIVANA_20250518.zip"}));
}

TEST_F(BackupFixture, FilesWithNamesAnArchiveCannotHoldArePackedUnderSafeNamesAndListed)
{
    writeFile(db() + QStringLiteral("umowa:2025.rtf"), "dwukropek");
    writeFile(db() + QStringLiteral("Dane/a\\b.txt"), "ukośnik");
    writeFile(db() + QStringLiteral("zwykly.txt"), "zwykły");
    // A name in the old code page, which is no UTF-8: "ł.txt" in code page 1250.
    const QByteArray oddName = QFile::encodeName(db()) + "\xb3.txt";
    // Plain fopen takes the byte path as it stands, so the name on disk keeps a byte that is no
    // valid UTF-8.
    FILE *f = std::fopen(oddName.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("stara strona kodowa", f);
    std::fclose(f);
    // And a folder so named, reached by a subfolder line.
    const QByteArray oddFolder = QFile::encodeName(db()) + "Teczki/\xb3odz";
    ASSERT_TRUE(QDir().mkpath(db() + "Teczki"));
    ASSERT_EQ(mkdir(oddFolder.constData(), 0700), 0);
    f = std::fopen((oddFolder + "/umowa.txt").constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    config("*.txt\n*.rtf\nDane\\*.*\nTeczki\\*\\\n");
    ASSERT_TRUE(close());

    // Each character an archive cannot hold becomes a single underscore: the colon, the backslash,
    // and the odd byte in a file or folder name.
    EXPECT_EQ(namesIn(archive()),
              QStringList({"Dane/a_b.txt", "Teczki/_odz/umowa.txt", "_.txt", "umowa_2025.rtf", "zwykly.txt"}));
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(backup::extractZip(archive(), out.path(), &error)) << error.toStdString();
    EXPECT_EQ(readFile(out.filePath("_.txt")), "stara strona kodowa");
    EXPECT_EQ(readFile(out.filePath("Dane/a_b.txt")), "ukośnik");
    ASSERT_EQ(program.messages().shown.size(), 1);
    const QString said = program.messages().texts().first();
    EXPECT_EQ(program.messages().shown.first().icon, Messages::Icon::Warning);
    EXPECT_TRUE(said.contains("umowa:2025.rtf → umowa_2025.rtf")) << said.toStdString();
    EXPECT_TRUE(said.contains("Dane/a\\b.txt → Dane/a_b.txt")) << said.toStdString();
    // An odd original name cannot be matched as text, so only the arrow and the new name are
    // checked.
    EXPECT_TRUE(said.contains(" → _.txt")) << said.toStdString();
    EXPECT_TRUE(said.contains(" → Teczki/_odz/umowa.txt")) << said.toStdString();
    // Files kept under their own names are left out of the warning.
    EXPECT_FALSE(said.contains("zwykly"));
}

TEST_F(BackupFixture, TwoFilesOfOneNameAreBothPacked)
{
    // Files outside the database folder are stored under the file name alone: two such files must
    // not replace each other.
    const QString elsewhere = program.folders().programFolder;
    writeFile(elsewhere + QStringLiteral("A/x.txt"), "a");
    writeFile(elsewhere + QStringLiteral("B/x.txt"), "b");
    config((elsewhere + "A/x.txt\n" + elsewhere + "B/x.txt\n").toUtf8());
    backup::Routine routine(program.messages(), program.clock());
    ASSERT_TRUE(routine.run(db(), backup::configFilePath(program.ctx()), archive()));
    // The second x.txt gets ~2 before its extension, and only it counts as renamed.
    EXPECT_EQ(namesIn(archive()), QStringList({"x.txt", "x~2.txt"}));
    EXPECT_EQ(routine.renamed().size(), 1);
}

TEST_F(BackupFixture, ArchivesThatWouldFillTheDiskOrReachIntoBackupsAreRefused)
{
    config("*.*\n");
    program.exec(QStringLiteral("INSERT INTO klient (k_id, k_nazwa, k_aktualny) VALUES (7, 'Nowak', 1)"));
    ASSERT_TRUE(close());
    const QByteArray daysArchive = readFile(archive());
    const QString snapshot = program.folders().workingFolder + QStringLiteral("drivana.db");
    QString error;
    ASSERT_TRUE(backup::extractZip(archive(), program.folders().workingFolder, &error)) << error.toStdString();
    const QString zeros = program.folders().workingFolder + QStringLiteral("zera");
    // 4 << 20 is 4,194,304 zero bytes: above largeEntry and very compressible, so packed it takes
    // a small fraction of its size.
    writeFile(zeros, QByteArray(4 << 20, '\0'));
    // Builds a zip from source-file and entry-name pairs. Entry names are free, so an archive can
    // claim paths the backup itself never writes.
    const auto made = [&](const QString &name, const QList<backup::Entry> &entries) {
        const QString path = program.folders().workingFolder + name;
        EXPECT_TRUE(backup::writeZip(path, entries, {}, &error)) << error.toStdString();
        return path;
    };
    const QString intoBackups =
        made("backups.zip", {{snapshot, "drivana.db"}, {zeros, "Backups/DRIVANA_20250518.zip"}});
    const QString bomb = made("zera.zip", {{snapshot, "drivana.db"}, {zeros, "umowaA.rtf"}});
    const QString fine = made("dobre.zip", {{snapshot, "drivana.db"}});

    // Limits an office's test can reach: entries above 1 MiB may unpack to 100 times their size,
    // 10 MiB in all, and the disk has what the case gives.
    const struct {
        const char *name;
        QString archive;
        qint64 free;
        QString said;
    } cases[] = {
        {"an entry for Backups/", intoBackups, -1, "\"Backups/DRIVANA_20250518.zip\""},
        {"zeros far beyond their packed size", bomb, -1, "\"umowaA.rtf\" zajmuje w archiwum"},
        {"more than the disk holds", fine, 1000, "jest wolnych tylko 1000 B"},
    };
    for (const auto &c : cases) {
        backup::Restore restore(program.ctx());
        backup::Restore::Limits limits;
        // 1 << 20 is 1,048,576 bytes and 10 << 20 is 10,485,760. A 4 MiB entry packed into a few
        // kilobytes exceeds the ratio of 100 allowed above the first.
        limits.largeEntry = 1 << 20;
        limits.total = 10 << 20;
        // Free space comes from the case instead of the real disk, so a tiny archive can exceed
        // it.
        limits.freeSpace = [&c](const QString &) { return c.free; };
        restore.setLimits(limits);
        const backup::Restore::Check check = restore.check(c.archive);
        EXPECT_FALSE(check.ok) << c.name;
        EXPECT_TRUE(check.error.contains(c.said)) << c.name << ": " << check.error.toStdString();
        // The check and the restore must agree: restore refuses on its own, not only when check
        // was asked first.
        EXPECT_FALSE(restore.restore(c.archive, &error)) << c.name;
    }
    // An archive that fits is taken; the office's archives stay as they were.
    backup::Restore restore(program.ctx());
    // Under default limits the small archive passes. Only check runs here, so the archives and the
    // single client stay as they were.
    EXPECT_TRUE(restore.check(fine).ok);
    EXPECT_EQ(readFile(archive()), daysArchive);
    EXPECT_EQ(program.value(QStringLiteral("SELECT count(*) FROM klient")).toInt(), 1);
    EXPECT_EQ(QDir(db() + "Backups").entryList(QDir::Files), QStringList({"DRIVANA_20250518.zip"}));
}

TEST_F(BackupFixture, ArchivesAndRestoredDataAreTheOwnersAlone)
{
    config("*.*\n");
    writeFile(db() + QStringLiteral("umowaA.rtf"), "umowa");
    ASSERT_TRUE(close());
    // The owner's, the group's and the others' rights (Qt adds the current user's as well).
    const auto mode = [](const QString &path) { return QFileInfo(path).permissions() & 0x7077; };
    const QFileDevice::Permissions privateFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(mode(db() + "Backups"), privateFolder);
    EXPECT_EQ(mode(archive()), privateFile);

    program.clock().set(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
    backup::Restore restore(program.ctx());
    QString error;
    ASSERT_TRUE(restore.restore(archive(), &error)) << error.toStdString();
    EXPECT_EQ(mode(restore.safetyArchive()), privateFile);
    EXPECT_EQ(mode(program.folders().databaseFile()), privateFile);
    EXPECT_EQ(mode(db() + "umowaA.rtf"), privateFile);
}

TEST(BackupNames, AnEntryHoldingMoreThanItsDeclaredSizeIsNotUnpackedPastIt)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("duzy.txt"), QByteArray(100000, 'a'));
    const QString zip = dir.filePath("klamie.zip");
    QString error;
    ASSERT_TRUE(backup::writeZip(zip, {{dir.filePath("duzy.txt"), QStringLiteral("duzy.txt")}}, {}, &error));
    // The archive's two headers say the entry unpacks to 10 bytes; its data unpacks to 100,000.
    QByteArray data = readFile(zip);
    // Writes 10 as a little-endian 32-bit value, the byte order of zip headers, over four bytes at
    // the offset.
    const auto patch = [&data](qsizetype at) {
        const char ten[4] = {10, 0, 0, 0};
        data.replace(at, 4, QByteArray(ten, 4));
    };
    ASSERT_EQ(data.left(4), QByteArray("PK\x03\x04"));
    // The local file header starts the file, and offset 22 within it holds the entry's
    // uncompressed size.
    patch(22);
    const qsizetype central = data.indexOf(QByteArray("PK\x01\x02"));
    ASSERT_GT(central, 0);
    // Offset 24 of the central directory header holds the same size again. Both are patched so the
    // two headers agree.
    patch(central + 24);
    writeFile(zip, data);

    QList<backup::EntryInfo> entries;
    ASSERT_TRUE(backup::listZip(zip, &entries, &error)) << error.toStdString();
    // Listing reports the declared 10, not the real 100,000.
    EXPECT_EQ(entries.value(0).size, 10);
    const QString out = dir.filePath("rozpakowane");
    QDir().mkpath(out);
    EXPECT_FALSE(backup::extractZip(zip, out, &error));
    // Extraction must stop at the declared size: at most 10 bytes reach the disk and the whole
    // call fails.
    EXPECT_LE(QFileInfo(out + "/duzy.txt").size(), 10);
}

TEST(BackupNames, UnsafeNamesAreRefused)
{
    // Empty, absolute, parent-reaching, doubled-slash, drive-lettered, backslashed and dot-led
    // names are refused. Hidden files and nested relative paths pass.
    for (const char *bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "C:/x", "a\\b", "./a"})
        EXPECT_FALSE(backup::isSafeArchiveName(QLatin1String(bad))) << bad;
    for (const char *good : {"drivana.db", "2008/a.txt", ".ukryty", "Config/00000001/x"})
        EXPECT_TRUE(backup::isSafeArchiveName(QLatin1String(good))) << good;
}

} // namespace

// The same on both engines; in the "server." run the tables are on the server and the archive's
// database is a snapshot of them.
TEST(OfficeBackup, TheExitBackupHoldsTheTablesAndRestorePutsThemBack)
{
    TestProgram program;
    const QString db = program.folders().databaseFolder;
    // drivana.db is named outright, so on the server run the archive still holds a database file.
    writeFile(backup::configFilePath(program.ctx()), "umowaA.rtf\ndrivana.db\n");
    program.exec("INSERT INTO klient (k_id, k_nazwa, k_saldo, k_aktualny) VALUES (7, 'Nowak', -1500, 1)");
    program.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 0, 0, 1)");
    program.exec("INSERT INTO stawka VALUES (2, 'B', 'doba', 9000, 30000, 0, 0, 1)");
    // NextId hands out 1 before the backup, so the archived counter gives 2 next. After 2 is taken
    // and the restore brings the counter back, 2 comes again.
    ASSERT_EQ(NextId(program.db(), "KLIENT"), 1);
    writeFile(db + "umowaA.rtf", "stara");
    ASSERT_TRUE(backup::backupOnExit(program.ctx()));
    const QString archive = db + "Backups/DRIVANA_20250518.zip";
    EXPECT_EQ(namesIn(archive), QStringList({"drivana.db", "umowaA.rtf"}));

    program.exec("DELETE FROM klient");
    program.exec("UPDATE stawka SET s_kwota = 1 WHERE s_id = 1");
    ASSERT_EQ(NextId(program.db(), "KLIENT"), 2);
    writeFile(db + "umowaA.rtf", "nowa");

    program.clock().set(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
    backup::Restore restore(program.ctx());
    QString error;
    ASSERT_TRUE(restore.restore(archive, &error)) << error.toStdString();
    EXPECT_EQ(program.joined("SELECT k_id || ':' || k_saldo FROM klient"), "7:-1500");
    // The price list keeps its order and the counter goes on from where it was.
    EXPECT_EQ(
        program.joined("SELECT s_id || ':' || s_kwota FROM stawka ORDER BY " + program.db().dialect().storedOrder()),
        "1:8000,2:9000");
    EXPECT_EQ(NextId(program.db(), "KLIENT"), 2);
    EXPECT_EQ(readFile(db + "umowaA.rtf"), "stara");
    // Joined with '|' so every unexpected message shows in a failure report.
    EXPECT_TRUE(program.messages().shown.isEmpty()) << program.messages().texts().join('|').toStdString();
}
