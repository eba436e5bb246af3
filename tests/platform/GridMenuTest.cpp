/*
 * Checks GridMenu's helpers on a small table with a hidden id column: CSV export, finding a row by
 * text, and printing to PDF. Messages are scripted, so the print question is answered without a
 * person. Printed jobs are written to a temporary directory and read back as text. The last test
 * uses a model that loads rows page by page, to show that search and print load every page first.
 */
#include "platform/widgets/GridMenu.h"
#include "platform/PdfText.h"
#include "platform/Printing.h"
#include "platform/widgets/RowsTable.h"
#include "support/ScriptedMessages.h"

#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Hidden id, a name and an amount; the names carry what CSV must quote.
struct Grid {
    // Row 2's name holds both a quote and a semicolon, which CSV must quote.
    QTableWidget table{3, 3};
    Grid()
    {
        table.setHorizontalHeaderLabels({"id", "Klient", "Do zapłaty"});
        table.setColumnHidden(0, true);
        const char *rows[][3] = {
            {"7", "Żak Ewa", "12,50"}, {"8", "Firma \"Kos\"; oddział", "3,00"}, {"9", "Łoś", "0,00"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                table.setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
        table.item(0, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
};

} // namespace

TEST(GridMenu, ExportsTheShownColumnsAsCsv)
{
    Grid g;
    // The hidden id column is left out. Fields are split by ";", rows end in CRLF, and a field
    // holding ";" or a quote is enclosed in quotes with inner quotes doubled.
    EXPECT_EQ(GridMenu::csvText(g.table), "Klient;Do zapłaty\r\n"
                                          "Żak Ewa;12,50\r\n"
                                          "\"Firma \"\"Kos\"\"; oddział\";3,00\r\n"
                                          "Łoś;0,00\r\n");
}

TEST(GridMenu, FindsTheNextRowHoldingTheText)
{
    Grid g;
    // The search starts after the given row (-1 means from row 0) and ignores case, Polish letters
    // included. From row 2, "," wraps round to "12,50" in row 0.
    EXPECT_EQ(GridMenu::findRow(g.table, "ŁOŚ", -1), 2);
    EXPECT_EQ(GridMenu::findRow(g.table, ",", 0), 1);
    EXPECT_EQ(GridMenu::findRow(g.table, ",", 2), 0);   // wraps round
    EXPECT_EQ(GridMenu::findRow(g.table, "8", -1), -1); // the hidden id is not searched
    ScriptedMessages m;
    GridMenu *menu = GridMenu::install(&g.table, &m, nullptr, "Lista");
    // findNext selects the row it finds; on failure it shows a message quoting the text.
    EXPECT_TRUE(menu->findNext("kos"));
    EXPECT_EQ(g.table.currentRow(), 1);
    EXPECT_FALSE(menu->findNext("Nowak"));
    EXPECT_EQ(m.texts(), QStringList({"Nie znaleziono tekstu \"Nowak\"."}));
}

TEST(GridMenu, PrintsTheGridWithItsTitle)
{
    Grid g;
    QTemporaryDir dir;
    PdfPrinting pdf(dir.path());
    ScriptedMessages m;
    // The first answer declines, so the first print makes no job; the second accepts.
    m.answer(false, "Czy rozpocząć drukowanie?");
    m.answer(true, "Czy rozpocząć drukowanie?");
    GridMenu *menu = GridMenu::install(&g.table, &m, &pdf, "Zaległe należności");
    menu->print();
    EXPECT_TRUE(pdf.jobs().isEmpty());
    menu->print();
    ASSERT_EQ(pdf.jobs().size(), 1);
    const QString text = pdfPages(pdf.jobs()[0].path).join("\n");
    for (const char *expected : {"Zaległe należności", "Klient", "Do zapłaty", "Żak Ewa", "12,50", "Łoś"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The hidden id column must not reach the printout.
    EXPECT_FALSE(text.contains("7"));
}

// A grid read page by page is searched and printed whole, not only as far as it was scrolled.
TEST(GridMenu, SearchesAndPrintsEveryPageOfAPagedGrid)
{
    RowsTableModel model({{"ID", QString()}, {"KLIENT", "Klient"}});
    // Returns a fresh generator each time, so every setPages starts again at id 0. Each call gives
    // two rows and reports more while fewer than six are given: three pages, ids 0 to 5.
    const auto sixRowsInThreePages = [] {
        return [given = 0](bool *more) mutable {
            report::Rows page;
            for (int i = 0; i < 2; ++i, ++given)
                page.append({{"ID", given}, {"KLIENT", QStringLiteral("Klient %1").arg(given)}});
            *more = given < 6;
            return page;
        };
    };
    QTableView view;
    view.setModel(&model);
    view.setColumnHidden(0, true);
    ScriptedMessages m;
    QTemporaryDir dir;
    PdfPrinting pdf(dir.path());
    GridMenu *menu = GridMenu::install(&view, &m, &pdf, "Lista");

    model.setPages(sixRowsInThreePages());
    // Only the first page is loaded; "Klient 5" sits on the third.
    ASSERT_EQ(model.rowCount(), 2);
    m.answer(true, "Czy rozpocząć drukowanie?");
    menu->print();
    ASSERT_EQ(pdf.jobs().size(), 1);
    EXPECT_TRUE(pdfPages(pdf.jobs()[0].path).join("\n").contains("Klient 5"));

    model.setPages(sixRowsInThreePages());
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(menu->findNext("Klient 5"));
    EXPECT_EQ(view.currentIndex().row(), 5);
    // Finding row 5 loaded every page, so nothing is left to fetch.
    EXPECT_FALSE(model.canFetchMore({}));
}
