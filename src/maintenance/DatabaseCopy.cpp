#include "maintenance/DatabaseCopy.h"

#include "data/Database.h"
#include "data/NumberWidening.h"
#include "data/Schema.h"
#include "data/Statistics.h"
#include "platform/Messages.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace {

// Rows written per statement: far fewer round trips to a server than one row at a time.
constexpr int kBatch = 200;

QString insertStatement(const Schema::Table &t, int rows)
{
    QStringList names;
    for (const Schema::Column &c : t.columns)
        names << QLatin1String(c.name);
    const QString one =
        QLatin1Char('(') + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(QLatin1String(t.name), names.join(QStringLiteral(", ")), QStringList(rows, one).join(QLatin1Char(',')));
}

// Copies every table's rows from source to target, inside the target's open transaction.
// *counts gets "table: rows" per table.
bool copyTables(Database &source, Database &target, QStringList *counts)
{
    for (const Schema::Table &t : Schema::tables()) {
        QStringList names;
        for (const Schema::Column &c : t.columns)
            names << QLatin1String(c.name);
        QSqlQuery rows = source.OpenQuery(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(names.join(QStringLiteral(", ")), QLatin1String(t.name), source.dialect().storedOrder()));
        if (!rows.isActive())
            return false;
        PreparedStatement batch(target, insertStatement(t, kBatch));
        QVariantList values;
        values.reserve(kBatch * names.size());
        qint64 copied = 0;
        int inBatch = 0;
        while (rows.next()) {
            for (qsizetype c = 0; c < names.size(); ++c)
                values << rows.value(int(c));
            ++copied;
            if (++inBatch == kBatch) {
                if (!batch.exec(values))
                    return false;
                values.clear();
                inBatch = 0;
            }
        }
        if (inBatch > 0 && !target.ExecuteSql(insertStatement(t, inBatch), values))
            return false;
        const qint64 there =
            target.readValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.name))).toLongLong();
        if (there != copied)
            return false;
        *counts << QStringLiteral("%1: %2").arg(QLatin1String(t.name)).arg(copied);
    }
    return true;
}

// One view of the source for the whole copy, however long it takes and whoever writes meanwhile.
void holdOneView(Database &source)
{
    if (!source.dialect().oneViewStatement().isEmpty())
        source.ExecuteSql(source.dialect().oneViewStatement());
}

// What keeps an office from being copied as it is: rows the target's guards would refuse.
QString unfitForCopy(Database &source)
{
    const QString twice = vehiclesOutTwiceText(source);
    if (!twice.isEmpty())
        return twice;
    if (source
            .readValue(
                QStringLiteral("SELECT 1 FROM wypozycz WHERE w_nr_umowy IS NOT NULL AND w_nr_umowy_temp IS NOT NULL "
                               "GROUP BY w_nr_umowy_temp, w_nr_umowy HAVING COUNT(*) > 1"))
            .isValid())
        return QStringLiteral("W bazie ten sam numer umowy wydano w jednym miesiącu więcej niż raz.");
    return {};
}

} // namespace

namespace DatabaseCopy {

bool copy(const DatabaseAddress &from, const DatabaseAddress &to, QString *report)
{
    CollectedMessages said;
    Database source(said);
    QString error;
    if (!source.open(from, &error)) {
        *report = error;
        return false;
    }
    const QString unfit = unfitForCopy(source);
    if (!unfit.isEmpty()) {
        *report = unfit;
        return false;
    }
    Database target(said);
    if (!target.openEmpty(to, &error)) {
        *report = error;
        return false;
    }
    QStringList counts;
    bool ok = false;
    {
        Transaction reading(source);
        holdOneView(source);
        // The tables are made in the same transaction as their rows: a copy that fails leaves the
        // target as it found it, ready for the next try.
        Transaction writing(target);
        ok = target.createTables() && copyTables(source, target, &counts) && writing.commit();
    }
    if (ok)
        statistics::refresh(target);
    target.close();
    if (!ok) {
        *report = QStringLiteral("Kopiowanie nie powiodło się; nic nie zostało zapisane.\n") + said.said();
        // The new file holds nothing; it goes, so that a second try can make it again.
        if (!to.isServer())
            QFile::remove(to.file);
        return false;
    }
    *report = counts.join(QLatin1Char('\n'));
    return true;
}

bool replaceRows(const DatabaseAddress &from, Database &target, QString *error)
{
    CollectedMessages said;
    Database source(said);
    if (!source.open(from, error))
        return false;
    const quint64 failuresBefore = target.failureCount();
    QStringList counts;
    bool ok = false;
    {
        Transaction reading(source);
        Transaction writing(target);
        for (const Schema::Table &t : Schema::tables())
            target.ExecuteSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.name)));
        ok = !writing.failed() && copyTables(source, target, &counts) && writing.commit();
    }
    if (!ok && error)
        *error = said.said().isEmpty() && target.failureCount() != failuresBefore
                     ? QStringLiteral("Nie można zapisać danych w bazie.")
                     : QStringLiteral("Nie można zapisać danych w bazie.\r") + said.said();
    return ok;
}

} // namespace DatabaseCopy
