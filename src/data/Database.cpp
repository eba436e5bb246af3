/*
 * Owns the connection to one database through a back end chosen by its address, and gives the desk
 * its statements, cursors and values. Every failure reported through it increases failures_. A
 * Transaction compares that count with its value at the start and commits only when the two are
 * equal. Nested Transactions become savepoints, tracked by savepointDepth_. open checks an
 * existing database's tables and version, while create builds a new one on a separate back end
 * that reports only through *error.
 */
#include "data/Database.h"

#include "data/Backend.h"
#include "data/Schema.h"
#include "data/ServerBackend.h"
#include "data/ServerLibrary.h"
#include "data/SqliteBackend.h"
#include "platform/Messages.h"

#include <QTimer>

std::unique_ptr<Backend> Backend::make(const DatabaseAddress &address, Database *owner)
{
    // Any address that is not a server gets the SQLite back end.
    if (address.isServer())
        return std::make_unique<ServerBackend>(address, owner);
    return std::make_unique<SqliteBackend>(address, owner);
}

Database::Database(Messages &messages) : messages_(messages)
{}

Database::~Database()
{
    close();
}

bool Database::connect(const DatabaseAddress &address, bool makeNew, QString *error)
{
    // Drops any earlier back end first, so the dialect and the back end always belong to the same
    // address.
    close();
    address_ = address;
    dialect_ = SqlDialect(address.engine);
    backend_ = Backend::make(address, this);
    // Making a new database asks whether the place is taken; opening one asks whether it is
    // missing. Either reason stops before connecting.
    QString why = makeNew ? backend_->occupiedText() : backend_->absentText();
    if (why.isEmpty() && backend_->connect(makeNew, &why))
        return true;
    if (error)
        *error = why;
    // On failure the back end is dropped again, so isOpen() is false.
    close();
    return false;
}

namespace {

// Never lay an office over another one, nor over a half of one.
QString notEmptyText(Backend &backend, const DatabaseAddress &address)
{
    // A read that fails gives no reason, so only a listing with at least one table refuses.
    QStringList tables;
    QString why;
    if (backend.quietRead(SqlDialect(address.engine).tablesQuery(), &tables, &why) && !tables.isEmpty())
        return QStringLiteral("Baza danych %1 nie jest pusta.").arg(address.describe());
    return {};
}

} // namespace

bool Database::open(const QString &filePath, QString *error)
{
    return open(DatabaseAddress::sqliteFile(filePath), error);
}

bool Database::open(const DatabaseAddress &address, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    const QString where = address.describe();
    if (!connect(address, false, error))
        return false;

    // A file that is not a database fails on its first read, not on open.
    QStringList present;
    QString why;
    // quietRead returns the table names, with the engine's text in why when the read fails.
    if (!backend_->quietRead(dialect_.tablesQuery(), &present, &why))
        return fail(QStringLiteral("Plik %1 nie jest bazą danych programu: %2").arg(where, why));
    // Names are compared in lower case, so "Klienci" in the schema matches "klienci" in the
    // engine's listing.
    for (QString &t : present)
        t = t.toLower();
    QStringList missing;
    for (const QString &t : Schema::tableNames())
        if (!present.contains(t.toLower()))
            missing << t;
    if (!missing.isEmpty())
        return fail(
            QStringLiteral("W bazie danych %1 brakuje tabel: %2").arg(where, missing.join(QStringLiteral(", "))));
    // Only a newer database is refused, for example version 7 with a program that knows 6; an
    // older or equal version passes here.
    if (present.contains(QLatin1String(Schema::versionTable()))) {
        QStringList version;
        if (backend_->quietRead(QStringLiteral("SELECT MAX(wersja) FROM %1").arg(QLatin1String(Schema::versionTable())),
                                &version, &why) &&
            !version.isEmpty() && version.first().toInt() > Schema::kVersion)
            return fail(QStringLiteral("Baza danych %1 ma wersję %2, a program na tym stanowisku zna tylko wersję %3.\r"
                                       "Zainstaluj na tym stanowisku nowszą wersję programu; baza danych nie została "
                                       "zmieniona.")
                            .arg(where)
                            .arg(version.first().toInt())
                            .arg(Schema::kVersion));
    }
    if (!backend_->prepare(present))
        return fail(QStringLiteral("Nie można przygotować bazy danych %1.").arg(where));
    return true;
}

bool Database::create(const QString &filePath, QString *error)
{
    return create(DatabaseAddress::sqliteFile(filePath), error);
}

// Works on its own back end with no owner, so the Database's state, its messages and its failure
// count are untouched; the caller learns only through the result and *error.
bool Database::create(const DatabaseAddress &address, QString *error)
{
    const SqlDialect dialect(address.engine);
    bool ok = true;
    auto failWith = [&](const QString &why) {
        ok = false;
        // Keeps the first reason; later failures do not overwrite it.
        if (error && error->isEmpty())
            *error = why;
    };
    if (error)
        error->clear();
    // No desk's database yet: what the engine refuses is said through *error alone.
    const std::unique_ptr<Backend> backend = Backend::make(address, nullptr);
    const QString occupied = backend->occupiedText();
    if (!occupied.isEmpty()) {
        failWith(occupied);
        return false;
    }
    QString why;
    if (!backend->connect(true, &why)) {
        failWith(why);
    } else {
        const QString notEmpty = notEmptyText(*backend, address);
        if (!notEmpty.isEmpty())
            failWith(notEmpty);
        // Each step runs only while every earlier one succeeded; began stays false when a step
        // before BEGIN has already failed.
        const bool began = ok && backend->quietExec(QStringLiteral("BEGIN"), &why);
        if (ok && !began)
            failWith(why);
        for (const QString &stmt : Schema::createStatements(dialect))
            if (ok && !backend->quietExec(stmt, &why))
                failWith(why);
        if (ok && !backend->quietExec(QStringLiteral("COMMIT"), &why))
            failWith(why);
        // ROLLBACK is sent only when BEGIN succeeded, leaving the place as empty as it was found.
        if (!ok && began)
            backend->quietExec(QStringLiteral("ROLLBACK"), nullptr);
    }
    // Told the outcome even when connecting failed.
    backend->madeNew(ok);
    return ok;
}

// Connects with makeNew true, so SQLite may create the file, then refuses any database that
// already has tables. The connection stays open for a following createTables.
bool Database::openEmpty(const DatabaseAddress &address, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    if (!connect(address, true, error))
        return false;
    const QString notEmpty = notEmptyText(*backend_, address);
    return notEmpty.isEmpty() || fail(notEmpty);
}

// Unlike create, failures here go through ExecuteSql, so they are reported and counted; the first
// one stops the loop.
bool Database::createTables()
{
    for (const QString &statement : Schema::createStatements(dialect_))
        if (!ExecuteSql(statement))
            return false;
    return true;
}

void Database::close()
{
    backend_.reset();
    // The closed connection's transactions are gone with it.
    savepointDepth_ = 0;
}

bool Database::isOpen() const
{
    return backend_ && backend_->isOpen();
}

QSqlDatabase Database::connection() const
{
    return backend_ ? backend_->connection() : QSqlDatabase();
}

QString Database::conflictText()
{
    return QStringLiteral("Inne stanowisko zmieniło w tej chwili te same dane.\rNic nie zostało zapisane; "
                          "listy zostaną odświeżone. Sprawdź dane i spróbuj ponownie.");
}

// Counted like fail(), but shown as information prefixed "Błąd : " rather than as an error.
void Database::reportFailure(const QString &text)
{
    ++failures_;
    messages_.show(Messages::Icon::Information, QStringLiteral("Błąd : ") + text);
}

void Database::fail(const QString &text)
{
    messages_.error(text);
    ++failures_;
}

// The standard conflict text is shown once per outermost operation, but any specific text is
// always shown. conflictShown_ stays set only while a transaction is open. The handler is copied
// and posted with a zero timeout, so it runs after the current call stack, and its transactions,
// have unwound.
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

// Each entry point reports a closed database the same way; that report also counts as a failure.
bool Database::ExecuteSql(const QString &sql, const QVariantList &values)
{
    if (!backend_) {
        reportFailure(QStringLiteral("baza danych nie jest otwarta"));
        return false;
    }
    return backend_->execute(sql, values);
}

QSqlQuery Database::OpenQuery(const QString &sql, const QVariantList &values)
{
    if (!backend_) {
        reportFailure(QStringLiteral("baza danych nie jest otwarta"));
        return QSqlQuery();
    }
    return backend_->query(sql, values);
}

RowCursor Database::openCursor(const QString &sql, const QVariantList &values)
{
    if (!backend_) {
        reportFailure(QStringLiteral("baza danych nie jest otwarta"));
        return {};
    }
    return backend_->cursor(sql, values);
}

QVariant Database::readValue(const QString &sql, const QVariantList &values)
{
    if (!backend_) {
        reportFailure(QStringLiteral("baza danych nie jest otwarta"));
        return {};
    }
    return backend_->value(sql, values);
}

QString Database::lostText(const QString &reason)
{
    return QStringLiteral("Utracono połączenie z serwerem bazy danych.\rOperacja nie została zapisana. Program "
                          "połączy się ponownie, gdy serwer będzie dostępny.\r(%1)")
        .arg(reason);
}

bool Database::connectionLost() const
{
    return backend_ && backend_->lost();
}

bool Database::reachable()
{
    return !backend_ || backend_->ready();
}

void Database::checkConnection()
{
    if (backend_)
        backend_->checkConnection();
}

void Database::findOperationKeys()
{
    if (backend_)
        backend_->findOperationKeys();
}

bool Database::lockRow(const QString &table, const QString &idColumn, const QVariant &id)
{
    return backend_ && backend_->lockRow(table, idColumn, id);
}

void Database::setServerLibraryFile(const QString &fileName)
{
    ServerLibrary::setFileName(fileName);
}

// An empty folder stays empty; anything else ends in a slash.
void Database::SetCounterFolder(const QString &path)
{
    counterFolder_ = path;
    if (!counterFolder_.isEmpty() && !counterFolder_.endsWith(QLatin1Char('/')))
        counterFolder_ += QLatin1Char('/');
}

// Any failure counted after this snapshot makes failed() true and commit() roll back.
Transaction::Transaction(Database &db) : db_(db), failuresAtStart_(db.failureCount())
{
    // The outermost transaction of an operation begins one; those inside it are savepoints.
    if (db_.savepointDepth_ == 0) {
        // Each outermost operation may show the conflict text again.
        db_.conflictShown_ = false;
        open_ = db_.ExecuteSql(db_.dialect().beginWrite());
    } else {
        // Names come from the depth, so nested savepoints differ: the first inside the outermost
        // one is "op1", the next "op2".
        name_ = QStringLiteral("op%1").arg(db_.savepointDepth_);
        open_ = db_.ExecuteSql(QStringLiteral("SAVEPOINT ") + name_);
    }
    // The depth grows only when BEGIN or SAVEPOINT succeeded, so a failed start leaves it
    // balanced.
    if (open_)
        ++db_.savepointDepth_;
    if (open_ && name_.isEmpty() && db_.backend_->takeStoredAfterLoss()) {
        // An operation whose commit's answer was lost has been found stored after all: nothing more
        // is stored until the operator has seen the desk as it now stands.
        ++db_.failures_;
        db_.messages_.warn(QStringLiteral("Operacja przerwana utratą połączenia z serwerem została jednak zapisana.\r"
                                          "Listy zostaną odświeżone; sprawdź dane, zanim zapiszesz ją ponownie."));
        if (db_.conflictHandler_)
            QTimer::singleShot(0, db_.conflictHandler_);
    }
}

Transaction::~Transaction()
{
    // A transaction left uncommitted is rolled back when it goes out of scope.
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
    // The depth drops before the commit, so any failure reported while committing finds no open
    // transaction.
    --db_.savepointDepth_;
    if (name_.isEmpty())
        return db_.backend_->commit();
    // When RELEASE fails, the savepoint's changes are undone and the savepoint is dropped, so the
    // outer transaction can continue; false is returned.
    if (!db_.ExecuteSql(QStringLiteral("RELEASE ") + name_)) {
        db_.ExecuteSql(QStringLiteral("ROLLBACK TO ") + name_);
        db_.ExecuteSql(QStringLiteral("RELEASE ") + name_);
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
    // An empty name makes the back end undo the outermost transaction; a name undoes that
    // savepoint only.
    if (db_.backend_)
        db_.backend_->quietRollback(name_);
}

PreparedStatement::PreparedStatement(Database &db, const QString &sql) : db_(db)
{
    // run_ stays null without a back end or when the statement is refused; exec then returns
    // false.
    if (db_.backend_)
        run_ = db_.backend_->prepareStatement(sql);
}

PreparedStatement::~PreparedStatement() = default;

bool PreparedStatement::exec(const QVariantList &values)
{
    if (!run_)
        return false;
    if (db_.backend_->lost()) {
        // Counted, so the surrounding Transaction will not commit.
        ++db_.failures_; // the operation's connection is gone; said once
        return false;
    }
    return run_->exec(values);
}

int PreparedStatement::rowsAffected() const
{
    // A statement that was never prepared reports no rows.
    return run_ ? run_->rowsAffected() : 0;
}
