#pragma once

#include "data/Engine.h"
#include "data/RowCursor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class Database;

// One statement prepared once and run many times (see PreparedStatement).
class PreparedRun {
public:
    virtual ~PreparedRun() = default;
    virtual bool exec(const QVariantList &values) = 0;
    virtual int rowsAffected() const = 0;
};

// One engine's way to the tables behind Database: its connection, statements, cursors and the ends
// of its transactions. Made once, when the database is opened; everything of an operation goes
// through the one client library of its engine. What it refuses it reports to the Database that
// owns it (none while a new database is being made: those statements report through *error).
class Backend {
public:
    // The back end for the address's engine.
    static std::unique_ptr<Backend> make(const DatabaseAddress &address, Database *owner);
    virtual ~Backend() = default;

    // Why the database cannot be opened before anything is tried (a file that is not there), or
    // empty; and why a new one cannot be made there (a file that is), or empty.
    virtual QString absentText() const { return {}; }
    virtual QString occupiedText() const { return {}; }
    // After a new database was made (ok) or given up: what its place needs then.
    virtual void madeNew(bool) {}
    // Connects; on SQLite makes the file only when asked. On failure *error says why.
    virtual bool connect(bool makeFile, QString *error) = 0;
    // What the engine needs once the tables are known to be there (told their names).
    virtual bool prepare(const QStringList &tables) = 0;
    virtual bool isOpen() const = 0;
    // Statements run without reporting anything, while a database is opened or made: the first
    // column of every row, or false with the engine's text in *error.
    virtual bool quietRead(const QString &sql, QStringList *rows, QString *error) = 0;
    virtual bool quietExec(const QString &sql, QString *error) = 0;

    virtual bool execute(const QString &sql, const QVariantList &values) = 0;
    virtual QSqlQuery query(const QString &sql, const QVariantList &values) = 0;
    virtual RowCursor cursor(const QString &sql, const QVariantList &values) = 0;
    virtual QVariant value(const QString &sql, const QVariantList &values) = 0;
    // Null when refused (already reported).
    virtual std::unique_ptr<PreparedRun> prepareStatement(const QString &sql) = 0;

    // Ends the outermost transaction: stores the operation, or rolls it back and says why.
    virtual bool commit() = 0;
    // Undoes quietly: the engine has said what went wrong already, or nothing did.
    virtual void quietRollback(const QString &savepoint) = 0;
    virtual bool lockRow(const QString &table, const QString &idColumn, const QVariant &id) = 0;

    // The connection to a server; a file is always there.
    virtual bool ready() { return true; }
    virtual bool lost() const { return false; }
    virtual void checkConnection() {}
    virtual void findOperationKeys() {}
    // Whether an operation whose commit's answer was lost has been found stored since (asked
    // once, at the start of the next operation).
    virtual bool takeStoredAfterLoss() { return false; }
    // The file's connection through Qt's driver; invalid on a server.
    virtual QSqlDatabase connection() const { return {}; }
};
