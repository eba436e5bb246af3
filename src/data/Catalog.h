#pragma once

#include <QString>
#include <QStringList>

class Database;

// What the database holds besides the rows: its indexes and columns.
namespace catalog {

bool hasIndex(Database &db, const QString &name);
// The names of all its indexes, in one read.
QStringList indexNames(Database &db);
bool hasColumn(Database &db, const QString &table, const QString &column);

} // namespace catalog
