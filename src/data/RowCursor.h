#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class SqliteBackend;
class ServerBackend;
struct ServerLibrary;
struct sqlite3_stmt;
struct pg_result;

// The rows of a SELECT, one at a time: next() moves to the next row, the getters read the
// current one. On SQLite it steps the engine's own statement and reads its UTF-8 text straight
// into QString; on a PostgreSQL server it reads the rows of the server's own answer the same
// way. Moves, never copies; never outlives the Database that opened it.
class RowCursor {
public:
    RowCursor() = default;
    RowCursor(RowCursor &&other) noexcept;
    RowCursor &operator=(RowCursor &&other) noexcept;
    ~RowCursor();

    bool next();
    qint64 integer(int column) const;
    QString text(int column) const;
    // Appends the column's text as UTF-8, without making a QString of it.
    void appendUtf8(int column, QByteArray &out) const;
    int columnCount() const { return columns_; }

private:
    friend class SqliteBackend;
    friend class ServerBackend;
    void finish();

    sqlite3_stmt *statement_ = nullptr;
    SqliteBackend *owner_ = nullptr; // takes the statement back for reuse
    std::weak_ptr<const bool> ownerAlive_;
    QString sql_;
    pg_result *result_ = nullptr; // the server's answer, every row of it
    const ServerLibrary *pq_ = nullptr;
    int row_ = -1;
    int columns_ = 0;
};
