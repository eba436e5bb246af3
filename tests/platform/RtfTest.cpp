/*
 * Tests the rtf reader and writer against Qt text documents. Formatted text that is written and
 * read back must describe the same; a word processor's file must open with its text and basic
 * formats; every kind of character escape must decode; damaged input must end within a time limit;
 * and file errors must name the file. describe turns a document into comparable lines of paragraph
 * and run formats, charFormat builds fully specified formats so that defaults cannot leak into
 * comparisons, and readBack reads RTF into a document owned by a QObject. The last test reads the
 * bundled contract templates and fills them through fillTemplate.
 */
#include "platform/rtf/Rtf.h"
#include "documents/TemplateFill.h"

#include "support/QtPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// One line per run of equal format and one per paragraph: what the reader of a file would notice.
QStringList describe(const QTextDocument &doc)
{
    // Each block gives one "P" line with its alignment, margins, first-line indent, spacing and
    // line height with its type, followed by one line per run.
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        lines << QStringLiteral("P align=%1 left=%2 right=%3 first=%4 above=%5 below=%6 line=%7/%8")
                     .arg(int(b.alignment() & Qt::AlignHorizontal_Mask))
                     .arg(b.leftMargin())
                     .arg(b.rightMargin())
                     .arg(b.textIndent())
                     .arg(b.topMargin())
                     .arg(b.bottomMargin())
                     .arg(b.lineHeight())
                     .arg(b.lineHeightType());
        QString last;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Resolving against the document default shows what a reader would see where the
            // format leaves family or size unset.
            const QFont font = f.font().resolve(doc.defaultFont());
            // arg fills the lowest-numbered placeholder first, so %7 receives the colour and %8
            // the superscript mark, which puts the colour last, after all the flags.
            const QString format =
                QStringLiteral("[%1 %2%3%4%5%6%8 %7] ")
                    .arg(font.family())
                    .arg(font.pointSizeF())
                    .arg(font.bold() ? "b" : "")
                    .arg(font.italic() ? "i" : "")
                    .arg(f.fontUnderline() ? "u" : "")
                    .arg(font.strikeOut() ? "s" : "")
                    .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name())
                    .arg(f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? "^" : "");
            // Neighbouring fragments with the same description are merged, so a run split into
            // several fragments still reads as one line.
            if (format == last)
                lines.last() += it.fragment().text();
            else
                lines << format + it.fragment().text();
            last = format;
        }
    }
    return lines;
}

// Every font property is set explicitly, so a run's appearance does not hang on the document's
// default font when the two documents are compared.
QTextCharFormat charFormat(const QString &family, qreal size)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    return f;
}

QTextDocument *readBack(const QByteArray &rtf, QObject *parent)
{
    // The document is parented to the caller's QObject and dies with it; EXPECT rather than ASSERT
    // lets the test go on with whatever was read, even after an error.
    auto *doc = new QTextDocument(parent);
    QString error;
    EXPECT_TRUE(rtf::read(rtf, *doc, &error)) << error.toStdString();
    return doc;
}

} // namespace

TEST(Rtf, WrittenFormattedPolishTextReadsBackIdentical)
{
    QObject owner;
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat title = charFormat("Arial", 16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(200, 0, 0));
    // The centred, bold, red 16 pt title also carries a bracketed placeholder like those in the
    // templates.
    c.insertText(QStringLiteral("Umowa najmu pojazdu nr [NR UMOWY]"), title);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(40);
    indented.setRightMargin(20);
    indented.setTextIndent(-12);
    indented.setTopMargin(6);
    indented.setBottomMargin(10);
    // The negative first-line indent and the 150% proportional line height are among the paragraph
    // settings that must survive the round trip.
    indented.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(indented, charFormat("Times New Roman", 11));
    c.insertText(QStringLiteral("Zażółć gęślą jaźń ŻÓŁĆ ĘŚĄŹŃ "), charFormat("Times New Roman", 11));
    QTextCharFormat italic = charFormat("Times New Roman", 11);
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("kursywa"), italic);
    QTextCharFormat underlined = charFormat("Times New Roman", 11);
    underlined.setFontUnderline(true);
    c.insertText(QStringLiteral(" podkreślenie\t"), underlined);
    QTextCharFormat struck = charFormat("Courier New", 9.5);
    struck.setFontStrikeOut(true);
    struck.setForeground(QColor(0, 0, 255));
    // Braces and a backslash are RTF syntax characters, so they must be escaped on write and
    // restored on read.
    c.insertText(QStringLiteral("skreślenie {nawiasy} \\ ukośnik"), struck);
    QTextCharFormat raised = charFormat("Times New Roman", 11);
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), raised);
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("druga linia € „cudzysłów” ☺ 𝄞"),
                 charFormat("Times New Roman", 11));

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right, charFormat("Arial", 10));
    c.insertBlock(right, charFormat("Arial", 10)); // an empty paragraph in the middle
    c.insertText(QStringLiteral("podpis"), charFormat("Arial", 10));
    c.insertBlock(QTextBlockFormat(), charFormat("Arial", 10)); // and an empty last one

    const QByteArray rtf = rtf::write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\ansicpg1250"));
    EXPECT_TRUE(rtf.contains("Za\\'bf\\'f3\\'b3\\'e6")) << "Polish letters go out in code page 1250";
    EXPECT_TRUE(rtf.contains("\\u9786?")) << "characters outside 1250 go out as \\uN";

    QTextDocument *back = readBack(rtf, &owner);
    EXPECT_EQ(back->toPlainText(), doc.toPlainText());
    EXPECT_EQ(describe(*back), describe(doc));
    // Written again, the file does not change: nothing drifts from save to save.
    EXPECT_EQ(rtf::write(*back), rtf);
}

TEST(Rtf, DefaultFontOfTheDocumentFillsWhatFormatsLeaveOpen)
{
    QObject owner;
    QTextDocument doc;
    doc.setDefaultFont(QFont("Courier New", 12));
    doc.setPlainText(QStringLiteral("Nagłówek firmy\nul. Długa 1"));
    QTextDocument *back = readBack(rtf::write(doc), &owner);
    // Switching the default after reading shows that family and size come from the file itself,
    // not from the document it is read into.
    back->setDefaultFont(QFont("Arial", 8));
    EXPECT_EQ(back->toPlainText(), doc.toPlainText());
    const QFont f = back->begin().begin().fragment().charFormat().font().resolve(back->defaultFont());
    EXPECT_EQ(f.family(), "Courier New");
    EXPECT_EQ(f.pointSizeF(), 12.0);

    // And what a file leaves open follows the default font of the document it is read into.
    QTextDocument open;
    open.setDefaultFont(QFont("Arial", 10));
    // With no font table, "Bez czcionki" gets no font of its own and follows Arial 10, while
    // \fs32, in half-points, makes the inner group 16 pt.
    ASSERT_TRUE(rtf::read("{\\rtf1 Bez czcionki {\\fs32 du\\'bfy}}", open));
    const QFont plain = open.begin().begin().fragment().charFormat().font().resolve(open.defaultFont());
    EXPECT_EQ(plain.family(), "Arial");
    EXPECT_EQ(plain.pointSizeF(), 10.0);
    QTextCursor end(&open);
    end.movePosition(QTextCursor::End);
    EXPECT_EQ(end.charFormat().fontPointSize(), 16.0);
}

// What a word processor writes: its own header words, a generator group, 1250 bytes and \uN
// with fallbacks, a picture, a table, paragraph spacing.
TEST(Rtf, WordProcessorFileOpensWithTextAndBasicFormatting)
{
    const QByteArray file =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\nouicompat\\deflang1045"
        "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset238{\\*\\panose 020b0604020202020204}Arial;}"
        "{\\f1\\froman\\fcharset238 Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading 1;}}"
        "{\\info{\\author Jan Kowalski}{\\title Umowa}}"
        "{\\*\\generator Edytor 10.0;}\\viewkind4\\uc1 \r\n"
        "{\\header \\pard Naglowek strony\\par}"
        "\\pard\\s1\\sa200\\sl276\\slmult1\\qc\\b\\f0\\fs32 Umowa najmu\\b0\\par\r\n"
        "\\pard\\sa200\\sl276\\slmult1\\li720\\fs22 Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9cl\\'b9 "
        "{\\cf1 czerwony} \\i kursywa\\i0  \\ul podkre\\'9clenie\\ulnone  \\strike skre\\'9clone\\strike0\\par\r\n"
        "\\pard\\f1\\lang1033 \\u321?\\u243?d\\'9f {\\uc2\\u8364\\'80\\'80} \\u-244?"
        "{\\pict\\wmetafile8\\picw100\\pich100 0102abcdef{\\*\\blipuid 00ff}}dalej"
        "{\\*\\bkmkstart zakladka}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\tab tab\\line nowa\\par\r\n"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row\r\n"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\cell D\\cell\\row\r\n"
        "\\pard\\qr\\cf2 Koniec\\par\r\n"
        "}\r\n";
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(rtf::read(file, doc, &error)) << error.toStdString();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Umowa najmu\n"
                                                "Zażółć gęślą czerwony kursywa podkreślenie skreślone\n"
                                                "Łódź € ，dalejlink\ttab\nnowa\n"
                                                "A\tB\n"
                                                "\tD\n"
                                                "Koniec"));
    // Title, Polish line, the line holding its \line break, two table rows and "Koniec" make six
    // blocks.
    EXPECT_EQ(doc.blockCount(), 6) << "a line break stays inside its paragraph, the last mark opens none";

    const QStringList d = describe(doc);
    // sa200 is 200 twips, or 10 pt, shown as 13.3333 px; sl276 with slmult1 is 276/240 = 1.15,
    // kept as 115 of type 1, proportional; li720 is 36 pt, or 48 px; \fs32 and \fs22 are
    // half-points, so 16 and 11 pt; align 4 is centre and 1 is left.
    const QStringList expected = {
        "P align=4 left=0 right=0 first=0 above=0 below=13.3333 line=115/1", // sa200, sl276 with slmult1
        "[Arial 16b auto] Umowa najmu",
        "P align=1 left=48 right=0 first=0 above=0 below=13.3333 line=115/1",
        "[Arial 11 auto] Zażółć gęślą ",
        "[Arial 11 #ff0000] czerwony",
        "[Arial 11 auto]  ",
        "[Arial 11i auto] kursywa",
        "[Arial 11 auto]  ",
        "[Arial 11u auto] podkreślenie",
        "[Arial 11 auto]  ",
        "[Arial 11s auto] skreślone",
    };
    ASSERT_GE(d.size(), expected.size());
    EXPECT_EQ(d.mid(0, expected.size()), expected);
    // The last run keeps \f1 and size 11 from earlier, since \pard resets only paragraph
    // formatting, and takes blue from \cf2.
    EXPECT_EQ(d.last(), "[Times New Roman 11 #0000ff] Koniec");
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(Rtf, ReadsCharactersOfEveryKind)
{
    const struct {
        const char *rtf;
        const char16_t *text;
    } cases[] = {
        {"{\\rtf1 \\'b3\\'f3d\\'9f}", u"łódź"}, // no code page named: 1250
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}{\\f1\\fcharset238 B;}}\\f0 caf\\'e9 \\f1 \\'b3\\'f3d\\'9f}",
         u"café łódź"},
        {"{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\}", u"a\u00A0b\u00ADc\u2011d{}\\"},
        {"{\\rtf1 \\lquote x\\rquote  \\ldblquote y\\rdblquote  \\emdash \\endash \\bullet}", u"‘x’ “y” —–•"},
        {"{\\rtf1\\uc0\\u321\\u380 a}", u"Łża"},
        {"{\\rtf1\\uc1\\u321?{\\uc3\\u380 abc}d\\u-244?}", u"Łżd，"},
        {"{\\rtf1 a\\v ukryty\\v0 b}", u"ab"},
        {"{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}", u"7"},
        {"{\\rtf1 a{\\*\\nieznana b}c{\\nieznane d}e\\nieznane2 f}", u"acdef"},
        {"{\\rtf1 a\\par\\par b\\par}", u"a\n\nb"},
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        EXPECT_TRUE(rtf::read(c.rtf, doc)) << c.rtf;
        // Raw text: the plain-text view would turn the non-breaking space into a space.
        EXPECT_EQ(doc.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), QString::fromUtf16(c.text))
            << c.rtf;
    }
}

TEST(Rtf, DamagedOrHostileInputNeverCrashesNorHangs)
{
    // Deep nesting and a great many small groups check that size alone neither crashes the reader
    // nor slows it past the time limit.
    const QByteArray deep = "{\\rtf1 start" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + " end}";
    const QByteArray manyGroups = "{\\rtf1 " + QByteArray("{\\b x}").repeated(100000) + "}";
    // Cut-off input keeps what came before the cut: an incomplete \'b or \'4 is dropped, text
    // after the outer group closes is ignored, so "Dwa" after "Jeden}}}}" is lost, and groups
    // never closed still give their text. Empty, blank, plain-text and PNG input is refused.
    const struct {
        const char *name;
        QByteArray data;
        bool accepted;
        QString text; // empty: any text will do
    } cases[] = {
        {"truncated in a word", "{\\rtf1\\ansi Zdanie\\par Dalsze \\'b", true, "Zdanie\nDalsze "},
        {"truncated in the font table", "{\\rtf1{\\fonttbl{\\f0 Ari", true, ""},
        {"unbalanced: too many closing", "{\\rtf1 Jeden}}}} Dwa}", true, "Jeden"},
        {"unbalanced: never closed", "{\\rtf1 {\\b Jeden {\\i Dwa", true, "Jeden Dwa"},
        {"100000 nested groups", deep, true, "start end"},
        {"many small groups", manyGroups, true, ""},
        {"bad hex", "{\\rtf1 a\\'zzb\\'4", true, "azzb"},
        {"backslash at the end", "{\\rtf1 a\\", true, "a"},
        {"huge numbers",
         "{\\rtf1\\fs99999999999999999999\\li-99999999999999\\cf4294967296\\f77777777777"
         "\\u99999999999?\\uc2147483648 x\\ansicpg99999999 y\\'e6}",
         true, ""},
        {"endless control word", "{\\rtf1 " + QByteArray(100000, 'a').prepend('\\') + " koniec}", true, "koniec"},
        {"bin with a huge count", "{\\rtf1 przed\\bin999999999 \x01\x02}{}} po}", true, "przed"},
        {"bin with a negative count", "{\\rtf1 a\\bin-5 b}", true, "ab"},
        {"binary junk inside", QByteArray("{\\rtf1 a\0\x01\x02\xff\x7f b}", 16), true, ""},
        {"skipped destinations never closed", "{\\rtf1 a{\\*\\foo{\\pict 0102", true, "a"},
        {"colour table damaged", "{\\rtf1{\\colortbl;\\red300\\green-5;;\\blue}\\cf1 a\\cf9 b}", true, "ab"},
        {"empty", "", false, ""},
        {"whitespace only", " \r\n\t", false, ""},
        {"not rtf", "Zwykły tekst, nie RTF", false, ""},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), false, ""},
    };
    // Each case is timed, and a read of five seconds or more counts as a hang.
    for (const auto &c : cases) {
        QTextDocument doc;
        // The earlier text shows whether a refused read left the document untouched.
        doc.setPlainText(QStringLiteral("poprzednia treść"));
        QString error;
        QElapsedTimer timer;
        timer.start();
        const bool ok = rtf::read(c.data, doc, &error);
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
        EXPECT_EQ(ok, c.accepted) << c.name;
        if (ok) {
            if (!c.text.isEmpty()) {
                EXPECT_EQ(doc.toPlainText(), c.text) << c.name;
            }
            rtf::write(doc); // whatever was read can be written
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.name;
            EXPECT_EQ(doc.toPlainText(), "poprzednia treść") << c.name << ": a refused file leaves the document alone";
        }
    }
}

TEST(Rtf, FilesAreWrittenWholeAndReportedWhenUnreadable)
{
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Treść zapisana"));
    const QString path = dir.filePath("naglowek.rtf");
    QString error;
    // A file written by writeFile must read back through readFile before the failure cases are
    // tried.
    ASSERT_TRUE(rtf::writeFile(path, doc, &error)) << error.toStdString();
    QTextDocument back;
    ASSERT_TRUE(rtf::readFile(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back.toPlainText(), "Treść zapisana");

    // Both failures must name the file in the error; the write fails because the target folder
    // does not exist.
    EXPECT_FALSE(rtf::readFile(dir.filePath("brak.rtf"), back, &error));
    EXPECT_TRUE(error.contains("brak.rtf"));
    EXPECT_FALSE(rtf::writeFile(dir.filePath("brak/folder/x.rtf"), doc, &error));
    EXPECT_TRUE(error.contains("x.rtf"));
}

TEST(Rtf, DefaultTemplatesCarryTheirPlaceholders)
{
    // Placeholders that every template must carry, along with its own list below.
    const QStringList common = {"[NR UMOWY]",    "[DANE KLIENTA]",     "[ADRES KLIENTA]",
                                "[MARKA I TYP]", "[NR REJESTRACYJNY]", "[DATA]"};
    // Placeholders that must appear exactly in the templates marked car and in none of the others.
    const QStringList carOnly = {"[NR NADWOZIA]", "[NR SILNIKA]", "[STAN LICZNIKA]"};
    const struct {
        const char *file;
        bool car;
        QStringList own;
    } templates[] = {
        {"umowaA.rtf",
         true,
         {"[TERMIN]", "[STAWKA]", "[KAUCJA]", "[DO ZAPLATY]", "[WPLACONO]", "[GODZINA]", "[OPLATY DODATKOWE]"}},
        {"umowaP.rtf",
         false,
         {"[TERMIN]", "[STAWKA]", "[KAUCJA]", "[DO ZAPLATY]", "[WPLACONO]", "[GODZINA]", "[OPLATY DODATKOWE]"}},
        {"zwrotA.rtf",
         true,
         {"[KWOTA ZA KM]", "[KWOTA DO ZWROTU]", "[NALEZNOSC LACZNA]", "[WPLATA LACZNA]", "[POZOSTALO DO ZAPLATY]"}},
        {"zwrotP.rtf",
         false,
         {"[KWOTA ZA KM]", "[KWOTA DO ZWROTU]", "[NALEZNOSC LACZNA]", "[WPLATA LACZNA]", "[POZOSTALO DO ZAPLATY]"}},
    };
    for (const auto &t : templates) {
        QTextDocument doc;
        QString error;
        // The default templates are read from the Qt resource prefix ":/defaults/", not from disk.
        ASSERT_TRUE(rtf::readFile(QStringLiteral(":/defaults/") + t.file, doc, &error))
            << t.file << error.toStdString();
        const QString text = doc.toPlainText();
        for (const QString &p : common + t.own)
            EXPECT_TRUE(text.contains(p)) << t.file << " lacks " << p.toStdString();
        for (const QString &p : carOnly)
            EXPECT_EQ(text.contains(p), t.car) << t.file << " and " << p.toStdString();
        // Filled for a client and a vehicle with nothing but a name, it still reads well.
        TemplateData empty;
        empty.isCar = t.car;
        empty.workingDate = QDate(2025, 5, 18);
        empty.client = {{"k_nazwa", "Nowak Jan"}};
        // With only the client's name known, empty placeholders must not leave stray commas, a
        // bare "nr ." or any "[" of a placeholder that was not replaced.
        const QString filled = fillTemplate(text, empty);
        for (const char *stray : {", ,", " ,", "nr .", ": ,", "["})
            EXPECT_FALSE(filled.contains(QString::fromUtf8(stray))) << t.file << " shows " << stray;
    }
}
