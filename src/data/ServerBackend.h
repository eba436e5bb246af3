#pragma once

#include "data/Backend.h"

#include <QObject>

struct ServerLibrary;
struct pg_conn;
struct pg_result;

// A PostgreSQL server, every statement through its own client library on one connection. A
// connection found broken is made again at the next action (see Database).
class ServerBackend : public Backend {
public:
    ServerBackend(const DatabaseAddress &address, Database *owner);
    ~ServerBackend() override;

    bool connect(bool makeFile, QString *error) override;
    bool prepare(const QStringList &tables) override;
    bool isOpen() const override;
    bool quietRead(const QString &sql, QStringList *rows, QString *error) override;
    bool quietExec(const QString &sql, QString *error) override;
    bool execute(const QString &sql, const QVariantList &values) override;
    QSqlQuery query(const QString &sql, const QVariantList &values) override;
    RowCursor cursor(const QString &sql, const QVariantList &values) override;
    QVariant value(const QString &sql, const QVariantList &values) override;
    std::unique_ptr<PreparedRun> prepareStatement(const QString &sql) override;
    bool commit() override;
    void quietRollback(const QString &savepoint) override;
    bool lockRow(const QString &table, const QString &idColumn, const QVariant &id) override;
    bool ready() override;
    bool lost() const override { return lost_; }
    void checkConnection() override;
    void findOperationKeys() override;
    bool takeStoredAfterLoss() override;

    // Says what the server refused: a lost connection, a lost race or the server's own text.
    void reportFailure(const QString &code, const QString &text);
    // The server's code and message of a refused statement.
    void errorOf(const pg_result *r, QString *code, QString *text) const;
    const ServerLibrary &library() const { return *pq_; }
    pg_conn *handle() const { return conn_; }

private:
    // Runs a statement in one round trip, its values apart from its text. Returns the server's
    // answer (to be cleared by the caller), or null when the statement was refused (reported).
    pg_result *exec(const QString &sql, const QVariantList &values);
    bool open(int timeoutSeconds, QString *error);
    bool brokenConnection(const QString &code) const;
    bool mayRetry(const QString &sql) const;
    bool reconnect();
    void connectionLost(const QString &reason);
    void setLost(bool lost);
    // Ends an operation with its key in the same round trip; where the answer is lost, looks the
    // key up on a new connection before saying anything.
    bool commitWithKey();
    bool operationStored(const QString &key);

    DatabaseAddress address_;
    Database *owner_;
    const ServerLibrary *pq_ = nullptr;
    pg_conn *conn_ = nullptr;
    bool operationKeys_ = false; // the server has the table of stored operations' keys
    bool lost_ = false;
    bool lossHandled_ = false; // in this action: a reconnect was tried or the loss was told
    QString lossReason_;
    QString pendingKey_;            // an operation whose commit's answer never came
    bool pendingWasStored_ = false; // found stored after the connection came back
    QObject turn_;                  // ends the action (from the event loop)
};
