/*
 * Tests RateFeeEditor, which loads current rows of the stawka and slownik tables into lists of
 * entries in shown text form. It checks typed values for completeness, validity and duplicates
 * before adding or changing entries, and writes the lists back on save. Stored money is kept in
 * hundredths and shown with a comma and two decimals. Each loaded rate carries a marker that
 * tracks its state: 1 when stored and unchanged, -1 when changed, 0 when new. Deleted rows are
 * only deactivated, and new rows take ids from the LICZNIK counter.
 */
#include "settings/RateFeeEditor.h"
#include "support/TestProgram.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using Outcome = RateFeeEditor::Outcome;

namespace {

// Two stored rates of group A and one of group B; the rate counter stands at 10.
void storeRates(TestProgram &p)
{
    // Columns follow storedRates below. For example, 10000 in hundredths is shown as "100,00", and
    // 50 is shown as "0,50".
    p.exec("INSERT INTO stawka VALUES (1, 'A', '1-3 dni', 10000, 50000, 300, 50, 1)");
    p.exec("INSERT INTO stawka VALUES (2, 'A', '4-7 dni', 9000, 50000, 250.5, 50, 1)");
    p.exec("INSERT INTO stawka VALUES (3, 'B', '', 20000, 100000, 0, 100, 1)");
    // This row's last column is 0, so it is not current and is left out of rates().
    p.exec("INSERT INTO stawka VALUES (4, 'B', 'old', 1, 1, 1, 1, 0)");
    p.exec("INSERT INTO LICZNIK VALUES ('STAWKA', 10)");
}

QStringList storedRates(TestProgram &p)
{
    QStringList rows;
    // Each row is joined with '|' so that a whole table compares as one string list.
    QSqlQuery q = p.db().OpenQuery("SELECT s_id, s_grupa, s_okres, s_kwota, s_kaucja, s_limit, s_km_ponad_limit, "
                                   "s_aktualny FROM stawka ORDER BY s_id");
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 8; ++i)
            cells << q.value(i).toString();
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

TEST(RateFeeEditor, LoadsCurrentRatesInTheirShownForm)
{
    TestProgram p;
    storeRates(p);
    RateFeeEditor editor;
    editor.loadRates(p.db());
    ASSERT_EQ(editor.rates().size(), 3);
    // Marker 1 marks a stored rate that has not been changed.
    EXPECT_EQ(editor.rates()[0].marker, 1);
    // The limit 300 is shown as a plain number, while the money columns get two decimals.
    EXPECT_EQ(editor.rates()[0].entry, (RateEntry{"A", "1-3 dni", "100,00", "500,00", "300", "0,50"}));
    EXPECT_EQ(editor.rates()[1].entry.limit, "250,5");
    EXPECT_EQ(editor.rates()[2].entry.period, "");
}

TEST(RateFeeEditor, TypedMoneyAndLimitTakeTheirShownForm)
{
    struct Case {
        QString typed;
        std::optional<QString> money;
        std::optional<QString> limit;
    };
    // Dot and comma are both accepted, and spaces are trimmed. Money is rounded to two decimals
    // ("3,456" becomes "3,46"), while a limit keeps its digits. Negative, non-numeric,
    // multi-separator and empty input yield nullopt.
    const Case cases[] = {
        {"12", "12,00", "12"},
        {"12.5", "12,50", "12,5"},
        {"12,5", "12,50", "12,5"},
        {" 7 ", "7,00", "7"},
        {"0", "0,00", "0"},
        {"3,456", "3,46", "3,456"},
        {"-1", std::nullopt, std::nullopt},
        {"-0,01", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RateFeeEditor::normalizedMoney(c.typed), c.money) << c.typed.toStdString();
        EXPECT_EQ(RateFeeEditor::normalizedLimit(c.typed), c.limit) << c.typed.toStdString();
    }
}

TEST(RateFeeEditor, RefusesIncompleteInvalidAndDuplicateRates)
{
    TestProgram p;
    storeRates(p);
    RateFeeEditor editor;
    editor.loadRates(p.db());
    const RateEntry secondOfA{"A", "4-7 dni", "90,00", "500,00", "250,5", "0,50"};

    struct Case {
        const char *what;
        RateEntry entry;
        Outcome expected;
    };
    // An empty field gives Incomplete, and a value that does not parse gives Invalid. Duplicates
    // are compared after normalising and ignoring letter case, so "a", "90" and "0.5" match A,
    // "90,00" and "0,50".
    const Case cases[] = {
        {"no group", {"", "x", "1,00", "1,00", "1", "1,00"}, Outcome::Incomplete},
        {"no price", {"C", "x", "", "1,00", "1", "1,00"}, Outcome::Incomplete},
        {"no deposit", {"C", "x", "1,00", "", "1", "1,00"}, Outcome::Incomplete},
        {"no limit", {"C", "x", "1,00", "1,00", "", "1,00"}, Outcome::Incomplete},
        {"no price over limit", {"C", "x", "1,00", "1,00", "1", ""}, Outcome::Incomplete},
        {"negative deposit", {"C", "x", "1,00", "-1", "1", "1,00"}, Outcome::Invalid},
        {"limit not a number", {"C", "x", "1,00", "1,00", "dużo", "1,00"}, Outcome::Invalid},
        // the second rate of a group is found as well as the first
        {"same as a stored rate", secondOfA, Outcome::Duplicate},
        {"same, other letter case, whole number typed",
         {"a", "4-7 dni", "90", "500", "250.5", "0.5"},
         Outcome::Duplicate},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editor.submitRate(c.entry), c.expected) << c.what;
    // Refused entries add nothing to the list.
    EXPECT_EQ(editor.rates().size(), 3);

    RateEntry otherPeriod = secondOfA;
    otherPeriod.period = "8-14 dni";
    EXPECT_EQ(editor.submitRate(otherPeriod), Outcome::Added);
    RateEntry noPeriod = secondOfA;
    noPeriod.period.clear();
    EXPECT_EQ(editor.submitRate(noPeriod), Outcome::Added);
    EXPECT_EQ(editor.submitRate(noPeriod), Outcome::Duplicate); // also against rows not stored yet
    ASSERT_EQ(editor.rates().size(), 5);
    // Marker 0 marks an added rate that is not yet stored.
    EXPECT_EQ(editor.rates()[3].marker, 0);
}

TEST(RateFeeEditor, SavesChangesNewRowsAndDeletionsByMarker)
{
    TestProgram p;
    storeRates(p);
    RateFeeEditor editor;
    editor.loadRates(p.db());

    // Rate 1 is changed; rate 2 is changed and then deleted; rate 3 is deleted unchanged;
    // one new rate is kept, another is added and deleted again.
    ASSERT_TRUE(editor.beginRateChange(0));
    ASSERT_EQ(editor.submitRate({"A", "1-3 dni", "110", "500", "300", "0,50"}), Outcome::Changed);
    // A changed stored rate gets marker -1.
    EXPECT_EQ(editor.rates()[0].marker, -1);
    ASSERT_TRUE(editor.beginRateChange(1));
    ASSERT_EQ(editor.submitRate({"A", "4-7 dni", "95", "500", "300", "0,50"}), Outcome::Changed);
    editor.removeRate(1);
    editor.removeRate(1); // rate 3, now second
    ASSERT_EQ(editor.submitRate({"C", "", "1", "2", "100", "0,3"}), Outcome::Added);
    ASSERT_EQ(editor.submitRate({"D", "", "1", "2", "100", "0,3"}), Outcome::Added);
    editor.removeRate(2);
    // One entry per removal: -2 for rate 2, removed after its change, 3 for rate 3, removed
    // unchanged, and 0 for the unsaved D row.
    EXPECT_EQ(editor.deletedRates(), (QList<int>{-2, 3, 0}));

    {
        // saveRates is run inside a Transaction, which the test commits.
        Transaction tx(p.db());
        ASSERT_TRUE(editor.saveRates(p.db()));
        ASSERT_TRUE(tx.commit());
    }
    // Rate 1 keeps its id with 11000 in hundredths. Deleted rows are only deactivated and keep
    // their stored values, so rate 2 still has 9000. C takes id 10 from the counter, and D is
    // never written.
    EXPECT_EQ(storedRates(p), (QStringList{
                                  "1|A|1-3 dni|11000|50000|300|50|1",  // same id, new price
                                  "2|A|4-7 dni|9000|50000|250.5|50|0", // deactivated as stored
                                  "3|B||20000|100000|0|100|0", "4|B|old|1|1|1|1|0",
                                  "10|C||100|200|100|30|1", // the one id taken
                              }));
    // Taking one id moves the counter from 10 to 11.
    EXPECT_EQ(p.value("SELECT NEXTID FROM LICZNIK WHERE TABELA = 'STAWKA'").toInt(), 11);
}

TEST(RateFeeEditor, DeletingTheOnlyRateLeavesNoneCurrent)
{
    TestProgram p;
    p.exec("INSERT INTO stawka VALUES (5, 'A', '', 100, 0, 0, 0, 1)");
    RateFeeEditor editor;
    editor.loadRates(p.db());
    editor.removeRate(0);
    EXPECT_TRUE(editor.rates().isEmpty());
    ASSERT_TRUE(editor.saveRates(p.db()));
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM stawka WHERE s_aktualny = 1").toInt(), 0);
    // The only rate is deactivated, not deleted, so no current rate remains but the row does.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM stawka").toInt(), 1);
}

TEST(RateFeeEditor, FeesAreStoredAsShownTextAndDeactivated)
{
    TestProgram p;
    // Columns are sl_id, sl_grupa, sl_nazwa, sl_wartosc and sl_aktualny. The value is stored as
    // shown text.
    p.exec("INSERT INTO slownik VALUES (1, 'o', 'Mycie', '50,00', 1)");
    p.exec("INSERT INTO slownik VALUES (2, 'o', 'Fotelik', '15', 1)");
    p.exec("INSERT INTO slownik VALUES (3, 'o', 'Stara', '1,00', 0)");
    p.exec("INSERT INTO LICZNIK VALUES ('SLOWNIK', 20)");
    RateFeeEditor editor;
    editor.loadFees(p.db());
    ASSERT_EQ(editor.fees().size(), 2);
    // The stored "15" is shown as "15,00", and the inactive fee is not loaded.
    EXPECT_EQ(editor.fees()[1].entry, (FeeEntry{"Fotelik", "15,00"}));

    EXPECT_EQ(editor.submitFee({"", "1,00"}), Outcome::Incomplete);
    EXPECT_EQ(editor.submitFee({"x", ""}), Outcome::Incomplete);
    // The name matches regardless of case, and "50" normalises to the stored "50,00".
    EXPECT_EQ(editor.submitFee({"MYCIE", "50"}), Outcome::Duplicate);
    // The same name with another value is not a duplicate.
    EXPECT_EQ(editor.submitFee({"Mycie", "60"}), Outcome::Added);
    EXPECT_EQ(editor.submitFee({"Łańcuchy \"zimowe\"", "25.5"}), Outcome::Added);
    ASSERT_TRUE(editor.beginFeeChange(1));
    EXPECT_EQ(editor.submitFee({"Fotelik dziecięcy", "15,00"}), Outcome::Changed);
    // Removing the stored Mycie fee deactivates row 1.
    editor.removeFee(0);
    ASSERT_TRUE(editor.saveFees(p.db()));

    QStringList rows;
    QSqlQuery q =
        p.db().OpenQuery("SELECT sl_id, sl_grupa, sl_nazwa, sl_wartosc, sl_aktualny FROM slownik ORDER BY sl_id");
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString()}
                    .join('|');
    // New fees take ids 20 and 21 from the counter. They store normalised text such as "25,50",
    // and the quotes in the name are kept.
    EXPECT_EQ(rows, (QStringList{"1|o|Mycie|50,00|0", "2|o|Fotelik dziecięcy|15,00|1", "3|o|Stara|1,00|0",
                                 "20|o|Mycie|60,00|1", "21|o|Łańcuchy \"zimowe\"|25,50|1"}));
}
