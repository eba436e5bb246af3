// Moving an office onto a server and back. In the "server." run the middle stop is a database on
// the test server; otherwise it is a second file, and the copy is checked between files.
#include "maintenance/DatabaseCopy.h"
#include "data/Catalog.h"
#include "data/NextId.h"
#include "data/Schema.h"
#include "office/OfficeSeed.h"
#include "support/TestProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every row of every table in stored order, as text, one digest per table.
QMap<QString, QByteArray> contents(const DatabaseAddress &address)
{
    // A message sink of its own, so any warning while opening or reading is caught by the check at
    // the end.
    ScriptedMessages m;
    Database db(m);
    QString error;
    EXPECT_TRUE(db.open(address, &error)) << error.toStdString();
    QMap<QString, QByteArray> out;
    for (const Schema::Table &t : Schema::tables()) {
        QStringList names;
        for (const Schema::Column &c : t.columns)
            names << QLatin1String(c.name);
        // Columns come from the schema in a fixed order, and storedOrder gives each engine's row
        // order, so both engines hash the same sequence.
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                       .arg(names.join(", "), QLatin1String(t.name), db.dialect().storedOrder()));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qint64 rows = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < names.size(); ++c) {
                // Doubles print with 15 significant digits, so 8000.0 from one engine and an
                // integer 8000 from the other both hash as "8000".
                const QVariant v = q.value(c);
                // Numbers as numbers, whichever engine typed them.
                const QString text = v.isNull()                          ? QStringLiteral("<null>")
                                     : (v.typeId() == QMetaType::Double) ? QString::number(v.toDouble(), 'g', 15)
                                                                         : v.toString();
                hash.addData(text.toUtf8());
                // A separator after each value keeps "a","bc" and "ab","c" from hashing alike.
                hash.addData("\x1f");
            }
        }
        // The row count stands in clear before the digest, so a mismatch shows whether rows were
        // lost or only changed.
        out.insert(QLatin1String(t.name), QByteArray::number(rows) + ' ' + hash.result().toHex());
    }
    EXPECT_TRUE(m.shown.isEmpty()) << m.texts().join('|').toStdString();
    return out;
}

} // namespace

TEST(Copying, TheSeededOfficeGoesThereAndBackWithNothingLost)
{
    TestProgram p;
    QTemporaryDir dir;
    const DatabaseAddress office = DatabaseAddress::sqliteFile(dir.filePath("biuro.db"));
    ASSERT_TRUE(Database::create(office));
    ASSERT_TRUE(seedOffice(office.file, OfficeSize::forTests(), QDate(2025, 5, 18)).ok);
    const DatabaseAddress there = p.newDatabase("kopia");
    const DatabaseAddress back = DatabaseAddress::sqliteFile(dir.filePath("z-powrotem.db"));

    QString report;
    ASSERT_TRUE(DatabaseCopy::copy(office, there, &report)) << report.toStdString();
    // The report counts rows per table, and the test-sized seed holds 906 in wypozycz.
    EXPECT_TRUE(report.contains("wypozycz: 906")) << report.toStdString();
    ASSERT_TRUE(DatabaseCopy::copy(there, back, &report)) << report.toStdString();

    const auto original = contents(office);
    // The middle stop and the file brought back must both match the original table by table.
    EXPECT_EQ(contents(there), original);
    EXPECT_EQ(contents(back), original);

    // The copy is an office that works: the counters go on from where they were.
    ScriptedMessages m;
    Database moved(m);
    ASSERT_TRUE(moved.open(there));
    moved.SetCounterFolder(dir.path());
    Database source(m);
    ASSERT_TRUE(source.open(office));
    source.SetCounterFolder(dir.path());
    // The copied counter state must give the same next wypozycz number as the source.
    EXPECT_EQ(NextId(moved, "WYPOZYCZ"), NextId(source, "WYPOZYCZ"));
    EXPECT_TRUE(catalog::hasIndex(moved, "wypozycz_otwarte"));
}

TEST(Copying, ATargetThatHoldsAnOfficeIsRefusedAndLeftAsItWas)
{
    TestProgram p;
    p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_aktualny) VALUES (1, '00000001', 'Nowak Jan', 1)");
    QTemporaryDir dir;
    const DatabaseAddress other = DatabaseAddress::sqliteFile(dir.filePath("inne.db"));
    ASSERT_TRUE(Database::create(other));

    QString report;
    // Into the test's own office, which already has its tables and a client.
    EXPECT_FALSE(DatabaseCopy::copy(other, p.address(), &report));
    EXPECT_FALSE(report.isEmpty());
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM klient").toInt(), 1);
    // Nor from a place that holds no office at all.
    EXPECT_FALSE(DatabaseCopy::copy(DatabaseAddress::sqliteFile(dir.filePath("brak.db")),
                                    DatabaseAddress::sqliteFile(dir.filePath("nowa.db")), &report));
    // A missing source is refused before the target file is ever created.
    EXPECT_FALSE(QFile::exists(dir.filePath("nowa.db")));
}

TEST(Copying, ACopyThatFailsPartWayLeavesTheTargetAsItWasForTheNextTry)
{
    TestProgram p;
    QTemporaryDir dir;
    const DatabaseAddress office = DatabaseAddress::sqliteFile(dir.filePath("biuro.db"));
    ASSERT_TRUE(Database::create(office));
    ScriptedMessages m;
    {
        Database db(m);
        ASSERT_TRUE(db.open(office));
        ASSERT_TRUE(db.ExecuteSql("INSERT INTO klient (k_id, k_nr, k_nazwa, k_aktualny) VALUES (1, '00000001', 'Nowak "
                                  "Jan', 1)"));
        // Two rates under one id: the target refuses the second once the clients are written.
        ASSERT_TRUE(db.ExecuteSql("DROP INDEX stawka_id"));
        ASSERT_TRUE(db.ExecuteSql("INSERT INTO stawka (s_id, s_grupa, s_okres, s_kwota, s_aktualny) VALUES "
                                  "(1, 'A', 'doba', 100, 1), (1, 'B', 'doba', 200, 1)"));
    }
    const DatabaseAddress there = p.newDatabase("kopia");
    QString report;
    EXPECT_FALSE(DatabaseCopy::copy(office, there, &report));
    EXPECT_TRUE(report.startsWith("Kopiowanie nie powiodło się; nic nie zostało zapisane.")) << report.toStdString();
    // Not a table is left behind.
    if (there.isServer()) {
        Database left(m);
        QString error;
        EXPECT_TRUE(left.openEmpty(there, &error)) << error.toStdString();
    } else {
        EXPECT_FALSE(QFile::exists(there.file));
    }
    {
        Database db(m);
        ASSERT_TRUE(db.open(office));
        ASSERT_TRUE(db.ExecuteSql("DELETE FROM stawka WHERE s_grupa = 'B'"));
    }
    // After removing the duplicate, the same target takes a full copy.
    EXPECT_TRUE(DatabaseCopy::copy(office, there, &report)) << report.toStdString();
    EXPECT_TRUE(report.contains("stawka: 1")) << report.toStdString();
}

namespace {
QStringList serverWarnings;
// Collects every message above debug level so the test can require that the copy logged none.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        serverWarnings << text;
}
} // namespace

TEST(Copying, AnOwnerWhoIsNoSuperuserCopiesWithoutWarnings)
{
    TestProgram p;
    if (!p.onServer())
        GTEST_SKIP() << "a server's owners";
    DatabaseAddress there = p.newDatabase("wlasny");
    const QString owner = "w_" + there.name;
    // The owner holds the target database but has no superuser rights, and the copy connects as
    // that owner.
    p.exec(QString("CREATE ROLE %1 LOGIN NOSUPERUSER").arg(owner));
    p.exec(QString("ALTER DATABASE %1 OWNER TO %2").arg(there.name, owner));
    there.user = owner;
    QTemporaryDir dir;
    const DatabaseAddress office = DatabaseAddress::sqliteFile(dir.filePath("biuro.db"));
    ASSERT_TRUE(Database::create(office));
    serverWarnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarnings);
    QString report;
    const bool copied = DatabaseCopy::copy(office, there, &report);
    // The previous handler comes back straight after the copy, before any assertion, so later
    // tests log normally.
    qInstallMessageHandler(before);
    EXPECT_TRUE(copied) << report.toStdString();
    EXPECT_TRUE(serverWarnings.isEmpty()) << serverWarnings.join('\n').toStdString();
}
