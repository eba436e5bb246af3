/*
 * Decides which of the program's dated backup archives to delete, and deletes them. Each name is
 * parsed into a family (daily or pre-restore safety) and a timestamp. Each family is judged on its
 * own by a day window and a newest-per-month rule, and pruneArchives applies the verdict to a
 * folder and counts what remains.
 */
#include "maintenance/Retention.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace backup {

namespace {

struct Dated {
    QString name;
    QDateTime at;
};

// The archive's date and time from its name; invalid for any other name.
Dated datedName(const QString &name, int *family)
{
    // family is written only on a match and stays as the caller set it otherwise; a name with
    // impossible digits yields an invalid date, which callers skip.
    static const QRegularExpression daily(QStringLiteral("^DRIVANA_(\\d{8})\\.zip$"));
    static const QRegularExpression safety(QStringLiteral("^DRIVANA_PRZED_PRZYWROCENIEM_(\\d{8})_(\\d{6})\\.zip$"));
    QRegularExpressionMatch m = daily.match(name);
    if (m.hasMatch()) {
        *family = 0;
        return {name, QDateTime(QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd")), QTime(0, 0))};
    }
    m = safety.match(name);
    if (m.hasMatch()) {
        *family = 1;
        return {name, QDateTime(QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd")),
                                QTime::fromString(m.captured(2), QStringLiteral("HHmmss")))};
    }
    return {};
}

// Months are counted continuously, so the last month of one year and the first month of the next
// differ by exactly one.
int monthIndex(const QDate &d)
{
    return d.year() * 12 + d.month() - 1;
}

} // namespace

QStringList archivesToRemove(const QStringList &names, const QDate &today, const RetentionRule &rule)
{
    if (rule.days <= 0)
        return {};
    QList<Dated> families[2];
    for (const QString &n : names) {
        int family = -1;
        const Dated d = datedName(n, &family);
        if (family >= 0 && d.at.isValid())
            families[family].append(d);
    }
    QStringList remove;
    for (const QList<Dated> &archives : families) {
        // The newest archive of each month.
        QHash<int, QDateTime> newest;
        for (const Dated &d : archives) {
            const int m = monthIndex(d.at.date());
            if (!newest.contains(m) || newest[m] < d.at)
                newest[m] = d.at;
        }
        for (const Dated &d : archives) {
            const QDate day = d.at.date();
            // With days 30, an archive dated 29 days back stays here, and one dated 30 days back
            // falls to the month rule.
            if (day > today.addDays(-rule.days))
                continue; // within the last days (or dated ahead of the clock)
            const int monthsAgo = monthIndex(today) - monthIndex(day);
            // newest spans the whole family, so when a recent archive is the newest of its month,
            // older archives of that month outside the window are removed; with months 12,
            // monthsAgo 0 to 11 keep.
            if (newest.value(monthIndex(day)) == d.at && (rule.months <= 0 || monthsAgo < rule.months))
                continue;
            remove.append(d.name);
        }
    }
    return remove;
}

Pruned pruneArchives(const QString &folder, const QDate &today, const RetentionRule &rule)
{
    Pruned p;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("DRIVANA_*.zip")}, QDir::Files);
    const QStringList remove = archivesToRemove(names, today, rule);
    // A file that cannot be removed is not counted as removed and, since it still exists, is
    // counted as kept below.
    for (const QString &n : remove)
        if (QFile::remove(dir.filePath(n)))
            ++p.removed;
    for (const QString &n : names) {
        int family = -1;
        if (datedName(n, &family).at.isValid() && QFileInfo::exists(dir.filePath(n)))
            ++p.kept;
    }
    return p;
}

QString keptText(const Pruned &pruned)
{
    QString text = QStringLiteral("Przechowywane archiwa kopii bezpieczeństwa: %1").arg(pruned.kept);
    if (pruned.removed > 0)
        text += QStringLiteral(" (usunięto starsze: %1)").arg(pruned.removed);
    return text + QLatin1Char('.');
}

} // namespace backup
