/*
 * Makes a zip backup of the files a configuration file lists. run checks the configuration, may
 * ask for a target, parses the lines and calls makeArchive, then sums the outcome up in one
 * message. makeArchive clears leftovers of killed runs, claims a locked work folder and has pack
 * build an intermediate archive there, with database files replaced by snapshots. store copies it
 * beside the target as a .part file, checks it and renames it into place. pack sets packed_ and
 * renamed_ for run to read, and progress_, when set, drives a bar and keeps the event loop
 * turning.
 */
#include "maintenance/Backup.h"

#include "data/Database.h"
#include "data/FileSnapshot.h"
#include "maintenance/Leftovers.h"
#include "maintenance/ZipArchive.h"
#include "platform/Clock.h"
#include "platform/FileAccess.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace backup {

namespace {

// Share of the bar that reading the configuration takes; the packing fills the rest.
constexpr int kListingShare = 10;

// Shows the busy cursor for its lifetime, but only under a GUI application, since a console run
// has no cursor to set. Only a cursor it set is restored.
struct WaitCursor {
    bool set = false;
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            set = true;
        }
    }
    ~WaitCursor()
    {
        if (set)
            QGuiApplication::restoreOverrideCursor();
    }
};

// For example, "kasa.db-wal" is skipped when "kasa.db" begins with the SQLite header, while
// "notes.txt-wal" beside a text file is still packed.
bool isDatabaseCompanion(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString s = QLatin1String(suffix);
        if (path.endsWith(s) && isSqliteFile(path.left(path.size() - s.size())))
            return true;
    }
    return false;
}

} // namespace

QString dailyArchiveName(const QDate &day)
{
    return QStringLiteral("DRIVANA_") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".zip");
}

bool isSqliteFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Compares the first 16 bytes, the trailing NUL included, with the SQLite file header. A file
    // that cannot be opened, or is shorter, is not a database.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

Routine::Routine(Messages &messages, const Clock &clock) : messages_(messages), clock_(clock)
{
    // The default choice is a save dialog opened in the source folder with the proposed archive's
    // file name; an empty result means the operator cancelled.
    chooseLocation_ = [](const QString &folder, const QString &proposed) {
        return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Wskaż lokalizację dla kopii bezpieczeństwa"),
                                            QDir(folder).filePath(QFileInfo(proposed).fileName()),
                                            QStringLiteral("Archiwum ZIP (*.zip)"));
    };
}

QString Routine::missingConfigText(const QString &configFile)
{
    return QStringLiteral("Błąd podczas wykonywania kopii bezpieczeństwa. Brak pliku konfiguracyjnego \"%1\"")
        .arg(QDir::toNativeSeparators(configFile));
}

QString Routine::nothingPackedText(const QString &configFile)
{
    return QStringLiteral("Kopia bezpieczeństwa nie zawiera żadnego pliku: plik konfiguracyjny \"%1\" nie wskazuje "
                          "żadnego istniejącego pliku.")
        .arg(QDir::toNativeSeparators(configFile));
}

QString Routine::renamedText(const QString &sourceFolder, const QList<RenamedEntry> &renamed)
{
    QString text = QStringLiteral("Nazw tych plików nie można zapisać w archiwum bez zmiany; zapisano je pod "
                                  "nazwami:");
    const QDir source(sourceFolder);
    for (const RenamedEntry &r : renamed) {
        const QString relative = source.relativeFilePath(r.filePath);
        // A file inside the source folder is shown by its relative path, one outside it by its
        // full path; each pair goes on its own line.
        const QString shown = relative.startsWith(QStringLiteral("../")) ? r.filePath : relative;
        text += QStringLiteral("\r%1 → %2").arg(QDir::toNativeSeparators(shown), r.archiveName);
    }
    return text;
}

QString Routine::failureText()
{
    return QStringLiteral("Tworzenie kopii bezpieczeństwa zakończone niepowodzeniem!");
}

void Routine::processEvents()
{
    // Without a progress bar the event loop is left alone, so a run with no window never re-enters
    // it.
    if (progress_)
        QCoreApplication::processEvents();
}

bool Routine::run(const QString &sourceFolder, const QString &configFile, const QString &archivePath,
                  const Options &options)
{
    if (!QFileInfo(configFile).isFile()) {
        messages_.inform(missingConfigText(configFile));
        return false;
    }
    QString target = archivePath;
    if (options.askLocation) {
        // No chooser, or a cancelled dialog, ends the run with false and no message.
        target = chooseLocation_ ? chooseLocation_(sourceFolder, archivePath) : QString();
        if (target.isEmpty())
            return false;
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QString error;
    bool ok = false;
    {
        // The cursor's scope ends below, before any message box appears.
        WaitCursor cursor;
        QFile config(configFile);
        // An unreadable configuration leaves ok false and the error empty, so only the general
        // failure text is shown.
        if (config.open(QIODevice::ReadOnly)) {
            const QList<ConfigLine> lines = parseConfig(config.readAll());
            ok = makeArchive(sourceFolder, lines, target, options, &error);
        }
    }
    if (!ok) {
        qWarning("backup failed: %s", qPrintable(error));
        // An office on a server depends on more than this folder: the reason is named.
        messages_.inform(snapshot_ && !error.isEmpty() ? failureText() + QLatin1Char('\r') + error : failureText());
        return false;
    }
    QString text;
    if (options.reportSuccess)
        text = QStringLiteral("Tworzenie kopii bezpieczeństwa zakończone powodzeniem!");
    if (options.reportSuccess && options.reportDuration)
        text += QLatin1Char('\r');
    if (options.reportDuration)
        text += QStringLiteral("Wykonanie kopii bezpieczeństwa zajęło: %1 sek.")
                    .arg(QLocale().toString(double(elapsed.elapsed()) / 1000.0, 'f', 2));
    // What the operator must know even when success is not reported: files the archive holds
    // under other names, an archive holding nothing.
    QStringList notes;
    if (packed_ == 0)
        notes << nothingPackedText(configFile);
    if (!renamed_.isEmpty())
        notes << renamedText(sourceFolder, renamed_);
    const AfterStore after = afterStore_ ? afterStore_() : AfterStore{};
    // The after-store text joins when it is worth saying by itself, when other notes are shown
    // anyway, or when success is reported.
    if (!after.text.isEmpty() && (after.worthSaying || !notes.isEmpty() || options.reportSuccess))
        notes << after.text;
    // Dropping the text also drops the duration: with reportDuration alone, only notes reach the
    // operator.
    if (!options.reportSuccess)
        text.clear();
    if (!notes.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\r")) + notes.join(QLatin1Char('\r'));
    if (!text.isEmpty())
        messages_.show(renamed_.isEmpty() && packed_ > 0 ? Messages::Icon::Information : Messages::Icon::Warning, text);
    return true;
}

bool Routine::makeArchive(const QString &sourceFolder, const QList<ConfigLine> &lines, const QString &archivePath,
                          const Options &options, QString *error)
{
    // Reset at the start so run reads only this call's counts.
    packed_ = 0;
    renamed_.clear();
    // What killed runs left is cleared first; a run still going in another copy keeps its own.
    removeLeftovers(sourceFolder, QFileInfo(archivePath).absolutePath());
    // The working folder holds a snapshot of the database: the owner's alone, and locked while
    // this run lasts, so that a run killed on the way can be told from a live one.
    const std::unique_ptr<GuardedPath> work = GuardedPath::claim(workFolderPrefix());
    // A claim that fails, or a folder that already exists, stops the run before anything is
    // packed.
    if (!work || !QDir().mkdir(work->path())) {
        *error =
            QStringLiteral("Nie można utworzyć folderu roboczego w %1").arg(QDir::toNativeSeparators(QDir::tempPath()));
        return false;
    }
    QFile::setPermissions(work->path(), fileaccess::folderPermissions(false));
    // The intermediate archive is made in the temporary folder under the archive's own name.
    const QString intermediate = QDir(work->path()).filePath(QFileInfo(archivePath).fileName());
    bool ok =
        pack(sourceFolder, lines, intermediate, QFileInfo(archivePath).absolutePath(), work->path(), options, error);
    if (ok) {
        const QString folder = QFileInfo(archivePath).absolutePath();
        if (!fileaccess::makePrivateFolder(folder)) {
            *error = QStringLiteral("Nie można utworzyć folderu %1").arg(QDir::toNativeSeparators(folder));
            ok = false;
        }
    }
    // A target that trims to two characters or fewer is not stored; the result then rests on pack
    // alone.
    if (ok && archivePath.trimmed().size() > 2)
        ok = store(intermediate, archivePath, error);
    if (options.deleteIntermediate) {
        // A file held by another program may resist for a moment; try a few times, then give up.
        for (int i = 0; i < 20 && QFileInfo::exists(intermediate) && !QFile::remove(intermediate); ++i)
            QThread::msleep(50);
    } else {
        // keep() leaves the work folder, intermediate archive included, in place after the run.
        work->keep();
    }
    return ok;
}

bool Routine::pack(const QString &sourceFolder, const QList<ConfigLine> &lines, const QString &intermediate,
                   const QString &archiveFolder, const QString &workFolder, const Options &options, QString *error)
{
    if (progress_)
        progress_->begin(QStringLiteral("Pakowanie plików trwa. Proszę czekać ..."), 100);
    const QString base = options.prefixEntries ? sourceFolder : QDir::currentPath();
    EntryCollector collector(sourceFolder, base, clock_.today().year());
    // Earlier archives are never packed into the new one.
    if (QDir::cleanPath(archiveFolder) != QDir::cleanPath(sourceFolder))
        collector.excludeFolder(archiveFolder);
    for (int i = 0; i < lines.size(); ++i) {
        collector.addLine(lines[i]);
        // Listing fills the first 10 points: with 4 lines the bar reads 2, 5, 7 and 10, because
        // integer division rounds down.
        if (progress_)
            progress_->setValue(qint64(i + 1) * kListingShare / lines.size());
        // Comment lines do not pass through the event loop.
        if (lines[i].kind != LineKind::Comment)
            processEvents();
    }

    QList<Entry> entries;
    int snapshots = 0;
    // Each entry is a copy, so swapping its path for a snapshot leaves the collector's list
    // untouched.
    for (Entry e : collector.entries()) {
        if (isDatabaseCompanion(e.filePath))
            continue; // its content is in the snapshot of the database
        if (isSqliteFile(e.filePath)) {
            // Each database gets its own numbered folder, so two databases with the same file name
            // give db1/x and db2/x instead of one overwriting the other.
            const QString copy =
                QStringLiteral("%1/db%2/%3").arg(workFolder).arg(++snapshots).arg(QFileInfo(e.filePath).fileName());
            QDir().mkpath(QFileInfo(copy).path());
            if (!snapshotDatabaseFile(e.filePath, copy, error)) {
                if (progress_)
                    progress_->end();
                return false;
            }
            e.filePath = copy;
        }
        // With a server snapshot, a local file of the database's name is dropped here and the
        // server copy is added below under that name, so the archive holds it once.
        if (snapshot_ && e.archiveName == Database::fileName())
            continue; // a file left from before the office moved to the server
        entries.append(e);
    }
    if (snapshot_) {
        const QString copy = QStringLiteral("%1/serwer/%2").arg(workFolder, Database::fileName());
        QDir().mkpath(QFileInfo(copy).path());
        if (!snapshot_(copy, error)) {
            if (progress_)
                progress_->end();
            return false;
        }
        entries.append({copy, Database::fileName()});
    }
    processEvents();
    const ProgressCallback onProgress = [this](double done) {
        if (!progress_)
            return;
        // Packing fills the remaining 90 points: with done at 0.5 the bar reads 10 + 45 = 55.
        progress_->setValue(kListingShare + qint64(done * (100 - kListingShare)));
        processEvents();
    };
    // Counts what goes into the zip, snapshots included; a configuration that names no existing
    // file gives 0 and brings run's note.
    packed_ = int(entries.size());
    renamed_ = collector.renamed();
    const bool ok = writeZip(intermediate, entries, onProgress, error);
    if (progress_)
        progress_->end();
    return ok;
}

bool Routine::store(const QString &intermediate, const QString &archivePath, QString *error)
{
    QFile in(intermediate);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(intermediate), in.errorString());
        return false;
    }
    // The copy goes beside the archive first; an earlier archive is replaced only by a checked copy.
    // Its lock tells it from the copy of another desk closing at the same moment.
    std::unique_ptr<GuardedPath> guard;
    // Tries "x.zip.part", then "x.zip.2.part" up to "x.zip.9.part"; if all nine names are taken by
    // other runs, the store ends as busy.
    for (int n = 1; !guard && n < 10; ++n)
        guard = GuardedPath::claimExactly(archivePath + (n == 1 ? QString() : QStringLiteral(".%1").arg(n)) +
                                          QStringLiteral(".part"));
    if (!guard) {
        *error = QStringLiteral("%1: zajęte").arg(QDir::toNativeSeparators(archivePath));
        return false;
    }
    const QString partial = guard->path();
    QFile out(partial);
    if (QFileInfo(partial).isDir()) {
        guard->keep(); // not ours to remove
        *error = QStringLiteral("%1: w tym miejscu jest folder").arg(QDir::toNativeSeparators(partial));
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(partial), out.errorString());
        return false;
    }
    fileaccess::protectFile(partial);
    const qint64 size = in.size();
    if (progress_)
        progress_->begin(QStringLiteral("Kopiowanie trwa. Proszę czekać ..."), size);
    qint64 done = 0;
    bool ok = true;
    QByteArray block;
    // Copies in 1 MiB blocks. A short write stops the loop, and an empty read marks the end or a
    // read error.
    while (ok && !(block = in.read(1 << 20)).isEmpty()) {
        ok = out.write(block) == block.size();
        done += block.size();
        if (progress_) {
            progress_->setValue(done);
            processEvents();
        }
    }
    // done must match the size taken before copying, which catches a source that changed length or
    // a read that stopped early.
    ok = ok && done == size && out.flush();
    if (!ok)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(partial), out.errorString());
    out.close();
    if (progress_)
        progress_->end();
    if (ok)
        ok = verifyZip(partial, nullptr, error);
    // rename only runs after the check, so a failure up to here leaves any earlier archive at
    // archivePath unchanged.
    if (ok && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(archivePath),
                                              QString::fromLocal8Bit(strerror(errno)));
        ok = false;
    }
    // From the copy on, a failed .part is removed rather than left beside the archive.
    if (!ok)
        QFile::remove(partial);
    return ok;
}

} // namespace backup
