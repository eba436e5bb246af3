#pragma once

#include "maintenance/Backup.h"

#include <QDateTime>
#include <QString>
#include <functional>

struct AppContext;

namespace backup {

// The archive the shutdown writes: "Backups/DRIVANA_YYYYMMDD.zip" in the database folder, from
// "drivanatodo.cfg" beside the program. False when it could not be made (already reported).
bool backupOnExit(AppContext &ctx, Progress *progress = nullptr);
QString configFilePath(const AppContext &ctx);
QString backupsFolder(const AppContext &ctx);

// Puts the office's data back from a backup archive.
class Restore {
public:
    explicit Restore(AppContext &ctx);

    // What an archive may unpack to. An office's data is a database of at most a few hundred
    // megabytes and its documents; an entry that unpacks to far more than it takes in the
    // archive is no office's file.
    struct Limits {
        qint64 total = 16LL << 30;      // everything unpacked together
        qint64 largeEntry = 64LL << 20; // an entry this big ...
        int ratio = 100;                // ... may unpack to at most this many times its packed size
        std::function<qint64(const QString &folder)> freeSpace; // bytes free there; the disk's own by default
    };
    void setLimits(Limits limits) { limits_ = std::move(limits); }

    void setProgress(Progress *progress) { progress_ = progress; }

    struct Check {
        bool ok = false;
        QDateTime made; // when the database in the archive was packed
        QString error;  // why the archive is refused
    };
    // Reads the whole archive and opens the database inside it; nothing is changed.
    Check check(const QString &archive) const;

    // Saves the current state in an archive of its own, then replaces the database and the files
    // with those of the archive and opens the database again. False with *error, and the office's
    // data as it was, when the archive or the saving of the current state fails.
    bool restore(const QString &archive, QString *error);

    // Where the current state went before the last restore.
    QString safetyArchive() const { return safety_; }

    static QString safetyArchiveName(const QDateTime &at);

private:
    // Why the archive's entries cannot be unpacked here; empty when they can.
    QString unfitEntries(const QString &archive) const;

    AppContext &ctx_;
    Progress *progress_ = nullptr;
    QString safety_;
    Limits limits_;
};

} // namespace backup
