// Many rows written through the engine's own fast path, read back value for value.
#include "data/BulkWriter.h"
#include "data/Database.h"
#include "support/TestProgram.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(BulkWriter, EveryKindOfValueReadsBackAsWritten)
{
    TestProgram p;
    // The string holds tabs, a backslash, a carriage return with a line feed and a literal \N.
    // Each must pass through the writer unchanged, since the read-back compares the whole string.
    const QString awkward = QStringLiteral("Zażółć\tgęślą\\jaźń\r\nlinia 2 \\N");
    {
        Transaction tx(p.db());
        BulkWriter w(p.db(), "slownik", {"sl_id", "sl_grupa", "sl_nazwa", "sl_wartosc", "sl_aktualny"});
        // Ids run from 100001 to 103000, and the reads below pick rows by these ids.
        for (int i = 1; i <= 3000; ++i) {
            w.integer(100000 + i);
            w.text(QByteArray("G"));
            // Row 2 writes NULL for sl_nazwa; the other rows write n1, n3 and so on.
            i == 2 ? w.null() : w.text(QStringLiteral("n%1").arg(i).toUtf8());
            // Row 1 gets the awkward text and row 3 gets blankText. Every other row gets an empty
            // array, which reads back as an empty string rather than NULL, as row 4 shows.
            i == 1 ? w.text(awkward.toUtf8()) : i == 3 ? w.blankText() : w.text(QByteArray());
            // i % 2 is 1 on odd rows, so the 3000 rows sum to 1500.
            w.integer(i % 2);
            ASSERT_TRUE(w.endRow());
        }
        ASSERT_TRUE(w.finish());
        BulkWriter r(p.db(), "wypozycz", {"w_id", "w_rabat", "w_licznik1"});
        r.integer(1);
        // The doubles are compared exactly on read-back, so no digits may be lost between the
        // writer and the table.
        r.real(0.1);
        r.real(123456789.123456789);
        ASSERT_TRUE(r.endRow());
        ASSERT_TRUE(r.finish());
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik WHERE sl_id > 100000").toInt(), 3000);
    EXPECT_EQ(p.value("SELECT sl_wartosc FROM slownik WHERE sl_id = 100001").toString(), awkward);
    EXPECT_TRUE(p.value("SELECT sl_nazwa FROM slownik WHERE sl_id = 100002").isNull());
    EXPECT_EQ(p.value("SELECT sl_wartosc FROM slownik WHERE sl_id = 100004").toString(), QString(""));
    EXPECT_FALSE(p.value("SELECT sl_wartosc FROM slownik WHERE sl_id = 100004").isNull());
    EXPECT_EQ(p.value("SELECT SUM(sl_aktualny) FROM slownik WHERE sl_id > 100000").toInt(), 1500);
    EXPECT_EQ(p.value("SELECT w_rabat FROM wypozycz WHERE w_id = 1").toDouble(), 0.1);
    EXPECT_EQ(p.value("SELECT w_licznik1 FROM wypozycz WHERE w_id = 1").toDouble(), 123456789.123456789);
}

TEST(BulkWriter, ARefusedWriteIsReportedAndNothingIsKept)
{
    TestProgram p;
    const int before = p.value("SELECT COUNT(*) FROM slownik").toInt();
    {
        Transaction tx(p.db());
        // A first writer succeeds inside the same transaction before the failing one starts.
        BulkWriter ok(p.db(), "slownik", {"sl_id", "sl_nazwa"});
        ok.integer(5000);
        ok.text(QByteArray("zapisany"));
        ASSERT_TRUE(ok.endRow());
        ASSERT_TRUE(ok.finish());
        BulkWriter bad(p.db(), "slownik", {"sl_id", "nie_ma_takiej"});
        bad.integer(5001);
        bad.text(QByteArray("x"));
        // With this column list, endRow and finish both fail, and the transaction is marked
        // failed, so commit refuses.
        EXPECT_FALSE(bad.endRow());
        EXPECT_FALSE(bad.finish());
        EXPECT_TRUE(tx.failed());
        EXPECT_FALSE(tx.commit());
    }
    // One report, however many rows follow.
    ASSERT_EQ(p.messages().shown.size(), 1);
    EXPECT_TRUE(p.messages().shown[0].text.startsWith(QStringLiteral("Błąd : ")));
    // The table count matches the count before, so the row from the first writer is gone as well.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik").toInt(), before);
}
