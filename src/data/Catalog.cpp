/*
 * Looks up indexes and columns through the dialect's catalog queries; a name counts as present
 * when its query returns any value.
 */
#include "data/Catalog.h"

#include "data/Database.h"

#include <QVariant>

namespace catalog {

bool hasIndex(Database &db, const QString &name)
{
    return db.readValue(db.dialect().indexQuery(), {name}).isValid();
}

QStringList indexNames(Database &db)
{
    QStringList names;
    RowCursor rows = db.openCursor(db.dialect().indexNamesQuery());
    while (rows.next())
        names << rows.text(0);
    return names;
}

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return db.readValue(db.dialect().columnQuery(), {table.toLower(), column.toLower()}).isValid();
}

} // namespace catalog
