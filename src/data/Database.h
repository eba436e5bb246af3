#pragma once

#include "data/Engine.h"
#include "data/RowCursor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class Backend;
class Messages;
class PreparedRun;

// The one way to the tables, on the embedded file or on a database server. Statements carry
// their values as bound parameters, never as pasted text. A statement the engine refuses is
// reported once as "Błąd : " and the engine's message; the caller learns of it from the return
// value, and an open Transaction will not commit. A write that loses a race with another desk
// (a row another desk holds, a duplicate the database refuses) is reported as conflictText()
// instead, once per operation, and the conflict handler runs afterwards so the desk can refresh.
class Database {
public:
    explicit Database(Messages &messages);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static QString fileName() { return QStringLiteral("drivana.db"); }

    // Opens an existing database file and checks that it holds every table. On failure
    // *error says what is wrong with which file and the database stays closed.
    bool open(const QString &filePath, QString *error = nullptr);
    // The same for a file or a server database.
    bool open(const DatabaseAddress &address, QString *error = nullptr);
    // Makes a new database file with the empty tables. Refuses to touch an existing file.
    static bool create(const QString &filePath, QString *error = nullptr);
    // The same on a server: the database must exist (made by its administrator) and hold no tables
    // of an office.
    static bool create(const DatabaseAddress &address, QString *error = nullptr);
    // Opens a database for a new office without making its tables: a file that does not exist yet
    // (made now), or a server database that holds no tables. createTables() then makes them inside
    // the caller's transaction, so that tables and rows are stored together or not at all.
    bool openEmpty(const DatabaseAddress &address, QString *error = nullptr);
    bool createTables();
    void close();
    bool isOpen() const;
    QString filePath() const { return address_.file; } // empty on a server
    const DatabaseAddress &address() const { return address_; }
    Engine engine() const { return address_.engine; }
    const SqlDialect &dialect() const { return dialect_; }
    // The file's connection through Qt's driver (for tests); invalid on a server.
    QSqlDatabase connection() const;
    Messages &messages() const { return messages_; }

    // Runs a statement that returns no rows.
    bool ExecuteSql(const QString &sql, const QVariantList &values = {});
    // Runs a SELECT; the answer is read with next(). A refused statement gives an inactive query.
    QSqlQuery OpenQuery(const QString &sql, const QVariantList &values = {});
    // Runs a SELECT whose rows are read as typed values, without a QVariant per value: for the
    // lists of tens of thousands of rows. A refused statement gives a cursor with no rows.
    RowCursor openCursor(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant readValue(const QString &sql, const QVariantList &values = {});

    // The folder of the id counters (see NextId); ids are refused until it is set.
    void SetCounterFolder(const QString &path);
    QString counterFolder() const { return counterFolder_; }

    // Number of statements refused since the database was opened; a Transaction compares it.
    quint64 failureCount() const { return failures_; }
    // A fault the caller found itself: said like a refused statement and counted as one, so that
    // the open Transaction will not commit.
    void fail(const QString &text);
    // Whether an operation (a Transaction) is open.
    bool inTransaction() const { return savepointDepth_ > 0; }

    // Inside an operation: makes other desks wait for this row until the operation ends, so what
    // was read of it stays true until it is written. The embedded engine's operations already
    // hold the whole file.
    bool lockRow(const QString &table, const QString &idColumn, const QVariant &id);
    // An operation found that another desk changed what it was about to write: says so (with
    // the text given, or conflictText()), keeps the open Transaction from committing and lets the
    // desk refresh.
    void raceLost(const QString &text = {});
    static QString conflictText();
    // Runs (later, from the event loop) after a write lost a race, e.g. to refresh the lists.
    void setConflictHandler(std::function<void()> handler) { conflictHandler_ = std::move(handler); }

    // The server connection. A connection found broken is made again at the next action: a read or
    // the start of an operation that finds it broken is retried once on a new connection, without
    // a word. Where that fails the action ends with lostText() (once per action, never a cascade of
    // boxes) and nothing of the operation is stored. Costs nothing while the connection is up.
    static QString lostText(const QString &reason);
    // Whether the server could not be reached at the last try (the desk then keeps what it shows).
    bool connectionLost() const;
    // Whether the tables can be reached now: after a loss, tries once per action to connect again
    // (saying lostText() when it cannot). The desk asks before refreshing what it shows.
    bool reachable();
    // For a timer: notices, without asking the server anything, a connection the server has closed,
    // and quietly tries to connect again while it is lost. Never shows a message.
    void checkConnection();
    // Told whenever the connection is lost or made again (true: connected).
    void setConnectionWatcher(std::function<void(bool)> watcher) { connectionWatcher_ = std::move(watcher); }
    // Looks again whether the server keeps the keys of stored operations (after the start-up step
    // has made their table); outside an operation only.
    void findOperationKeys();
    // Test seams: runs before each statement is sent to the server, and after a commit was sent
    // but before its answer is read (with the connection's socket).
    void setStatementHook(std::function<void(const QString &)> hook) { statementHook_ = std::move(hook); }
    void setCommitSentHook(std::function<void(int)> hook) { commitSentHook_ = std::move(hook); }
    // Test seam: the file of the server's client library to load instead of the installed one
    // (empty: the installed one again).
    static void setServerLibraryFile(const QString &fileName);

private:
    friend class Transaction;
    friend class PreparedStatement;
    friend class SqliteBackend;
    friend class ServerBackend;
    friend class BulkWriter;
    // Says a refused statement: "Błąd : " and the engine's text.
    void reportFailure(const QString &engineText);
    void countFailure() { ++failures_; }
    // Opens the back end for the address and checks the tables it holds.
    bool connect(const DatabaseAddress &address, bool makeFile, QString *error);

    Messages &messages_;
    DatabaseAddress address_;
    SqlDialect dialect_;
    std::unique_ptr<Backend> backend_;
    QString counterFolder_;
    quint64 failures_ = 0;
    int savepointDepth_ = 0;
    bool conflictShown_ = false; // in the current outermost transaction
    std::function<void()> conflictHandler_;
    std::function<void(bool)> connectionWatcher_;
    std::function<void(const QString &)> statementHook_;
    std::function<void(int)> commitSentHook_;
};

// One user operation, stored whole or not at all. Nested transactions are savepoints.
// Destroying an uncommitted transaction rolls it back.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Stores the operation. When any statement since the start was refused (or the commit
    // itself fails) everything is rolled back instead and false is returned.
    bool commit();
    void rollback();
    bool failed() const;

private:
    Database &db_;
    QString name_;
    quint64 failuresAtStart_;
    bool open_ = false;
};

// A statement prepared once and run many times with different values, for operations that write
// many rows at once. A refused run is reported like any other statement.
class PreparedStatement {
public:
    PreparedStatement(Database &db, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;
    bool exec(const QVariantList &values);
    // Rows the last run changed.
    int rowsAffected() const;

private:
    Database &db_;
    std::unique_ptr<PreparedRun> run_;
};
