#include "data/ServerBackend.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/ServerLibrary.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QList>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTimer>
#include <QUuid>
#include <cstdlib>
#include <vector>

namespace {

// The server's message alone, without its severity and the lines after it.
QString engineText(QString t)
{
    t = t.trimmed();
    for (const char *severity : {"ERROR:", "FATAL:"})
        if (t.startsWith(QLatin1String(severity)))
            t = t.mid(int(qstrlen(severity))).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return t;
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

// The values of a statement as the server reads them: text, a null as no text at all.
struct Parameters {
    QList<QByteArray> texts;
    std::vector<const char *> pointers;
    explicit Parameters(const QVariantList &values)
    {
        texts.reserve(values.size());
        for (const QVariant &v : values) {
            texts << (v.typeId() == QMetaType::Bool ? QByteArray(v.toBool() ? "1" : "0") : v.toString().toUtf8());
            pointers.push_back(v.isNull() ? nullptr : texts.back().constData());
        }
    }
    int count() const { return int(pointers.size()); }
    const char *const *data() const { return pointers.data(); }
};

enum : Oid { Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, Float4 = 700, Float8 = 701, Numeric = 1700 };

QMetaType typeOf(Oid type)
{
    switch (type) {
    case Bool: return QMetaType(QMetaType::Bool);
    case Int8:
    case Int2:
    case Int4: return QMetaType(QMetaType::LongLong);
    case Numeric:
    case Float4:
    case Float8: return QMetaType(QMetaType::Double);
    default: return QMetaType(QMetaType::QString);
    }
}

// A value of the server's answer, typed as Qt's drivers type it.
QVariant serverValue(const ServerLibrary &pq, const PGresult *r, int row, int column)
{
    const Oid type = pq.PQftype(r, column);
    if (pq.PQgetisnull(r, row, column))
        return QVariant(typeOf(type));
    const QByteArray text = QByteArray::fromRawData(pq.PQgetvalue(r, row, column), pq.PQgetlength(r, row, column));
    switch (type) {
    case Bool: return QVariant(text == "t");
    case Int8:
    case Int2:
    case Int4: return QVariant(text.toLongLong());
    case Numeric:
        if (!text.contains('.'))
            return QVariant(text.toLongLong());
        [[fallthrough]];
    case Float4:
    case Float8: return QVariant(text.toDouble());
    default: return QVariant(QString::fromUtf8(text));
    }
}

// QSqlQuery needs a driver to ask what its answers can do; this one only answers that.
class AnswerDriver : public QSqlDriver {
public:
    bool hasFeature(DriverFeature f) const override { return f == QuerySize; }
    bool open(const QString &, const QString &, const QString &, const QString &, int, const QString &) override
    {
        return false;
    }
    void close() override {}
    QSqlResult *createResult() const override { return nullptr; }
};

const QSqlDriver *answerDriver()
{
    static const AnswerDriver *driver = new AnswerDriver; // outlives every query that points to it
    return driver;
}

// The server's whole answer to a SELECT, read through QSqlQuery like any other.
class ServerAnswer : public QSqlResult {
public:
    ServerAnswer(const ServerLibrary *pq, PGresult *r) : QSqlResult(answerDriver()), pq_(pq), result_(r)
    {
        if (!r)
            return;
        rows_ = pq_->PQntuples(r);
        setSelect(pq_->PQnfields(r) > 0);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~ServerAnswer() override
    {
        if (result_)
            pq_->PQclear(result_);
    }

protected:
    QVariant data(int column) override
    {
        if (!result_ || at() < 0 || column < 0 || column >= pq_->PQnfields(result_))
            return {};
        return serverValue(*pq_, result_, at(), column);
    }
    bool isNull(int column) override { return !result_ || at() < 0 || pq_->PQgetisnull(result_, at(), column); }
    bool reset(const QString &) override { return false; }
    bool fetch(int row) override
    {
        if (!result_ || row < 0 || row >= rows_)
            return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(rows_ - 1); }
    int size() override { return isSelect() ? rows_ : -1; }
    int numRowsAffected() override { return result_ ? std::atoi(pq_->PQcmdTuples(result_)) : -1; }
    QSqlRecord record() const override
    {
        QSqlRecord r;
        for (int i = 0; result_ && i < pq_->PQnfields(result_); ++i)
            r.append(QSqlField(QString::fromUtf8(pq_->PQfname(result_, i)), typeOf(pq_->PQftype(result_, i))));
        return r;
    }

private:
    const ServerLibrary *pq_;
    PGresult *result_;
    int rows_ = 0;
};

// A statement the server has prepared, under a name of this connection.
class ServerPrepared : public PreparedRun {
public:
    ServerPrepared(ServerBackend &backend, QByteArray name) : backend_(backend), name_(std::move(name)) {}
    ~ServerPrepared() override
    {
        // Gone with the connection anyway when that was lost.
        if (!backend_.lost() && backend_.handle())
            backend_.library().PQclear(
                backend_.library().PQexec(backend_.handle(), ("DEALLOCATE " + name_).constData()));
    }
    bool exec(const QVariantList &values) override
    {
        const ServerLibrary &pq = backend_.library();
        const Parameters p(values);
        PGresult *r = pq.PQexecPrepared(backend_.handle(), name_.constData(), p.count(), p.data(), nullptr, nullptr, 0);
        const ExecStatusType status = pq.PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            rows_ = std::atoi(pq.PQcmdTuples(r));
            pq.PQclear(r);
            return true;
        }
        QString code, text;
        backend_.errorOf(r, &code, &text);
        pq.PQclear(r);
        backend_.reportFailure(code, text);
        return false;
    }
    int rowsAffected() const override { return rows_; }

private:
    ServerBackend &backend_;
    QByteArray name_;
    int rows_ = -1;
};

} // namespace

ServerBackend::ServerBackend(const DatabaseAddress &address, Database *owner) : address_(address), owner_(owner)
{}

ServerBackend::~ServerBackend()
{
    if (conn_)
        pq_->PQfinish(conn_);
}

bool ServerBackend::open(int timeoutSeconds, QString *error)
{
    if (conn_)
        pq_->PQfinish(conn_);
    conn_ = nullptr;
    const QByteArray host = address_.host.toUtf8(), port = QByteArray::number(address_.port),
                     name = address_.name.toUtf8(), user = address_.user.toUtf8(),
                     timeout = QByteArray::number(timeoutSeconds);
    // The password comes from the user's own PostgreSQL password file, never from ours.
    std::vector<const char *> keys, values;
    const auto set = [&](const char *key, const QByteArray &value) {
        if (!value.isEmpty()) {
            keys.push_back(key);
            values.push_back(value.constData());
        }
    };
    set("host", host);
    set("port", port);
    set("dbname", name);
    set("user", user);
    set("connect_timeout", timeout);
    set("client_encoding", QByteArrayLiteral("UTF8"));
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = pq_->PQconnectdbParams(keys.data(), values.data(), 0);
    if (pq_->PQstatus(conn_) != CONNECTION_OK) {
        if (error)
            *error = QString::fromUtf8(pq_->PQerrorMessage(conn_));
        return false;
    }
    // What every connection of a desk is set to, at the first connection and at every new one.
    pq_->PQclear(pq_->PQexec(conn_, "SET client_min_messages = warning"));
    // A desk waits this long for a row another desk holds, then gives up with a message.
    pq_->PQclear(pq_->PQexec(conn_, "SET lock_timeout = '20s'"));
    pq_->PQclear(pq_->PQexec(conn_, "SET DateStyle = 'ISO'"));
    return true;
}

bool ServerBackend::connect(bool, QString *error)
{
    pq_ = ServerLibrary::load(error);
    if (!pq_)
        return false;
    QString why;
    if (open(10, &why))
        return true;
    const QString said = engineText(why);
    if (error)
        *error = QStringLiteral("Nie można otworzyć bazy danych %1: %2").arg(address_.describe(), said) +
                 passwordFileHint(said);
    return false;
}

bool ServerBackend::prepare(const QStringList &tables)
{
    operationKeys_ = tables.contains(QLatin1String(Schema::operationKeysTable()));
    return true;
}

bool ServerBackend::isOpen() const
{
    // A connection that is lost is still the desk's database; it is made again when needed.
    return conn_ && (lost_ || pq_->PQstatus(conn_) == CONNECTION_OK);
}

void ServerBackend::errorOf(const PGresult *r, QString *code, QString *text) const
{
    *code = QString::fromUtf8(pq_->PQresultErrorField(r, PG_DIAG_SQLSTATE));
    *text = r && pq_->PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                ? QString::fromUtf8(pq_->PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
                : QString::fromUtf8(pq_->PQerrorMessage(conn_));
}

bool ServerBackend::quietRead(const QString &sql, QStringList *rows, QString *error)
{
    PGresult *r = pq_->PQexec(conn_, sql.toUtf8().constData());
    const bool ok = pq_->PQresultStatus(r) == PGRES_TUPLES_OK;
    if (ok) {
        for (int i = 0; i < pq_->PQntuples(r); ++i)
            *rows << QString::fromUtf8(pq_->PQgetvalue(r, i, 0));
    } else {
        QString code;
        errorOf(r, &code, error);
    }
    pq_->PQclear(r);
    return ok;
}

bool ServerBackend::quietExec(const QString &sql, QString *error)
{
    PGresult *r = pq_->PQexec(conn_, sql.toUtf8().constData());
    const ExecStatusType status = pq_->PQresultStatus(r);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok && error) {
        QString code;
        errorOf(r, &code, error);
    }
    pq_->PQclear(r);
    return ok;
}

void ServerBackend::reportFailure(const QString &code, const QString &text)
{
    if (brokenConnection(code)) {
        connectionLost(lossReason(code, text));
        return;
    }
    // The statements after a refused one in the same operation are refused too; the first
    // refusal has been reported.
    if (code == QLatin1String("25P02")) {
        owner_->countFailure();
        return;
    }
    // A serialization failure, a deadlock, a duplicate the database refused, a row held too long.
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("23505") ||
        code == QLatin1String("55P03")) {
        owner_->raceLost();
        return;
    }
    owner_->reportFailure(text);
}

PGresult *ServerBackend::exec(const QString &sql, const QVariantList &values)
{
    if (!ready())
        return nullptr;
    const Parameters p(values);
    const QByteArray statement = numberedPlaceholders(sql);
    for (int attempt = 0;; ++attempt) {
        if (owner_->statementHook_)
            owner_->statementHook_(sql);
        PGresult *r =
            pq_->PQexecParams(conn_, statement.constData(), p.count(), nullptr, p.data(), nullptr, nullptr, 0);
        const ExecStatusType status = pq_->PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return r;
        QString code, text;
        errorOf(r, &code, &text);
        pq_->PQclear(r);
        // A connection the server closed while the desk was idle: the statement never ran.
        if (attempt == 0 && brokenConnection(code) && mayRetry(sql) && reconnect())
            continue;
        reportFailure(code, text);
        return nullptr;
    }
}

bool ServerBackend::execute(const QString &sql, const QVariantList &values)
{
    PGresult *r = exec(sql, values);
    pq_->PQclear(r);
    return r != nullptr;
}

QSqlQuery ServerBackend::query(const QString &sql, const QVariantList &values)
{
    return QSqlQuery(new ServerAnswer(pq_, exec(sql, values)));
}

QVariant ServerBackend::value(const QString &sql, const QVariantList &values)
{
    PGresult *r = exec(sql, values);
    const QVariant v = r && pq_->PQntuples(r) > 0 && pq_->PQnfields(r) > 0 ? serverValue(*pq_, r, 0, 0) : QVariant();
    pq_->PQclear(r);
    return v;
}

RowCursor ServerBackend::cursor(const QString &sql, const QVariantList &values)
{
    RowCursor cursor;
    PGresult *r = exec(sql, values);
    if (!r || pq_->PQresultStatus(r) != PGRES_TUPLES_OK) {
        pq_->PQclear(r);
        return cursor;
    }
    cursor.result_ = r;
    cursor.pq_ = pq_;
    cursor.columns_ = pq_->PQnfields(r);
    return cursor;
}

std::unique_ptr<PreparedRun> ServerBackend::prepareStatement(const QString &sql)
{
    if (!ready())
        return nullptr; // said once
    static int made = 0;
    QByteArray name = "drivana_" + QByteArray::number(++made);
    PGresult *r = pq_->PQprepare(conn_, name.constData(), numberedPlaceholders(sql).constData(), 0, nullptr);
    if (pq_->PQresultStatus(r) != PGRES_COMMAND_OK) {
        QString code, text;
        errorOf(r, &code, &text);
        pq_->PQclear(r);
        reportFailure(code, text);
        return nullptr;
    }
    pq_->PQclear(r);
    return std::make_unique<ServerPrepared>(*this, std::move(name));
}

bool ServerBackend::brokenConnection(const QString &code) const
{
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0")))
        return true;
    return !conn_ || pq_->PQstatus(conn_) == CONNECTION_BAD;
}

bool ServerBackend::mayRetry(const QString &sql) const
{
    // Only what stores nothing, outside an operation, and only once per action.
    if (owner_->inTransaction() || lossHandled_)
        return false;
    const QString head = sql.trimmed().left(6).toUpper();
    return head == QLatin1String("SELECT") || head == QLatin1String("BEGIN") || head.startsWith(QLatin1String("WITH"));
}

bool ServerBackend::ready()
{
    if (!lost_)
        return true; // the only cost while the connection is up
    if (!owner_->inTransaction() && !lossHandled_ && reconnect())
        return true;
    connectionLost(lossReason_);
    return false;
}

void ServerBackend::setLost(bool lost)
{
    const bool changed = lost_ != lost;
    lost_ = lost;
    if (changed && owner_->connectionWatcher_)
        owner_->connectionWatcher_(!lost);
}

void ServerBackend::connectionLost(const QString &reason)
{
    owner_->countFailure();
    lossReason_ = reason;
    setLost(true);
    if (lossHandled_)
        return;
    lossHandled_ = true;
    owner_->messages().warn(Database::lostText(reason));
    // The next action may try again; this one has said all it will.
    QTimer::singleShot(0, &turn_, [this] { lossHandled_ = false; });
}

bool ServerBackend::reconnect()
{
    // A desk waits a few seconds for a server it lost, not the first connection's ten.
    QString why;
    if (!open(5, &why)) {
        lossReason_ = lossReason({}, engineText(why));
        setLost(true);
        return false;
    }
    setLost(false);
    if (!pendingKey_.isEmpty()) {
        pendingWasStored_ = operationStored(pendingKey_);
        pendingKey_.clear();
    }
    return true;
}

void ServerBackend::checkConnection()
{
    if (owner_->inTransaction() || !conn_)
        return;
    if (!lost_) {
        // Reads what the server may have sent meanwhile, without asking it anything: a server that
        // stopped has said so and closed the connection. The farewell and the close are seen on
        // separate reads.
        bool open = true;
        for (int read = 0; open && read < 3; ++read)
            open = pq_->PQconsumeInput(conn_) == 1 && pq_->PQstatus(conn_) == CONNECTION_OK;
        if (open)
            return;
        lossReason_ = lossReason({}, QString::fromUtf8(pq_->PQerrorMessage(conn_)));
        setLost(true);
    }
    reconnect();
}

void ServerBackend::findOperationKeys()
{
    if (owner_->inTransaction())
        return;
    operationKeys_ = value(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = ?"),
                           {QLatin1String(Schema::operationKeysTable())})
                         .isValid();
}

bool ServerBackend::takeStoredAfterLoss()
{
    return std::exchange(pendingWasStored_, false);
}

bool ServerBackend::operationStored(const QString &key)
{
    const QByteArray k = key.toUtf8();
    const char *params[] = {k.constData()};
    PGresult *r = pq_->PQexecParams(conn_,
                                    QStringLiteral("SELECT 1 FROM %1 WHERE klucz = $1")
                                        .arg(QLatin1String(Schema::operationKeysTable()))
                                        .toUtf8()
                                        .constData(),
                                    1, nullptr, params, nullptr, nullptr, 0);
    const bool stored = pq_->PQresultStatus(r) == PGRES_TUPLES_OK && pq_->PQntuples(r) > 0;
    pq_->PQclear(r);
    return stored;
}

bool ServerBackend::commit()
{
    if (operationKeys_)
        return commitWithKey();
    if (execute(QStringLiteral("COMMIT"), {}))
        return true;
    if (!lost_)
        quietRollback({});
    return false;
}

bool ServerBackend::commitWithKey()
{
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (owner_->statementHook_)
        owner_->statementHook_(QStringLiteral("COMMIT"));
    // The key goes with the commit, in the same round trip: it is stored exactly when the
    // operation is. The key is ours (a UUID), never typed text.
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (klucz) VALUES ('%2'); COMMIT")
                               .arg(QLatin1String(Schema::operationKeysTable()), key)
                               .toUtf8();
    PGresult *r = nullptr;
    if (conn_ && pq_->PQsendQuery(conn_, sql.constData()) == 1) {
        if (owner_->commitSentHook_)
            owner_->commitSentHook_(pq_->PQsocket(conn_));
        bool failed = false;
        // Every statement of the text answers; the commit has succeeded when none of them failed.
        while (PGresult *next = pq_->PQgetResult(conn_)) {
            if (pq_->PQresultStatus(next) != PGRES_COMMAND_OK && !failed) {
                pq_->PQclear(r);
                r = next;
                failed = true;
            } else {
                pq_->PQclear(next);
            }
        }
        if (!failed)
            return true;
    }
    QString code, text;
    errorOf(r, &code, &text);
    pq_->PQclear(r);
    if (!brokenConnection(code)) {
        reportFailure(code, text);
        pq_->PQclear(pq_->PQexec(conn_, "ROLLBACK"));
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
    owner_->countFailure();
    lossReason_ = reason;
    setLost(true);
    if (!lossHandled_) {
        lossHandled_ = true;
        owner_->messages().warn(
            QStringLiteral("Utracono połączenie z serwerem bazy danych w chwili zapisywania operacji.\r"
                           "Nie wiadomo, czy została zapisana: program sprawdzi to po ponownym połączeniu, "
                           "zanim cokolwiek zapisze.\r(%1)")
                .arg(reason));
        QTimer::singleShot(0, &turn_, [this] { lossHandled_ = false; });
    }
    return false;
}

void ServerBackend::quietRollback(const QString &savepoint)
{
    // A lost connection has taken the server's part of the operation with it.
    if (lost_ || !conn_)
        return;
    if (savepoint.isEmpty()) {
        pq_->PQclear(pq_->PQexec(conn_, "ROLLBACK"));
        return;
    }
    pq_->PQclear(pq_->PQexec(conn_, ("ROLLBACK TO " + savepoint).toUtf8().constData()));
    pq_->PQclear(pq_->PQexec(conn_, ("RELEASE " + savepoint).toUtf8().constData()));
}

bool ServerBackend::lockRow(const QString &table, const QString &idColumn, const QVariant &id)
{
    return execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE").arg(table, idColumn), {id});
}
