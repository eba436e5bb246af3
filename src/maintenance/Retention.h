#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Which backup archives stay in the archive folder. Only the program's own names are looked at:
// the day's archives "DRIVANA_YYYYMMDD.zip" and the safety archives made before a restore,
// "DRIVANA_PRZED_PRZYWROCENIEM_YYYYMMDD_HHMMSS.zip", each kind on its own.
namespace backup {

struct RetentionRule {
    int days = 30;   // every archive of the last days, today included; 0 keeps every archive
    int months = 12; // the newest archive of each of the last months, this one included; 0: of every month
};

// The names of the list the rule lets go.
QStringList archivesToRemove(const QStringList &names, const QDate &today, const RetentionRule &rule);

struct Pruned {
    int removed = 0;
    int kept = 0; // the program's archives left in the folder
};
// Removes the archives of the folder that the rule lets go; nothing else is touched.
Pruned pruneArchives(const QString &folder, const QDate &today, const RetentionRule &rule);

// "Przechowywane archiwa kopii bezpieczeństwa: 14 (usunięto starsze: 2)."
QString keptText(const Pruned &pruned);

} // namespace backup
