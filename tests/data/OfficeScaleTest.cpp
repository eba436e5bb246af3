// The office at its real size: the seeded office, the start-up step that brings an existing
// database up to date, and the indexes the desk's frequent statements rely on.
#include "data/NumberWidening.h"
#include "data/Schema.h"
#include "data/SortKey.h"
#include "desk/ActiveRentals.h"
#include "desk/RentalDesk.h"
#include "masterdata/ArchiveStore.h"
#include "masterdata/ClientStore.h"
#include "masterdata/VehicleStore.h"
#include "office/OfficeSeed.h"
#include "receivables/Receivables.h"
#include "reports/PeriodicReport.h"
#include "reservations/Reservations.h"
#include "support/TestProgram.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Runs a one-value query and returns the answer as a 64-bit integer.
qint64 count(TestProgram &p, const char *sql)
{
    return p.value(QString::fromUtf8(sql)).toLongLong();
}

// Prefixes EXPLAIN QUERY PLAN and joins the detail column, index 3 of SQLite's plan rows, of every
// step with " | ". The tests search the resulting string for index names, for SCAN and for TEMP
// B-TREE.
QString plan(TestProgram &p, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = p.db().OpenQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    return steps.join(QLatin1String(" | "));
}

} // namespace

FILE_ONLY_SUITE(SeededOffice, "the seeder writes a database file");
FILE_ONLY_SUITE(StartupStep, "it reads the file engine's own catalogue of indexes and its query plans");

TEST(SeededOffice, IsConsistentAndIsNeverWrittenOverAnOffice)
{
    TestProgram p;
    const QDate today(2025, 5, 18);
    // Seeds a test-sized office into the test's own database file. The result carries busyCarId
    // and busyClientId, the rows with the longest histories.
    const SeedResult r = seedOffice(p.folders().databaseFile(), OfficeSize::forTests(), today);
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    // Each of these counts what contradicts the rentals; every one must be 0.
    const struct {
        const char *what, *sql;
    } contradictions[] = {
        {"balance is not what the rentals leave unpaid",
         "SELECT count(*) FROM klient WHERE k_saldo <> (SELECT IFNULL(SUM(w_wplata - w_naleznosc), 0) FROM wypozycz "
         "WHERE w_k_id = k_id)"},
        {"count of returned rentals",
         "SELECT count(*) FROM klient WHERE k_ilosc_trans <> (SELECT count(*) FROM wypozycz WHERE w_k_id = k_id AND "
         "w_zwrocono = 1)"},
        {"last rental date",
         "SELECT count(*) FROM klient WHERE IFNULL(k_ost_wyp, '') <> IFNULL((SELECT MAX(w_data_od) FROM wypozycz "
         "WHERE w_k_id = k_id), '')"},
        {"car takings", "SELECT count(*) FROM auto WHERE a_wplywy <> (SELECT IFNULL(SUM(w_wplata), 0) FROM wypozycz "
                        "WHERE w_czy_auto = 1 AND w_pojazd_id = a_id AND w_zwrocono = 1)"},
        {"trailer takings", "SELECT count(*) FROM przyczep WHERE p_wplywy <> (SELECT IFNULL(SUM(w_wplata), 0) FROM "
                            "wypozycz WHERE w_czy_auto = 0 AND w_pojazd_id = p_id AND w_zwrocono = 1)"},
        {"car odometer behind its rentals",
         "SELECT count(*) FROM auto WHERE a_licznik < (SELECT IFNULL(MAX(MAX(w_licznik1, w_licznik2)), 0) FROM "
         "wypozycz WHERE w_czy_auto = 1 AND w_pojazd_id = a_id)"},
        {"odometer going back between rentals",
         "SELECT count(*) FROM wypozycz a JOIN wypozycz b ON b.w_czy_auto = 1 AND a.w_czy_auto = 1 AND "
         "b.w_pojazd_id = a.w_pojazd_id AND b.w_id > a.w_id AND a.w_zwrocono = 1 AND b.w_licznik1 < a.w_licznik2"},
        {"vehicle with two open rentals",
         "SELECT count(*) FROM (SELECT 1 FROM wypozycz WHERE w_zwrocono = 0 GROUP BY w_czy_auto, w_pojazd_id "
         "HAVING count(*) > 1) x"},
        {"rentals of one vehicle overlapping",
         "SELECT count(*) FROM wypozycz a JOIN wypozycz b ON b.w_czy_auto = a.w_czy_auto AND b.w_pojazd_id = "
         "a.w_pojazd_id AND b.w_id > a.w_id AND b.w_data_od < a.w_data_zwrotu"},
        {"contract number twice in a month",
         "SELECT count(*) FROM (SELECT 1 FROM wypozycz GROUP BY w_nr_umowy_temp, w_nr_umowy HAVING count(*) > 1) x"},
        {"contract month not the month of the rental",
         "SELECT count(*) FROM wypozycz WHERE w_nr_umowy_temp <> SUBSTR(w_data_od, 6, 2) || '/' || "
         "SUBSTR(w_data_od, 1, 4)"},
        {"open rental of a vehicle or client no longer current",
         "SELECT count(*) FROM wypozycz WHERE w_zwrocono = 0 AND (w_k_id IN (SELECT k_id FROM klient WHERE "
         "k_aktualny = 0) OR w_pojazd_id IN (SELECT a_id FROM auto WHERE a_aktualny = 0 AND w_czy_auto = 1))"},
        {"fee that is not in the fee list",
         "SELECT count(*) FROM oplaty WHERE o_sl_id NOT IN (SELECT sl_id FROM slownik WHERE sl_grupa = 'o')"},
        {"current reservations of a vehicle overlapping",
         "SELECT count(*) FROM rezerw a JOIN rezerw b ON a.r_aktualny = 1 AND b.r_aktualny = 1 AND a.rowid < b.rowid "
         "AND a.r_czy_auto = b.r_czy_auto AND a.r_pojazd_id = b.r_pojazd_id AND a.r_data_od <= b.r_data_do AND "
         "b.r_data_od <= a.r_data_do"},
        {"id counter behind the rows",
         "SELECT count(*) FROM LICZNIK WHERE (TABELA = 'KLIENT' AND NEXTID <= (SELECT MAX(k_id) FROM klient)) OR "
         "(TABELA = 'WYPOZYCZ' AND NEXTID <= (SELECT MAX(w_id) FROM wypozycz)) OR (TABELA = 'SLOWNIK' AND NEXTID <= "
         "(SELECT MAX(sl_id) FROM slownik))"},
    };
    // Every contradiction query is run, and a nonzero count names the rule that broke.
    for (const auto &c : contradictions)
        EXPECT_EQ(count(p, c.sql), 0) << c.what;

    // At test size the seed leaves 6 open rentals, at least one overdue, 900 returned rentals and
    // 200 reservations.
    EXPECT_EQ(count(p, "SELECT count(*) FROM wypozycz WHERE w_zwrocono = 0"), 6);
    EXPECT_GT(count(p, "SELECT count(*) FROM wypozycz WHERE w_zwrocono = 0 AND w_data_do < '2025-05-18'"), 0);
    EXPECT_EQ(count(p, "SELECT count(*) FROM wypozycz WHERE w_zwrocono = 1"), 900);
    EXPECT_EQ(count(p, "SELECT count(*) FROM rezerw"), 200);
    // The busy car has 200 returned rentals. The busy client has at least 60 rentals and owes
    // money, so their rows fill long archives and arrears.
    EXPECT_EQ(p.value("SELECT count(*) FROM wypozycz WHERE w_czy_auto = 1 AND w_pojazd_id = ? AND w_zwrocono = 1",
                      {r.busyCarId})
                  .toInt(),
              200);
    EXPECT_GE(p.value("SELECT count(*) FROM wypozycz WHERE w_k_id = ?", {r.busyClientId}).toInt(), 60);
    EXPECT_LT(p.value("SELECT k_saldo FROM klient WHERE k_id = ?", {r.busyClientId}).toLongLong(), 0);
    // Every client's sort key is the one the client register would store.
    QSqlQuery q = p.db().OpenQuery("SELECT k_nazwa, k_nazwa_klucz FROM klient");
    while (q.next())
        ASSERT_EQ(q.value(1).toString(), SortKey::polish(q.value(0).toString())) << q.value(0).toString().toStdString();
    // finish releases the open statement before the start-up step below writes to the same
    // database.
    q.finish();

    // The program's own start-up step finds nothing to mend and nothing to complain about.
    EXPECT_TRUE(widenRegisterNumbers(p.db()));
    EXPECT_TRUE(p.messages().shown.isEmpty());

    // A second office never goes into the same database.
    const qint64 rentals = count(p, "SELECT count(*) FROM wypozycz");
    // A second seeding with a different last argument must be refused, with the message, and must
    // leave the rental count unchanged.
    const SeedResult again = seedOffice(p.folders().databaseFile(), OfficeSize::forTests(), today, 7);
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.message.contains("zawiera już dane wypożyczalni")) << again.message.toStdString();
    EXPECT_EQ(count(p, "SELECT count(*) FROM wypozycz"), rentals);
}

TEST(StartupStep, AnExistingDatabaseGainsIndexesAndSortKeysAndKeepsEveryRow)
{
    TestProgram p;
    // A database as made before the name sort key and the newer indexes.
    for (const QString &index : Schema::indexNames())
        p.exec("DROP INDEX " + index);
    p.exec("ALTER TABLE klient DROP COLUMN k_nazwa_klucz");
    // The register numbers '7', '00000012', '123456789' and '  5 ' exercise widening: short
    // numbers are padded and the nine-digit one is kept. Client 3 is no longer current.
    p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_aktualny) VALUES (1, '7', 'Żak Piotr', 1), "
           "(2, '00000012', 'Lis Jan', 1), (3, '123456789', 'Łuczak Ewa', 0)");
    p.exec("INSERT INTO auto (a_id, a_nr, a_aktualny) VALUES (1, '  5 ', 1)");
    p.exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_zwrocono) VALUES (1, 1, 1, 1, 0)");
    p.exec("INSERT INTO rezerw (r_k_id, r_pojazd_id, r_czy_auto, r_aktualny) VALUES (2, 1, 1, 1)");

    // The start-up step must recreate the indexes, fill the sort key and gather the planner's
    // statistics, all without a message.
    ASSERT_TRUE(widenRegisterNumbers(p.db()));
    EXPECT_TRUE(p.messages().shown.isEmpty());

    // Each index that Schema names must appear exactly once in SQLite's catalogue.
    for (const QString &index : Schema::indexNames())
        EXPECT_EQ(p.value("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {index}).toInt(), 1)
            << index.toStdString();
    EXPECT_GT(p.value("SELECT count(*) FROM sqlite_stat1").toInt(), 0); // the planner's statistics
    const struct {
        const char *sql;
        QVariant expected;
    } rows[] = {
        {"SELECT group_concat(k_nr, ',') FROM (SELECT k_nr FROM klient ORDER BY k_id)", "00000007,00000012,123456789"},
        {"SELECT a_nr FROM auto", "00000005"},
        {"SELECT count(*) FROM wypozycz", 1},
        {"SELECT count(*) FROM rezerw", 1},
        {"SELECT count(*) FROM klient WHERE k_nazwa_klucz IS NULL", 0},
    };
    // Both sides are compared as text, so the expected ints 1 and 0 match the query's answer.
    for (const auto &r : rows)
        EXPECT_EQ(p.value(r.sql).toString(), r.expected.toString()) << r.sql;
    QStringList names;
    const PickRows picked = ClientStore(p.db()).pickList();
    for (qsizetype i = 0; i < picked.size(); ++i)
        names << picked.textAt(i);
    // The list leaves out client 3, who has k_aktualny = 0. It puts Lis Jan before Żak Piotr,
    // which needs the refilled sort key.
    EXPECT_EQ(names, QStringList({"Lis Jan", "Żak Piotr"}));
}

// A later change that loses one of these indexes fails here rather than only in a benchmark.
TEST(StartupStep, FrequentStatementsUseTheirIndexes)
{
    TestProgram p;
    // Plans depend on the data and the statistics, so the office is seeded and the start-up step
    // run before any plan is read.
    ASSERT_TRUE(seedOffice(p.folders().databaseFile(), OfficeSize::forTests(), QDate(2025, 5, 18)).ok);
    ASSERT_TRUE(widenRegisterNumbers(p.db()));
    const struct {
        const char *what;
        QString sql;
        QVariantList values;
        QStringList mustUse;
        bool sortsItsAnswer; // a few hundred open rentals put in order
    } cases[] = {
        {"active rentals",
         ActiveRentals::statement(false),
         {},
         {"COVERING INDEX wypozycz_otwarte_lista", "stawka_id"},
         true},
        {"active rentals of a client", ActiveRentals::statement(true), {1, 1}, {"SEARCH w USING", "stawka_id"}, true},
        {"next contract number", RentalDesk::lastContractNumberStatement(), {"05/2025"}, {"wypozycz_umowa"}, false},
        {"client pick list", ClientStore::pickListStatement(), {}, {"COVERING INDEX klient_lista"}, false},
        {"periodic report",
         PeriodicReport::statement(),
         {"2024-01-01", "2024-12-31", "2024-01-01", "2024-12-31"},
         {"wypozycz_zwrot"},
         true},
        // The calendar's week reads only reservations running on from its first day.
        {"reservation week",
         Reservations::weekStatement(),
         {1, "2025-05-12", "2025-05-12", "2025-05-18", "2025-05-18"},
         {"MULTI-INDEX OR", "rezerw_tydzien_do", "rezerw_tydzien_od"},
         false},
        {"reservation clash",
         Reservations::clashStatement(),
         {1, 1, "2025-05-20", "2025-05-18"},
         {"rezerw_biezace"},
         false},
        // Arrears and debtors read only the rentals still unsettled, never the settled years.
        {"arrears of a client", Receivables::arrearsStatement(), {1}, {"wypozycz_zaleglosci"}, true},
        {"debtors", Receivables::debtorsStatement(), {}, {"COVERING INDEX wypozycz_zaleglosci"}, true},
    };
    // A whole pass over a table that grows with the years; walking an index that holds only the
    // unsettled rentals is not one.
    const QRegularExpression wholePass(
        QStringLiteral("SCAN (w|wypozycz|k|klient|rezerw)\\b(?! USING (COVERING )?INDEX wypozycz_zaleglosci)"));
    // Each plan must name every index in mustUse and contain no whole pass. Unless the case sorts
    // its answer, it must also contain no TEMP B-TREE. For example, "SCAN w USING COVERING INDEX
    // wypozycz_zaleglosci" passes wholePass, while "SCAN klient" fails it.
    for (const auto &c : cases) {
        const QString steps = plan(p, c.sql, c.values);
        for (const QString &index : c.mustUse)
            EXPECT_TRUE(steps.contains(index)) << c.what << ": " << steps.toStdString();
        EXPECT_FALSE(steps.contains(wholePass)) << c.what << ": " << steps.toStdString();
        if (!c.sortsItsAnswer) {
            EXPECT_FALSE(steps.contains("TEMP B-TREE")) << c.what << ": " << steps.toStdString();
        }
    }
}

// A page further down seeks to where the last one stopped and reads on through the index in
// the list's order: nothing is sorted, so the page costs the same however long the list.
TEST(StartupStep, PagesSeekThroughTheirIndexesWithoutSorting)
{
    TestProgram p;
    const SeedResult seeded = seedOffice(p.folders().databaseFile(), OfficeSize::forTests(), QDate(2025, 5, 18));
    ASSERT_TRUE(seeded.ok);
    ASSERT_TRUE(widenRegisterNumbers(p.db()));
    Database &db = p.db();
    const struct {
        const char *what;
        KeysetPages pages;
        QStringList mustUse;
    } cases[] = {
        {"client pick list", ClientStore(db).pickPages(20), {"klient_lista"}},
        {"car archive", ArchiveStore(db).vehicleRentalPages(true, seeded.busyCarId, 20), {"wypozycz_archiwum"}},
        {"client archive", ArchiveStore(db).clientRentalPages(seeded.busyClientId, 20), {"wypozycz_klient_archiwum"}},
        {"debtors", Receivables(db).debtorPages(5), {"klient_klucz", "wypozycz_zaleglosci"}},
        {"car list", VehicleStore(db, VehicleStore::Kind::Car).listPages(3), {"auto_id"}},
    };
    for (const auto &c : cases) {
        // A local copy is read because c is const.
        KeysetPages pages = c.pages;
        // The first page must hold rows and leave more to read. The statement and values planned
        // below are then those for the page after it.
        ASSERT_FALSE(pages.readRows().isEmpty()) << c.what;
        ASSERT_FALSE(pages.atEnd()) << c.what;
        const QString steps = plan(p, pages.statement(), pages.values());
        for (const QString &index : c.mustUse)
            EXPECT_TRUE(steps.contains(index)) << c.what << ": " << steps.toStdString();
        // No TEMP B-TREE means the rows come straight from the index in the list's order.
        EXPECT_FALSE(steps.contains("TEMP B-TREE")) << c.what << ": " << steps.toStdString();
    }
}

TEST(SortKey, OrdersNamesInPolishWhateverTheEngine)
{
    // Each list is in the expected order.
    const QStringList orders[] = {
        {"Lis Jan", "Łuczak Ewa", "Zając Adam", "Żak Piotr"},
        {"Cyran Adam", "Ćwik Jan", "Dudek Ewa"},
        {"Nowak", "Nowak Jan", "Nowakowski Adam"},
        {"Auto 2", "Auto 10", "Auto-Trans", "Autobus"},
        {"Eryk", "Ęba", "Fik"},
        {"Smith", "Śliwa", "Tomasz"},
        {"Renée", "Ryś", "Źrebiec", "Żurek"},
    };
    // Neighbours are compared pairwise, and since < is transitive this orders each whole list. The
    // lists require "Auto 2" before "Auto 10", L before Ł and Ź before Ż.
    for (const QStringList &order : orders)
        for (qsizetype i = 1; i < order.size(); ++i)
            EXPECT_LT(SortKey::polish(order[i - 1]), SortKey::polish(order[i]))
                << order[i - 1].toStdString() << " / " << order[i].toStdString();
    EXPECT_EQ(SortKey::polish("ŻAK piotr"), SortKey::polish("żak Piotr")); // letter case does not count
    // Only 0-9 and a-f, which every collation orders the same way.
    const QString key = SortKey::polish("Źrebiec-Łęg \"Trans\" 12 Ωmega");
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    })) << key.toStdString();
}
