#include "data/Database.h"

#include "data/Formats.h"
#include "data/Schema.h"
#include "platform/Messages.h"

#include <QCollator>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <algorithm>
#include <sqlite3.h>

namespace {

QString engineText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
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

bool Database::open(const QString &filePath, QString *error)
{
    close();
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    if (!QFileInfo(filePath).isFile())
        return fail(QStringLiteral("Brak pliku bazy danych: %1").arg(filePath));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE"));
    filePath_ = filePath;
    if (!db.open())
        return fail(QStringLiteral("Nie można otworzyć bazy danych %1: %2").arg(filePath, engineText(db.lastError())));

    // A file that is not a database fails on its first read, not on open.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return fail(
            QStringLiteral("Plik %1 nie jest bazą danych programu: %2").arg(filePath, engineText(probe.lastError())));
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
            QStringLiteral("W bazie danych %1 brakuje tabel: %2").arg(filePath, missing.join(QStringLiteral(", "))));
    if (!registerFunctions())
        return fail(QStringLiteral("Nie można przygotować bazy danych %1.").arg(filePath));
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // Room for the pages the desk's lists read again and again (the engine's default is 2 MB).
    pragma.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    return true;
}

bool Database::create(const QString &filePath, QString *error)
{
    if (QFileInfo::exists(filePath)) {
        if (error)
            *error = QStringLiteral("Plik %1 już istnieje.").arg(filePath);
        return false;
    }
    const QString name = QStringLiteral("drivana-create-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        if (!db.open()) {
            ok = false;
            if (error)
                *error = engineText(db.lastError());
        } else {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("BEGIN"));
            for (const QString &stmt : Schema::createStatements()) {
                if (ok && !q.exec(stmt)) {
                    ok = false;
                    if (error)
                        *error = engineText(q.lastError());
                }
            }
            ok = ok && q.exec(QStringLiteral("COMMIT"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        QFile::remove(filePath);
    return ok;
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
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && connection().isOpen();
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

sqlite3 *Database::handle() const
{
    return handleOf(connection());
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

void Database::reportFailure(const QString &text)
{
    ++failures_;
    messages_.show(Messages::Icon::Information, QStringLiteral("Błąd : ") + text);
}

bool Database::ExecuteSql(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(connection());
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        reportFailure(engineText(q.lastError()));
        return false;
    }
    return true;
}

QSqlQuery Database::OpenQuery(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        reportFailure(engineText(q.lastError()));
        return QSqlQuery(connection());
    }
    return q;
}

QVariant Database::readValue(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = OpenQuery(sql, values);
    if (q.isActive() && q.next())
        return q.value(0);
    return {};
}

bool Database::runRaw(const QString &sql)
{
    QSqlQuery q(connection());
    if (!q.exec(sql)) {
        reportFailure(engineText(q.lastError()));
        return false;
    }
    return true;
}

bool Database::hasIndex(const QString &name)
{
    const QString sql = connection().driverName() == QLatin1String("QPSQL")
                            ? QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = ?")
                            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
    return readValue(sql, {name}).isValid();
}

bool Database::refreshStatistics()
{
    // Whole, not sampled: a sample misjudges the few distinct values of the current-row flags
    // and leads the planner to the wrong index.
    return runRaw(QStringLiteral("ANALYZE"));
}

bool Database::refreshStatisticsIfStale()
{
    // A database server keeps its own statistics.
    if (connection().driverName() != QLatin1String("QSQLITE"))
        return true;
    // SQLite's live in sqlite_stat1: the first number of an index's row is the table's row count
    // when they were gathered. Gathering writes to the file, so it is done only when the rentals
    // or the clients have at least doubled since (or have never been counted), not at every start.
    const bool haveTable =
        readValue(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'"))
            .isValid();
    const struct {
        const char *index, *rows;
    } watched[] = {{"wypozycz_id", "SELECT MAX(w_id) FROM wypozycz"}, {"klient_id", "SELECT MAX(k_id) FROM klient"}};
    for (const auto &w : watched) {
        const qint64 now = readValue(QLatin1String(w.rows)).toLongLong();
        const qint64 counted = haveTable ? readValue(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = ?"),
                                                     {QLatin1String(w.index)})
                                               .toString()
                                               .section(QLatin1Char(' '), 0, 0)
                                               .toLongLong()
                                         : 0;
        if (now >= 2 * std::max<qint64>(counted, 50))
            return refreshStatistics();
    }
    return true;
}

void Database::SetCounterFolder(const QString &path)
{
    counterFolder_ = path;
    if (!counterFolder_.isEmpty() && !counterFolder_.endsWith(QLatin1Char('/')))
        counterFolder_ += QLatin1Char('/');
}

int Database::NextId(const QString &name)
{
    if (counterFolder_.isEmpty()) {
        messages_.error(QStringLiteral("INTERNAL ERROR #3.14: zajrzyj do unitu DBLICZNIK!"));
        ++failures_;
        return 0;
    }
    Transaction tx(*this);
    int id = 0;
    QSqlQuery q = OpenQuery(QStringLiteral("SELECT NEXTID FROM LICZNIK WHERE TABELA = ?"), {name});
    if (!q.isActive())
        return 0;
    if (q.next()) {
        id = q.value(0).toInt();
        q.finish();
        if (!ExecuteSql(QStringLiteral("UPDATE LICZNIK SET NEXTID = NEXTID + 1 WHERE TABELA = ?"), {name}))
            return 0;
    } else {
        q.finish();
        id = 1;
        if (!ExecuteSql(QStringLiteral("INSERT INTO LICZNIK (TABELA, NEXTID) VALUES (?, 2)"), {name}))
            return 0;
    }
    return tx.commit() ? id : 0;
}

Transaction::Transaction(Database &db) : db_(db), failuresAtStart_(db.failureCount())
{
    name_ = QStringLiteral("op%1").arg(++db_.savepointDepth_);
    open_ = db_.runRaw(QStringLiteral("SAVEPOINT ") + name_);
    if (!open_)
        --db_.savepointDepth_;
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
    QSqlQuery q(db_.connection());
    q.exec(QStringLiteral("ROLLBACK TO ") + name_);
    q.exec(QStringLiteral("RELEASE ") + name_);
}

PreparedStatement::PreparedStatement(Database &db, const QString &sql) : db_(db), query_(db.connection())
{
    prepared_ = query_.prepare(sql);
    if (!prepared_)
        db_.reportFailure(engineText(query_.lastError()));
}

bool PreparedStatement::exec(const QVariantList &values)
{
    if (!prepared_)
        return false;
    for (int i = 0; i < values.size(); ++i)
        query_.bindValue(i, values[i]);
    if (!query_.exec()) {
        db_.reportFailure(engineText(query_.lastError()));
        return false;
    }
    return true;
}
