#include "data/NumberWidening.h"

#include "data/Database.h"
#include "data/Formats.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSqlQuery>

bool widenRegisterNumbers(Database &db)
{
    struct Target { const char *table, *id, *nr; };
    static const Target targets[] = {{"klient", "k_id", "k_nr"}, {"auto", "a_id", "a_nr"}, {"przyczep", "p_id", "p_nr"}};

    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Transaction tx(db);
    for (const Target &t : targets) {
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT rowid, %1 FROM %2")
                                       .arg(QLatin1String(t.nr), QLatin1String(t.table)));
        QList<QPair<qint64, QString>> rewrites;
        while (q.next()) {
            const auto n = fmt::parseInteger(q.value(1).toString());
            if (n && *n >= 0 && fmt::registerNumber(*n) != q.value(1).toString())
                rewrites.append({q.value(0).toLongLong(), fmt::registerNumber(*n)});
        }
        q.finish();
        for (const auto &[rowid, nr] : rewrites)
            db.ExecuteSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(QLatin1String(t.table), QLatin1String(t.nr)),
                          {nr, rowid});
    }
    const bool ok = tx.commit();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    return ok;
}
