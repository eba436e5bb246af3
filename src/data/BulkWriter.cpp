/*
 * Writes rows in bulk along two paths chosen once, in the constructor. On a PostgreSQL server it
 * opens a COPY FROM STDIN and gathers escaped, tab-separated text lines in copy_, sending them in
 * chunks. On SQLite it prepares one INSERT with a placeholder per column, binds each value, and
 * steps the statement at endRow. The value methods advance column_, and endRow checks the count
 * and resets it. The first refusal is reported once and turns ok_ false, so later rows are skipped
 * and the caller's transaction will not commit.
 */
#include "data/BulkWriter.h"

#include "data/Database.h"
#include "data/ServerBackend.h"
#include "data/ServerLibrary.h"

#include <QSqlDriver>
#include <charconv>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Sent to the server whenever this much is gathered: few round trips, little memory.
constexpr qsizetype kCopyChunk = 256 * 1024;

// A qint64 needs at most 20 characters including the sign, so 24 is enough; to_chars writes
// without locale separators.
void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// Qt's SQLite driver exposes its connection as a QVariant holding a sqlite3*; the type-name check
// returns null for any other driver or when nothing is open.
sqlite3 *sqliteHandle(const Database &db)
{
    const QSqlDatabase c = db.connection();
    const QVariant v = c.isValid() && c.driver() ? c.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

} // namespace

BulkWriter::BulkWriter(Database &db, const QString &table, const QStringList &columns)
        : db_(db), server_(db.engine() == Engine::Postgres), columns_(int(columns.size()))
{
    // The COPY must answer PGRES_COPY_IN; any other result, or no connection, is reported, and
    // finished_ is set so finish() will not try to end a stream that never began.
    if (server_) {
        backend_ = static_cast<ServerBackend *>(db_.backend_.get());
        PGconn *conn = backend_ && backend_->ready() ? backend_->handle() : nullptr;
        const QByteArray sql =
            QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", "))).toUtf8();
        PGresult *r = conn ? backend_->library().PQexec(conn, sql.constData()) : nullptr;
        if (!r || backend_->library().PQresultStatus(r) != PGRES_COPY_IN) {
            QString code, text;
            if (r)
                backend_->errorOf(r, &code, &text);
            else
                text = conn ? QString::fromUtf8(backend_->library().PQerrorMessage(conn))
                            : QStringLiteral("no connection");
            failWith(code, text);
            finished_ = true; // no stream to end
        }
        if (r)
            backend_->library().PQclear(r);
        // The slack beyond one chunk lets the row that crosses the limit be appended before it is
        // sent, usually without a reallocation.
        copy_.reserve(kCopyChunk + 4096);
        return;
    }
    sqlite3 *h = sqliteHandle(db_);
    // One placeholder per column: three columns give "VALUES (?,?,?)".
    QStringList marks;
    for (int i = 0; i < columns_; ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks.join(QLatin1Char(',')))
                               .toUtf8();
    // When preparation fails, statement_ stays null, so the value methods bind nothing and endRow
    // returns false through ok_.
    if (!h || sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &statement_, nullptr) != SQLITE_OK) {
        failWith(h ? QString::number(sqlite3_errcode(h)) : QString(),
                 h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("no connection"));
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
    // SQLITE_STATIC binds point into these buffers, so they must outlive each sqlite3_step.
    texts_.resize(columns_);
}

BulkWriter::~BulkWriter()
{
    // A writer dropped without finish() still ends its COPY stream; sqlite3_finalize accepts a
    // null statement.
    if (!finished_)
        finish();
    sqlite3_finalize(statement_);
}

// Only the first refusal is reported; a server refusal goes through the back end with its error
// code, a SQLite one through Database. Either way the failure is counted, which makes the
// Transaction roll back.
bool BulkWriter::failWith(const QString &code, const QString &text)
{
    if (ok_) {
        if (backend_)
            backend_->reportFailure(code, text);
        else
            db_.reportFailure(text);
    }
    ok_ = false;
    return false;
}

void BulkWriter::null()
{
    if (server_) {
        // "\N" is COPY's null marker; only the first column goes without a leading tab.
        copy_.append(column_ == 0 ? "\\N" : "\t\\N");
    } else if (statement_) {
        // SQLite parameters are numbered from 1.
        sqlite3_bind_null(statement_, column_ + 1);
    }
    ++column_;
}

void BulkWriter::integer(qint64 value)
{
    if (server_) {
        if (column_ > 0)
            copy_.append('\t');
        appendNumber(copy_, value);
    } else if (statement_) {
        sqlite3_bind_int64(statement_, column_ + 1, value);
    }
    ++column_;
}

void BulkWriter::real(double value)
{
    if (server_) {
        if (column_ > 0)
            copy_.append('\t');
        // The shortest text that reads back as the same double.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        copy_.append(digits, end - digits);
    } else if (statement_) {
        sqlite3_bind_double(statement_, column_ + 1, value);
    }
    ++column_;
}

void BulkWriter::text(QByteArrayView utf8)
{
    if (server_) {
        if (column_ > 0)
            copy_.append('\t');
        // COPY's text form: a backslash, a tab and line ends are written as escapes.
        for (const char c : utf8) {
            switch (c) {
            case '\\': copy_.append("\\\\", 2); break;
            case '\t': copy_.append("\\t", 2); break;
            case '\n': copy_.append("\\n", 2); break;
            case '\r': copy_.append("\\r", 2); break;
            default: copy_.append(c);
            }
        }
    } else if (statement_ && column_ < columns_) {
        QByteArray &buffer = texts_[column_];
        // resize(0) keeps the buffer's capacity for the next row's value in this column.
        buffer.resize(0);
        buffer.append(utf8.data(), utf8.size());
        // An empty text stays a text, never NULL.
        sqlite3_bind_text(statement_, column_ + 1, buffer.constData() ? buffer.constData() : "", int(buffer.size()),
                          SQLITE_STATIC);
    }
    ++column_;
}

void BulkWriter::blankText()
{
    // On the server, an empty text field is read by COPY as an empty string, not as NULL.
    if (server_)
        text({});
    else
        null();
}

bool BulkWriter::endRow()
{
    // column_ is reset before any early return, so the next row starts at its first column even
    // after a failure.
    const int given = column_;
    column_ = 0;
    if (!ok_)
        return false;
    // A row of two values for three columns fails with a message giving both counts.
    if (given != columns_)
        return failWith(QString(), QStringLiteral("wiersz ma %1 wartości zamiast %2").arg(given).arg(columns_));
    if (server_) {
        copy_.append('\n');
        // The row stays buffered until copy_ reaches 256 KiB; only then is it sent.
        return copy_.size() < kCopyChunk || flushCopy();
    }
    // reset() makes the statement runnable again; every row binds all columns anew before the next
    // step.
    const int rc = sqlite3_step(statement_);
    sqlite3_reset(statement_);
    if (rc != SQLITE_DONE)
        return failWith(QString::number(rc), QString::fromUtf8(sqlite3_errmsg(sqliteHandle(db_))));
    return true;
}

bool BulkWriter::flushCopy()
{
    PGconn *conn = backend_->handle();
    const ServerLibrary &pq = backend_->library();
    // PQputCopyData returns 1 when the data is queued; any other answer counts as a failure.
    if (!copy_.isEmpty() && (!conn || pq.PQputCopyData(conn, copy_.constData(), int(copy_.size())) != 1))
        return failWith(QString(), QString::fromUtf8(conn ? pq.PQerrorMessage(conn) : "no connection"));
    copy_.resize(0);
    return true;
}

bool BulkWriter::finish()
{
    if (finished_)
        return ok_;
    finished_ = true;
    // SQLite rows were already stored one by one at endRow, so there is nothing left to send.
    if (!server_)
        return ok_;
    PGconn *conn = backend_->handle();
    if (!conn)
        return failWith(QString(), QStringLiteral("no connection"));
    const ServerLibrary &pq = backend_->library();
    // The stream is ended even after a fault, so the connection is ready for the rollback.
    if (ok_)
        flushCopy();
    // A non-null message makes the server fail the COPY, so nothing from a faulty stream is
    // stored.
    bool good = pq.PQputCopyEnd(conn, ok_ ? nullptr : "przerwano") == 1;
    QString code;
    // Read before the results arrive; it is the reason given when PQputCopyEnd itself failed.
    QString text = QString::fromUtf8(pq.PQerrorMessage(conn));
    // Results are read until none is left, so the connection is free for the next statement; the
    // first non-OK result supplies the error.
    while (PGresult *r = pq.PQgetResult(conn)) {
        if (pq.PQresultStatus(r) != PGRES_COMMAND_OK) {
            if (good)
                backend_->errorOf(r, &code, &text);
            good = false;
        }
        pq.PQclear(r);
    }
    if (!good)
        failWith(code, text);
    return ok_;
}
