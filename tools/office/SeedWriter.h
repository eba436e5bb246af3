/*
 * Wraps a SQLite connection it does not own and never closes. It prepares statements that stay
 * alive until the Writer is destroyed, runs plain SQL, binds typed values by position and reads
 * one number from a query. Failures are reported through a bool or null result, with the SQLite
 * message left in the public error field. The connection has to outlive the Writer, and statements
 * it returns must not be used after it is gone.
 */
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstddef>
#include <sqlite3.h>
#include <vector>

namespace seed {

// Prepared statements on one SQLite connection, run with their values bound in order.
class Writer {
public:
    explicit Writer(sqlite3 *db) : db_(db) {}
    ~Writer()
    {
        for (auto *s : statements_)
            sqlite3_finalize(s);
    }
    // Returns nullptr and sets error on failure; on success the Writer owns the statement and
    // finalizes it in its destructor.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db_));
            return nullptr;
        }
        statements_.push_back(s);
        return s;
    }
    // sqlite3_exec allocates its own message, which is freed once copied into error.
    bool exec(const char *sql)
    {
        char *msg = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = QString::fromUtf8(msg);
            sqlite3_free(msg);
            return false;
        }
        return true;
    }
    // Binds the values in order and runs the statement once.
    template <typename... Values> bool run(sqlite3_stmt *s, const Values &...values)
    {
        // The pre-increment binds the first value to parameter 1; the comma fold binds left to
        // right, so values follow the ? placeholders in order.
        int i = 0;
        (bind(s, ++i, values), ...);
        // Only SQLITE_DONE counts as success, so a statement that yields a row reports false.
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        // An earlier message is kept rather than overwritten.
        if (!ok && error.isEmpty())
            error = QString::fromUtf8(sqlite3_errmsg(db_));
        // The reset lets the same statement run again; new values are bound on the next run.
        sqlite3_reset(s);
        return ok;
    }
    // The first column of the first row, or -1 if preparing fails or there is no row; error is
    // left untouched either way.
    qint64 count(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        qint64 n = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    }
    // prepare and exec overwrite this; run sets it only when empty; nothing here clears it.
    QString error;

private:
    static void bind(sqlite3_stmt *s, int i, int v) { sqlite3_bind_int(s, i, v); }
    static void bind(sqlite3_stmt *s, int i, qint64 v) { sqlite3_bind_int64(s, i, v); }
    static void bind(sqlite3_stmt *s, int i, double v) { sqlite3_bind_double(s, i, v); }
    static void bind(sqlite3_stmt *s, int i, bool v) { sqlite3_bind_int(s, i, v ? 1 : 0); }
    static void bind(sqlite3_stmt *s, int i, std::nullptr_t) { sqlite3_bind_null(s, i); }
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporary buffers may be passed.
    static void bind(sqlite3_stmt *s, int i, const char *v) { sqlite3_bind_text(s, i, v, -1, SQLITE_TRANSIENT); }
    static void bind(sqlite3_stmt *s, int i, const QString &v)
    {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    // An invalid date binds NULL; a valid one binds ISO text such as "2025-05-18".
    static void bind(sqlite3_stmt *s, int i, const QDate &d)
    {
        if (d.isValid())
            bind(s, i, d.toString(Qt::ISODate));
        else
            sqlite3_bind_null(s, i);
    }
    sqlite3 *db_;
    std::vector<sqlite3_stmt *> statements_;
};

} // namespace seed
