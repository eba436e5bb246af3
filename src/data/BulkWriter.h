#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVector>

class Database;
class ServerBackend;
struct sqlite3_stmt;

// Writes many rows into one table inside the caller's transaction, as fast as the engine takes
// them: on SQLite one prepared statement run per row with typed values, on a server one COPY
// stream. Values are given in the order of the columns, then endRow(); finish() after the last
// row. A refused write is reported like any other statement, so the Transaction will not commit.
class BulkWriter {
public:
    BulkWriter(Database &db, const QString &table, const QStringList &columns);
    ~BulkWriter();
    BulkWriter(const BulkWriter &) = delete;
    BulkWriter &operator=(const BulkWriter &) = delete;

    void null();
    void integer(qint64 value);
    void real(double value);
    void text(QByteArrayView utf8);
    // A blank text, stored as the statements of this program store a null string: NULL on SQLite,
    // an empty text on a server.
    void blankText();

    // False once the engine has refused a row (already reported); later rows are ignored.
    bool endRow();
    // Sends what is still buffered and ends the stream. False when anything was refused.
    bool finish();

private:
    bool failWith(const QString &code, const QString &text);
    bool flushCopy();

    Database &db_;
    ServerBackend *backend_ = nullptr; // the server's back end; null on SQLite
    bool server_ = false;
    bool ok_ = true;
    bool finished_ = false;
    int column_ = 0;
    int columns_ = 0;
    sqlite3_stmt *statement_ = nullptr;
    QVector<QByteArray> texts_; // one buffer per column, bound without a copy
    QByteArray copy_;           // the server's rows not yet sent
};
