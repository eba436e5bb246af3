/*
 * Tests the band report engine by building reports in code, writing them to PDF or rendering one
 * page to an image, and checking the result through pdftotext text and word boxes, pixel colours,
 * the preview dialog's widgets or a recording printer. Four of the tests share buildListReport,
 * which puts one band of each kind into the report so that the placement of header, title, column
 * titles, detail rows, summary and footer can be checked page by page. Rows come either from an
 * SQL query through readRows or from literal rows given to setRows, and expression bands read
 * fields through fieldValue.
 */
#include "platform/report/Report.h"
#include "platform/report/Output.h"

#include "platform/PdfText.h"
#include "platform/Printing.h"
#include "support/TestProgram.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A list report of the kind the office prints: letterhead-like header, title, column titles,
// one line per row, a total and a footer.
void buildListReport(Report &r)
{
    // Heights and rectangles are in millimetres of paper, which the PDF frame arithmetic and the
    // one-pixel-per-millimetre rendering below rely on.
    Band &header = r.band(BandKind::PageHeader, 20);
    header.addLabel("qlNaglowek", QRectF(0, 0, 120, 8), "NAGLOWEK RAPORTU");
    Band &title = r.band(BandKind::Title, 12);
    title.frame = Frame::all();
    title.addLabel("qlTytul", QRectF(2, 2, 120, 8), "TYTUL RAPORTU");
    Band &columns = r.band(BandKind::ColumnHeader, 8);
    columns.addLabel("c1", QRectF(0, 0, 30, 6), "Numer");
    columns.addLabel("c2", QRectF(40, 0, 60, 6), "Opis");
    Band &detail = r.band(BandKind::Detail, 9);
    detail.addField("nr", QRectF(0, 0, 30, 6), "NR");
    detail.addField("opis", QRectF(40, 0, 60, 6), "opis");
    // The expression doubles NR, so row 100 prints "kwota 200", the string the first test looks
    // for; right alignment keeps it at the right edge of its 40 mm box.
    detail
        .addExpression("kwota", QRectF(110, 0, 40, 6),
                       [](const Row &row) { return QString("kwota %1").arg(fieldValue(row, "nr").toInt() * 2); })
        ->alignment = Qt::AlignRight | Qt::AlignTop;
    Band &summary = r.band(BandKind::Summary, 10);
    // Captures the report by reference and sums NR over all rows, ignoring the row passed in, so
    // the report must still exist when the band is printed; rows 1 to 100 give 5050, and no rows
    // give "RAZEM 0".
    summary.addExpression("suma", QRectF(0, 0, 100, 8), [&r](const Row &) {
        int total = 0;
        for (const Row &row : *r.rows())
            total += fieldValue(row, "NR").toInt();
        return QString("RAZEM %1").arg(total);
    });
    Band &footer = r.band(BandKind::PageFooter, 6);
    footer.addLabel("stopka", QRectF(100, 0, 90, 5), "Wydruk z programu Drivana");
}

} // namespace

TEST(Report, BandsRepeatPerPageRowAndReport)
{
    TestProgram p;
    // The recursive CTE yields 100 rows with columns "nr" and "OPIS", while the bands ask for "NR"
    // and "opis", so the expectations below hold only if field names match regardless of case.
    QSqlQuery q = p.db().OpenQuery("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100) "
                                   "SELECT x AS nr, 'Wiersz ' || x AS OPIS FROM n");
    Report r("Lista");
    buildListReport(r);
    r.setRows(readRows(q));
    ASSERT_EQ(r.rows()->size(), 100);

    QTemporaryDir dir;
    const QString path = dir.filePath("lista.pdf");
    ASSERT_TRUE(writePdf(r, path));
    const QStringList pages = pdfPages(path);
    ASSERT_GE(pages.size(), 3);
    // The page count that the report computes for itself must equal the pages actually written.
    EXPECT_EQ(int(pages.size()), r.pageCount());

    QStringList rows;
    // Header, column titles and footer must appear on every page, the title only on the first page
    // and the total only on the last; row numbers are gathered from all pages in order.
    for (int i = 0; i < pages.size(); ++i) {
        const QString &page = pages[i];
        EXPECT_TRUE(page.contains("NAGLOWEK RAPORTU")) << i;
        EXPECT_TRUE(page.contains("Numer")) << i;
        EXPECT_TRUE(page.contains("Wydruk z programu Drivana")) << i;
        EXPECT_EQ(page.contains("TYTUL RAPORTU"), i == 0) << i;
        EXPECT_EQ(page.contains("RAZEM 5050"), i == pages.size() - 1) << i;
        auto it = QRegularExpression("Wiersz (\\d+)").globalMatch(page);
        while (it.hasNext())
            rows << it.next().captured(1);
    }
    QStringList expected;
    for (int i = 1; i <= 100; ++i)
        expected << QString::number(i);
    // Comparing against 1 to 100 in order catches rows that are lost, repeated or reordered at
    // page breaks.
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(pages.join("").contains("kwota 200"));
}

// A value longer than its frame ends with "…" inside the frame; one that fits is printed whole.
TEST(Report, LongValuesEndWithAnEllipsisInsideTheirFrame)
{
    Report r("Nazwy");
    buildListReport(r);
    // This name cannot fit the 60 mm "opis" frame, while "Krótka nazwa" in the first row does.
    const QString longName = "Przedsiębiorstwo Handlowo-Usługowe Wypożyczalnia Samochodów i Przyczep Kowalski";
    r.setRows({{{"NR", 1}, {"OPIS", "Krótka nazwa"}}, {{"NR", 2}, {"OPIS", longName}}});
    QTemporaryDir dir;
    const QString path = dir.filePath("nazwy.pdf");
    ASSERT_TRUE(writePdf(r, path));
    const QString page = pdfPages(path).join("");
    EXPECT_TRUE(page.contains("Krótka nazwa"));
    EXPECT_FALSE(page.contains(longName));
    EXPECT_TRUE(page.contains(QString::fromUtf8("Przedsiębiorstwo Handlowo"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QChar(0x2026))) << page.toStdString();
    // The frame of the field: 40 mm from the left margin, 60 mm wide.
    const double frameRight = (10 + 40 + 60) / 25.4 * 72;
    // Only the word carrying "…" is checked: its right edge must stay inside the field's frame.
    for (const PdfWord &w : pdfWords(path)) {
        if (w.text.contains(QChar(0x2026))) {
            EXPECT_LE(w.xMax, frameRight + 0.5) << w.text.toStdString();
        }
    }
}

TEST(Report, EmptyRowsPrintThePageOnlyWhenAsked)
{
    // The same empty report is tried both ways: with printIfEmpty it has one page that carries the
    // title and "RAZEM 0", and without it there are no pages and writePdf reports failure.
    for (const bool printIfEmpty : {true, false}) {
        Report r("Pusty");
        buildListReport(r);
        r.setRows({});
        r.printIfEmpty = printIfEmpty;
        QTemporaryDir dir;
        const QString path = dir.filePath("pusty.pdf");
        // pageCount is checked before writing, so the count does not depend on a prior write.
        EXPECT_EQ(r.pageCount(), printIfEmpty ? 1 : 0);
        EXPECT_EQ(writePdf(r, path), printIfEmpty);
        if (printIfEmpty) {
            const QString page = pdfPages(path).join("");
            EXPECT_TRUE(page.contains("TYTUL RAPORTU"));
            EXPECT_TRUE(page.contains("RAZEM 0"));
            EXPECT_FALSE(page.contains("Wiersz"));
        }
    }
}

TEST(Report, RichTextBreaksBetweenLinesAcrossPagesAndIsCutToItsFrame)
{
    Report r("Tekst");
    Band &header = r.band(BandKind::PageHeader, 30);
    // The frame is 20 mm tall but holds 20 lines, so the later lines must be cut off at the frame
    // instead of spilling into the 30 mm band.
    RichText *letterhead = header.addRichText("qrtNaglowek", QRectF(0, 0, 100, 20));
    QStringList headLines;
    for (int i = 1; i <= 20; ++i)
        headLines << QString("Naglowek %1").arg(i, 2, 10, QLatin1Char('0'));
    letterhead->setPlainText(headLines.join('\n'));

    // Long paragraphs that wrap, so pages also break inside a paragraph.
    QStringList paragraphs;
    int word = 0;
    // Four paragraphs of 500 words give 2000 words numbered s0001 to s2000; padding to four digits
    // lets one regular expression pick them up in order.
    for (int p = 0; p < 4; ++p) {
        QStringList words;
        for (int i = 0; i < 500; ++i)
            words << QString("s%1").arg(++word, 4, 10, QLatin1Char('0'));
        paragraphs << words.join(' ');
    }
    RichText *body = r.band(BandKind::Detail, 50).addRichText("qrtUmowa", QRectF(0, 0, 190, 50));
    // grows lets the body run past its 50 mm band, so the text carries on over the following
    // pages.
    body->grows = true;
    body->setPlainText(paragraphs.join('\n'));

    QTemporaryDir dir;
    const QString path = dir.filePath("tekst.pdf");
    ASSERT_TRUE(writePdf(r, path));
    const QStringList pages = pdfPages(path);
    ASSERT_GE(pages.size(), 2);
    QStringList seen;
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains("Naglowek 01"));
        EXPECT_FALSE(page.contains("Naglowek 20")); // beyond the letterhead's frame
        auto it = QRegularExpression("s(\\d{4})").globalMatch(page);
        while (it.hasNext())
            seen << it.next().captured(1);
    }
    // Every word must appear exactly once and in order, so a page break inside a paragraph neither
    // drops nor repeats a line.
    ASSERT_EQ(seen.size(), word);
    for (int i = 0; i < word; ++i)
        ASSERT_EQ(seen[i].toInt(), i + 1) << "at word " << i;
}

TEST(Report, PictureIsScaledIntoItsFrameAndCentred)
{
    Report r("Obraz");
    Band &header = r.band(BandKind::PageHeader, 60);
    Picture *picture = header.addPicture("qiLogo", QRectF(0, 0, 50, 50));
    // A 200×100 image in a 50×50 frame keeps its 2:1 ratio, so it is drawn 50 wide and 25 tall and
    // centred vertically, covering x 10 to 60 and y 22.5 to 47.5 of the page.
    picture->image = QImage(200, 100, QImage::Format_RGB32);
    picture->image.fill(Qt::red);

    // One pixel per millimetre of paper, so the frame starts at (10, 10) and is 50 wide.
    const QImage page = renderPage(r, 0, QSize(210, 297));
    // (11, 35) lies just inside the left edge, while y 12 and y 58 fall inside the frame but
    // outside the drawn strip from 22.5 to 47.5.
    EXPECT_EQ(page.pixelColor(35, 35), QColor(Qt::red));   // centre of the frame
    EXPECT_EQ(page.pixelColor(11, 35), QColor(Qt::red));   // the full width is used
    EXPECT_EQ(page.pixelColor(35, 12), QColor(Qt::white)); // above the picture, which keeps 2:1
    EXPECT_EQ(page.pixelColor(35, 58), QColor(Qt::white)); // and below it
}

TEST(Report, PreviewOpensOnTheWholeFirstPageAndTurnsPages)
{
    Report r("Podglad");
    buildListReport(r);
    Rows rows;
    // Sixty rows are enough to need at least two pages, so the page buttons have somewhere to go.
    for (int i = 1; i <= 60; ++i)
        rows.append({{"NR", i}, {"OPIS", QString("Wiersz %1").arg(i)}});
    r.setRows(rows);
    const int pages = r.pageCount();
    ASSERT_GE(pages, 2);

    PreviewDialog preview(r);
    preview.resize(700, 600);
    preview.show();
    // Waiting for the window to be exposed gives the viewport its real size before the fit is
    // measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto *pageNumber = preview.findChild<QLabel *>("lStrona");
    // The label counts pages from 1, while currentPage counts from 0, as the last-page check
    // shows.
    EXPECT_EQ(pageNumber->text(), QString("Strona 1 z %1").arg(pages));
    // Zoomed to fit: the whole sheet is inside the visible area.
    auto *scroll = preview.findChild<QScrollArea *>();
    // zoom is in pixels per millimetre here, so the sheet's size in pixels is the page size in
    // millimetres times the zoom.
    const QSize sheet(qRound(r.pageSizeMm.width() * preview.zoom()), qRound(r.pageSizeMm.height() * preview.zoom()));
    EXPECT_LE(sheet.height(), scroll->viewport()->height());
    EXPECT_LE(sheet.width(), scroll->viewport()->width());

    preview.findChild<QPushButton *>("bNastepna")->click();
    EXPECT_EQ(pageNumber->text(), QString("Strona 2 z %1").arg(pages));
    preview.findChild<QPushButton *>("bOstatnia")->click();
    EXPECT_EQ(preview.currentPage(), pages - 1);
    EXPECT_FALSE(preview.findChild<QPushButton *>("bNastepna")->isEnabled());
    // A dialog built from the report alone is expected to keep its print button hidden.
    EXPECT_FALSE(preview.findChild<QPushButton *>("bDrukuj")->isVisible());
}

TEST(Printing, PdfPrintingWritesOneFilePerJobWithItsCopies)
{
    QTemporaryDir dir;
    // PdfPrinting writes into the given directory and records its previews and jobs instead of
    // sending anything to a printer.
    PdfPrinting printing(dir.path());
    Report r("Umowa 1/2025");
    r.band(BandKind::Detail, 20).addLabel("l", QRectF(0, 0, 100, 10), "TRESC");
    printing.preview(r);
    EXPECT_TRUE(printing.print(r, 3));
    EXPECT_TRUE(printing.print(r, 1));
    // The preview is counted but creates no job, so the two print calls give exactly two jobs.
    EXPECT_EQ(printing.previews(), 1);
    ASSERT_EQ(printing.jobs().size(), 2);
    EXPECT_EQ(printing.jobs()[0].copies, 3);
    EXPECT_EQ(printing.jobs()[1].copies, 1);
    EXPECT_NE(printing.jobs()[0].path, printing.jobs()[1].path);
    // Each job gets its own file, and the copy count is part of its name.
    EXPECT_TRUE(printing.jobs()[0].path.endsWith("kopie3.pdf"));
    EXPECT_TRUE(pdfPages(printing.jobs()[0].path).join("").contains("TRESC"));
}

TEST(Printing, WithoutAPrinterItSaysSoAndOffersAPdf)
{
    // The check only makes sense when no printer is installed, so machines that have one skip it.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    ScriptedMessages messages;
    SystemPrinting printing(messages);
    Report r("Umowa");
    r.band(BandKind::Detail, 20).addLabel("l", QRectF(0, 0, 100, 10), "TRESC");
    // The scripted "no" declines the offered PDF, so print returns false after exactly one
    // message, which must be a question that mentions PDF.
    messages.answer(false);
    EXPECT_FALSE(printing.print(r, 2));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().question);
    EXPECT_TRUE(messages.shown.first().text.contains("PDF"));
}
