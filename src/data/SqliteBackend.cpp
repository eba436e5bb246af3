/*
 * Gives Database an SQLite store through Qt's QSQLITE driver, under a connection name unique to
 * each backend. After opening, connect() registers a Polish collation PL and a PLLOWER function on
 * the raw sqlite3 handle, so it must run before SQL that uses them. Most statements go through
 * QSqlQuery. cursor() instead works on raw sqlite3 statements, cached by SQL text, and
 * keepStatement takes them back, up to 32. Failures pass through reportFailure, which tells the
 * owner whether another desk won a race or something else went wrong.
 */
#include "data/SqliteBackend.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "platform/FileAccess.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <sqlite3.h>
#include <utility>

namespace {

// Polish alphabetical order for lists sorted by name.
int polishCollation(void *, int lenA, const void *a, int lenB, const void *b)
{
    const QCollator &collator = fmt::polishCollator();
    // SQLite passes buffers that are not terminated, so the explicit lengths are needed.
    const QString sa = QString::fromUtf8(static_cast<const char *>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char *>(b), lenB);
    const int r = collator.compare(sa, sb);
    if (r != 0)
        return r;
    return sa.compare(sb); // distinct texts never compare equal
}

// Lower case for every letter, Polish ones included (SQLite's lower() knows only ASCII).
void polishLower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // NULL in gives NULL out, as with the built-in lower().
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray lower = QString::fromUtf8(text).toLower().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, since lower is destroyed when the function
    // returns.
    sqlite3_result_text(ctx, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
}

QString engineText(const QSqlError &e)
{
    // Prefers the engine's own message; Qt's text is the fallback when the driver gives none.
    const QString t = e.databaseText();
    return t.isEmpty() ? e.text() : t;
}

// A statement without values runs as it is; one with values is prepared and given them.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (values.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// Wraps one QSqlQuery prepared once and run many times, with values bound by position. Failures go
// through the backend so that lost races are classified there.
class SqlitePrepared : public PreparedRun {
public:
    // The backend is held by reference, so it must outlive the prepared run.
    SqlitePrepared(SqliteBackend &backend, QSqlQuery query) : backend_(backend), query_(std::move(query)) {}
    bool exec(const QVariantList &values) override
    {
        for (int i = 0; i < values.size(); ++i)
            query_.bindValue(i, values[i]);
        if (!query_.exec()) {
            backend_.reportFailure(query_.lastError());
            return false;
        }
        return true;
    }
    int rowsAffected() const override { return query_.numRowsAffected(); }

private:
    SqliteBackend &backend_;
    QSqlQuery query_;
};

} // namespace

SqliteBackend::SqliteBackend(const DatabaseAddress &address, Database *owner)
        : address_(address), owner_(owner),
          connectionName_(QStringLiteral("drivana-") + QUuid::createUuid().toString(QUuid::Id128))
{}

SqliteBackend::~SqliteBackend()
{
    // Raw statements are finalised before the connection closes, since sqlite cannot fully close a
    // handle that still has statements.
    for (sqlite3_stmt *s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
    if (QSqlDatabase::contains(connectionName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

QString SqliteBackend::absentText() const
{
    // An empty text means the file exists.
    return QFileInfo(address_.file).isFile() ? QString()
                                             : QStringLiteral("Brak pliku bazy danych: %1").arg(address_.describe());
}

QString SqliteBackend::occupiedText() const
{
    return QFileInfo::exists(address_.file) ? QStringLiteral("Plik %1 już istnieje.").arg(address_.file) : QString();
}

void SqliteBackend::madeNew(bool ok)
{
    // A failed creation removes the file so a later attempt finds no partial database.
    if (!ok)
        QFile::remove(address_.file);
    else // the engine makes the file readable by everyone; it holds the clients' personal data
        fileaccess::protectFile(address_.file);
}

bool SqliteBackend::connect(bool makeFile, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(address_.file);
    // Without the create flag, sqlite fails on a missing file instead of making an empty one.
    if (!makeFile)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE"));
    if (!db.open()) {
        if (error)
            *error = QStringLiteral("Nie można otworzyć bazy danych %1: %2")
                         .arg(address_.describe(), engineText(db.lastError()).trimmed());
        return false;
    }
    sqlite3 *h = handle();
    if (!h || sqlite3_create_collation(h, "PL", SQLITE_UTF8, nullptr, polishCollation) != SQLITE_OK ||
        sqlite3_create_function(h, "PLLOWER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, polishLower, nullptr,
                                nullptr) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("Nie można przygotować bazy danych %1.").arg(address_.describe());
        return false;
    }
    return true;
}

bool SqliteBackend::prepare(const QStringList &)
{
    QSqlQuery pragma(connection());
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // Room for the pages the desk's lists read again and again (the engine's default is 2 MB), kept
    // small enough that a day at the desk stays within 80 MB on the largest office.
    pragma.exec(QStringLiteral("PRAGMA cache_size = -16384"));
    return true;
}

bool SqliteBackend::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && connection().isOpen();
}

QSqlDatabase SqliteBackend::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

sqlite3 *SqliteBackend::handle() const
{
    // The driver returns its handle as a QVariant; its type name is checked before the pointer
    // inside is read.
    const QVariant v = connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

bool SqliteBackend::quietRead(const QString &sql, QStringList *rows, QString *error)
{
    // Forward-only and only the first column of each row; errors are returned to the caller, not
    // reported to the owner.
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = engineText(q.lastError());
        return false;
    }
    while (q.next())
        *rows << q.value(0).toString();
    return true;
}

bool SqliteBackend::quietExec(const QString &sql, QString *error)
{
    QSqlQuery q(connection());
    if (q.exec(sql))
        return true;
    if (error)
        *error = engineText(q.lastError());
    return false;
}

void SqliteBackend::reportFailure(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    const QString text = engineText(error);
    // Another desk holds the file, or wrote the same row first.
    if (code == QLatin1String("5") || code == QLatin1String("6") ||
        text.contains(QLatin1String("database is locked")) ||
        text.contains(QLatin1String("UNIQUE constraint failed"))) {
        owner_->raceLost();
        return;
    }
    owner_->reportFailure(text);
}

bool SqliteBackend::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(connection());
    if (!run(q, sql, values)) {
        reportFailure(q.lastError());
        return false;
    }
    return true;
}

QSqlQuery SqliteBackend::query(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    // On failure the error is saved before finish(), and an inactive query on the same connection
    // is returned, so callers' next() is simply false.
    if (run(q, sql, values))
        return q;
    const QSqlError error = q.lastError();
    q.finish();
    reportFailure(error);
    return QSqlQuery(connection());
}

QVariant SqliteBackend::value(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(sql, values);
    if (q.isActive() && q.next())
        return q.value(0);
    // An invalid QVariant means either no row or a failure already reported.
    return {};
}

RowCursor SqliteBackend::cursor(const QString &sql, const QVariantList &values)
{
    RowCursor cursor;
    sqlite3 *h = handle();
    if (!h)
        return cursor;
    // A statement in use by another cursor is not in the cache; this one then gets its own.
    sqlite3_stmt *stmt = statements_.take(sql);
    if (!stmt) {
        const QByteArray utf8 = sql.toUtf8();
        // A failed prepare leaves stmt null, and sqlite3_finalize on null is a no-op.
        if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
            owner_->reportFailure(QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_finalize(stmt);
            return cursor;
        }
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        int rc = SQLITE_OK;
        // Null variants bind SQL NULL whatever their type; SQLite parameters count from 1.
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(stmt, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        // Bool and all integer types bind as 64-bit integers, so true is stored as 1.
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(stmt, i + 1, v.toDouble()); break;
        default: {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT is needed because text is destroyed at the end of this block.
            rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) {
            owner_->reportFailure(QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_finalize(stmt);
            return cursor;
        }
    }
    cursor.statement_ = stmt;
    cursor.owner_ = this;
    cursor.ownerAlive_ = alive_;
    cursor.sql_ = sql;
    cursor.columns_ = sqlite3_column_count(stmt);
    return cursor;
}

void SqliteBackend::keepStatement(const QString &sql, sqlite3_stmt *statement)
{
    // Reset and cleared, so the next cursor to take it starts with no leftover row or values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // A second copy of the same SQL, or one past the 32-statement limit, is finalised instead of
    // kept.
    if (statements_.contains(sql) || statements_.size() >= 32)
        sqlite3_finalize(statement);
    else
        statements_.insert(sql, statement);
}

std::unique_ptr<PreparedRun> SqliteBackend::prepareStatement(const QString &sql)
{
    QSqlQuery q(connection());
    if (!q.prepare(sql)) {
        reportFailure(q.lastError());
        return nullptr;
    }
    return std::make_unique<SqlitePrepared>(*this, std::move(q));
}

bool SqliteBackend::commit()
{
    // execute has already reported the failure; the rollback then ends the open transaction.
    if (execute(QStringLiteral("COMMIT"), {}))
        return true;
    quietRollback({});
    return false;
}

void SqliteBackend::quietRollback(const QString &savepoint)
{
    QSqlQuery q(connection());
    // An empty name rolls back the whole transaction. Otherwise RELEASE follows, since ROLLBACK TO
    // leaves the savepoint on the stack. Results are not checked.
    if (savepoint.isEmpty()) {
        q.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    q.exec(QStringLiteral("ROLLBACK TO ") + savepoint);
    q.exec(QStringLiteral("RELEASE ") + savepoint);
}

bool SqliteBackend::lockRow(const QString &, const QString &, const QVariant &)
{
    // No row lock is taken; the call always reports success.
    return true; // an operation already holds the whole file
}
