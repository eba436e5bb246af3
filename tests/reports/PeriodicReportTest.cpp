/*
 * Checks the periodic rental report: which closed rentals fall in a span of return days, that each
 * rental makes its own line, how the takings add up, and what the print action puts on the page.
 * The Office fixture fills the tables once per test. paidIn reduces the report's lines to their
 * W_WPLATA amounts, so each case compares a list of grosze in the report's own order.
 */
#include "reports/PeriodicReport.h"
#include "reports/ReportActions.h"
#include "reports/ReportsFixture.h"

#include <QDate>

namespace {

// Two clients, a car and a trailer; rentals returned around a month and a year boundary.
struct Office : ReportsProgram {
    Office()
    {
        client(1, "Nowak Jan", "Transbud");
        client(2, "Kowalska Ewa", "");
        car(1, "Skoda", "Octavia", "KR 1111");
        trailer(1, "Neptun N7", "KR 2P");
        // Returned on the last day of 2024, and below on the first of 2025 and on both sides of
        // the January month end, so the spans in the test can fall right on each boundary.
        rental(1, 1, true, 1, "2024-12-20", "2024-12-30", "2024-12-31", 10000);
        rental(2, 2, false, 1, "2024-12-28", "2025-01-01", "2025-01-01", 2500);
        rental(3, 1, true, 1, "2025-01-20", "2025-01-31", "2025-01-31", 40000);
        rental(4, 1, true, 1, "2025-01-31", "2025-02-01", "2025-02-01", 5000);
        // It has no return day, so no span selects it; it shows that open rentals are left out.
        rental(5, 2, false, 1, "2025-01-30", "2025-02-05"); // still out
    }
    QList<qint64> paidIn(const QDate &from, const QDate &to)
    {
        QList<qint64> paid;
        // A fresh report is built on each call, so it reads whatever the tables hold at that
        // moment.
        for (const auto &row : PeriodicReport(db()).lines(from, to))
            paid << report::fieldValue(row, "W_WPLATA").toLongLong();
        return paid;
    }
};

} // namespace

TEST(PeriodicReport, SelectsTheRentalsReturnedWithinTheSpan)
{
    Office o;
    const struct {
        const char *name;
        QDate from, to;
        QList<qint64> paid;
    } cases[] = {
        {"no returns in the span", QDate(2025, 3, 1), QDate(2025, 3, 31), {}},
        {"first and last day included", QDate(2024, 12, 31), QDate(2025, 1, 31), {10000, 2500, 40000}},
        {"across a year", QDate(2024, 12, 30), QDate(2025, 1, 2), {10000, 2500}},
        {"across a month", QDate(2025, 1, 31), QDate(2025, 2, 28), {40000, 5000}},
        {"first day after the last", QDate(2025, 2, 1), QDate(2025, 1, 1), {}},
        {"one day", QDate(2025, 1, 1), QDate(2025, 1, 1), {2500}},
    };
    // Each span includes both of its ends. For example, 31.12.2024–31.01.2025 takes rentals 1, 2
    // and 3 (returned 31.12, 01.01 and 31.01) but not rental 4, returned 01.02. A span whose first
    // day is after its last selects nothing; its ends are not swapped.
    for (const auto &c : cases)
        EXPECT_EQ(o.paidIn(c.from, c.to), c.paid) << c.name;
}

TEST(PeriodicReport, EveryRentalIsALineAndTheTakingsAddThemUp)
{
    ReportsProgram p;
    p.client(1, "Nowak Jan", "Transbud");
    p.car(1, "Skoda", "Octavia", "KR 1111");
    p.trailer(3, "Neptun N7", "KR 2P");
    // Two rentals of the same client and car, paid the same, returned the same day.
    p.rental(1, 1, true, 1, "2025-05-01", "2025-05-03", "2025-05-03", 15000);
    // An exact copy of rental 1 apart from its id; both must still appear as separate lines.
    p.rental(2, 1, true, 1, "2025-05-01", "2025-05-03", "2025-05-03", 15000);
    p.rental(3, 1, false, 3, "2025-05-02", "2025-05-04", "2025-05-04", 123456);

    const report::Rows lines = PeriodicReport(p.db()).lines(QDate(2025, 5, 1), QDate(2025, 5, 31));
    ASSERT_EQ(lines.size(), 3);
    // 15000 + 15000 + 123456 = 153456 grosze, which prints below as 1 534,56 zł.
    EXPECT_EQ(PeriodicReport::takings(lines), Money::fromGrosze(153456));

    // Queues a yes for the print question; allAnswered then confirms the question was asked and
    // the answer used.
    p.messages().answer(true, kPrintQuestion);
    EXPECT_TRUE(reports::printPeriodic(p.ctx(), QDate(2025, 5, 1), QDate(2025, 5, 31)));
    EXPECT_TRUE(p.messages().allAnswered());
    ASSERT_EQ(p.pdf.jobs().size(), 1);
    EXPECT_EQ(p.pdf.jobs().first().title, "Drivana - Raport okresowy");
    // folded turns non-breaking spaces into blanks and collapses runs of blanks, so an amount with
    // its thousands separator can be matched as "1 534,56".
    const QString text = ReportsProgram::folded(p.printedText());
    EXPECT_TRUE(text.contains("Raport wypożyczeń za okres od 01.05.2025 do 31.05.2025")) << text.toStdString();
    EXPECT_TRUE(text.contains("Wpływy: 1 534,56 zł")) << text.toStdString();
    EXPECT_EQ(text.count("s: Skoda Octavia"), 2);
    EXPECT_EQ(text.count("150,00"), 2);
    EXPECT_TRUE(text.contains("p: Neptun N7")) << text.toStdString();
    EXPECT_TRUE(text.contains("1 234,56"));
    EXPECT_TRUE(text.contains("Nowak Jan, Transbud"));
    EXPECT_TRUE(text.contains("Wydruk z programu Drivana Strona 1 z 1")) << text.toStdString();
    // The letterhead was there: no warning.
    EXPECT_EQ(p.messages().shown.size(), 1);
}

TEST(PeriodicReport, AnEmptySpanPrintsZeroTakingsAndNoLines)
{
    ReportsProgram p;
    p.client(1, "Nowak Jan");
    p.car(1, "Skoda", "Octavia", "KR 1111");
    p.rental(1, 1, true, 1, "2025-05-01", "2025-05-03"); // open: never counted
    p.messages().answer(false, kPrintQuestion);
    // When the question is declined, the preview is still shown once, printPeriodic returns false
    // and no job reaches the PDF printer; the reversed span holds no lines either way.
    EXPECT_FALSE(reports::printPeriodic(p.ctx(), QDate(2025, 5, 10), QDate(2025, 5, 1)));
    EXPECT_EQ(p.pdf.previews(), 1);
    EXPECT_TRUE(p.pdf.jobs().isEmpty()); // declined: nothing printed

    p.messages().answer(true, kPrintQuestion);
    EXPECT_TRUE(reports::printPeriodic(p.ctx(), QDate(2025, 5, 1), QDate(2025, 5, 31)));
    const QString text = ReportsProgram::folded(p.printedText());
    // The only rental is still open, so even the whole month has no lines and the takings are
    // zero.
    EXPECT_TRUE(text.contains("Wpływy: 0,00 zł")) << text.toStdString();
    EXPECT_FALSE(text.contains("Skoda"));
}
