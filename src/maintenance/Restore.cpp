/*
 * Backs up the office's data folder when the program exits, and restores that folder from an
 * archive. backupOnExit builds a Routine that, on a Postgres server, first copies the server's
 * tables into an SQLite file, then stores the day's archive and prunes older archives by the
 * office's retention settings. Restore::check reads the ZIP directory for entry sizes and Backups
 * entries before anything is unpacked, then verifies the names and opens the packed database in a
 * temporary folder. Restore::restore needs a passing check, writes a safety archive of the present
 * state, unpacks into a guarded staging folder beside the data, gives a server its rows back, and
 * only then moves files over the live ones and reopens the database.
 */
#include "maintenance/Restore.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "maintenance/DatabaseCopy.h"
#include "maintenance/Leftovers.h"
#include "maintenance/Retention.h"
#include "maintenance/ZipArchive.h"
#include "platform/Clock.h"
#include "platform/FileAccess.h"
#include "platform/Messages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace backup {

namespace {

// Keeps what a check or a safety copy would report to itself; the caller words the message.
class QuietMessages : public Messages {
public:
    // Keeps only the text and drops the icon and detail; a later message overwrites an earlier
    // one.
    void show(Icon, const QString &text, const QString & = {}) override { last = text; }
    // Always answers no, whatever is asked.
    bool ask(const QString &, bool, Icon, const QString &) override { return false; }
    QString last;
};

// Uses std::rename because QFile::rename refuses a target that already exists; on failure the
// error names the target and the errno text.
bool moveOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(strerror(errno)));
    return false;
}

} // namespace

// Plain concatenation, so programFolder must end with a separator: "/opt/app/" gives
// "/opt/app/drivanatodo.cfg".
QString configFilePath(const AppContext &ctx)
{
    return ctx.folders.programFolder + QStringLiteral("drivanatodo.cfg");
}

QString backupsFolder(const AppContext &ctx)
{
    return ctx.folders.databaseFolder + QStringLiteral("Backups/");
}

// Only a Postgres connection gets a snapshot; for SQLite the routine archives the database file as
// it lies. The lambda captures the address by value because it runs later, inside the routine.
void snapshotFromServer(Routine &routine, const AppContext &ctx)
{
    if (!ctx.db || ctx.db->engine() != Engine::Postgres)
        return;
    const DatabaseAddress server = ctx.db->address();
    routine.setDatabaseSnapshot([server](const QString &file, QString *error) {
        QString report;
        const bool ok = DatabaseCopy::copy(server, DatabaseAddress::sqliteFile(file), &report);
        // Newlines in the copy report become \r, the line break used in the other messages here.
        if (!ok)
            *error = QStringLiteral("Nie udało się odczytać tabel z serwera bazy danych.\r") +
                     report.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        return ok;
    });
}

// The settings are read only after checkConnection, so a server that has gone away is not queried
// a second time.
bool backupOnExit(AppContext &ctx, Progress *progress)
{
    const QString folder = backupsFolder(ctx);
    fileaccess::makePrivateFolder(folder); // a folder that cannot be made fails the copy below, with its message
    Routine routine(*ctx.messages, *ctx.clock);
    routine.setProgress(progress);
    snapshotFromServer(routine, ctx);
    // Once the day's archive is stored, the older ones the office no longer keeps go. A server that
    // is gone is not asked: the snapshot then fails and its message names the reason, once.
    ctx.db->checkConnection();
    // These defaults stay in force when the connection is lost.
    RetentionRule rule{SettingsDictionary::defaultKeepDays, SettingsDictionary::defaultKeepMonths};
    if (!ctx.db->connectionLost()) {
        const SettingsDictionary settings(*ctx.db);
        rule = {settings.count(SettingsDictionary::keepDaysName(), SettingsDictionary::defaultKeepDays),
                settings.count(SettingsDictionary::keepMonthsName(), SettingsDictionary::defaultKeepMonths)};
    }
    const QDate today = ctx.clock->today();
    // Runs only after the archive is stored; it returns the text describing the kept archives, and
    // whether any archive was removed.
    routine.setAfterStore([folder, today, rule] {
        const Pruned pruned = pruneArchives(folder, today, rule);
        return Routine::AfterStore{keptText(pruned), pruned.removed > 0};
    });
    return routine.run(ctx.folders.databaseFolder, configFilePath(ctx), folder + dailyArchiveName(ctx.clock->today()));
}

Restore::Restore(AppContext &ctx) : ctx_(ctx)
{
    // limits_.freeSpace can be replaced; when it is empty, unfitEntries skips the free-space test.
    limits_.freeSpace = [](const QString &folder) { return QStorageInfo(folder).bytesAvailable(); };
}

// Returns an empty string when the archive fits, otherwise the message to show; nothing is
// unpacked here.
QString Restore::unfitEntries(const QString &archive) const
{
    QList<EntryInfo> entries;
    QString error;
    if (!listZip(archive, &entries, &error))
        return QStringLiteral("Archiwum jest uszkodzone lub nie jest archiwum ZIP.\r") + error;
    // Example: 1536 bytes gives "1.5 KB" (in the locale's format), and 3·1024³ gives "3.0 GB"; TB
    // is the last unit however large the value.
    const auto size = [](qint64 bytes) {
        if (bytes < 1024)
            return QStringLiteral("%1 B").arg(bytes);
        static const char *const units[] = {"KB", "MB", "GB", "TB"};
        double value = double(bytes) / 1024;
        int unit = 0;
        for (; value >= 1024 && unit < 3; ++unit)
            value /= 1024;
        return QLocale().toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
    };
    qint64 total = 0;
    for (const EntryInfo &e : std::as_const(entries)) {
        // Both the folder entry itself and anything under it are rejected, in any letter case.
        if (e.name.compare(QStringLiteral("Backups"), Qt::CaseInsensitive) == 0 ||
            e.name.startsWith(QStringLiteral("Backups/"), Qt::CaseInsensitive))
            return QStringLiteral("Archiwum zawiera plik z folderu kopii bezpieczeństwa: \"%1\". Z archiwum nic nie "
                                  "jest zapisywane w folderze Backups.")
                .arg(e.name);
        // Flags an entry only when it is both larger than largeEntry and expands more than ratio
        // times. Example: 100 MB stored in 100 KB gives a ratio of 1024. max(1, …) avoids a
        // division by zero when the compressed size is 0.
        if (e.size > limits_.largeEntry && e.size / std::max<qint64>(1, e.compressed) > limits_.ratio)
            return QStringLiteral("Plik \"%1\" zajmuje w archiwum %2, a po rozpakowaniu zająłby %3: to nie jest plik "
                                  "danych biura.")
                .arg(e.name, size(e.compressed), size(e.size));
        total += e.size;
    }
    if (total > limits_.total)
        return QStringLiteral("Pliki archiwum zajęłyby po rozpakowaniu %1, więcej niż %2, które mogą zająć dane "
                              "biura.")
            .arg(size(total), size(limits_.total));
    // Unpacked once to check the database, once beside the data.
    const QString folders[] = {QDir::tempPath(), ctx_.folders.databaseFolder};
    for (const QString &folder : folders) {
        // -1 means free space is unknown, and a negative value skips the test.
        const qint64 free = limits_.freeSpace ? limits_.freeSpace(folder) : -1;
        if (free >= 0 && total > free)
            return QStringLiteral("Pliki archiwum zajęłyby po rozpakowaniu %1, a w folderze %2 jest wolnych tylko %3.")
                .arg(size(total), QDir::toNativeSeparators(folder), size(free));
    }
    return {};
}

// Gives the safety archive a name to the second, in a form that dailyArchiveName never produces.
QString Restore::safetyArchiveName(const QDateTime &at)
{
    return QStringLiteral("DRIVANA_PRZED_PRZYWROCENIEM_") + at.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".zip");
}

Restore::Check Restore::check(const QString &archive) const
{
    Check c;
    QStringList names;
    QString error;
    // The directory is read first: an archive that would fill the disk is never unpacked.
    c.error = unfitEntries(archive);
    if (!c.error.isEmpty())
        return c;
    if (!verifyZip(archive, &names, &error)) {
        c.error = QStringLiteral("Archiwum jest uszkodzone lub nie jest archiwum ZIP.\r") + error;
        return c;
    }
    // Directory entries end in '/', which is chopped before the name test.
    for (const QString &n : std::as_const(names)) {
        QString name = n;
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        if (!isSafeArchiveName(name)) {
            c.error = QStringLiteral("Archiwum zawiera niedozwoloną nazwę pliku: \"%1\".").arg(n);
            return c;
        }
    }
    // The database must sit at the archive's root under exactly Database::fileName().
    if (!names.contains(Database::fileName())) {
        c.error = QStringLiteral("Archiwum nie zawiera bazy danych (%1).").arg(Database::fileName());
        return c;
    }
    // QTemporaryDir deletes the folder and its contents when it goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid() || !extractZip(archive, dir.path(), &error)) {
        c.error = QStringLiteral("Nie można odczytać archiwum.\r") + (dir.isValid() ? error : dir.errorString());
        return c;
    }
    // Open errors reach c.error instead of a dialog.
    QuietMessages quiet;
    Database db(quiet);
    if (!db.open(dir.filePath(Database::fileName()), &error)) {
        c.error = QStringLiteral("Baza danych w archiwum jest uszkodzona.\r") + error;
        return c;
    }
    // Closed before the temporary folder is removed on return.
    db.close();
    c.made = entryTime(archive, Database::fileName());
    c.ok = true;
    return c;
}

bool Restore::restore(const QString &archive, QString *error)
{
    // The check runs again here, so restore does not depend on an earlier call to check.
    const Check c = check(archive);
    if (!c.ok) {
        *error = c.error;
        return false;
    }

    // First the present state, under a name of its own that no daily backup uses.
    QList<ConfigLine> lines;
    QFile config(configFilePath(ctx_));
    if (config.open(QIODevice::ReadOnly))
        lines = parseConfig(config.readAll());
    // Added so the safety copy holds the database and templates even without a config file.
    lines.append(classifyLine(QStringLiteral("*.*"))); // the database and templates at the least
    safety_ = backupsFolder(ctx_) + safetyArchiveName(ctx_.clock->now());
    QuietMessages quiet;
    Routine routine(quiet, *ctx_.clock);
    routine.setProgress(progress_);
    snapshotFromServer(routine, ctx_);
    QString why;
    // An existing file of the same name is refused rather than overwritten.
    if (QFileInfo::exists(safety_) || !routine.makeArchive(ctx_.folders.databaseFolder, lines, safety_, {}, &why)) {
        *error = QStringLiteral("Nie można zapisać bieżących danych przed przywróceniem.\r") + why;
        return false;
    }

    // Everything is unpacked beside the data before anything is replaced, into a folder locked
    // while the restore lasts (a restore killed on the way leaves it to the next start).
    const std::unique_ptr<GuardedPath> staging =
        GuardedPath::claim(ctx_.folders.databaseFolder + restoreFolderPrefix());
    // claim may return null; made is then false and the message names the data folder.
    const bool made = staging && QDir().mkdir(staging->path());
    if (made)
        QFile::setPermissions(staging->path(),
                              fileaccess::folderPermissions(fileaccess::isGroupShared(ctx_.folders.databaseFolder)));
    if (!made || !extractZip(archive, staging->path(), &why)) {
        *error = QStringLiteral("Nie można rozpakować archiwum.\r") +
                 (made ? why : QStringLiteral("Nie można utworzyć folderu w %1").arg(ctx_.folders.databaseFolder));
        return false;
    }

    // On a server the archive's database gives the server its rows back, in one transaction,
    // before any file is touched; the desks go on with the same connection.
    const bool onServer = ctx_.db->engine() == Engine::Postgres;
    // A failed replacement is reported before any file is touched, so the local files stay as they
    // were.
    if (onServer) {
        const QString snapshot = QDir(staging->path()).filePath(Database::fileName());
        if (!DatabaseCopy::replaceRows(DatabaseAddress::sqliteFile(snapshot), *ctx_.db, &why)) {
            *error =
                QStringLiteral("Przywracanie danych nie powiodło się.\r") + why +
                QStringLiteral("\rDane sprzed przywracania są w archiwum %1.").arg(QDir::toNativeSeparators(safety_));
            return false;
        }
        // Removed so the server snapshot is not moved into the data folder.
        QFile::remove(snapshot);
    }
    const QString dbFile = ctx_.folders.databaseFile();
    // Locally the database is closed, and its journal, WAL and shared-memory files are removed, so
    // nothing left over from the old file is applied to the restored one.
    if (!onServer)
        ctx_.db->close();
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        if (!onServer)
            QFile::remove(dbFile + QLatin1String(suffix));
    bool ok = true;
    // Hidden and system files are moved too, and subfolders are walked.
    QDirIterator it(staging->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir stagingDir(staging->path());
    // Stops at the first failed move; files moved before it stay in place, and the message then
    // points to the safety archive.
    while (ok && it.hasNext()) {
        const QString from = it.next();
        const QString relative = stagingDir.relativeFilePath(from);
        if (relative.startsWith(QStringLiteral("Backups/"), Qt::CaseInsensitive))
            continue; // the office's archives are never replaced from an archive
        const QString to = ctx_.folders.databaseFolder + relative;
        fileaccess::makePrivateFolder(QFileInfo(to).path());
        // The restored files are as private as the rest of the data.
        fileaccess::protectFile(from);
        ok = moveOver(from, to, &why);
    }
    QString openError;
    // The server connection was never closed, so only a local database is reopened.
    const bool reopened = onServer || ctx_.db->open(dbFile, &openError);
    if (!ok || !reopened) {
        *error = QStringLiteral("Przywracanie danych nie powiodło się.\r") + (ok ? openError : why) +
                 QStringLiteral("\rDane sprzed przywracania są w archiwum %1.").arg(QDir::toNativeSeparators(safety_));
        return false;
    }
    return true;
}

} // namespace backup
