#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// What a backup or a restore keeps on disk while it runs: its working folder with the database
// snapshot, the archive copied beside its place (".part"), the unpacked archive in the database
// folder. Each is guarded by a lock file beside it, "<path>.lock", held while the run lasts, so
// that a run killed on the way can be told from one still going in another copy of the program.
namespace backup {

class GuardedPath {
public:
    // Claims a path prefix + six random characters + suffix that nobody uses, and holds its lock.
    // Nothing is made at the path. Null when no lock can be made there.
    static std::unique_ptr<GuardedPath> claim(const QString &prefix, const QString &suffix = {});
    // Claims the given path when no live run holds it.
    static std::unique_ptr<GuardedPath> claimExactly(const QString &path);
    ~GuardedPath(); // removes what lies at the path (unless kept), then releases the lock

    GuardedPath(const GuardedPath &) = delete;
    GuardedPath &operator=(const GuardedPath &) = delete;

    const QString &path() const { return path_; }
    // Leaves what lies at the path in place.
    void keep() { keep_ = true; }

private:
    GuardedPath(QString path, std::unique_ptr<QLockFile> lock);
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool keep_ = false;
};

// Where the backups keep their working folders: the system's temporary folder + this + random.
QString workFolderPrefix();
// The unpacked archive of a restore: the database folder + this + random.
QString restoreFolderPrefix();

// Removes what killed runs left: working folders in the temporary folder, ".part" files in the
// archive folder, unpacked archives in the database folder. What a live run holds, and anything
// else, stays. Returns how many were removed.
int removeLeftovers(const QString &databaseFolder, const QString &archiveFolder);

} // namespace backup
