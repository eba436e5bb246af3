/*
 * Gives each test its own database and a context to run the program against. By default the
 * database is an SQLite file under the program folder dir_. With DRIVANA_TEST_ENGINE set to
 * postgres it is a newly made PostgreSQL database with a unique name, made and dropped over a
 * separate admin connection. The constructor opens it through Database and fills ctx_ with it, the
 * messages and the clock. Server databases are listed in made_ and dropped by the destructor once
 * the test's own connection is closed.
 */
#include "support/TestProgram.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

DatabaseAddress serverAddress(const QString &name)
{
    DatabaseAddress a;
    a.engine = Engine::Postgres;
    a.host = qEnvironmentVariable("DRIVANA_TEST_PGHOST");
    // A port that is unset or not above zero falls back to 5432.
    a.port = qEnvironmentVariableIntValue("DRIVANA_TEST_PGPORT") > 0
                 ? qEnvironmentVariableIntValue("DRIVANA_TEST_PGPORT")
                 : 5432;
    a.user = qEnvironmentVariable("DRIVANA_TEST_PGUSER", QStringLiteral("drivana"));
    a.name = name;
    return a;
}

// Runs a statement on the server's own database "postgres" (making and dropping databases).
bool adminStatement(const QString &sql, QString *error = nullptr)
{
    // A unique connection name keeps each admin connection apart in QSqlDatabase's registry of
    // named connections.
    const QString connection = QStringLiteral("drivana-test-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        const DatabaseAddress a = serverAddress(QStringLiteral("postgres"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(a.host);
        db.setPort(a.port);
        db.setUserName(a.user);
        db.setDatabaseName(a.name);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && error)
                *error = q.lastError().text();
            db.close();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

bool TestProgram::serverTests()
{
    return qEnvironmentVariable("DRIVANA_TEST_ENGINE") == QLatin1String("postgres");
}

DatabaseAddress TestProgram::newDatabase(const QString &label)
{
    if (!serverTests())
        return DatabaseAddress::sqliteFile(QDir(dir_.path()).filePath(label + QStringLiteral(".db")));
    // For example "t_" plus the first 16 hex digits of a new UUID plus "_biuro". Lower case
    // because the name goes unquoted into SQL, where PostgreSQL folds identifiers to lower case.
    const DatabaseAddress a = serverAddress(QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16) +
                                            QLatin1Char('_') + label.toLower());
    QString error;
    if (!adminStatement(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(a.name), &error))
        ADD_FAILURE() << "CREATE DATABASE: " << error.toStdString();
    // Listed even when creation failed; the drop uses IF EXISTS.
    made_ << a;
    return a;
}

void TestProgram::dropDatabase(const DatabaseAddress &address)
{
    // SQLite files are not removed here.
    if (address.isServer())
        adminStatement(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(address.name));
}

TestProgram::TestProgram()
{
    ctx_.folders = RuntimeFolders::forProgramFolder(dir_.path());
    QDir().mkpath(ctx_.folders.databaseFolder);
    QDir().mkpath(ctx_.folders.workingFolder);
    address_ =
        serverTests() ? newDatabase(QStringLiteral("biuro")) : DatabaseAddress::sqliteFile(ctx_.folders.databaseFile());
    QString error;
    if (!Database::create(address_, &error))
        ADD_FAILURE() << "create: " << error.toStdString();
    db_ = std::make_unique<Database>(messages_);
    if (!db_->open(address_, &error))
        ADD_FAILURE() << "open: " << error.toStdString();
    db_->SetCounterFolder(ctx_.folders.databaseFolder);
    ctx_.db = db_.get();
    ctx_.messages = &messages_;
    ctx_.clock = &clock_;
}

TestProgram::~TestProgram()
{
    // Closes the test's own connection before the drops. WITH (FORCE) also ends any others still
    // open, such as a second desk.
    db_.reset();
    for (const DatabaseAddress &a : std::as_const(made_))
        dropDatabase(a);
}

std::unique_ptr<Database> TestProgram::secondDesk(Messages &messages) const
{
    // A second Database on the same address with its own message sink, owned by the caller.
    auto desk = std::make_unique<Database>(messages);
    QString error;
    if (!desk->open(address_, &error))
        ADD_FAILURE() << "second desk: " << error.toStdString();
    desk->SetCounterFolder(ctx_.folders.databaseFolder);
    return desk;
}

void TestProgram::exec(const QString &sql, const QVariantList &values)
{
    // Fails unless the statement runs and Database shows no message for it.
    const auto before = messages_.shown.size();
    ASSERT_TRUE(db_->ExecuteSql(sql, values)) << sql.toStdString();
    ASSERT_EQ(before, messages_.shown.size());
}

void TestProgram::refuseUpdates(const QString &table, const QString &idColumn, int id)
{
    // SQLite takes the condition in the trigger itself, while PostgreSQL needs a plpgsql function.
    // Either way, any update of the row whose idColumn equals id is aborted with the error
    // 'zablokowane'.
    if (!onServer()) {
        exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 WHEN NEW.%2 = %3 BEGIN "
                            "SELECT RAISE(ABORT, 'zablokowane'); END")
                 .arg(table, idColumn)
                 .arg(id));
        return;
    }
    exec(QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "IF NEW.%2 = %3 THEN RAISE EXCEPTION 'zablokowane'; END IF; RETURN NEW; END $$")
             .arg(table, idColumn)
             .arg(id));
    exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_%1()")
             .arg(table));
}

QString TestProgram::joined(const QString &sql, const QString &separator)
{
    QStringList values;
    // Only the first column of each row is collected.
    QSqlQuery q = db_->OpenQuery(sql);
    while (q.next())
        values << q.value(0).toString();
    return values.join(separator);
}

QVariant TestProgram::value(const QString &sql, const QVariantList &values)
{
    return db_->readValue(sql, values);
}
