#pragma once

#include "data/Engine.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The nine tables of the office, their columns in stored order. Several inserts give their
// values without column names, so the order is part of the definition. Columns the program
// added later (the clients' name sort key) come last and are named in every insert.
namespace Schema {

struct Column {
    const char *name;
    const char *type; // INTEGER, REAL, TEXT or SORTKEY (a text compared byte by byte)
};

struct Table {
    const char *name;
    QVector<Column> columns;
};

const QVector<Table> &tables();
QStringList tableNames();
QStringList columnNames(const QString &table);
// CREATE TABLE and CREATE INDEX statements for a new, empty database.
QStringList createStatements(const SqlDialect &dialect = SqlDialect());
// The indexes alone, each made only when missing, for bringing an existing database up to date.
QStringList indexStatements();
QStringList indexNames();

// The form of the tables this program writes. It is stored in the database, so that a desk with an
// older program refuses an office that a newer one has brought further instead of writing into it
// what it does not know.
constexpr int kVersion = 1;
inline const char *versionTable()
{
    return "wersja_bazy";
}
// On a server: the keys of the operations stored lately, each written in its operation's own
// transaction, so that a desk whose connection broke while committing can find out whether it was
// stored.
inline const char *operationKeysTable()
{
    return "operacje_zapisane";
}
// Makes the version table and, on a server, the keys' table, each only when missing.
QStringList bookkeepingStatements(const SqlDialect &dialect);

// The unique indexes that keep several desks from writing what one desk never would: a vehicle
// out twice, a contract number of the month issued twice. An existing database gets them once
// its rows allow (see bringTablesUpToDate).
struct Guard {
    QString name;
    QString statement;
};
QVector<Guard> guards();

} // namespace Schema
