#include "maintenance/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace backup {

namespace {

const QString kLockSuffix = QStringLiteral(".lock");

// A lock nobody holds now: free, or left by a process that has ended. The lock of a run on
// another computer (a shared program folder) is never taken for a dead one.
std::unique_ptr<QLockFile> takeLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
    // A backup may take long: only a lock whose process is gone is stale, never an old one.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void removePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

// Removes each entry of the folder whose name matches and whose lock is free, with the lock.
int sweep(const QString &folder, const QStringList &patterns, QDir::Filters kind)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(patterns, kind | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.endsWith(kLockSuffix))
            continue;
        const QString path = dir.filePath(name);
        if (auto lock = takeLock(path)) {
            removePath(path);
            ++removed;
        }
    }
    // Locks whose work is gone (a run killed between taking its lock and making its work).
    QStringList lockPatterns;
    for (const QString &p : patterns)
        lockPatterns.append(p + kLockSuffix);
    for (const QString &name : dir.entryList(lockPatterns, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name.chopped(kLockSuffix.size()));
        if (QFileInfo::exists(path))
            continue;
        if (auto lock = takeLock(path))
            lock->unlock();
    }
    return removed;
}

QString randomTail()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return s;
}

} // namespace

GuardedPath::GuardedPath(QString path, std::unique_ptr<QLockFile> lock) : path_(std::move(path)), lock_(std::move(lock))
{}

GuardedPath::~GuardedPath()
{
    if (!keep_)
        removePath(path_);
    lock_->unlock();
}

std::unique_ptr<GuardedPath> GuardedPath::claim(const QString &prefix, const QString &suffix)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = prefix + randomTail() + suffix;
        if (QFileInfo::exists(path) || QFileInfo::exists(path + kLockSuffix))
            continue;
        if (auto lock = takeLock(path)) {
            if (QFileInfo::exists(path))
                continue; // made meanwhile by a run that took no lock; leave it alone
            return std::unique_ptr<GuardedPath>(new GuardedPath(path, std::move(lock)));
        }
    }
    return nullptr;
}

std::unique_ptr<GuardedPath> GuardedPath::claimExactly(const QString &path)
{
    auto lock = takeLock(path);
    if (!lock)
        return nullptr;
    return std::unique_ptr<GuardedPath>(new GuardedPath(path, std::move(lock)));
}

QString workFolderPrefix()
{
    return QDir::tempPath() + QStringLiteral("/drivana-kopia-");
}

QString restoreFolderPrefix()
{
    return QStringLiteral(".przywracanie-");
}

int removeLeftovers(const QString &databaseFolder, const QString &archiveFolder)
{
    int removed = sweep(QDir::tempPath(), {QFileInfo(workFolderPrefix()).fileName() + QLatin1Char('*')}, QDir::Dirs);
    if (!archiveFolder.isEmpty())
        removed += sweep(archiveFolder, {QStringLiteral("*.part")}, QDir::Files);
    if (!databaseFolder.isEmpty())
        removed += sweep(databaseFolder, {restoreFolderPrefix() + QLatin1Char('*')}, QDir::Dirs);
    return removed;
}

} // namespace backup
