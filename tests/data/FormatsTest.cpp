/*
 * Tests of Money, which holds whole grosze as a qint64, and of the fmt helpers that turn numbers,
 * dates, times, register numbers and colours into and out of the forms the program shows and
 * stores. Typed amounts accept a comma or a full stop and are read digit by digit. Doubles are
 * rounded to whole grosze half away from zero. Shown amounts use a decimal comma, and the grouped
 * form puts a no-break space between thousands.
 */
#include "data/Formats.h"
#include "data/Money.h"

#include "support/QtPrinters.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {
// U+00A0, the no-break space that grouped amounts put between thousands.
const QChar nbsp(0x00A0);
}

TEST(Money, ParsesTypedAmountsWithCommaOrFullStop)
{
    const struct {
        const char *typed;
        bool ok;
        // The expected amount, checked only when ok is true.
        qint64 grosze;
    } cases[] = {
        {"12,50", true, 1250},
        {"12.50", true, 1250},
        {" 300 ", true, 30000},
        {"0,285", true, 29},
        {"-4,5", true, -450},
        {"1 234,56", true, 123456},
        {"", false, 0},
        {"abc", false, 0},
        {"12,5,0", false, 0},
        {"1e400", false, 0},
        // Read exactly, digit by digit: 1.005 has no exact binary form, yet rounds up.
        {"1,005", true, 101},
        {"0,2849", true, 28},
        {"-0,005", true, -1},
        {"12.", true, 1200},
        {",5", true, 50},
        {"1e3", false, 0},
        {"-", false, 0},
        {"99999999999999", false, 0},
    };
    // A case passes when has_value matches ok and, if parsed, the grosze match. For example,
    // "0,285" gives 29 but "0,2849" gives 28, so the digits past the second decide the rounding.
    for (const auto &c : cases) {
        const auto m = Money::parse(QString::fromUtf8(c.typed));
        EXPECT_EQ(m.has_value(), c.ok) << c.typed;
        if (m) {
            EXPECT_EQ(m->grosze(), c.grosze) << c.typed;
        }
    }
}

TEST(Money, ShowsThePolishWay)
{
    EXPECT_EQ(Money::fromGrosze(1250).toString(), "12,50");
    EXPECT_EQ(Money::fromGrosze(0).toString(), "0,00");
    EXPECT_EQ(Money::fromGrosze(-12000).toString(), "-120,00");
    EXPECT_EQ(Money::fromGrosze(123450).toGroupedString(), QString("1") + nbsp + "234,50");
    EXPECT_EQ(Money::fromGrosze(123456789).toGroupedString(), QString("1") + nbsp + "234" + nbsp + "567,89");
    EXPECT_EQ(Money::fromGrosze(30000).toGroupedString(), "300,00");
    // 0.125 zł is 12.5 grosze, and rounding half away from zero gives 13; for -0.125 it gives -13.
    EXPECT_EQ(Money::fromDouble(0.125).grosze(), 13); // half away from zero
    EXPECT_EQ(Money::fromDouble(-0.125).grosze(), -13);
    // 80 * 4 * 0.85 is computed in doubles and still gives exactly 27200 grosze.
    EXPECT_EQ(Money::fromDouble(80 * 4 * 0.85).grosze(), 27200);
}

TEST(Money, DoublesRoundToWholeGroszeHalfAwayFromZero)
{
    const struct {
        double zloty;
        qint64 grosze;
    } cases[] = {
        {12.34, 1234}, {-12.34, -1234}, {0.1 + 0.2, 30}, {1234567.89, 123456789},
        {0.285, 29},   {-0.285, -29},   {1.005, 101},    {2.675, 268},
        {0.2849, 28},  {0.004999, 0},   {-0.005, -1},    {99999999.995, 10000000000},
        {0.0, 0},      {1e-12, 0},      {460.0, 46000},  {33.333333, 3333},
    };
    // 99999999.995 becomes 10000000000 grosze, beyond the 32-bit range, which the qint64 holds.
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromDouble(c.zloty).grosze(), c.grosze) << c.zloty;
}

TEST(Formats, NumbersAndDates)
{
    EXPECT_EQ(fmt::fixed2(12.5), "12,50");
    // -0.001 rounds to zero and is shown without a minus sign.
    EXPECT_EQ(fmt::fixed2(-0.001), "0,00");
    EXPECT_EQ(fmt::grouped2(1234.5), QString("1") + nbsp + "234,50");
    EXPECT_EQ(fmt::general(50.4), "50,4");
    EXPECT_EQ(fmt::general(300), "300");
    EXPECT_EQ(fmt::general(123456789), "123456789");
    EXPECT_EQ(fmt::parseNumber("0,30").value(), 0.3);
    EXPECT_EQ(fmt::parseNumber("0.30").value(), 0.3);
    EXPECT_FALSE(fmt::parseNumber("x").has_value());
    EXPECT_EQ(fmt::date(QDate(2025, 5, 8)), "08.05.2025");
    EXPECT_EQ(fmt::date(QDate()), "");
    EXPECT_EQ(fmt::time(QTime(9, 5, 3)), "09:05:03");
    EXPECT_EQ(fmt::parseDate("08.05.2025"), QDate(2025, 5, 8));
    EXPECT_EQ(fmt::sqlDate(QDate(2025, 5, 8)).toString(), "2025-05-08");
    EXPECT_TRUE(fmt::sqlDate(QDate()).isNull());
    EXPECT_EQ(fmt::fromSqlDate(QVariant("2025-05-08")), QDate(2025, 5, 8));
    EXPECT_EQ(fmt::registerNumber(42), "00000042");
    // The two colour cases pin the int packing in both directions.
    EXPECT_EQ(fmt::colorToInt(QColor(255, 174, 174)), 11448063);
    EXPECT_EQ(fmt::colorFromInt(10351615), QColor(255, 243, 157));
}
