/*
 * Tests which backup archives the retention rule lets go, first as a plain list of names against a
 * fixed day, then through the exit backup in a program folder with the rule read from the
 * settings. Names outside the program's pattern and archives dated after today are never removed,
 * and safety archives taken before a restore count towards their month like the daily ones.
 */
#include "maintenance/Retention.h"
#include "data/Settings.h"
#include "maintenance/Restore.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Daily archive name with the date given as yyyymmdd.
QString daily(const char *yyyymmdd)
{
    return QStringLiteral("DRIVANA_%1.zip").arg(QLatin1String(yyyymmdd));
}

// Safety archive name with a date and time stamp, so two archives of one day can still be ordered.
QString safety(const char *stamp)
{
    return QStringLiteral("DRIVANA_PRZED_PRZYWROCENIEM_%1.zip").arg(QLatin1String(stamp));
}

} // namespace

TEST(Retention, KeepsTheLastDaysAndTheLastArchiveOfEachMonth)
{
    // With today fixed at 2025-05-18, the 30-day window reaches back to 2025-04-19.
    const QDate today(2025, 5, 18);
    const QStringList names = {
        daily("20250518"),         daily("20250419"), // the last 30 days, today included
        daily("20250418"),                            // 30 days back: not the last of April
        daily("20250430"),                            // the last of April
        daily("20250301"),         daily("20250315"), // March: only the 15th stays
        daily("20240601"),                            // the last of June 2024: 11 months back
        daily("20240531"),                            // 12 months back: let go
        daily("20240105"),         safety("20250102_101010"),
        safety("20250102_090000"), // two safety archives of January
        daily("20251224"),         // dated ahead of the clock
        "DRIVANA_stary.zip",       "notatki.zip",
        "DRIVANA_20250230.zip", // not the program's own names
    };
    // Each rule is given as days, then months.
    const struct {
        const char *name;
        backup::RetentionRule rule;
        QStringList removed;
    } cases[] = {
        {"30 days and 12 months",
         {30, 12},
         {daily("20250418"), daily("20250301"), daily("20240531"), daily("20240105"), safety("20250102_090000")}},
        {"0 days keeps everything", {0, 12}, {}},
        {"0 months keeps the last of every month",
         {30, 0},
         {daily("20250418"), daily("20250301"), safety("20250102_090000")}},
        {"one day and one month",
         {1, 1},
         {daily("20250419"), daily("20250418"), daily("20250430"), daily("20250301"), daily("20250315"),
          daily("20240601"), daily("20240531"), daily("20240105"), safety("20250102_101010"),
          safety("20250102_090000")}},
    };
    for (const auto &c : cases) {
        // The order of the returned names is not part of the rule, so both lists are sorted before
        // they are compared.
        QStringList removed = backup::archivesToRemove(names, today, c.rule);
        QStringList expected = c.removed;
        removed.sort();
        expected.sort();
        EXPECT_EQ(removed, expected) << c.name;
    }
}

TEST(Retention, TheExitBackupLetsOldArchivesGoAsTheSettingsSay)
{
    TestProgram program;
    // Archives are looked for in the Backups folder inside the database folder.
    const QString backups = program.folders().databaseFolder + "Backups/";
    QDir().mkpath(backups);
    for (const QString &name : {daily("20250517"), daily("20250301"), daily("20250315"), daily("20230115"),
                                QStringLiteral("notatki.zip"), QStringLiteral("DRIVANA_kopia_reczna.zip")}) {
        QFile f(backups + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The backup's configuration file is written before the exit backup runs.
    QFile cfg(backup::configFilePath(program.ctx()));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("*.*\n");
    cfg.close();

    // The office keeps every archive: nothing goes, and nothing needs saying.
    ASSERT_TRUE(SettingsDictionary(program.db()).replaceGroup("kopie", {{"KOPIE_DNI", "0"}, {"KOPIE_MIESIACE", "12"}}));
    ASSERT_TRUE(backup::backupOnExit(program.ctx()));
    // Seven files: the six made above plus today's new archive, none removed because zero days
    // keeps everything.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 7);
    EXPECT_TRUE(program.messages().shown.isEmpty());

    // Without the settings: 30 days and 12 months.
    program.exec("DELETE FROM slownik");
    ASSERT_TRUE(backup::backupOnExit(program.ctx()));
    // By the defaults, 0517 and today's archive fall within 30 days and 0315 is the last of March,
    // while 0301 and 20230115 go; the other two names are not the program's own, so they stay and
    // are not counted.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files),
              QStringList({daily("20250315"), daily("20250517"), daily("20250518"), "DRIVANA_kopia_reczna.zip",
                           "notatki.zip"}));
    EXPECT_EQ(program.messages().texts(),
              QStringList({"Przechowywane archiwa kopii bezpieczeństwa: 3 (usunięto starsze: 2)."}));
}
