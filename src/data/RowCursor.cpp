/*
 * Each cursor reads either a SQLite statement or a server result, whichever pointer is set, and
 * every getter checks result_ first. finish() releases both: a statement goes back to its
 * SqliteBackend for reuse while that backend still lives, and is finalized otherwise. Moves null
 * the source's pointers, so only one cursor ever releases a statement or result.
 */
#include "data/RowCursor.h"

#include "data/ServerLibrary.h"
#include "data/SqliteBackend.h"

#include <cstdlib>
#include <sqlite3.h>
#include <utility>

// Nulling the source's statement_ and result_ makes its destructor's finish() release nothing.
RowCursor::RowCursor(RowCursor &&other) noexcept
        : statement_(std::exchange(other.statement_, nullptr)), owner_(other.owner_),
          ownerAlive_(std::move(other.ownerAlive_)), sql_(std::move(other.sql_)),
          result_(std::exchange(other.result_, nullptr)), pq_(other.pq_), row_(other.row_), columns_(other.columns_)
{}

RowCursor &RowCursor::operator=(RowCursor &&other) noexcept
{
    if (this != &other) {
        // Release what this cursor holds before taking the other's; overwriting first would leak
        // it.
        finish();
        statement_ = std::exchange(other.statement_, nullptr);
        owner_ = other.owner_;
        ownerAlive_ = std::move(other.ownerAlive_);
        sql_ = std::move(other.sql_);
        result_ = std::exchange(other.result_, nullptr);
        pq_ = other.pq_;
        row_ = other.row_;
        columns_ = other.columns_;
    }
    return *this;
}

RowCursor::~RowCursor()
{
    finish();
}

void RowCursor::finish()
{
    // An expired ownerAlive_ means the SqliteBackend is gone, so the statement is finalized here
    // instead of being handed back.
    if (statement_ && owner_ && !ownerAlive_.expired())
        owner_->keepStatement(sql_, statement_);
    else if (statement_)
        sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (result_)
        pq_->PQclear(result_);
    result_ = nullptr;
}

bool RowCursor::next()
{
    // row_ starts at -1, so with three rows next() returns true for rows 0, 1 and 2, and false at
    // 3.
    if (result_)
        return ++row_ < pq_->PQntuples(result_);
    if (!statement_)
        return false;
    if (sqlite3_step(statement_) == SQLITE_ROW)
        return true;
    // Done (or failed while reading): let go of the statement at once, so it never holds up a
    // later commit.
    finish();
    return false;
}

qint64 RowCursor::integer(int column) const
{
    if (result_)
        return std::strtoll(pq_->PQgetvalue(result_, row_, column), nullptr, 10);
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

QString RowCursor::text(int column) const
{
    if (result_)
        return pq_->PQgetisnull(result_, row_, column)
                   ? QString()
                   : QString::fromUtf8(pq_->PQgetvalue(result_, row_, column), pq_->PQgetlength(result_, row_, column));
    if (!statement_)
        return {};
    // SQL NULL gives a null pointer here, so it reads as a null QString, as on the server path.
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(statement_, column)) : QString();
}

void RowCursor::appendUtf8(int column, QByteArray &out) const
{
    if (result_) {
        out.append(pq_->PQgetvalue(result_, row_, column), pq_->PQgetlength(result_, row_, column));
        return;
    }
    if (!statement_)
        return;
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    if (t)
        out.append(t, sqlite3_column_bytes(statement_, column));
}
