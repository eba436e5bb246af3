#include "data/RowCursor.h"

#include "data/Database.h"

#include <QMetaType>
#include <QSqlRecord>
#include <QVariant>
#include <cstdlib>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

RowCursor Database::openCursor(const QString &sql, const QVariantList &values)
{
    RowCursor cursor;
    if (engine() == Engine::Postgres) {
        PGresult *r = serverExec(sql, values);
        if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) {
            PQclear(r);
            return cursor;
        }
        cursor.result_ = r;
        cursor.columns_ = PQnfields(r);
        return cursor;
    }
    sqlite3 *h = handle();
    if (!h) {
        cursor.useQuery_ = true;
        cursor.query_ = OpenQuery(sql, values);
        cursor.columns_ = cursor.query_.record().count();
        return cursor;
    }
    // A statement in use by another cursor is not in the cache; this one then gets its own.
    sqlite3_stmt *stmt = statements_.take(sql);
    if (!stmt) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
            reportFailure(QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_finalize(stmt);
            return cursor;
        }
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        int rc = SQLITE_OK;
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(stmt, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(stmt, i + 1, v.toDouble()); break;
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) {
            reportFailure(QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_finalize(stmt);
            return cursor;
        }
    }
    cursor.statement_ = stmt;
    cursor.owner_ = this;
    cursor.sql_ = sql;
    cursor.columns_ = sqlite3_column_count(stmt);
    return cursor;
}

void Database::keepStatement(const QString &sql, sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (statements_.contains(sql) || statements_.size() >= 32)
        sqlite3_finalize(statement);
    else
        statements_.insert(sql, statement);
}

void Database::dropStatements()
{
    for (sqlite3_stmt *s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
}

RowCursor::RowCursor(RowCursor &&other) noexcept
        : statement_(std::exchange(other.statement_, nullptr)), result_(std::exchange(other.result_, nullptr)),
          row_(other.row_), owner_(other.owner_), sql_(std::move(other.sql_)), query_(std::move(other.query_)),
          useQuery_(other.useQuery_), columns_(other.columns_)
{}

RowCursor &RowCursor::operator=(RowCursor &&other) noexcept
{
    if (this != &other) {
        finish();
        statement_ = std::exchange(other.statement_, nullptr);
        result_ = std::exchange(other.result_, nullptr);
        row_ = other.row_;
        owner_ = other.owner_;
        sql_ = std::move(other.sql_);
        query_ = std::move(other.query_);
        useQuery_ = other.useQuery_;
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
    if (statement_ && owner_)
        owner_->keepStatement(sql_, statement_);
    else if (statement_)
        sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (result_)
        PQclear(result_);
    result_ = nullptr;
}

bool RowCursor::next()
{
    if (useQuery_)
        return query_.isActive() && query_.next();
    if (result_)
        return ++row_ < PQntuples(result_);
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
    if (useQuery_)
        return query_.value(column).toLongLong();
    if (result_)
        return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

QString RowCursor::text(int column) const
{
    if (useQuery_)
        return query_.value(column).toString();
    if (result_)
        return PQgetisnull(result_, row_, column)
                   ? QString()
                   : QString::fromUtf8(PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column));
    if (!statement_)
        return {};
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(statement_, column)) : QString();
}

void RowCursor::appendUtf8(int column, QByteArray &out) const
{
    if (useQuery_) {
        out += query_.value(column).toString().toUtf8();
        return;
    }
    if (result_) {
        out.append(PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column));
        return;
    }
    if (!statement_)
        return;
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    if (t)
        out.append(t, sqlite3_column_bytes(statement_, column));
}
