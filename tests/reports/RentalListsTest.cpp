/*
 * Checks the lists built by RentalLists (vehicles out, overdue ones and the profit per vehicle),
 * the window and print actions that show them, and the price list print. Each test fills the
 * tables through ReportsProgram. Where order or selection matters, it reads rows straight from
 * RentalLists. It then prints through the report actions and reads the PDF text back.
 */
#include "reports/RentalLists.h"
#include "platform/PdfText.h"
#include "reports/ReportActions.h"
#include "reports/ReportsFixture.h"
#include "reports/TfWypozyczenia.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>

namespace {

// Collects one field of every row as text in the rows' order, so a whole column can be compared at
// once.
QStringList column(const report::Rows &rows, const char *field)
{
    QStringList out;
    for (const auto &row : rows)
        out << report::fieldValue(row, field).toString();
    return out;
}

} // namespace

TEST(RentalLists, OutAndOverdueOnTheDayDueAndTheDayAfter)
{
    ReportsProgram p;
    p.client(1, "Nowak Jan", "Transbud");
    p.car(1, "Skoda", "Octavia", "KR 1111");
    p.trailer(1, "Neptun N7", "KR 2P");
    // Due on the day used as today, so it is out but not yet overdue.
    p.rental(1, 1, true, 1, "2025-05-10", "2025-05-18");                    // due today
    p.rental(2, 1, false, 1, "2025-05-12", "2025-05-17");                   // due yesterday
    p.rental(3, 1, true, 1, "2025-05-01", "2025-05-02", "2025-05-02", 100); // returned
    RentalLists lists(p.db());
    const QDate today(2025, 5, 18);

    // false asks for every vehicle still out, and true (below) only for those past their due day;
    // the returned rental 3 appears in neither list.
    const report::Rows out = lists.vehiclesOut(false, today);
    // Trailers carry a "p:" prefix and cars "s:"; the trailer's text keeps a trailing blank after
    // its registration, and the comparison pins that down.
    EXPECT_EQ(column(out, "POJAZD"),
              QStringList({"p: Neptun N7, nr.rej.: KR 2P ", "s: Skoda Octavia, nr.rej.: KR 1111"}));
    EXPECT_EQ(column(out, "KLIENT"), QStringList({"Nowak Jan, Transbud", "Nowak Jan, Transbud"}));
    // On the due day itself, only the trailer, due the day before, counts as overdue.
    EXPECT_EQ(column(lists.vehiclesOut(true, today), "POJAZD"), QStringList({"p: Neptun N7, nr.rej.: KR 2P "}));
    // The day after, both are overdue, the one rented first at the top.
    EXPECT_EQ(column(lists.vehiclesOut(true, today.addDays(1)), "W_DATA_OD"),
              QStringList({"2025-05-10", "2025-05-12"}));
}

TEST(RentalLists, WindowListsPrintsAndEditsTheClient)
{
    ReportsProgram p;
    p.client(1, "Nowak Jan", "Transbud");
    p.car(1, "Skoda", "Octavia", "KR 1111");
    p.rental(1, 1, true, 1, "2025-05-10", "2025-05-12");
    // Opened as the overdue list; the single rental was due on 12.05, so it is the only row.
    TfWypozyczenia w(p.ctx(), TfWypozyczenia::Overdue);
    EXPECT_EQ(w.windowTitle(), "Wypożyczenia przeterminowane");
    QAbstractItemModel *m = w.grid()->model();
    ASSERT_EQ(m->rowCount(), 1);
    // Column 3 shows the rental's start day in dd.MM.yyyy form.
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "10.05.2025");
    EXPECT_TRUE(w.grid()->isColumnHidden(0));

    int edited = 0;
    // The editor replaces what a double click opens, so the test sees the client id the window
    // passes: the current row's client, 1.
    w.setClientEditor([&](int id) { edited = id; });
    w.grid()->setCurrentIndex(m->index(0, 1));
    w.dbgWypozyczeniaDblClick();
    EXPECT_EQ(edited, 1);

    p.messages().answer(true, kPrintQuestion);
    // Clicking the print button goes through the same question and PDF path as the report actions.
    w.findChild<QPushButton *>("bRaport")->click();
    ASSERT_EQ(p.pdf.jobs().size(), 1);
    EXPECT_EQ(p.pdf.jobs().first().title, "Drivana - Raport wypożyczeń");
    const QString text = ReportsProgram::folded(p.printedText());
    EXPECT_TRUE(text.contains("Stan na dzień 18.05.2025")) << text.toStdString();
    EXPECT_TRUE(text.contains("Wypożyczenia przeterminowane"));
    EXPECT_TRUE(text.contains("10.05.2025")) << text.toStdString();
}

TEST(PriceList, FeesBandOnlyWithFeesAndNothingWithoutRates)
{
    ReportsProgram p;
    p.messages().clear();
    // With no rates in the table, the print is refused before any preview, and the message says
    // where to enter them.
    EXPECT_FALSE(reports::printPriceList(p.ctx()));
    EXPECT_TRUE(p.messages().saw(QString::fromUtf8(
        "Brak stawek w bazie danych.\rAby wprowadzić cennik uruchom Opcje > Stawki za wypożyczenie.")));
    EXPECT_EQ(p.pdf.previews(), 0);

    // Rate 2 is not current (s_aktualny 0) and must not print. Amounts are in grosze, so 12000 and
    // 50000 print as 120,00 and 500,00.
    p.exec("INSERT INTO stawka (s_id, s_grupa, s_okres, s_kwota, s_kaucja, s_limit, s_km_ponad_limit, s_aktualny) "
           "VALUES (1, 'A', '1-3 dni', 12000, 50000, 300, 50, 1), (2, 'B', 'old', 1, 1, 1, 1, 0)");
    p.messages().answer(true, kPrintQuestion);
    EXPECT_TRUE(reports::printPriceList(p.ctx()));
    QString text = ReportsProgram::folded(p.printedText());
    EXPECT_TRUE(text.contains("Cennik")) << text.toStdString();
    EXPECT_TRUE(text.contains("1-3 dni"));
    EXPECT_TRUE(text.contains("120,00"));
    EXPECT_TRUE(text.contains("500,00"));
    EXPECT_FALSE(text.contains("old"));
    // No fees are stored yet, so the fees band is left out entirely.
    EXPECT_FALSE(text.contains("Dodatkowe opłaty"));

    // Names of very different lengths: the amounts still end in one column.
    SettingsDictionary(p.db()).insertFee(10, "Fotelik", "25,00");
    // Fees are given as text with a decimal comma; 1234,50 is wider than the others, which puts
    // the right alignment to the test.
    SettingsDictionary(p.db()).insertFee(11, "Mycie", "1234,50");
    SettingsDictionary(p.db()).insertFee(12, "Wydanie pojazdu poza godzinami pracy biura", "5,00");
    p.messages().answer(true, kPrintQuestion);
    EXPECT_TRUE(reports::printPriceList(p.ctx()));
    text = ReportsProgram::folded(p.printedText());
    EXPECT_TRUE(text.contains("Dodatkowe opłaty:")) << text.toStdString();
    EXPECT_TRUE(text.contains("Fotelik 25,00 zł")) << text.toStdString();
    QList<double> amountEnds;
    // pdfWords gives each word with its box on the page; the right edge of each "zł" is taken as
    // the end of an amount.
    for (const PdfWord &w : pdfWords(p.pdf.jobs().last().path))
        if (w.text == QString::fromUtf8("zł"))
            amountEnds << w.xMax;
    // Exactly three, one per fee, so the rates above print no "zł" of their own.
    ASSERT_EQ(amountEnds.size(), 3);
    for (double end : amountEnds)
        EXPECT_NEAR(end, amountEnds[0], 0.5);
}

TEST(ProfitReport, LargestTakingsFirstTiesByNumber)
{
    ReportsProgram p;
    p.client(1, "Nowak Jan");
    p.car(1, "Skoda", "Octavia", "KR 1");
    p.car(2, "Fiat", "Panda", "KR 2");
    p.car(3, "Opel", "Astra", "KR 3");
    p.trailer(1, "Neptun", "KR 1P");
    // Returned on the first day of the span, for car 3; rental 2, returned on the last day, goes
    // to car 1.
    p.rental(1, 1, true, 3, "2025-04-01", "2025-04-02", "2025-04-01", 10000); // first day
    p.rental(2, 1, true, 1, "2025-04-01", "2025-04-02", "2025-04-30", 10000); // last day
    p.rental(3, 1, true, 2, "2025-04-01", "2025-04-02", "2025-04-10", 20000);
    // Returned the day after the span, so car 2 counts only rental 3's 20000.
    p.rental(4, 1, true, 2, "2025-04-01", "2025-04-02", "2025-05-01", 99900); // after the span
    p.rental(5, 1, false, 1, "2025-04-01", "2025-04-02", "2025-04-10", 7000);

    // Car totals are 20000 for car 2 and 10000 each for cars 1 and 3. The tie is broken by vehicle
    // number, so 00000001 comes before 00000003. Rental 5 belongs to a trailer and stays out of
    // the car report.
    const report::Rows cars = RentalLists(p.db()).profit(true, QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(column(cars, "NR"), QStringList({"00000002", "00000001", "00000003"}));

    p.messages().answer(true, kPrintQuestion);
    EXPECT_TRUE(reports::printProfit(p.ctx(), true, QDate(2025, 4, 1), QDate(2025, 4, 30)));
    // The title as the action sets it, with no blank before the dash.
    EXPECT_EQ(p.pdf.jobs().last().title, "Drivana- Raport zysków");
    QString text = ReportsProgram::folded(p.printedText());
    EXPECT_TRUE(text.contains("Raport zysków - SAMOCHODY")) << text.toStdString();
    // 40000 grosze in all, printed here without the currency unit, unlike in the periodic report.
    EXPECT_TRUE(text.contains("Wpływy: 400,00")) << text.toStdString();
    EXPECT_FALSE(text.contains("400,00 zł"));
    EXPECT_TRUE(text.contains("Fiat Panda")) << text.toStdString();

    p.messages().answer(true, kPrintQuestion);
    // June has no returns, so the trailer report shows zero and lists no vehicle at all.
    EXPECT_TRUE(reports::printProfit(p.ctx(), false, QDate(2025, 6, 1), QDate(2025, 6, 30)));
    text = ReportsProgram::folded(p.printedText());
    EXPECT_TRUE(text.contains("Raport zysków - PRZYCZEPY"));
    EXPECT_TRUE(text.contains("Wpływy: 0,00")) << text.toStdString();
    EXPECT_FALSE(text.contains("Neptun"));
}
