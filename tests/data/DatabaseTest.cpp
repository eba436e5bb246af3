/*
 * Tests of the database layer: each table's column order, refusal of damaged or incomplete
 * offices, reporting and rollback of a refused statement, exact storage of typed text, the
 * per-name id counter, widening of register numbers and the stored schema version. Each test
 * builds its own TestProgram, whose db() is the open office and whose exec, value and joined run
 * statements against it. ScriptedMessages collects what the program would show the operator, so
 * the tests can check both the stored rows and the words said.
 */
#include "data/Database.h"
#include "data/NextId.h"
#include "data/NumberWidening.h"
#include "data/Schema.h"
#include "support/TestProgram.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

TEST(Schema, EveryTableKeepsItsColumnOrder)
{
    TestProgram p;
    const QMap<QString, QStringList>
        expected =
            {
                {"klient", {"k_id",       "k_nr",         "k_firma",   "k_nazwa",       "k_adres",    "k_kod",
                            "k_miasto",   "k_nip",        "k_telefon", "k_nr_pj",       "k_organ_pj", "k_nr_do",
                            "k_organ_do", "k_saldo",      "k_ost_wyp", "k_ilosc_trans", "k_rabat",    "k_pesel",
                            "k_aktualny", "k_nazwa_klucz"}}, // the name sort key comes last
                {"auto",
                 {"a_id",
                  "a_grupa",
                  "a_nr",
                  "a_marka",
                  "a_model",
                  "a_rocznik",
                  "a_nr_rej",
                  "a_nr_vin",
                  "a_nr_silnika",
                  "a_nr_kp",
                  "a_nr_dr",
                  "a_nr_zk",
                  "a_licznik",
                  "a_ol_silnik",
                  "a_ol_sil_wymiana1",
                  "a_ol_sil_wymiana2",
                  "a_ol_skrzynia",
                  "a_ol_sk_wymiana1",
                  "a_ol_sk_wymiana2",
                  "a_plyn",
                  "a_plyn_wymiana1",
                  "a_plyn_wymiana2",
                  "a_rozrzad",
                  "a_ac",
                  "a_oc",
                  "a_btp",
                  "a_zk",
                  "a_wplywy",
                  "a_uwagi",
                  "a_data",
                  "a_ogumienie",
                  "a_aktualny"}},
                {"przyczep", {"p_id",         "p_nr",        "p_grupa",    "p_nr_rej",  "p_model",     "p_masa_c",
                              "p_ladownosc",  "p_szerokosc", "p_wysokosc", "p_dlugosc", "p_ogumienie", "p_zawieszenie",
                              "p_liczba_osi", "p_nr_zk",     "p_ac",       "p_oc",      "p_btp",       "p_zk",
                              "p_hamulec",    "p_wplywy",    "p_nr_dr",    "p_uwagi",   "p_data",      "p_aktualny"}},
                {"wypozycz",
                 {"w_id", "w_k_id", "w_pojazd_id", "w_czy_auto", "w_s_id", "w_kaucja", "w_data_od", "w_data_do",
                  "w_data_zwrotu", "w_naleznosc", "w_wplata", "w_rabat", "w_licznik1", "w_licznik2", "w_zwrocono",
                  "w_trasa", "w_godzina", "w_nr_umowy", "w_nr_umowy_temp"}},
                {"stawka",
                 {"s_id", "s_grupa", "s_okres", "s_kwota", "s_kaucja", "s_limit", "s_km_ponad_limit", "s_aktualny"}},
                {"oplaty", {"o_sl_id", "o_w_id"}},
                {"rezerw",
                 {"r_k_id", "r_czy_auto", "r_pojazd_id", "r_data_od", "r_data_do", "r_rano_1", "r_rano_2",
                  "r_aktualny"}},
                {"slownik", {"sl_id", "sl_grupa", "sl_nazwa", "sl_wartosc", "sl_aktualny"}},
                {"LICZNIK", {"TABELA", "NEXTID"}},
            };
    // There are nine expected entries, so a table added to the schema without an entry here fails
    // at this point rather than going unchecked.
    ASSERT_EQ(Schema::tableNames().size(), 9);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // The server folds unquoted names to lower case and numbers every table's rows.
        const QSqlRecord rec = p.db().OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(it.key())).record();
        QStringList stored;
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i) != SqlDialect::storedOrderColumn())
                stored << rec.fieldName(i);
        QStringList wanted = it.value();
        // On a server, the expected names are lowered to match the stored ones. For example,
        // LICZNIK becomes licznik and NEXTID becomes nextid.
        if (p.onServer())
            for (QString &name : wanted)
                name = name.toLower();
        EXPECT_EQ(stored, wanted) << it.key().toStdString();
    }
}

FILE_ONLY_SUITE(DatabaseFile, "it hands the engine damaged database files");

TEST(DatabaseFile, RefusesAFileThatIsNotADatabaseOrLacksATable)
{
    TestProgram p;
    // A file of 4096 'x' bytes is not a database, so open must refuse it.
    const QString junk = p.folders().databaseFolder + "junk.db";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    ScriptedMessages m;
    Database db(m);
    QString error;
    EXPECT_FALSE(db.open(junk, &error));
    EXPECT_TRUE(error.contains(junk)) << error.toStdString();
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refusal must leave the file byte for byte as it was written.
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x')); // nothing overwritten

    // With one table dropped the office is incomplete; the error has to name the absent table.
    p.exec("DROP TABLE rezerw");
    Database db2(m);
    EXPECT_FALSE(db2.open(p.folders().databaseFile(), &error));
    EXPECT_TRUE(error.contains("rezerw")) << error.toStdString();
    // create refuses a path that already exists and returns false.
    EXPECT_FALSE(Database::create(p.folders().databaseFile(), &error)); // never overwrites
}

TEST(Database, RefusedStatementIsReportedAndTheOperationRolledBack)
{
    TestProgram p;
    {
        // Both inserts run in one transaction. The second one fails, so commit reports failure and
        // the first insert is rolled back as well, which the count of 0 below confirms.
        Transaction tx(p.db());
        EXPECT_TRUE(p.db().ExecuteSql("INSERT INTO stawka VALUES (1, 'A', '', 100, 0, 0, 0, 1)"));
        EXPECT_FALSE(p.db().ExecuteSql("INSERT INTO nosuchtable VALUES (1)"));
        EXPECT_FALSE(tx.commit());
    }
    // Exactly one message is shown, for the refused statement only, with the Information icon.
    ASSERT_EQ(p.messages().shown.size(), 1);
    EXPECT_TRUE(p.messages().shown[0].text.startsWith("Błąd : "));
    EXPECT_TRUE(p.messages().shown[0].text.contains("nosuchtable"));
    EXPECT_EQ(p.messages().shown[0].icon, Messages::Icon::Information);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM stawka").toInt(), 0);
    // The program goes on: the next operation works.
    Transaction tx(p.db());
    EXPECT_TRUE(p.db().ExecuteSql("INSERT INTO stawka VALUES (1, 'A', '', 100, 0, 0, 0, 1)"));
    EXPECT_TRUE(tx.commit());
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM stawka").toInt(), 1);
}

TEST(Database, TypedTextIsStoredExactly)
{
    TestProgram p;
    // The text holds double quotes, a single quote that would close an SQL string, a semicolon, a
    // DROP TABLE, a comment marker and Polish letters. Bound as a value, it must come back
    // unchanged.
    const QString nasty = "\"Firma\" \"X\"'); DROP TABLE klient; -- Żółć";
    p.exec("INSERT INTO klient (k_id, k_firma) VALUES (1, ?)", {nasty});
    EXPECT_EQ(p.value("SELECT k_firma FROM klient WHERE k_id = 1").toString(), nasty);
}

TEST(NextId, CountsFromOnePerName)
{
    TestProgram p;
    // The first call for a name returns 1 and leaves 2 in LICZNIK. Each name has its own row, so
    // after WYPOZYCZ twice and KLIENT once the table holds two rows.
    EXPECT_EQ(NextId(p.db(), "WYPOZYCZ"), 1);
    EXPECT_EQ(p.value("SELECT NEXTID FROM LICZNIK WHERE TABELA = 'WYPOZYCZ'").toInt(), 2);
    EXPECT_EQ(NextId(p.db(), "WYPOZYCZ"), 2);
    EXPECT_EQ(NextId(p.db(), "KLIENT"), 1);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM LICZNIK").toInt(), 2);

    ScriptedMessages m;
    // This Database is opened on the same office, but SetCounterFolder is never called on it.
    // NextId then returns 0 and shows the internal error text.
    Database noFolder(m);
    ASSERT_TRUE(noFolder.open(p.address()));
    EXPECT_EQ(NextId(noFolder, "KLIENT"), 0);
    EXPECT_TRUE(m.saw("INTERNAL ERROR #3.14: zajrzyj do unitu DBLICZNIK!"));
}

TEST(NextId, CounterFolderGetsItsSlash)
{
    ScriptedMessages m;
    Database db(m);
    const struct {
        QString in, out;
    } cases[] = {{"/data/Baza", "/data/Baza/"}, {"/data/Baza/", "/data/Baza/"}, {"", ""}};
    for (const auto &c : cases) {
        db.SetCounterFolder(c.in);
        EXPECT_EQ(db.counterFolder(), c.out);
    }
}

TEST(NumberWidening, RewritesWholeNumbersWithEightDigits)
{
    TestProgram p;
    // '42' is padded to 00000042, '00000007' already has eight digits, 'ABC' is not a number and
    // stays as it is, and '  15 ' is trimmed and padded to 00000015.
    p.exec("INSERT INTO klient (k_id, k_nr) VALUES (1, '42'), (2, '00000007'), (3, 'ABC'), (4, '  15 ')");
    p.exec("INSERT INTO auto (a_id, a_nr) VALUES (1, '3')");
    // An eight-digit number is left unchanged.
    p.exec("INSERT INTO przyczep (p_id, p_nr) VALUES (1, '12345678')");
    EXPECT_TRUE(widenRegisterNumbers(p.db()));
    const struct {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT k_nr FROM klient WHERE k_id = 1", "00000042"},
        {"SELECT k_nr FROM klient WHERE k_id = 2", "00000007"},
        {"SELECT k_nr FROM klient WHERE k_id = 3", "ABC"},
        {"SELECT k_nr FROM klient WHERE k_id = 4", "00000015"},
        {"SELECT a_nr FROM auto WHERE a_id = 1", "00000003"},
        {"SELECT p_nr FROM przyczep WHERE p_id = 1", "12345678"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(p.value(c.sql).toString(), QString(c.expected)) << c.sql;
    // Widening shows nothing to the operator, whatever it rewrites.
    EXPECT_TRUE(p.messages().shown.isEmpty());
}

TEST(Schema, ADatabaseOfALaterFormIsRefusedAndAnEarlierOneIsBroughtToThisOne)
{
    TestProgram p;
    // A freshly made office stores Schema::kVersion in wersja_bazy.
    EXPECT_EQ(p.value("SELECT wersja FROM wersja_bazy").toInt(), Schema::kVersion);

    // An office made before the form was stored gets it at the start-up step.
    p.exec("DROP TABLE wersja_bazy");
    // With wersja_bazy gone, the start-up step makes the table again and writes the current
    // version into it.
    ASSERT_TRUE(widenRegisterNumbers(p.db()));
    EXPECT_EQ(p.joined("SELECT wersja FROM wersja_bazy"), QString::number(Schema::kVersion));

    // A newer program has brought the office further: this one writes nothing into it.
    p.exec("UPDATE wersja_bazy SET wersja = ?", {Schema::kVersion + 1});
    ScriptedMessages m;
    Database older(m);
    QString error;
    EXPECT_FALSE(older.open(p.address(), &error));
    EXPECT_TRUE(error.contains(QString("ma wersję %1, a program na tym stanowisku zna tylko wersję %2")
                                   .arg(Schema::kVersion + 1)
                                   .arg(Schema::kVersion)))
        << error.toStdString();
    // After the refusal the Database stays closed.
    EXPECT_FALSE(older.isOpen());
}
