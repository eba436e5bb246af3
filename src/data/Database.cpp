#include "data/Database.h"

#include "data/Formats.h"
#include "data/Schema.h"
#include "platform/FileAccess.h"
#include "platform/Messages.h"

#include <QCollator>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace {

QString engineText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    // The server's message alone, without its severity, context lines and code.
    for (const char *severity : {"ERROR:", "FATAL:"})
        if (t.startsWith(QLatin1String(severity)))
            t = t.mid(int(qstrlen(severity))).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return t;
}

// Polish alphabetical order for lists sorted by name.
int polishCollation(void *, int lenA, const void *a, int lenB, const void *b)
{
    const QCollator &collator = fmt::polishCollator();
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
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray lower = QString::fromUtf8(text).toLower().toUtf8();
    sqlite3_result_text(ctx, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
}

// What every server connection of a desk is set to, at the first connection and at every new one.
void prepareSession(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    // A desk waits this long for a row another desk holds, then gives up with a message.
    q.exec(QStringLiteral("SET lock_timeout = '20s'"));
}

// The client library skips a password file that others may read and then says only that no
// password was given: name the file and the fix.
QString passwordFileHint(const QString &engineText)
{
    if (!engineText.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return {};
    QString path = qEnvironmentVariable("PGPASSFILE");
    if (path.isEmpty())
        path = QDir::home().filePath(QStringLiteral(".pgpass"));
    const QFileInfo file(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!file.isFile() || !(file.permissions() & others))
        return {};
    return QStringLiteral("\rPlik haseł %1 jest pomijany, bo mają do niego dostęp inni użytkownicy. Ustaw go "
                          "tylko dla siebie poleceniem: chmod 600 %1")
        .arg(path);
}

// Why the connection broke, in the operator's words where the cause is known.
QString lossReason(const QString &code, const QString &text)
{
    const auto has = [&](const char *part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); };
    if (code == QLatin1String("57P01") || has("administrator command"))
        return QStringLiteral("serwer bazy danych został zatrzymany");
    if (code == QLatin1String("57P02") || has("crash of another server process"))
        return QStringLiteral("serwer bazy danych przerwał pracę po awarii");
    if (code == QLatin1String("57P03") || has("starting up") || has("shutting down"))
        return QStringLiteral("serwer bazy danych jest właśnie uruchamiany lub zatrzymywany");
    if (has("Connection refused") || has("No such file or directory"))
        return QStringLiteral("serwer bazy danych nie przyjmuje połączeń (jest zatrzymany)");
    if (has("Network is unreachable") || has("No route to host") || has("could not translate host name"))
        return QStringLiteral("sieć, w której jest serwer bazy danych, jest nieosiągalna");
    if (has("timeout") || has("timed out"))
        return QStringLiteral("serwer bazy danych nie odpowiedział w wyznaczonym czasie");
    if (has("closed the connection unexpectedly") || has("no connection to the server") ||
        has("connection to server was lost") || has("Broken pipe") || has("Connection reset"))
        return QStringLiteral("serwer bazy danych nieoczekiwanie zamknął połączenie");
    const QString own = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return own.isEmpty() ? QStringLiteral("brak odpowiedzi serwera bazy danych") : own;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

} // namespace

Database::Database(Messages &messages)
        : messages_(messages), connectionName_(QStringLiteral("drivana-") + QUuid::createUuid().toString(QUuid::Id128))
{}

Database::~Database()
{
    close();
}

bool Database::openConnection(const DatabaseAddress &address, const QString &name, QString *error, bool makeFile)
{
    QSqlDatabase db;
    if (address.isServer()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            if (error)
                *error = QStringLiteral("Brak sterownika bazy danych PostgreSQL (QPSQL).");
            return false;
        }
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setDatabaseName(address.name);
        db.setUserName(address.user);
        // The password comes from the user's own PostgreSQL password file, never from ours.
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(address.file);
        if (!makeFile)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE"));
    }
    if (!db.open()) {
        const QString said = engineText(db.lastError()).trimmed();
        if (error)
            *error = QStringLiteral("Nie można otworzyć bazy danych %1: %2").arg(address.describe(), said) +
                     (address.isServer() ? passwordFileHint(said) : QString());
        return false;
    }
    if (address.isServer())
        prepareSession(db);
    return true;
}

bool Database::open(const QString &filePath, QString *error)
{
    return open(DatabaseAddress::sqliteFile(filePath), error);
}

bool Database::open(const DatabaseAddress &address, QString *error)
{
    close();
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    const QString where = address.describe();
    if (!address.isServer() && !QFileInfo(address.file).isFile())
        return fail(QStringLiteral("Brak pliku bazy danych: %1").arg(where));
    address_ = address;
    dialect_ = SqlDialect(address.engine);
    QString why;
    if (!openConnection(address, connectionName_, &why))
        return fail(why);
    QSqlDatabase db = connection();

    // A file that is not a database fails on its first read, not on open.
    QSqlQuery probe(db);
    if (!probe.exec(dialect_.tablesQuery()))
        return fail(
            QStringLiteral("Plik %1 nie jest bazą danych programu: %2").arg(where, engineText(probe.lastError())));
    QStringList present;
    while (probe.next())
        present << probe.value(0).toString().toLower();
    probe.finish();
    QStringList missing;
    for (const QString &t : Schema::tableNames())
        if (!present.contains(t.toLower()))
            missing << t;
    if (!missing.isEmpty())
        return fail(
            QStringLiteral("W bazie danych %1 brakuje tabel: %2").arg(where, missing.join(QStringLiteral(", "))));
    if (present.contains(QLatin1String(Schema::versionTable()))) {
        QSqlQuery version(db);
        if (version.exec(QStringLiteral("SELECT MAX(wersja) FROM %1").arg(QLatin1String(Schema::versionTable()))) &&
            version.next() && version.value(0).toInt() > Schema::kVersion)
            return fail(QStringLiteral("Baza danych %1 ma wersję %2, a program na tym stanowisku zna tylko wersję %3.\r"
                                       "Zainstaluj na tym stanowisku nowszą wersję programu; baza danych nie została "
                                       "zmieniona.")
                            .arg(where)
                            .arg(version.value(0).toInt())
                            .arg(Schema::kVersion));
    }
    operationKeys_ = present.contains(QLatin1String(Schema::operationKeysTable()));
    if (address.isServer())
        return true;
    if (!registerFunctions())
        return fail(QStringLiteral("Nie można przygotować bazy danych %1.").arg(where));
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // Room for the pages the desk's lists read again and again (the engine's default is 2 MB).
    pragma.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    return true;
}

bool Database::create(const QString &filePath, QString *error)
{
    return create(DatabaseAddress::sqliteFile(filePath), error);
}

bool Database::create(const DatabaseAddress &address, QString *error)
{
    if (!address.isServer() && QFileInfo::exists(address.file)) {
        if (error)
            *error = QStringLiteral("Plik %1 już istnieje.").arg(address.file);
        return false;
    }
    const SqlDialect dialect(address.engine);
    const QString name = QStringLiteral("drivana-create-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = true;
    auto failWith = [&](const QString &why) {
        ok = false;
        if (error && error->isEmpty())
            *error = why;
    };
    {
        if (error)
            error->clear();
        QString why;
        if (!openConnection(address, name, &why, true)) {
            failWith(why);
        } else {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery q(db);
            // Never lay an office over another one, nor over a half of one.
            if (address.isServer() && q.exec(dialect.tablesQuery()) && q.next())
                failWith(QStringLiteral("Baza danych %1 nie jest pusta.").arg(address.describe()));
            q.finish();
            const bool began = ok && q.exec(QStringLiteral("BEGIN"));
            if (ok && !began)
                failWith(engineText(q.lastError()));
            for (const QString &stmt : Schema::createStatements(dialect)) {
                if (ok && !q.exec(stmt))
                    failWith(engineText(q.lastError()));
            }
            if (ok && !q.exec(QStringLiteral("COMMIT")))
                failWith(engineText(q.lastError()));
            if (!ok && began)
                q.exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok && !address.isServer())
        QFile::remove(address.file);
    // The engine makes the file readable by everyone; it holds the clients' personal data.
    if (ok && !address.isServer())
        fileaccess::protectFile(address.file);
    return ok;
}

bool Database::openEmpty(const DatabaseAddress &address, QString *error)
{
    close();
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    if (!address.isServer() && QFileInfo::exists(address.file))
        return fail(QStringLiteral("Plik %1 już istnieje.").arg(address.file));
    address_ = address;
    dialect_ = SqlDialect(address.engine);
    QString why;
    if (!openConnection(address, connectionName_, &why, true))
        return fail(why);
    if (address.isServer()) {
        QSqlQuery q(connection());
        // Never lay an office over another one, nor over a half of one.
        if (q.exec(dialect_.tablesQuery()) && q.next())
            return fail(QStringLiteral("Baza danych %1 nie jest pusta.").arg(address.describe()));
        return true;
    }
    if (!registerFunctions())
        return fail(QStringLiteral("Nie można przygotować bazy danych %1.").arg(address.describe()));
    return true;
}

bool Database::createTables()
{
    for (const QString &statement : Schema::createStatements(dialect_))
        if (!ExecuteSql(statement))
            return false;
    return true;
}

void Database::close()
{
    dropStatements();
    if (QSqlDatabase::contains(connectionName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
    savepointDepth_ = 0;
    lost_ = false;
    pendingKey_.clear();
}

bool Database::isOpen() const
{
    // A server connection that is lost is still the desk's database; it is made again when needed.
    return QSqlDatabase::contains(connectionName_) && (lost_ || connection().isOpen());
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

sqlite3 *Database::handle() const
{
    return handleOf(connection());
}

pg_conn *Database::serverHandle() const
{
    if (engine() != Engine::Postgres || !QSqlDatabase::contains(connectionName_) || !connection().isOpen())
        return nullptr;
    const QVariant v = connection().driver()->handle();
    // Qt names the type after the structure behind libpq's typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<pg_conn *const *>(v.data());
}

bool Database::registerFunctions()
{
    sqlite3 *h = handleOf(connection());
    if (!h)
        return false;
    if (sqlite3_create_collation(h, "PL", SQLITE_UTF8, nullptr, polishCollation) != SQLITE_OK)
        return false;
    return sqlite3_create_function(h, "PLLOWER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, polishLower, nullptr,
                                   nullptr) == SQLITE_OK;
}

QString Database::conflictText()
{
    return QStringLiteral("Inne stanowisko zmieniło w tej chwili te same dane.\rNic nie zostało zapisane; "
                          "listy zostaną odświeżone. Sprawdź dane i spróbuj ponownie.");
}

void Database::reportFailure(const QString &text)
{
    ++failures_;
    messages_.show(Messages::Icon::Information, QStringLiteral("Błąd : ") + text);
}

void Database::raceLost(const QString &text)
{
    ++failures_;
    if (!conflictShown_ || !text.isEmpty())
        messages_.warn(text.isEmpty() ? conflictText() : text);
    conflictShown_ = savepointDepth_ > 0;
    if (conflictHandler_) {
        const std::function<void()> handler = conflictHandler_;
        QTimer::singleShot(0, handler);
    }
}

void Database::reportFailure(const QSqlError &error)
{
    reportFailure(error.nativeErrorCode(), engineText(error));
}

void Database::reportFailure(const QString &code, const QString &text)
{
    if (engine() == Engine::Postgres && brokenConnection(code)) {
        connectionLost(lossReason(code, text));
        return;
    }
    if (engine() == Engine::Postgres) {
        // The statements after a refused one in the same operation are refused too; the first
        // refusal has been reported.
        if (code == QLatin1String("25P02")) {
            ++failures_;
            return;
        }
        // A serialization failure, a deadlock, a duplicate the database refused, a row held too long.
        if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("23505") ||
            code == QLatin1String("55P03")) {
            raceLost();
            return;
        }
    } else if (code == QLatin1String("5") || code == QLatin1String("6") ||
               text.contains(QLatin1String("database is locked")) ||
               text.contains(QLatin1String("UNIQUE constraint failed"))) {
        raceLost();
        return;
    }
    reportFailure(text);
}

bool Database::execute(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    // A statement without values runs as it is: the server does not prepare CREATE or ALTER.
    if (values.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

namespace {

// "?" placeholders as the server numbers them ("$1", "$2", ...), outside quoted text.
QByteArray numberedPlaceholders(const QString &sql)
{
    QByteArray out;
    const QByteArray in = sql.toUtf8();
    out.reserve(in.size() + 16);
    bool quoted = false;
    int n = 0;
    for (char c : in) {
        if (c == '\'')
            quoted = !quoted;
        if (c == '?' && !quoted)
            out += '$' + QByteArray::number(++n);
        else
            out += c;
    }
    return out;
}

// A value of the server's answer, typed as the driver would type it.
QVariant serverValue(const PGresult *r, int row, int column)
{
    enum : Oid { Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, Float4 = 700, Float8 = 701, Numeric = 1700 };
    const Oid type = PQftype(r, column);
    const QByteArray text = QByteArray::fromRawData(PQgetvalue(r, row, column), PQgetlength(r, row, column));
    const bool null = PQgetisnull(r, row, column);
    switch (type) {
    case Bool: return null ? QVariant(QMetaType(QMetaType::Bool)) : QVariant(text == "t");
    case Int8:
    case Int2:
    case Int4: return null ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(text.toLongLong());
    case Numeric:
        if (!null && !text.contains('.'))
            return QVariant(text.toLongLong());
        [[fallthrough]];
    case Float4:
    case Float8: return null ? QVariant(QMetaType(QMetaType::Double)) : QVariant(text.toDouble());
    default: return null ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::fromUtf8(text));
    }
}

} // namespace

PGresult *Database::serverExec(const QString &sql, const QVariantList &values)
{
    if (!ready())
        return nullptr;
    QList<QByteArray> texts;
    std::vector<const char *> params;
    for (const QVariant &v : values) {
        texts << (v.typeId() == QMetaType::Bool ? QByteArray(v.toBool() ? "1" : "0") : v.toString().toUtf8());
        params.push_back(v.isNull() ? nullptr : texts.back().constData());
    }
    const QByteArray statement = numberedPlaceholders(sql);
    for (int attempt = 0;; ++attempt) {
        if (statementHook_)
            statementHook_(sql);
        PGconn *conn = serverHandle();
        PGresult *r =
            PQexecParams(conn, statement.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return r;
        const QString code = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        const QString text = r && PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                                 ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
                                 : QString::fromUtf8(PQerrorMessage(conn));
        PQclear(r);
        // A connection the server closed while the desk was idle: the statement never ran.
        if (attempt == 0 && brokenConnection(code) && mayRetry(sql) && reconnect())
            continue;
        reportFailure(code, text);
        return nullptr;
    }
}

bool Database::ExecuteSql(const QString &sql, const QVariantList &values)
{
    if (engine() == Engine::Postgres) {
        PGresult *r = serverExec(sql, values);
        PQclear(r);
        return r != nullptr;
    }
    QSqlQuery q(connection());
    if (!execute(q, sql, values)) {
        reportFailure(q.lastError());
        return false;
    }
    return true;
}

QSqlQuery Database::OpenQuery(const QString &sql, const QVariantList &values)
{
    const bool server = engine() == Engine::Postgres;
    if (server && !ready())
        return QSqlQuery(connection());
    for (int attempt = 0;; ++attempt) {
        if (server && statementHook_)
            statementHook_(sql);
        QSqlQuery q(connection());
        q.setForwardOnly(true);
        if (execute(q, sql, values))
            return q;
        const QSqlError error = q.lastError();
        q.finish();
        if (server && attempt == 0 && brokenConnection(error.nativeErrorCode()) && mayRetry(sql) && reconnect())
            continue;
        reportFailure(error);
        return QSqlQuery(connection());
    }
}

QVariant Database::readValue(const QString &sql, const QVariantList &values)
{
    if (engine() == Engine::Postgres) {
        PGresult *r = serverExec(sql, values);
        const QVariant v = r && PQntuples(r) > 0 && PQnfields(r) > 0 ? serverValue(r, 0, 0) : QVariant();
        PQclear(r);
        return v;
    }
    QSqlQuery q = OpenQuery(sql, values);
    if (q.isActive() && q.next())
        return q.value(0);
    return {};
}

bool Database::runRaw(const QString &sql)
{
    if (engine() == Engine::Postgres)
        return ExecuteSql(sql);
    QSqlQuery q(connection());
    if (!q.exec(sql)) {
        reportFailure(q.lastError());
        return false;
    }
    return true;
}

QString Database::lostText(const QString &reason)
{
    return QStringLiteral("Utracono połączenie z serwerem bazy danych.\rOperacja nie została zapisana. Program "
                          "połączy się ponownie, gdy serwer będzie dostępny.\r(%1)")
        .arg(reason);
}

bool Database::brokenConnection(const QString &code) const
{
    if (engine() != Engine::Postgres)
        return false;
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0")))
        return true;
    PGconn *conn = serverHandle();
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

bool Database::mayRetry(const QString &sql) const
{
    // Only what stores nothing, outside an operation, and only once per action.
    if (savepointDepth_ > 0 || lossHandled_)
        return false;
    const QString head = sql.trimmed().left(6).toUpper();
    return head == QLatin1String("SELECT") || head == QLatin1String("BEGIN") || head.startsWith(QLatin1String("WITH"));
}

bool Database::ready()
{
    if (!lost_)
        return true; // the only cost while the connection is up
    if (savepointDepth_ == 0 && !lossHandled_ && reconnect())
        return true;
    connectionLost(lossReason_);
    return false;
}

bool Database::reachable()
{
    if (engine() != Engine::Postgres)
        return true;
    return ready();
}

void Database::setLost(bool lost)
{
    const bool changed = lost_ != lost;
    lost_ = lost;
    if (changed && connectionWatcher_)
        connectionWatcher_(!lost);
}

void Database::connectionLost(const QString &reason)
{
    ++failures_;
    lossReason_ = reason;
    setLost(true);
    if (lossHandled_)
        return;
    lossHandled_ = true;
    messages_.warn(lostText(reason));
    // The next action may try again; this one has said all it will.
    QTimer::singleShot(0, &turn_, [this] { lossHandled_ = false; });
}

bool Database::reconnect()
{
    QSqlDatabase db = connection();
    db.close();
    // A desk waits a few seconds for a server it lost, not the first connection's ten.
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    if (!db.open()) {
        lossReason_ = lossReason({}, engineText(db.lastError()));
        setLost(true);
        return false;
    }
    prepareSession(db);
    setLost(false);
    if (!pendingKey_.isEmpty()) {
        pendingWasStored_ = operationStored(pendingKey_);
        pendingKey_.clear();
    }
    return true;
}

void Database::checkConnection()
{
    if (engine() != Engine::Postgres || savepointDepth_ > 0 || !QSqlDatabase::contains(connectionName_))
        return;
    if (!lost_) {
        PGconn *conn = serverHandle();
        // Reads what the server may have sent meanwhile, without asking it anything: a server that
        // stopped has said so and closed the connection. The farewell and the close are seen on
        // separate reads.
        bool open = conn != nullptr;
        for (int read = 0; open && read < 3; ++read)
            open = PQconsumeInput(conn) == 1 && PQstatus(conn) == CONNECTION_OK;
        if (open)
            return;
        lossReason_ = lossReason({}, conn ? QString::fromUtf8(PQerrorMessage(conn)) : QString());
        setLost(true);
    }
    reconnect();
}

void Database::findOperationKeys()
{
    if (engine() != Engine::Postgres || savepointDepth_ > 0)
        return;
    operationKeys_ = readValue(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = ?"),
                               {QLatin1String(Schema::operationKeysTable())})
                         .isValid();
}

bool Database::operationStored(const QString &key)
{
    PGconn *conn = serverHandle();
    const QByteArray k = key.toUtf8();
    const char *params[] = {k.constData()};
    PGresult *r = PQexecParams(conn,
                               QStringLiteral("SELECT 1 FROM %1 WHERE klucz = $1")
                                   .arg(QLatin1String(Schema::operationKeysTable()))
                                   .toUtf8()
                                   .constData(),
                               1, nullptr, params, nullptr, nullptr, 0);
    const bool stored = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
    PQclear(r);
    return stored;
}

bool Database::commitOnServer()
{
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (statementHook_)
        statementHook_(QStringLiteral("COMMIT"));
    PGconn *conn = serverHandle();
    // The key goes with the commit, in the same round trip: it is stored exactly when the
    // operation is. The key is ours (a UUID), never typed text.
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (klucz) VALUES ('%2'); COMMIT")
                               .arg(QLatin1String(Schema::operationKeysTable()), key)
                               .toUtf8();
    PGresult *r = nullptr;
    if (conn && PQsendQuery(conn, sql.constData()) == 1) {
        if (commitSentHook_)
            commitSentHook_(PQsocket(conn));
        bool failed = false;
        // Every statement of the text answers; the commit has succeeded when none of them failed.
        while (PGresult *next = PQgetResult(conn)) {
            if (PQresultStatus(next) != PGRES_COMMAND_OK && !failed) {
                PQclear(r);
                r = next;
                failed = true;
            } else {
                PQclear(next);
            }
        }
        if (!failed)
            return true;
    }
    const QString code = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    const QString text = r && PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                             ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
                             : QString::fromUtf8(PQerrorMessage(conn));
    PQclear(r);
    if (!brokenConnection(code)) {
        reportFailure(code, text);
        PQclear(PQexec(conn, "ROLLBACK"));
        return false;
    }
    // The answer never came: the operation may have been stored or not. Ask on a new connection
    // before saying anything.
    const QString reason = lossReason(code, text);
    pendingKey_ = key;
    pendingWasStored_ = false;
    if (reconnect()) {
        if (pendingWasStored_) {
            pendingWasStored_ = false;
            return true;
        }
        connectionLost(reason);
        return false;
    }
    // Still unknown: the key is looked up when the server is back, before anything more is stored.
    ++failures_;
    lossReason_ = reason;
    setLost(true);
    if (!lossHandled_) {
        lossHandled_ = true;
        messages_.warn(QStringLiteral("Utracono połączenie z serwerem bazy danych w chwili zapisywania operacji.\r"
                                      "Nie wiadomo, czy została zapisana: program sprawdzi to po ponownym połączeniu, "
                                      "zanim cokolwiek zapisze.\r(%1)")
                           .arg(reason));
        QTimer::singleShot(0, &turn_, [this] { lossHandled_ = false; });
    }
    return false;
}

bool Database::lockRow(const QString &table, const QString &idColumn, const QVariant &id)
{
    if (engine() != Engine::Postgres)
        return true;
    QSqlQuery q = OpenQuery(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE").arg(table, idColumn), {id});
    return q.isActive();
}

void Database::SetCounterFolder(const QString &path)
{
    counterFolder_ = path;
    if (!counterFolder_.isEmpty() && !counterFolder_.endsWith(QLatin1Char('/')))
        counterFolder_ += QLatin1Char('/');
}

void Database::fail(const QString &text)
{
    messages_.error(text);
    ++failures_;
}

Transaction::Transaction(Database &db) : db_(db), failuresAtStart_(db.failureCount())
{
    // The outermost transaction of an operation begins one; those inside it are savepoints.
    if (db_.savepointDepth_ == 0) {
        db_.conflictShown_ = false;
        open_ = db_.runRaw(db_.dialect().beginWrite());
    } else {
        name_ = QStringLiteral("op%1").arg(db_.savepointDepth_);
        open_ = db_.runRaw(QStringLiteral("SAVEPOINT ") + name_);
    }
    if (open_)
        ++db_.savepointDepth_;
    if (open_ && name_.isEmpty() && db_.pendingWasStored_) {
        // An operation whose commit's answer was lost has been found stored after all: nothing more
        // is stored until the operator has seen the desk as it now stands.
        db_.pendingWasStored_ = false;
        ++db_.failures_;
        db_.messages_.warn(QStringLiteral("Operacja przerwana utratą połączenia z serwerem została jednak zapisana.\r"
                                          "Listy zostaną odświeżone; sprawdź dane, zanim zapiszesz ją ponownie."));
        if (db_.conflictHandler_)
            QTimer::singleShot(0, db_.conflictHandler_);
    }
}

Transaction::~Transaction()
{
    if (open_)
        rollback();
}

bool Transaction::failed() const
{
    return !open_ || db_.failureCount() != failuresAtStart_;
}

bool Transaction::commit()
{
    if (!open_)
        return false;
    if (failed()) {
        rollback();
        return false;
    }
    open_ = false;
    --db_.savepointDepth_;
    if (name_.isEmpty()) {
        if (db_.engine() == Engine::Postgres && db_.operationKeys_)
            return db_.commitOnServer();
        if (!db_.runRaw(QStringLiteral("COMMIT"))) {
            if (!db_.lost_)
                QSqlQuery(db_.connection()).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        return true;
    }
    if (!db_.runRaw(QStringLiteral("RELEASE ") + name_)) {
        db_.runRaw(QStringLiteral("ROLLBACK TO ") + name_);
        db_.runRaw(QStringLiteral("RELEASE ") + name_);
        return false;
    }
    return true;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    --db_.savepointDepth_;
    // A lost connection has taken the server's part of the operation with it.
    if (db_.lost_)
        return;
    QSqlQuery q(db_.connection());
    if (name_.isEmpty()) {
        q.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    q.exec(QStringLiteral("ROLLBACK TO ") + name_);
    q.exec(QStringLiteral("RELEASE ") + name_);
}

PreparedStatement::PreparedStatement(Database &db, const QString &sql) : db_(db), query_(db.connection())
{
    if (db_.engine() == Engine::Postgres && !db_.ready())
        return; // said once
    prepared_ = query_.prepare(sql);
    if (!prepared_)
        db_.reportFailure(query_.lastError());
}

bool PreparedStatement::exec(const QVariantList &values)
{
    if (!prepared_)
        return false;
    if (db_.lost_) {
        ++db_.failures_; // the operation's connection is gone; said once
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query_.bindValue(i, values[i]);
    if (!query_.exec()) {
        db_.reportFailure(query_.lastError());
        return false;
    }
    return true;
}
