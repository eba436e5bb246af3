#include "data/NumberWidening.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/SortKey.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Whether a text column holds only the digits 0 to 9. Nested replace() instead of a pattern
// match, which every engine spells differently.
QString digitsOnly(const QString &expr)
{
    QString e = expr;
    for (char d = '0'; d <= '9'; ++d)
        e = QStringLiteral("REPLACE(%1, '%2', '')").arg(e).arg(QLatin1Char(d));
    return e + QStringLiteral(" = ''");
}

bool widenColumn(Database &db, const char *table, const char *column)
{
    const QString trimmed = QStringLiteral("TRIM(%1)").arg(QLatin1String(column));
    // Only numbers shorter than eight characters are written again: the eight zeros in front,
    // then as many characters cut from the left as the number has, pad it to eight. They are
    // looked for in the number column alone (its index, where it has one), not in whole rows.
    return db.ExecuteSql(
        QStringLiteral("UPDATE %1 SET %2 = SUBSTR('00000000' || %3, LENGTH(%3) + 1) "
                       "WHERE %2 IN (SELECT %2 FROM %1 WHERE LENGTH(%2) < 8 AND LENGTH(%3) > 0 AND %4)")
            .arg(QLatin1String(table), QLatin1String(column), trimmed, digitsOnly(trimmed)));
}

class WaitCursor {
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            shown_ = true;
        }
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool shown_ = false;
};

} // namespace

bool fillMissingSortKeys(Database &db, bool currentOnly)
{
    QSqlQuery q =
        db.OpenQuery(currentOnly ? QStringLiteral("SELECT k_id, k_nazwa FROM klient WHERE k_aktualny = 1 "
                                                  "AND k_nazwa_klucz IS NULL")
                                 : QStringLiteral("SELECT k_id, k_nazwa FROM klient WHERE k_nazwa_klucz IS NULL"));
    QList<QPair<int, QString>> missing;
    while (q.next())
        missing.append({q.value(0).toInt(), SortKey::polish(q.value(1).toString())});
    q.finish();
    if (missing.isEmpty())
        return true;
    Transaction tx(db);
    for (const auto &[id, key] : missing)
        db.ExecuteSql(QStringLiteral("UPDATE klient SET k_nazwa_klucz = ? WHERE k_id = ?"), {key, id});
    return tx.commit();
}

bool bringTablesUpToDate(Database &db)
{
    Transaction tx(db);
    if (!db.connection().record(QStringLiteral("klient")).contains(QStringLiteral("k_nazwa_klucz")))
        db.ExecuteSql(QStringLiteral("ALTER TABLE klient ADD COLUMN k_nazwa_klucz TEXT"));
    bool indexAdded = false;
    const QStringList names = Schema::indexNames();
    const QStringList statements = Schema::indexStatements();
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (db.hasIndex(names[i]))
            continue;
        db.ExecuteSql(statements[i]);
        indexAdded = true;
    }
    fillMissingSortKeys(db, false);
    // New indexes are unknown to the planner until counted; it would misjudge them meanwhile.
    if (indexAdded)
        db.refreshStatistics();
    else
        db.refreshStatisticsIfStale();
    return tx.commit();
}

bool widenRegisterNumbers(Database &db)
{
    const WaitCursor cursor;
    Transaction tx(db);
    bringTablesUpToDate(db);
    widenColumn(db, "klient", "k_nr");
    widenColumn(db, "auto", "a_nr");
    widenColumn(db, "przyczep", "p_nr");
    return tx.commit();
}
