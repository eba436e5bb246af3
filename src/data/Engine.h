#pragma once

#include <QString>
#include <QStringList>

// Which engine keeps the office's tables: the embedded file (the default, one desk) or a
// PostgreSQL server that several desks share.
enum class Engine { Sqlite, Postgres };

// Where the office's database is: a file, or a database on a server.
struct DatabaseAddress {
    Engine engine = Engine::Sqlite;
    QString file; // the embedded engine's file
    QString host; // a server's host name, or the folder of its Unix socket
    int port = 5432;
    QString name; // the database on the server
    QString user;

    static DatabaseAddress sqliteFile(const QString &path);
    // "postgresql://user@host:port/database" (the host may also be given as "?host=/socket/folder")
    // for a server; anything else is a file path. Empty when a server address cannot be read.
    static DatabaseAddress parse(const QString &text);
    bool isServer() const { return engine == Engine::Postgres; }
    bool isValid() const { return isServer() ? !name.isEmpty() : !file.isEmpty(); }
    // For messages: the file, or "database name on host:port".
    QString describe() const;
};

// The few pieces of SQL that the two engines spell differently, in one place. Everything else
// the program says is plain SQL both accept.
class SqlDialect {
public:
    explicit SqlDialect(Engine engine = Engine::Sqlite) : engine_(engine) {}
    Engine engine() const { return engine_; }
    bool isServer() const { return engine_ == Engine::Postgres; }

    // The expression in lower case, Polish letters included.
    QString lower(const QString &expr) const;
    // The expression for ORDER BY in Polish alphabetical order.
    QString polishOrder(const QString &expr) const;
    // The order in which rows were stored (the price list, the fees, the reservations).
    QString storedOrder() const;
    // A column type of the table definitions (INTEGER, REAL, TEXT, SORTKEY) as the engine spells it.
    QString columnType(const QString &type) const;
    // What every table has besides its own columns on this engine (the stored order), or empty.
    QString extraColumns() const;
    static QString storedOrderColumn() { return QStringLiteral("nr_wiersza"); }
    // Starts the outermost transaction of an operation. The embedded engine takes its write lock
    // at once, so that two desks on one file never both read and then both wait to write.
    QString beginWrite() const;
    // Appended to a SELECT that reads a row the operation then changes: other desks wait for it.
    QString forUpdate() const;
    // The names of the tables and of the indexes, one per row.
    QString tablesQuery() const;
    QString indexQuery() const; // takes the index name
    QString indexNamesQuery() const;
    // One row when the table has the column (takes both names, in lower case).
    QString columnQuery() const;
    // Gathers the planner's statistics of the office's tables, whole rather than sampled.
    QString statisticsStatement(bool insideTransaction) const;
    // Where the engine does not keep its statistics up to date itself: one row when they have
    // been gathered at all, and the row count an index had when they were (takes the index name).
    // Both empty on a server.
    QString statisticsKeptQuery() const;
    QString countedRowsQuery() const;
    // Starts a read of several statements that sees one state of the database throughout.
    QString oneViewStatement() const;
    // Inside a transaction: waits until no other desk is bringing the tables up to date, and keeps
    // others waiting until this transaction ends. Empty where the transaction alone does that.
    QString startUpLockStatement() const;
    // Inside a transaction: keeps other desks from writing the tables until it ends, reading
    // allowed. Empty where the transaction already holds the whole file.
    QString lockTablesStatement(const QStringList &tables) const;

private:
    Engine engine_;
};
