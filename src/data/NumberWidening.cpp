#include "data/NumberWidening.h"

#include "data/Catalog.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "data/Schema.h"
#include "data/SortKey.h"
#include "data/Statistics.h"
#include "platform/Messages.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSqlQuery>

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

QString vehiclesOutTwiceText(Database &db)
{
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("SELECT w.w_id, w.w_nr_umowy, w.w_nr_umowy_temp, w.w_data_od, w.w_czy_auto, "
                       "COALESCE(a.a_nr_rej, p.p_nr_rej, ''), COALESCE(k.k_nazwa, '') FROM wypozycz w "
                       "LEFT JOIN auto a ON w.w_czy_auto = 1 AND a.a_id = w.w_pojazd_id "
                       "LEFT JOIN przyczep p ON w.w_czy_auto = 0 AND p.p_id = w.w_pojazd_id "
                       "LEFT JOIN klient k ON k.k_id = w.w_k_id "
                       "WHERE w.w_zwrocono = 0 AND EXISTS (SELECT 1 FROM wypozycz d WHERE d.w_zwrocono = 0 "
                       "AND d.w_czy_auto = w.w_czy_auto AND d.w_pojazd_id = w.w_pojazd_id AND d.w_id <> w.w_id) "
                       "ORDER BY w.w_czy_auto DESC, w.w_pojazd_id, w.w_id"));
    QStringList lines;
    while (q.next()) {
        const QString number = q.value(1).isNull() ? QStringLiteral("bez numeru")
                                                   : QStringLiteral("nr ") + q.value(1).toString() + QLatin1Char('/') +
                                                         q.value(2).toString();
        lines << QStringLiteral("- %1 %2, umowa %3 z dnia %4, klient: %5")
                     .arg(q.value(4).toInt() != 0 ? QStringLiteral("samochód") : QStringLiteral("przyczepa"),
                          q.value(5).toString(), number, fmt::date(fmt::fromSqlDate(q.value(3))),
                          q.value(6).toString());
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Te same pojazdy są wypożyczone więcej niż raz:\r") + lines.join(QLatin1Char('\r')) +
           QStringLiteral("\rPrzyjmij zwrot lub anuluj jedno z tych wypożyczeń.");
}

bool bringTablesUpToDate(Database &db)
{
    Transaction tx(db);
    // Desks starting at the same moment take turns: the second finds what the first added.
    if (!db.dialect().startUpLockStatement().isEmpty())
        db.readValue(db.dialect().startUpLockStatement());
    for (const QString &statement : Schema::bookkeepingStatements(db.dialect()))
        db.ExecuteSql(statement);
    // From now on the tables are of this program's form; a desk that knows less refuses them.
    const QString versionTable = QLatin1String(Schema::versionTable());
    if (db.readValue(QStringLiteral("SELECT 1 FROM %1").arg(versionTable)).isValid())
        db.ExecuteSql(QStringLiteral("UPDATE %1 SET wersja = ? WHERE wersja < ?").arg(versionTable),
                      {Schema::kVersion, Schema::kVersion});
    else
        db.ExecuteSql(QStringLiteral("INSERT INTO %1 (wersja) VALUES (?)").arg(versionTable), {Schema::kVersion});
    // The keys of stored operations are needed only while a desk may still be asking about one.
    if (db.dialect().isServer())
        db.ExecuteSql(QStringLiteral("DELETE FROM %1 WHERE kiedy < CURRENT_TIMESTAMP - INTERVAL '7 days'")
                          .arg(QLatin1String(Schema::operationKeysTable())));
    if (!catalog::hasColumn(db, QStringLiteral("klient"), QStringLiteral("k_nazwa_klucz")))
        db.ExecuteSql(QStringLiteral("ALTER TABLE klient ADD COLUMN k_nazwa_klucz ") +
                      db.dialect().columnType(QStringLiteral("SORTKEY")));
    bool indexAdded = false;
    const QStringList present = catalog::indexNames(db);
    const QStringList names = Schema::indexNames();
    const QStringList statements = Schema::indexStatements();
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (present.contains(names[i]))
            continue;
        db.ExecuteSql(statements[i]);
        indexAdded = true;
    }
    // The guards against two desks writing the same vehicle or contract number; a database that
    // already holds such rows keeps working without the guard until they are put right.
    for (const Schema::Guard &g : Schema::guards()) {
        if (present.contains(g.name))
            continue;
        if (g.name == QLatin1String("wypozycz_otwarte")) {
            const QString twice = vehiclesOutTwiceText(db);
            if (!twice.isEmpty()) {
                db.messages().warn(twice);
                continue;
            }
        } else if (db
                       .readValue(QStringLiteral(
                           "SELECT 1 FROM wypozycz WHERE w_nr_umowy IS NOT NULL AND w_nr_umowy_temp IS NOT NULL "
                           "GROUP BY w_nr_umowy_temp, w_nr_umowy HAVING COUNT(*) > 1"))
                       .isValid()) {
            continue;
        }
        db.ExecuteSql(g.statement);
        indexAdded = true;
    }
    fillMissingSortKeys(db, false);
    // New indexes are unknown to the planner until counted; it would misjudge them meanwhile.
    if (indexAdded)
        statistics::refresh(db);
    else
        statistics::refreshIfStale(db);
    const bool ok = tx.commit();
    db.findOperationKeys();
    return ok;
}

bool widenRegisterNumbers(Database &db)
{
    const WaitCursor cursor;
    Transaction tx(db);
    bringTablesUpToDate(db);
    widenColumn(db, "klient", "k_nr");
    widenColumn(db, "auto", "a_nr");
    widenColumn(db, "przyczep", "p_nr");
    const bool ok = tx.commit();
    db.findOperationKeys();
    return ok;
}
