#include "maintenance/Leftovers.h"
#include "maintenance/Restore.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The lock a run leaves when it is killed: the same file, naming a process that has ended.
void leaveDeadLock(const QString &path)
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QByteArray content;
    {
        QLockFile live(path + ".lock");
        ASSERT_TRUE(live.tryLock(0));
        QFile f(path + ".lock");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        content = f.readAll();
        live.unlock();
    }
    content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
    QFile f(path + ".lock");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

FILE_ONLY_SUITE(Leftovers, "the working files it sweeps lie in the system's temporary folder whatever the engine, and "
                           "a second run beside it would sweep its files");

TEST(Leftovers, WhatKilledRunsLeftGoesAndWhatLiveRunsHoldStays)
{
    TestProgram program;
    const QString db = program.folders().databaseFolder;
    const QString backups = db + "Backups/";
    QFile cfg(backup::configFilePath(program.ctx()));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("*.*\n");
    cfg.close();

    // Killed runs: a working folder with its snapshot, a partial archive, an unpacked archive.
    auto deadWork = backup::GuardedPath::claim(backup::workFolderPrefix());
    ASSERT_TRUE(deadWork);
    deadWork->keep();
    const QString deadWorkPath = deadWork->path();
    makeFile(deadWorkPath + "/db1/drivana.db");
    const QString deadPart = backups + "DRIVANA_20250517.zip.part";
    makeFile(deadPart);
    leaveDeadLock(deadPart);
    const QString deadRestore = db + ".przywracanie-abc123";
    makeFile(deadRestore + "/drivana.db"); // left by a run that took no lock at all

    // A run still going in another copy of the program holds its locks.
    auto liveWork = backup::GuardedPath::claim(backup::workFolderPrefix());
    ASSERT_TRUE(liveWork);
    makeFile(liveWork->path() + "/db1/drivana.db");
    auto livePart = backup::GuardedPath::claimExactly(backups + "DRIVANA_20250518.zip.part");
    ASSERT_TRUE(livePart);
    makeFile(livePart->path());
    auto liveRestore = backup::GuardedPath::claim(db + backup::restoreFolderPrefix());
    ASSERT_TRUE(liveRestore);
    makeFile(liveRestore->path() + "/drivana.db");
    // And what is none of these stays whatever it is called.
    makeFile(backups + "notatki.part.txt");

    deadWork.reset(); // its lock released as a killed process's would be: then made stale
    leaveDeadLock(deadWorkPath);

    // The next backup clears what the killed runs left, and only that.
    ASSERT_TRUE(backup::backupOnExit(program.ctx()));
    EXPECT_FALSE(QFileInfo::exists(deadWorkPath));
    EXPECT_FALSE(QFileInfo::exists(deadWorkPath + ".lock"));
    EXPECT_FALSE(QFileInfo::exists(deadPart));
    EXPECT_FALSE(QFileInfo::exists(deadPart + ".lock"));
    EXPECT_FALSE(QFileInfo::exists(deadRestore));
    EXPECT_TRUE(QFileInfo::exists(liveWork->path() + "/db1/drivana.db"));
    EXPECT_TRUE(QFileInfo::exists(livePart->path()));
    EXPECT_TRUE(QFileInfo::exists(liveRestore->path() + "/drivana.db"));
    EXPECT_TRUE(QFileInfo::exists(backups + "notatki.part.txt"));
    EXPECT_TRUE(QFileInfo::exists(backups + "DRIVANA_20250518.zip"));

    // A live run, once over, takes its work and its lock with it.
    const QString livePath = liveWork->path();
    liveWork.reset();
    EXPECT_FALSE(QFileInfo::exists(livePath));
    EXPECT_FALSE(QFileInfo::exists(livePath + ".lock"));
}
