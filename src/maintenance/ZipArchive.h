#pragma once

#include "maintenance/BackupConfig.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// ZIP archives of the backup, written and read with libzip.
namespace backup {

// Fraction done, 0 to 1.
using ProgressCallback = std::function<void(double)>;

// Packs the files under their archive names into a new archive at path (replacing a file there),
// with the default deflate compression. False with *error when anything could not be packed.
bool writeZip(const QString &path, const QList<Entry> &entries, const ProgressCallback &progress, QString *error);

// Opens the archive and reads every entry to its end, so that sizes and checksums are checked.
// The names of the entries go to *names.
bool verifyZip(const QString &path, QStringList *names, QString *error);

// The entries as the archive's directory lists them, without reading their data.
struct EntryInfo {
    QString name;
    qint64 size = 0;       // unpacked
    qint64 compressed = 0; // inside the archive
};
bool listZip(const QString &path, QList<EntryInfo> *entries, QString *error);

// When the entry of that name was packed; invalid when the archive has no such entry.
QDateTime entryTime(const QString &path, const QString &name);

// Extracts every entry below folder (which must exist). Entries whose names would leave the
// folder are refused, and so is the whole archive.
bool extractZip(const QString &path, const QString &folder, QString *error);

} // namespace backup
