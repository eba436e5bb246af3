// The server's client library is loaded only by an office on a server.
#include "data/Database.h"
#include "data/NextId.h"
#include "support/TestProgram.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ClientLibrary, AFileOfficeNeverLoadsIt)
{
    // The temporary folder, with both database files in it, is removed when the test ends.
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("biuro.db"));
    ASSERT_TRUE(Database::create(from));
    // The program itself, moving one file office to another: the loader names every library it loads.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LD_DEBUG=files makes the glibc dynamic loader write the name of each library it opens to
    // standard error, which is the text the checks below search.
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    // The offscreen platform lets the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DRIVANA_PROGRAM),
                  {QStringLiteral("--copy-database"), from, dir.filePath(QStringLiteral("kopia.db"))});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString loaded = QString::fromLocal8Bit(program.readAllStandardError());
    // On failure, only the last 2000 characters of the loader's long output are printed.
    EXPECT_EQ(program.exitCode(), 0) << loaded.right(2000).toStdString();
    // Without this check, a loader that printed nothing would let the libpq check below pass for
    // the wrong reason.
    EXPECT_TRUE(loaded.contains(QLatin1String("libsqlite3"))) << "the loader said nothing";
    EXPECT_FALSE(loaded.contains(QLatin1String("libpq"))) << "a file office loaded the server's client library";
}

TEST(ClientLibrary, AMissingOneIsSaidAndNothingIsOpened)
{
    ScriptedMessages m;
    Database db(m);
    // The library file name is process-wide state, so it is reset right after open, before any
    // check, and does not carry over into later tests.
    Database::setServerLibraryFile(QStringLiteral("libpq-brak.so.5"));
    QString error;
    const bool opened =
        db.open(DatabaseAddress::parse(QStringLiteral("postgresql://biuro@localhost:5432/biuro")), &error);
    Database::setServerLibraryFile({});
    EXPECT_FALSE(opened);
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Nie można połączyć się z serwerem bazy danych: brak biblioteki klienta "
                                        "PostgreSQL (libpq-brak.so.5). Zainstaluj pakiet libpq5.")))
        << error.toStdString();
    // The refusal reaches the caller only through error: nothing is shown to the operator.
    EXPECT_TRUE(m.shown.isEmpty());
}

TEST(ClientLibrary, AnOperationGoesThroughOneLibrary)
{
    TestProgram p;
    ASSERT_EQ(NextId(p.db(), QStringLiteral("KLIENT")), 1);
    QSqlQuery q = p.db().OpenQuery(QStringLiteral("SELECT NEXTID FROM LICZNIK WHERE TABELA = ?"), {"KLIENT"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // A server is reached through its own client library alone, never through Qt's driver beside it.
    EXPECT_EQ(p.db().connection().isValid(), !p.onServer());
    // Passing false looks up each named Qt connection without opening it, so the check itself
    // opens nothing through the QPSQL driver.
    for (const QString &name : QSqlDatabase::connectionNames())
        EXPECT_NE(QSqlDatabase::database(name, false).driverName(), QStringLiteral("QPSQL")) << name.toStdString();
}
