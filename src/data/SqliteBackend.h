#pragma once

#include "data/Backend.h"

#include <QHash>
#include <memory>

class QSqlError;
struct sqlite3;
struct sqlite3_stmt;

// The embedded file: Qt's SQLite driver for statements and transactions, the engine's own
// statements for the cursors of long lists, on the one connection.
class SqliteBackend : public Backend {
public:
    SqliteBackend(const DatabaseAddress &address, Database *owner);
    ~SqliteBackend() override;

    QString absentText() const override;
    QString occupiedText() const override;
    void madeNew(bool ok) override;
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
    QSqlDatabase connection() const override;

    // Says a refusal of Qt's driver: a lost race as such, anything else as the engine's text.
    void reportFailure(const QSqlError &error);
    // Takes a cursor's statement back for the next time the same text is opened.
    void keepStatement(const QString &sql, sqlite3_stmt *statement);

private:
    sqlite3 *handle() const;

    DatabaseAddress address_;
    Database *owner_;
    QString connectionName_;
    QHash<QString, sqlite3_stmt *> statements_;
    // Lets the cursors know whether the statements' cache is still there to take theirs back.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
