#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The nine tables of the office, their columns in stored order. Several inserts give their
// values without column names, so the order is part of the definition. Columns the program
// added later (the clients' name sort key) come last and are named in every insert.
namespace Schema {

struct Column {
    const char *name;
    const char *type; // INTEGER, REAL or TEXT
};

struct Table {
    const char *name;
    QVector<Column> columns;
};

const QVector<Table> &tables();
QStringList tableNames();
QStringList columnNames(const QString &table);
// CREATE TABLE and CREATE INDEX statements for a new, empty database.
QStringList createStatements();
// The indexes alone, each made only when missing, for bringing an existing database up to date.
QStringList indexStatements();
QStringList indexNames();

} // namespace Schema
