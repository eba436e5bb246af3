#include "data/NextId.h"

#include "data/Database.h"

#include <QVariant>

int NextId(Database &db, const QString &name)
{
    if (db.counterFolder().isEmpty()) {
        db.fail(QStringLiteral("INTERNAL ERROR #3.14: zajrzyj do unitu DBLICZNIK!"));
        return 0;
    }
    // Raise first, then read what was raised: the raise holds the counter's row until the
    // operation ends, so two desks can never read the same value.
    Transaction tx(db);
    const QString raise =
        QStringLiteral("UPDATE LICZNIK SET NEXTID = NEXTID + 1 WHERE TABELA = ? RETURNING NEXTID - 1");
    QVariant id = db.readValue(raise, {name});
    if (!id.isValid() && !tx.failed()) {
        // A counter used for the first time starts at 1; a desk that made it at the same moment
        // leaves it to this one.
        db.ExecuteSql(
            QStringLiteral("INSERT INTO LICZNIK (TABELA, NEXTID) VALUES (?, 1) ON CONFLICT (TABELA) DO NOTHING"),
            {name});
        id = db.readValue(raise, {name});
    }
    if (!id.isValid())
        return 0;
    return tx.commit() ? id.toInt() : 0;
}
