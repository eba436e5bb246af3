#include "data/Engine.h"

#include "data/Schema.h"

#include <QUrl>
#include <QUrlQuery>

DatabaseAddress DatabaseAddress::sqliteFile(const QString &path)
{
    DatabaseAddress a;
    a.file = path;
    return a;
}

DatabaseAddress DatabaseAddress::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("postgresql://")) && !t.startsWith(QLatin1String("postgres://")))
        return sqliteFile(t);
    DatabaseAddress a;
    a.engine = Engine::Postgres;
    const QUrl url(t);
    if (!url.isValid())
        return a;
    a.host = url.host();
    a.port = url.port(5432);
    a.user = url.userName();
    a.name = url.path().mid(1);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host")))
        a.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    return a;
}

QString DatabaseAddress::describe() const
{
    if (!isServer())
        return file;
    return QStringLiteral("%1 na serwerze %2:%3")
        .arg(name, host.isEmpty() ? QStringLiteral("localhost") : host)
        .arg(port);
}

QString SqlDialect::lower(const QString &expr) const
{
    if (isServer())
        return QStringLiteral("lower((%1) COLLATE \"pl-x-icu\")").arg(expr);
    return QStringLiteral("PLLOWER(%1)").arg(expr);
}

QString SqlDialect::polishOrder(const QString &expr) const
{
    if (isServer())
        return expr + QStringLiteral(" COLLATE \"pl-x-icu\"");
    return expr + QStringLiteral(" COLLATE PL");
}

QString SqlDialect::storedOrder() const
{
    return isServer() ? storedOrderColumn() : QStringLiteral("rowid");
}

QString SqlDialect::columnType(const QString &type) const
{
    if (type == QLatin1String("SORTKEY"))
        // Plain byte order on the server too, so the index serves ORDER BY.
        return isServer() ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT");
    if (isServer() && type == QLatin1String("REAL"))
        return QStringLiteral("DOUBLE PRECISION");
    return type;
}

QString SqlDialect::extraColumns() const
{
    return isServer() ? storedOrderColumn() + QStringLiteral(" BIGSERIAL") : QString();
}

QString SqlDialect::beginWrite() const
{
    return isServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString SqlDialect::forUpdate() const
{
    return isServer() ? QStringLiteral(" FOR UPDATE") : QString();
}

QString SqlDialect::tablesQuery() const
{
    return isServer() ? QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")
                      : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
}

QString SqlDialect::indexNamesQuery() const
{
    return isServer() ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                      : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
}

QString SqlDialect::columnQuery() const
{
    // The catalogue itself: the information schema's view of it costs far more to ask.
    return isServer() ? QStringLiteral("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(?) AND attname = ? "
                                       "AND NOT attisdropped")
                      : QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = ?");
}

QString SqlDialect::statisticsStatement(bool insideTransaction) const
{
    // A sample misjudges the few distinct values of the current-row flags and leads the planner
    // to the wrong index. A server outside a transaction also marks the pages it has seen whole,
    // so that lists are read from their indexes alone. Only the office's own tables: the system's
    // are its owner's business, and an ordinary owner may not touch them.
    if (!isServer())
        return QStringLiteral("ANALYZE");
    return (insideTransaction ? QStringLiteral("ANALYZE ") : QStringLiteral("VACUUM (ANALYZE) ")) +
           Schema::tableNames().join(QStringLiteral(", "));
}

QString SqlDialect::statisticsKeptQuery() const
{
    return isServer() ? QString()
                      : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'");
}

QString SqlDialect::countedRowsQuery() const
{
    // The first number of an index's row is the table's row count when it was counted.
    return isServer() ? QString() : QStringLiteral("SELECT CAST(stat AS INTEGER) FROM sqlite_stat1 WHERE idx = ?");
}

QString SqlDialect::oneViewStatement() const
{
    // The embedded engine's transaction already sees one state of the file.
    return isServer() ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ") : QString();
}

QString SqlDialect::startUpLockStatement() const
{
    // A lock of the server's own, named by a number of ours, released when the transaction ends.
    return isServer() ? QStringLiteral("SELECT pg_advisory_xact_lock(4242001)") : QString();
}

QString SqlDialect::lockTablesStatement(const QStringList &tables) const
{
    return isServer() ? QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", ")))
                      : QString();
}

QString SqlDialect::indexQuery() const
{
    return isServer() ? QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?")
                      : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
}
