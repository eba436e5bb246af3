/*
 * Tests DocumentPrinter, which fills a rich-text template with the data of a rental and asks how
 * many copies to print. It then shows a preview, asks for confirmation and prints the document
 * under the office letterhead and logo. Printing goes to PDF files through PdfPrinting, so the
 * tests read printed pages back as text, or as words with positions, through pdfPages and
 * pdfWords. DocumentsProgram seeds the database and files each test needs. pressWhenShown or a
 * copies callback answers the copies question, and scripted message answers handle the
 * confirmation. Each case builds a fresh program, so files, settings and print jobs do not carry
 * over.
 */
#include "documents/DocumentPrinter.h"
#include "documents/TfDrukUmowy.h"

#include "data/Letterhead.h"

#include "data/Settings.h"
#include "platform/PdfText.h"
#include "platform/Printing.h"
#include "platform/rtf/Rtf.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The confirmation each print asks. Tests script the answer to it, then check it was the only
// message or that it was used.
const QString kQuestion = QString::fromUtf8("Czy rozpocząć drukowanie?");

// A test program with a client, a car, a trailer, a rental, a logo and a letterhead.
class DocumentsProgram : public TestProgram {
public:
    // pdfDir is declared before pdf, so the directory already exists when its path is handed to
    // pdf here. Reordering those members would pass the path of a directory not yet constructed.
    DocumentsProgram() : pdf(pdfDir.path())
    {
        // Pointing the context's printing at pdf turns every print into a PDF job that jobs() and
        // previews() can inspect.
        ctx().printing = &pdf;
        exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_adres, k_kod, k_miasto, k_aktualny) "
             "VALUES (1, '00000001', 'Nowak Jan', 'Nowak Transport', 'ul. Polna 3', '30-001', 'Krakow', 1)");
        // The car and the trailer share id 4, so the same vehicle id passed to printFromTemplate
        // finds a vehicle whether isCar is true or false.
        exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_nr_vin, a_nr_silnika, a_licznik, a_aktualny) "
             "VALUES (4, '00000004', 'Skoda', 'Octavia', 'KR 12345', 'VIN777', 'SIL42', 15000, 1)");
        exec("INSERT INTO przyczep (p_id, p_nr, p_model, p_nr_rej, p_aktualny) "
             "VALUES (4, '00000004', 'Neptun N7', 'KR 9P', 1)");
        // Rental 9 ties client 1 to vehicle 4 as a car. Contract number 7 with temp number
        // '05/2025' is printed as "7/05/2025".
        exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_trasa, w_godzina, w_nr_umowy, "
             "w_nr_umowy_temp) VALUES (9, 1, 4, 1, 'Krakow - Zakopane', '10:15:00', 7, '05/2025')");
        // The letterhead is read from naglowek.rtf in the database folder, and the logo tests
        // below remove or overwrite that file.
        writeRtf("naglowek.rtf", "BIURO WYNAJMU ACME\nul. Testowa 5");
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        // The logo setting holds this full path, so tests can delete or overwrite the file while
        // the setting stays.
        logoPath = folders().databaseFolder + "logo.png";
        logo.save(logoPath);
        SettingsDictionary(db()).setLogo(logoPath);
    }

    void writeRtf(const QString &name, const QString &text)
    {
        QTextDocument doc;
        doc.setPlainText(text);
        // An ASSERT in a void helper ends only the helper, so the calling test continues after a
        // failed write and fails on its own checks.
        ASSERT_TRUE(rtf::writeFile(folders().databaseFolder + name, doc));
    }

    DocumentValues contract() const
    {
        // Rental 9 as a contract: 3 days at 12000 grosze, that is 120,00 zł, a day.
        DocumentValues v;
        v.rentalId = 9;
        v.documentKind = DocumentValues::Contract;
        v.days = 3;
        v.dailyRate = Money::fromGrosze(12000);
        return v;
    }

    bool print(bool isCar, const DocumentValues &v, int copies = 1)
    {
        DocumentPrinter printer(ctx(), &work);
        // The callback records the number the printer proposes and answers with copies. The
        // reference captures hold because printFromTemplate calls it before returning.
        printer.setCopiesQuestion([&](int proposed) {
            proposedCopies = proposed;
            return std::optional<int>(copies);
        });
        // Vehicle 4 and client 1 are the ids seeded above. The date appears as 18.05.2025 in the
        // filled text.
        return printer.printFromTemplate(isCar, 4, 1, QDate(2025, 5, 18), v);
    }

    // Pages of the most recent PDF job only, or an empty list when nothing was printed.
    QStringList printedPages() const { return pdf.jobs().isEmpty() ? QStringList() : pdfPages(pdf.jobs().last().path); }

    QTemporaryDir pdfDir;
    PdfPrinting pdf;
    QTextDocument work;
    QString logoPath;
    // -1 means the copies question was never asked.
    int proposedCopies = -1;
};

// Presses a button of the modal dialog once it is up.
void pressWhenShown(const QString &dialog, const QString &button)
{
    // The dialog appears only inside the modal loop that the later print call starts, so a
    // parentless timer polls for it and frees itself with deleteLater once done.
    auto *timer = new QTimer;
    // The counter is shared so every copy of the lambda sees one count. 500 polls at 10 ms give
    // the dialog about five seconds to appear.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->objectName() == dialog) {
            // deleteLater only schedules deletion, so stopping the timer afterwards in the same
            // slot still acts on a live object.
            timer->deleteLater();
            timer->stop();
            if (auto *b = w->findChild<QPushButton *>(button))
                b->click();
            else
                ADD_FAILURE() << "no button " << button.toStdString();
        } else if (++*tries > 500) {
            timer->deleteLater();
            timer->stop();
            ADD_FAILURE() << "dialog " << dialog.toStdString() << " never shown";
        }
    });
    timer->start(10);
}

} // namespace

TEST(DocumentPrinter, PrintsTheFilledContractOnTheLetterheadInTheCopiesAsked)
{
    DocumentsProgram p;
    p.writeRtf("umowaA.rtf", "Umowa nr [NR UMOWY] z dnia [DATA]\nNajemca: [DANE KLIENTA], [FIRMA]\n"
                             "Pojazd: [MARKA I TYP] [NR REJESTRACYJNY], silnik [NR SILNIKA]\nTrasa: [TRASA]");
    // UMA_ILEEGZ in group "um" makes the copies dialog propose 3.
    SettingsDictionary(p.db()).replaceGroup("um", {{"UMA_ILEEGZ", "3"}});
    p.messages().answer(true, kQuestion);

    // The copies dialog proposes the setting; "Drukuj" unchanged prints three copies.
    DocumentPrinter printer(p.ctx(), &p.work);
    // The real TfKopie dialog is used, so the proposed number reaches the print job only through
    // its field.
    pressWhenShown("TfKopie", "bDrukuj");
    EXPECT_TRUE(printer.printFromTemplate(true, 4, 1, QDate(2025, 5, 18), p.contract()));

    // One preview is shown before the confirmation question.
    EXPECT_EQ(p.pdf.previews(), 1);
    ASSERT_EQ(p.pdf.jobs().size(), 1);
    EXPECT_EQ(p.pdf.jobs().first().copies, 3);
    EXPECT_EQ(p.messages().texts(), QStringList{kQuestion}); // no warnings: logo and letterhead found
    // Pages are joined so a match cannot fail on a page break. The contract number, date, client
    // and vehicle values each come from the seeded rows.
    const QString page = p.printedPages().join("");
    for (const char *expected :
         {"BIURO WYNAJMU ACME", "Umowa nr 7/05/2025 z dnia 18.05.2025", "Najemca: Nowak Jan, Nowak Transport",
          "Pojazd: Skoda Octavia KR 12345, silnik SIL42", "Trasa: Krakow - Zakopane"})
        EXPECT_TRUE(page.contains(expected)) << expected << "\n" << page.toStdString();
    // The work editor keeps the filled text until the next document.
    EXPECT_TRUE(p.work.toPlainText().startsWith("Umowa nr 7/05/2025"));
}

TEST(DocumentPrinter, ALongBodyRunsOverPagesWithTheLetterheadOnEach)
{
    DocumentsProgram p;
    QStringList lines;
    // Zero-padded numbers always have three digits, so the pattern below captures each one and the
    // captured strings compare in order.
    for (int i = 1; i <= 120; ++i)
        lines << QString("Punkt %1 umowy dla [DANE KLIENTA]").arg(i, 3, 10, QLatin1Char('0'));
    p.writeRtf("umowaA.rtf", lines.join('\n'));
    p.messages().answer(true, kQuestion);
    ASSERT_TRUE(p.print(true, p.contract()));

    const QStringList pages = p.printedPages();
    // 120 lines plus the letterhead band on every page do not fit on fewer than three pages.
    ASSERT_GE(pages.size(), 3);
    QStringList seen;
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains("BIURO WYNAJMU ACME")) << page.toStdString();
        EXPECT_TRUE(page.contains("ul. Testowa 5"));
        // Only lines with the client filled in are counted, so a line whose placeholder stayed
        // unreplaced would be missing from seen.
        const auto matches = QRegularExpression("Punkt (\\d{3}) umowy dla Nowak Jan").globalMatch(page);
        for (auto it = matches; it.hasNext();)
            seen << it.next().captured(1);
    }
    // Every line once, in order: nothing lost or repeated where the pages break.
    QStringList expected;
    for (int i = 1; i <= 120; ++i)
        expected << QString("%1").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(seen, expected);
}

TEST(DocumentPrinter, MissingLogoOrLetterheadOnlyWarns)
{
    const QString noLogo = letterhead::missingLogoText();
    const QString noLetterhead = letterhead::missingLetterheadText();
    // A damaged file is named in its message; the page goes on without it.
    const QString badLogo = "damaged logo", badLetterhead = "damaged letterhead";
    // Each case sets up the logo and letterhead, then compares the warning messages, in order,
    // with its list.
    const struct {
        const char *name;
        const char *logo; // "" no setting, "missing" a file that is not there, "garbage" not a picture
        bool letterhead;
        QStringList warnings;
        bool letterheadDamaged = false;
    } cases[] = {
        {"no logo setting", "", true, {noLogo}},
        {"logo file gone", "missing", true, {noLogo}},
        {"logo not a picture", "garbage", true, {badLogo}},
        {"no letterhead", "ok", false, {noLetterhead}},
        {"letterhead not rich text", "ok", false, {badLetterhead}, true},
        {"neither", "", false, {noLogo, noLetterhead}},
    };
    for (const auto &c : cases) {
        DocumentsProgram p;
        p.writeRtf("umowaA.rtf", "Umowa dla [DANE KLIENTA]");
        // "ok" matches no branch, so the fixture's logo file and setting are left as they are.
        const QString logo = QString::fromLatin1(c.logo);
        if (logo.isEmpty()) {
            SettingsDictionary(p.db()).setLogo(QString());
        } else if (logo == "missing") {
            QFile::remove(p.logoPath);
        } else if (logo == "garbage") {
            // Opening write-only truncates the logo file, so it exists but holds text instead of
            // an image.
            QFile f(p.logoPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("this is no picture");
        }
        const QString letterheadPath = p.folders().databaseFolder + "naglowek.rtf";
        if (c.letterheadDamaged) {
            QFile f(letterheadPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("PK\x03\x04 not a rich text file");
        } else if (!c.letterhead) {
            QFile::remove(letterheadPath);
        }
        p.messages().answer(true, kQuestion);

        EXPECT_TRUE(p.print(true, p.contract())) << c.name;
        QStringList warnings;
        // Damaged-file messages are matched by their start, which names the file by its native
        // path. They are mapped to fixed labels so the list compares exactly.
        for (const auto &s : p.messages().shown)
            if (s.icon == Messages::Icon::Warning) {
                if (s.text.startsWith("Nie można odczytać logo firmy z pliku " + QDir::toNativeSeparators(p.logoPath)))
                    warnings << badLogo;
                else if (s.text.startsWith("Nie można odczytać nagłówka dokumentów z pliku " +
                                           QDir::toNativeSeparators(letterheadPath)))
                    warnings << badLetterhead;
                else
                    warnings << s.text;
            }
        EXPECT_EQ(warnings, c.warnings) << c.name;
        ASSERT_EQ(p.pdf.jobs().size(), 1) << c.name;
        const QString page = p.printedPages().join("");
        EXPECT_TRUE(page.contains("Umowa dla Nowak Jan")) << c.name;
        EXPECT_EQ(page.contains("BIURO WYNAJMU ACME"), c.letterhead) << c.name;
        // With neither a logo nor a letterhead the text starts at the top margin, not below an
        // empty band.
        double top = 0;
        // The vertical position of the word "Umowa" on the printed page is taken from the PDF's
        // word boxes.
        for (const PdfWord &w : pdfWords(p.pdf.jobs().last().path))
            if (w.text == "Umowa")
                top = w.yMin;
        // 72 points per inch over 25.4 mm is about 2.835 points per millimetre. So 20 mm is about
        // 56.7 points and 55 mm about 155.9.
        const double mm = 72 / 25.4;
        // "neither" is the only case with neither a logo nor a letterhead.
        if (QLatin1String(c.name) == QLatin1String("neither")) {
            EXPECT_LT(top, 20 * mm) << c.name;
        } else {
            // With a logo or a letterhead the body starts below the band they take up.
            EXPECT_GT(top, 55 * mm) << c.name;
        }
    }
}

// The templates a new office gets: every amount that makes up what the client pays is on the
// page, and each fits on one A4 sheet under the letterhead even with long data.
TEST(DocumentPrinter, DefaultTemplatesShowTheSettlementOnOnePage)
{
    const struct {
        bool isCar;
        int kind;
        const char *file;
        QStringList lines;
    } cases[] = {
        {true,
         DocumentValues::Contract,
         "umowaA.rtf",
         {"Najem za 3 dni według stawki: 360,00 zł", "Rabat od kwoty za najem: 12,5 %", "Kaucja (zwrotna): 500,00 zł",
          "Do zapłaty (najem po rabacie, opłaty i kaucja): 865,00 zł"}},
        {false,
         DocumentValues::Contract,
         "umowaP.rtf",
         {"Najem za 3 dni według stawki: 360,00 zł", "Rabat od kwoty za najem: 12,5 %",
          "Do zapłaty (najem po rabacie, opłaty i kaucja): 865,00 zł"}},
        {true,
         DocumentValues::ReturnProtocol,
         "zwrotA.rtf",
         {"Najem za 3 dni po 120,00 zł za dobę: 360,00 zł", "Rabat od kwoty za najem: 12,5 %",
          "Kaucja zwrócona: 500,00 zł"}},
        {false,
         DocumentValues::ReturnProtocol,
         "zwrotP.rtf",
         {"Najem za 3 dni po 120,00 zł za dobę: 360,00 zł", "Kaucja zwrócona: 500,00 zł"}},
    };
    for (const auto &c : cases) {
        DocumentsProgram p;
        const QString file = QLatin1String(c.file);
        // The templates come from the built-in resources under ":/defaults/" and are copied where
        // the printer looks for them.
        ASSERT_TRUE(QFile::copy(":/defaults/" + file, p.folders().databaseFolder + file)) << c.file;
        // A long client name, company and address push the layout toward a second page.
        p.exec("UPDATE klient SET k_nazwa = ?, k_firma = ?, k_adres = ? WHERE k_id = 1",
               {"Brzęczyszczykiewicz-Wolańska Grzegorzewska Konstancja Maria",
                "Przedsiębiorstwo Handlowo-Usługowe Transport Ciężarowy i Osobowy Sp. z o.o.",
                "ul. Generała Władysława Andersa 123 lok. 45"});
        DocumentValues v = p.contract();
        // Only the kind changes between cases. Every amount is in grosze: 36000 is "360,00 zł",
        // 50000 is "500,00 zł" and 86500 is "865,00 zł".
        v.documentKind = c.kind;
        v.chargedDays = 3;
        v.discountPercent = 12.5;
        v.amountByRate = Money::fromGrosze(36000);
        v.deposit = Money::fromGrosze(50000);
        v.amountDue = Money::fromGrosze(86500);
        // Fees are given as finished text and appear as written.
        v.feesText = "Fotelik dziecięcy 20,00 zł, Mycie 25,00 zł, Wydanie poza godzinami pracy 50,00 zł";
        p.messages().answer(true, kQuestion);
        ASSERT_TRUE(p.print(c.isCar, v)) << c.file;
        const QStringList pages = p.printedPages();
        // A single page proves the long data still fits on one sheet.
        EXPECT_EQ(pages.size(), 1) << c.file;
        // Amounts are grouped with non-breaking spaces, which become plain spaces here so the
        // expected lines can use ordinary ones.
        const QString text = pages.join("").replace(QChar(0xA0), ' ');
        for (const QString &line : c.lines)
            EXPECT_TRUE(text.contains(line)) << c.file << ": " << line.toStdString() << "\n" << text.toStdString();
        // No "[" left means every placeholder in the default template was filled.
        EXPECT_FALSE(text.contains("[")) << c.file << "\n" << text.toStdString();
    }
}

TEST(DocumentPrinter, NothingIsPrintedWhenCancelledDeclinedOrTheTemplateIsBad)
{
    const struct {
        const char *name;
        const char *templateData;  // nullptr: no template file
        std::optional<int> copies; // nothing: "Anuluj"
        std::optional<bool> answer;
        int previews;
        bool errorShown;
    } cases[] = {
        {"copies cancelled", "{\\rtf1\\ansi Umowa}", std::nullopt, std::nullopt, 0, false},
        {"printing declined", "{\\rtf1\\ansi Umowa}", 1, false, 1, false},
        {"template missing", nullptr, 1, std::nullopt, 0, true},
        {"template damaged", "PK\x03\x04 not a rich text file", 1, std::nullopt, 0, true},
    };
    // "copies cancelled" stops before the preview, and "printing declined" stops at the
    // confirmation after one preview. A missing or unreadable template stops with an error naming
    // umowaA.rtf before anything is shown.
    for (const auto &c : cases) {
        DocumentsProgram p;
        // When templateData is null no file is written, which gives the missing-template case.
        if (c.templateData) {
            QFile f(p.folders().databaseFolder + "umowaA.rtf");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.templateData);
        }
        if (c.answer)
            p.messages().answer(*c.answer, kQuestion);
        DocumentPrinter printer(p.ctx(), &p.work);
        // The callback returns the case's copies, and nullopt acts as "Anuluj".
        printer.setCopiesQuestion([&](int) { return c.copies; });

        EXPECT_FALSE(printer.printFromTemplate(true, 4, 1, QDate(2025, 5, 18), p.contract())) << c.name;
        EXPECT_TRUE(p.pdf.jobs().isEmpty()) << c.name;
        EXPECT_EQ(p.pdf.previews(), c.previews) << c.name;
        // Every scripted answer must have been used, which ties the confirmation question to the
        // declined case.
        EXPECT_TRUE(p.messages().allAnswered()) << c.name;
        bool error = false;
        for (const auto &s : p.messages().shown)
            error |= s.icon == Messages::Icon::Error && s.text.contains("umowaA.rtf");
        EXPECT_EQ(error, c.errorShown) << c.name;
    }
}

TEST(DocumentPrinter, EachKindUsesItsTemplateCopiesSettingAndFormatting)
{
    const struct {
        bool isCar;
        int kind;
        const char *file;
        const char *group;
        const char *copiesName;
        const char *copiesValue; // nullptr: no setting
        int proposed;
    } cases[] = {
        {true, DocumentValues::Contract, "umowaA.rtf", "um", "UMA_ILEEGZ", nullptr, 1},
        {false, DocumentValues::Contract, "umowaP.rtf", "ump", "UMP_ILEEGZ", "2", 2},
        {true, DocumentValues::ReturnProtocol, "zwrotA.rtf", "zwa", "ZWA_ILEEGZ", "4", 4},
        {false, DocumentValues::ReturnProtocol, "zwrotP.rtf", "zwp", "ZWP_ILEEGZ", "0", 1},
    };
    for (const auto &c : cases) {
        DocumentsProgram p;
        // All four templates exist and each names itself, so the filled text shows which file the
        // kind selected.
        for (const char *f : {"umowaA.rtf", "umowaP.rtf", "zwrotA.rtf", "zwrotP.rtf"})
            p.writeRtf(f, QString("Szablon %1 [MARKA I TYP]").arg(f));
        // With no setting the proposal is 1, and the "0" setting also yields 1, as the case table
        // expects.
        if (c.copiesValue)
            SettingsDictionary(p.db()).replaceGroup(c.group, {{c.copiesName, c.copiesValue}});
        // Formats are kept per document kind and indexed by documentKindOf. Changing only this
        // kind's entry checks that the printer reads the matching one.
        DocumentFormat &format = p.ctx().documentFormats[size_t(documentKindOf(c.isCar, c.kind))];
        format.fontName = "Arial";
        format.fontSize = 16;
        format.bold = true;
        // alignmentCode 2 is expected below as horizontal centring.
        format.alignmentCode = 2;
        DocumentValues v = p.contract();
        v.documentKind = c.kind;
        // Declining the confirmation stops the print, yet the work document already holds the
        // filled, formatted text checked below.
        p.messages().answer(false, kQuestion);

        p.print(c.isCar, v);
        EXPECT_EQ(p.proposedCopies, c.proposed) << c.file;
        // [MARKA I TYP] becomes make and model for the car and the model alone for the trailer.
        EXPECT_EQ(p.work.toPlainText(), QString("Szablon %1 %2").arg(c.file, c.isCar ? "Skoda Octavia" : "Neptun N7"));
        const QTextBlock block = p.work.begin();
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << c.file;
        QTextCursor cursor(block);
        // charFormat() gives the format of the character before the cursor, so the cursor steps
        // past the first character to read its format.
        cursor.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(cursor.charFormat().fontPointSize(), 16) << c.file;
        EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold) << c.file;
    }
}
