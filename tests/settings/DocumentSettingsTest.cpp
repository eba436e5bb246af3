/*
 * Exercises the settings window TfOpcje from end to end against a TestProgram database. Each test
 * seeds template files or setting rows, drives the window's child widgets by object name inside a
 * modal run, and then checks the database folder, the settings dictionary, the program context and
 * the PDF printer. The SettingsWindow fixture points the context's printing at a PdfPrinting, so
 * previews and print jobs become countable PDF files in a temporary folder. Saves are checked as
 * all-or-nothing: when one file cannot be written or set aside, neither files nor setting rows
 * change and no .zapis or .stary files remain.
 */
#include "maintenance/Restore.h"
#include "maintenance/RestoreFlow.h"
#include "settings/DateChecksTab.h"
#include "settings/LetterheadTab.h"
#include "settings/TfOpcje.h"

#include "data/Settings.h"
#include "documents/DocumentPrinter.h"
#include "documents/TfDrukUmowy.h"
#include "platform/PdfText.h"
#include "platform/Printing.h"
#include "platform/rtf/Rtf.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void. The failure message carries the object name, so a renamed widget is reported by name. The
// pointer is returned even when it is null.
template <typename T> T *child(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal. Tests that must tell them apart check QFileInfo::exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are built in declaration order, so pdfDir exists before pdf takes its path, and program
// exists before window takes its context.
struct SettingsWindow : ::testing::Test {
    TestProgram program;
    QTemporaryDir pdfDir;
    PdfPrinting pdf{pdfDir.path()};
    TfOpcje window{program.ctx()};

    // Every preview and print made through the context after this point goes to pdf, which counts
    // previews and records each job's path and copies.
    SettingsWindow() { program.ctx().printing = &pdf; }

    // Tests append bare file names to this path, so it is expected to end with a separator.
    QString db() const { return program.folders().databaseFolder; }
    // Opens the window modally and runs the steps inside it; a window left open is cancelled.
    int open(const std::function<void(TfOpcje &)> &steps)
    {
        // A zero-delay timer fires only once the event loop started by openModal is running, so
        // steps run against the shown window. The reject afterwards makes openModal return even
        // when steps leave the window open, so the test cannot block there.
        QTimer::singleShot(0, &window, [&] {
            steps(window);
            if (window.isVisible())
                window.reject();
        });
        // The dialog result, for example QDialog::Rejected after a restore, is passed back for
        // tests that check it.
        return window.openModal();
    }
    void writeTemplate(const QString &name, const QString &text)
    {
        // Writes the text as an RTF file straight into the database folder, the same place the
        // window loads its templates from.
        QTextDocument doc;
        doc.setPlainText(text);
        ASSERT_TRUE(rtf::writeFile(db() + name, doc));
    }
    QString setting(const QString &name)
    {
        // An absent entry comes back as the marker "<brak>", so a test can assert that a save
        // wrote no row at all.
        return SettingsDictionary(program.db()).read(name).value_or(QStringLiteral("<brak>"));
    }
    static void save(TfOpcje &w) { child<QPushButton>(w, "bZapisz")->click(); }
};

TEST_F(SettingsWindow, OpensOnAnEmptyDatabaseWithTheDefaults)
{
    open([](TfOpcje &w) {
        // The four suffixes select the per-document control sets. On an empty database each set
        // must show the same font, size 11, the first colour, 2 copies and no style button
        // pressed.
        for (const char *s : {"UmA", "UmP", "ZA", "ZP"}) {
            const QString k = QLatin1String(s);
            EXPECT_EQ(child<QComboBox>(w, "cbFont" + k)->currentText(), "Courier New") << s;
            EXPECT_EQ(child<QComboBox>(w, "cbWielkosc" + k)->currentText(), "11") << s;
            EXPECT_EQ(child<QComboBox>(w, "cbKolor" + k)->currentIndex(), 0) << s;
            EXPECT_EQ(child<QLineEdit>(w, "eIleEgz" + k)->text(), "2") << s;
            for (const char *b : {"bBold", "bItalic", "bUnderline", "bStrikeOut"})
                EXPECT_FALSE(child<QToolButton>(w, QLatin1String(b) + k)->isChecked()) << b << s;
        }
        // Among the alignment buttons checked here, only bLeft starts pressed.
        for (const char *a : {"bLeftUA", "bCenterUA", "bRightUA", "bLeftZP", "bCenter", "bRight"})
            EXPECT_FALSE(child<QToolButton>(w, QLatin1String(a))->isChecked()) << a;
        EXPECT_TRUE(child<QToolButton>(w, "bLeft")->isChecked());
        EXPECT_EQ(child<QComboBox>(w, "cbFontN")->currentText(), "Courier New");
        EXPECT_EQ(child<QComboBox>(w, "cbWielkoscN")->currentText(), "12");
        for (const char *e : {"reUmowaA", "reUmowaP", "reZwrotA", "reZwrotP", "reNaglowek"})
            EXPECT_TRUE(child<QTextEdit>(w, QLatin1String(e))->toPlainText().isEmpty()) << e;
        // Every check box in this list starts ticked when no setting row exists.
        for (const char *c : {"cbAC", "cbOC", "cbBTP", "cbZK", "cbInne"})
            EXPECT_TRUE(child<QCheckBox>(w, QLatin1String(c))->isChecked()) << c;
        EXPECT_EQ(child<QLineEdit>(w, "eLogo")->text(), "");
    });
}

TEST_F(SettingsWindow, EmptyTemplateKeepsItsFileAndEmptyLetterheadDeletesItsOwn)
{
    writeTemplate("umowaA.rtf", "Umowa [NR_UMOWY]");
    writeTemplate("naglowek.rtf", "BIURO");
    const QByteArray before = fileBytes(db() + "umowaA.rtf");
    // Clearing a template editor must leave umowaA.rtf byte for byte, while clearing the
    // letterhead editor removes naglowek.rtf together with its settings.
    open([&](TfOpcje &w) {
        EXPECT_EQ(child<QTextEdit>(w, "reUmowaA")->toPlainText(), "Umowa [NR_UMOWY]");
        child<QTextEdit>(w, "reUmowaA")->clear();
        child<QTextEdit>(w, "reNaglowek")->clear();
        // Unticking cbOC is the one check-box change, so DATA_OC is saved as False and DATA_AC as
        // True.
        child<QCheckBox>(w, "cbOC")->setChecked(false);
        save(w);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(fileBytes(db() + "umowaA.rtf"), before);
    EXPECT_FALSE(QFileInfo::exists(db() + "naglowek.rtf"));
    EXPECT_EQ(setting("NG_FONT"), "<brak>");
    EXPECT_EQ(setting("DATA_OC"), "False");
    EXPECT_EQ(setting("DATA_AC"), "True");
    // No temporary .zapis file is left beside the templates after a successful save.
    EXPECT_TRUE(QDir(db()).entryList({"*.zapis"}).isEmpty());
    // Reopening shows the text again because it is read from the untouched file.
    open([](TfOpcje &w) { EXPECT_EQ(child<QTextEdit>(w, "reUmowaA")->toPlainText(), "Umowa [NR_UMOWY]"); });
}

TEST_F(SettingsWindow, StyleButtonsActOnTheEditorAndReachPrintingOnlyWhenSaved)
{
    writeTemplate("umowaA.rtf", "Umowa");
    open([](TfOpcje &w) {
        // The style button formats the editor at once, but after Cancel neither documentFormats[0]
        // nor UMA_BOLD may change.
        child<QToolButton>(w, "bBoldUmA")->click();
        EXPECT_TRUE(QTextCursor(child<QTextEdit>(w, "reUmowaA")->document()).charFormat().font().bold());
        child<QPushButton>(w, "bAnuluj")->click();
    });
    // Index 0 of documentFormats is the entry the UmA settings feed, as the UMA_ALIGNMENT check
    // below also shows.
    EXPECT_FALSE(program.ctx().documentFormats[0].bold);
    EXPECT_EQ(setting("UMA_BOLD"), "<brak>");

    open([](TfOpcje &w) {
        EXPECT_FALSE(child<QToolButton>(w, "bBoldUmA")->isChecked());
        // Two clicks toggle underline on and off again, so the saved value is False.
        child<QToolButton>(w, "bUnderlineUmA")->click();
        child<QToolButton>(w, "bUnderlineUmA")->click();
        QTextCursor c(child<QTextEdit>(w, "reUmowaA")->document());
        // charFormat reports the character before the cursor, so stepping one character inspects
        // the first letter.
        c.movePosition(QTextCursor::NextCharacter);
        EXPECT_FALSE(c.charFormat().fontUnderline());
        child<QToolButton>(w, "bCenterUA")->click();
        child<QToolButton>(w, "bCenterUA")->click(); // one of the group stays down
        EXPECT_TRUE(child<QToolButton>(w, "bCenterUA")->isChecked());
        EXPECT_EQ(QTextCursor(child<QTextEdit>(w, "reUmowaA")->document()).blockFormat().alignment(), Qt::AlignHCenter);
        save(w);
    });
    EXPECT_EQ(setting("UMA_UNDERLINE"), "False");
    // A centred UmA template is stored as alignment code 2 and is copied into the context's format
    // at once on save.
    EXPECT_EQ(setting("UMA_ALIGNMENT"), "2");
    EXPECT_EQ(program.ctx().documentFormats[0].alignmentCode, 2);
}

TEST_F(SettingsWindow, InvalidCopiesBecomeTwo)
{
    open([&](TfOpcje &w) {
        for (const char *text : {"0", "abc", "-3", ""}) {
            QLineEdit *e = child<QLineEdit>(w, "eIleEgzZP");
            e->setText(QLatin1String(text));
            // The value is checked when the field loses focus, so the test sends the FocusOut
            // event directly instead of moving focus.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(e, &out);
            EXPECT_EQ(e->text(), "2") << text;
        }
        // Each of the four bad texts produced one message and was replaced by 2.
        EXPECT_EQ(program.messages().count("Niepoprawna wartość."), 4);
    });
}

TEST_F(SettingsWindow, PreviewsAndBlankCompanyPaper)
{
    const QString logo = db() + "logo.png";
    // A 40 by 20 picture is written to disk but not chosen yet, so the first preview still lacks a
    // logo.
    QImage(40, 20, QImage::Format_RGB32).save(logo);
    open([&](TfOpcje &w) {
        // The template preview names what the printed documents would miss.
        child<QPushButton>(w, "bPodgladUmA")->click();
        EXPECT_EQ(pdf.previews(), 1);
        EXPECT_TRUE(program.messages().saw(TfDrukUmowy::missingLogoText()));
        EXPECT_TRUE(program.messages().saw(TfDrukUmowy::missingLetterheadText()));

        // Messages are cleared so the next preview must show none at all.
        program.messages().clear();
        child<QLineEdit>(w, "eLogo")->setText(logo);
        child<QTextEdit>(w, "reNaglowek")->setPlainText("FIRMA PRÓBNA");
        child<QPushButton>(w, "bPodgladPF")->click();
        EXPECT_EQ(pdf.previews(), 2);
        EXPECT_TRUE(program.messages().shown.isEmpty());

        // The copies dialog and the question both block inside the click, so their answers are
        // queued before bDrukPF is clicked.
        whenModal("TfKopie", [](QWidget *copies) {
            child<QLineEdit>(*copies, "eIleEgz")->setText("3");
            child<QPushButton>(*copies, "bDrukuj")->click();
        });
        program.messages().answer(true, "Czy rozpocząć drukowanie?");
        child<QPushButton>(w, "bDrukPF")->click();
    });
    // One job with 3 copies is printed, and its first page carries the letterhead typed in the
    // editor.
    ASSERT_EQ(pdf.jobs().size(), 1);
    EXPECT_EQ(pdf.jobs()[0].copies, 3);
    EXPECT_TRUE(pdfPages(pdf.jobs()[0].path).value(0).contains("FIRMA PRÓBNA"));
    // Nothing was saved: the letterhead exists only in the editor.
    EXPECT_FALSE(QFileInfo::exists(db() + "naglowek.rtf"));
}

// Heights of the words of a PDF's first page, as pdftotext measures them.
QMap<QString, double> wordHeights(const QString &pdfPath)
{
    QMap<QString, double> heights;
    // The map is keyed by text, so a word that occurs twice keeps only the last height measured.
    for (const PdfWord &w : pdfWords(pdfPath))
        heights[w.text] = w.yMax - w.yMin;
    return heights;
}

TEST_F(SettingsWindow, ChosenSizePrintsAtThatSize)
{
    writeTemplate("umowaA.rtf", "Rozmiar16");
    writeTemplate("umowaP.rtf", "Rozmiar11");
    open([](TfOpcje &w) {
        child<QComboBox>(w, "cbWielkoscUmA")->setCurrentText("16");
        save(w);
    });
    EXPECT_EQ(setting("UMA_FONTSIZE"), "16");
    DocumentPrinter printer(program.ctx());
    // The copies question always answers 1, and each print uses one of the two queued
    // confirmations.
    printer.setCopiesQuestion([](int) { return std::optional<int>(1); });
    program.messages().answer(true);
    program.messages().answer(true);
    // The first call prints the template holding Rozmiar16 and the second the one holding
    // Rozmiar11, as the lookups into jobs 0 and 1 assume.
    ASSERT_TRUE(printer.printFromTemplate(true, 0, 0, QDate(2025, 5, 18), {}));
    ASSERT_TRUE(printer.printFromTemplate(false, 0, 0, QDate(2025, 5, 18), {}));
    ASSERT_EQ(pdf.jobs().size(), 2);
    const double h16 = wordHeights(pdf.jobs()[0].path).value("Rozmiar16");
    const double h11 = wordHeights(pdf.jobs()[1].path).value("Rozmiar11");
    ASSERT_GT(h11, 0);
    // The heights must scale with point size: 16/11 is about 1.455, so h16 must lie between about
    // 1.375 and 1.535 times h11.
    EXPECT_NEAR(h16 / h11, 16.0 / 11.0, 0.08);
}

TEST_F(SettingsWindow, LogoIsChosenCheckedSavedAndCleared)
{
    const QString logo = db() + "nowe-logo.png";
    QImage(40, 20, QImage::Format_RGB32).save(logo);
    const QString notAPicture = db() + "logo.txt";
    QFile f(notAPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("tekst");
    f.close();

    open([&](TfOpcje &w) {
        auto *tab = w.findChild<LetterheadTab *>();
        // setLogoChooser makes bLogo take its path from the lambda, so no dialog is needed.
        tab->setLogoChooser([&] { return notAPicture; });
        // A file that is not a picture is refused: the box stays empty and exactly one warning is
        // shown.
        child<QPushButton>(w, "bLogo")->click();
        EXPECT_EQ(child<QLineEdit>(w, "eLogo")->text(), "");
        ASSERT_EQ(program.messages().shown.size(), 1);
        EXPECT_EQ(program.messages().shown[0].icon, Messages::Icon::Warning);
        tab->setLogoChooser([&] { return logo; });
        child<QPushButton>(w, "bLogo")->click();
        EXPECT_EQ(child<QLineEdit>(w, "eLogo")->text(), logo);
        EXPECT_TRUE(program.messages().saw("Aby zapamiętać wybrane logo naciśnij klawisz <Zapisz>"));
        save(w);
    });
    // A logo inside the database folder is stored relative to it, so it moves with the folder;
    // the box still shows the whole path and printing finds the file.
    EXPECT_EQ(setting("LOGO"), "nowe-logo.png");
    program.messages().clear();
    // A fresh TfDrukUmowy resolves the relative LOGO value and finds the file, so no missing-logo
    // message appears.
    TfDrukUmowy page(program.ctx());
    page.loadLogo();
    EXPECT_FALSE(program.messages().saw(TfDrukUmowy::missingLogoText()));
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("logo.png");
    QImage(40, 20, QImage::Format_RGB32).save(outside);
    open([&](TfOpcje &w) {
        EXPECT_EQ(child<QLineEdit>(w, "eLogo")->text(), logo);
        w.findChild<LetterheadTab *>()->setLogoChooser([&] { return outside; });
        child<QPushButton>(w, "bLogo")->click();
        save(w);
    });
    // A logo outside the database folder is stored with its whole path.
    EXPECT_EQ(setting("LOGO"), outside);
    open([](TfOpcje &w) {
        child<QLineEdit>(w, "eLogo")->clear();
        save(w);
    });
    // An emptied logo box removes the LOGO row instead of storing empty text.
    EXPECT_EQ(program.value("SELECT count(*) FROM slownik WHERE sl_nazwa = 'LOGO'").toInt(), 0);
}

TEST_F(SettingsWindow, AFileThatCannotBeWrittenStopsTheWholeSave)
{
    writeTemplate("umowaA.rtf", "Stara umowa");
    writeTemplate("naglowek.rtf", "BIURO");
    // Something in the way of the new letterhead's file.
    ASSERT_TRUE(QDir().mkpath(db() + "naglowek.rtf.zapis/x"));
    open([&](TfOpcje &w) {
        child<QTextEdit>(w, "reUmowaA")->setPlainText("Nowa umowa");
        child<QTextEdit>(w, "reNaglowek")->setPlainText("NOWE BIURO");
        child<QCheckBox>(w, "cbAC")->setChecked(false);
        child<QComboBox>(w, "cbWielkoscUmA")->setCurrentText("14");
        save(w);
        // The failed save keeps the window open and reports only the file that failed.
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(program.messages().shown.size(), 1);
        EXPECT_TRUE(program.messages().shown[0].text.contains("naglowek.rtf"));
    });
    // The contract file, written earlier in the same save, is back to its old text with no .zapis
    // beside it, and neither setting row exists.
    QTextDocument doc;
    ASSERT_TRUE(rtf::readFile(db() + "umowaA.rtf", doc));
    EXPECT_EQ(doc.toPlainText(), "Stara umowa");
    EXPECT_FALSE(QFileInfo::exists(db() + "umowaA.rtf.zapis"));
    EXPECT_EQ(setting("DATA_AC"), "<brak>");
    EXPECT_EQ(setting("UMA_FONTSIZE"), "<brak>");
}

TEST_F(SettingsWindow, AFileThatCannotBeMovedInLeavesRowsAndFilesAsTheyWere)
{
    writeTemplate("umowaA.rtf", "Stara umowa A");
    writeTemplate("umowaP.rtf", "Stara umowa P");
    writeTemplate("naglowek.rtf", "BIURO");
    const QByteArray umowaP = fileBytes(db() + "umowaP.rtf");
    const QByteArray naglowek = fileBytes(db() + "naglowek.rtf");
    // The old files of umowaA.rtf and naglowek.rtf cannot be set aside; umowaP.rtf can.
    ASSERT_TRUE(QDir().mkpath(db() + "umowaA.rtf.stary/x"));
    ASSERT_TRUE(QDir().mkpath(db() + "naglowek.rtf.stary/x"));
    open([&](TfOpcje &w) {
        child<QTextEdit>(w, "reUmowaA")->setPlainText("Nowa umowa A");
        child<QTextEdit>(w, "reUmowaP")->setPlainText("Nowa umowa P");
        child<QTextEdit>(w, "reNaglowek")->setPlainText("NOWE BIURO");
        child<QCheckBox>(w, "cbAC")->setChecked(false);
        save(w);
        // One message names both blocked files and leaves out umowaP.rtf, which could be set
        // aside.
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(program.messages().shown.size(), 1);
        const QString text = program.messages().shown[0].text;
        EXPECT_TRUE(text.contains("umowaA.rtf")) << text.toStdString();
        EXPECT_TRUE(text.contains("naglowek.rtf")) << text.toStdString();
        EXPECT_FALSE(text.contains("umowaP.rtf")) << text.toStdString();
    });
    QTextDocument doc;
    ASSERT_TRUE(rtf::readFile(db() + "umowaA.rtf", doc));
    EXPECT_EQ(doc.toPlainText(), "Stara umowa A");
    // umowaP.rtf, which was set aside, is put back byte for byte and its .stary copy is gone.
    EXPECT_EQ(fileBytes(db() + "umowaP.rtf"), umowaP);
    EXPECT_EQ(fileBytes(db() + "naglowek.rtf"), naglowek);
    EXPECT_EQ(setting("DATA_AC"), "<brak>");
    EXPECT_EQ(setting("NG_FONT"), "<brak>");
    EXPECT_TRUE(QDir(db()).entryList({"*.zapis"}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(db() + "umowaP.rtf.stary"));

    // Once the way is clear the same save goes through whole, leaving nothing beside the files.
    QDir(db() + "umowaA.rtf.stary").removeRecursively();
    QDir(db() + "naglowek.rtf.stary").removeRecursively();
    // With the blocking directories removed, one edited template is enough for a complete save
    // that closes the window.
    open([&](TfOpcje &w) {
        child<QTextEdit>(w, "reUmowaA")->setPlainText("Nowa umowa A");
        save(w);
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_TRUE(rtf::readFile(db() + "umowaA.rtf", doc));
    EXPECT_EQ(doc.toPlainText(), "Nowa umowa A");
    EXPECT_TRUE(QDir(db()).entryList({"*.zapis", "*.stary"}).isEmpty());
}

// Files made by a word processor keep their own formatting in the editors, and a save that
// changed nothing in them leaves them byte for byte.
TEST_F(SettingsWindow, UneditedTemplatesKeepTheirFilesAndFormatting)
{
    // The fixture folder comes from the DRIVANA_FIXTURES macro.
    const QString fixtures = QStringLiteral(DRIVANA_FIXTURES "/");
    ASSERT_TRUE(QFile::copy(fixtures + "umowa-libreoffice.rtf", db() + "umowaA.rtf"));
    ASSERT_TRUE(QFile::copy(fixtures + "naglowek-libreoffice.rtf", db() + "naglowek.rtf"));
    writeTemplate("zwrotP.rtf", "Zwrot przyczepy");
    const QStringList files = {"umowaA.rtf", "zwrotP.rtf", "naglowek.rtf"};
    QList<QByteArray> before;
    for (const QString &f : files)
        before << fileBytes(db() + f);
    open([](TfOpcje &w) {
        QTextEdit *editor = child<QTextEdit>(w, "reUmowaA");
        const QTextCursor title = editor->document()->find("UMOWA");
        ASSERT_FALSE(title.isNull());
        EXPECT_TRUE(title.charFormat().font().bold());
        // Only the horizontal bits are compared, since an alignment can also carry vertical flags.
        EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(editor->document()->find("czerwone").charFormat().foreground().color(), QColor(0xc0, 0, 0));
        // Changing the size for ZP rewrites zwrotP.rtf, while the untouched files from the
        // fixtures keep their bytes.
        child<QComboBox>(w, "cbWielkoscZP")->setCurrentText("14");
        child<QCheckBox>(w, "cbOC")->setChecked(false);
        save(w);
    });
    EXPECT_EQ(setting("DATA_OC"), "False");
    EXPECT_EQ(fileBytes(db() + "umowaA.rtf"), before[0]);
    EXPECT_EQ(fileBytes(db() + "naglowek.rtf"), before[2]);
    // A changed format is a change of the file.
    EXPECT_NE(fileBytes(db() + "zwrotP.rtf"), before[1]);
    EXPECT_EQ(setting("ZWP_FONTSIZE"), "14");
}

// An empty letterhead editor takes every stored letterhead setting, colour and styles included.
TEST_F(SettingsWindow, LetterheadEditorTakesTheStoredColourAndStyles)
{
    SettingsDictionary(program.db())
        .replaceGroup("nagl", {{"NG_FONT", "Arial"},
                               {"NG_FONTSIZE", "14"},
                               {"NG_FONTCOLOR", QString::number(0x0000FF)}, // red in the lowest byte
                               {"NG_BOLD", "True"},
                               {"NG_ITALIC", "True"},
                               {"NG_UNDERLINE", "False"},
                               {"NG_STRIKEOUT", "True"},
                               {"NG_ALIGNMENT", "2"}});
    open([](TfOpcje &w) {
        QTextEdit *editor = child<QTextEdit>(w, "reNaglowek");
        // Text typed into the empty editor takes its current character format, which the stored
        // settings set.
        editor->insertPlainText("FIRMA");
        const QTextCharFormat f = editor->document()->find("FIRMA").charFormat();
        EXPECT_EQ(f.foreground().color(), QColor(Qt::red));
        EXPECT_TRUE(f.font().bold());
        EXPECT_TRUE(f.fontItalic());
        EXPECT_FALSE(f.fontUnderline());
        EXPECT_TRUE(f.fontStrikeOut());
        EXPECT_EQ(f.fontPointSize(), 14);
        // Alignment code 2 shows as the bCenter button pressed.
        EXPECT_TRUE(child<QToolButton>(w, "bCenter")->isChecked());
    });
}

TEST_F(SettingsWindow, RestoreClosesTheWindowWithoutSaving)
{
    // The backup is made after this configuration file is written with a single pattern line.
    QFile cfg(program.folders().programFolder + "drivanatodo.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("*.*\n");
    cfg.close();
    writeTemplate("umowaA.rtf", "Z kopii");
    // The backup holds "Z kopii", and the file is then overwritten so the restore can be seen.
    ASSERT_TRUE(backup::backupOnExit(program.ctx()));
    writeTemplate("umowaA.rtf", "Po kopii");
    bool restored = false;
    QObject::connect(&window, &TfOpcje::dataRestored, [&] { restored = true; });
    // The queued yes answers the restore's question.
    program.messages().answer(true);
    const int result = open([&](TfOpcje &w) {
        child<QTextEdit>(w, "reUmowaA")->setPlainText("Zmienione w oknie");
        // The archive path is supplied by the lambda, so restoreWithQuestions runs without a file
        // dialog.
        w.setRestoreAction([&](QWidget *parent) {
            return backup::restoreWithQuestions(program.ctx(), parent,
                                                [&] { return db() + "Backups/DRIVANA_20250518.zip"; });
        });
        child<QPushButton>(w, "bPrzywroc")->click();
    });
    // The restore closes the window as rejected and emits dataRestored. The edited editor text is
    // not saved, so the file holds the backup's text.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(restored);
    QTextDocument doc;
    ASSERT_TRUE(rtf::readFile(db() + "umowaA.rtf", doc));
    EXPECT_EQ(doc.toPlainText(), "Z kopii");
}

// Files saved by another word processor: read, edited in the tab, printed on the letterhead.
TEST_F(SettingsWindow, WordProcessorFilesAreReadEditedAndPrinted)
{
    const QString fixtures = QStringLiteral(DRIVANA_FIXTURES "/");
    ASSERT_TRUE(QFile::copy(fixtures + "umowa-libreoffice.rtf", db() + "umowaA.rtf"));
    ASSERT_TRUE(QFile::copy(fixtures + "naglowek-libreoffice.rtf", db() + "naglowek.rtf"));

    QTextDocument doc;
    // The 9-point default differs from the 12 points checked below, so that size must come from
    // the file.
    doc.setDefaultFont(QFont("Arial", 9));
    ASSERT_TRUE(rtf::readFile(db() + "umowaA.rtf", doc));
    const QString text = doc.toPlainText();
    for (const char *line :
         {"UMOWA NAJMU SAMOCHODU nr [NR UMOWY]",
          "zawarta w dniu [DATA] o godz. [GODZINA] pomiędzy wypożyczalnią a Najemcą: [DANE KLIENTA] [FIRMA]",
          "Zażółć gęślą jaźń — podkreślone, przekreślone, czerwone.", "Stawka za dobę: [STAWKA]", "[NR REJESTRACYJNY]",
          "Wynajmujący ........................"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    auto formatOf = [&](const QString &word) {
        QTextCursor c = doc.find(word);
        EXPECT_FALSE(c.isNull()) << word.toStdString();
        return c.charFormat();
    };
    EXPECT_TRUE(formatOf("UMOWA").font().bold());
    EXPECT_EQ(doc.find("UMOWA").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(formatOf("podkreślone").fontUnderline());
    EXPECT_TRUE(formatOf("przekreślone").fontStrikeOut());
    EXPECT_EQ(formatOf("czerwone").foreground().color(), QColor(0xc0, 0, 0));
    EXPECT_EQ(formatOf("zawarta").fontPointSize(), 12.0);

    open([](TfOpcje &w) {
        QTextEdit *editor = child<QTextEdit>(w, "reUmowaA");
        EXPECT_TRUE(editor->toPlainText().contains("Zażółć gęślą jaźń"));
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        // Text appended at the very end must survive the round trip as the last text of the saved
        // file.
        end.insertText("Dopisek biura");
        EXPECT_TRUE(child<QTextEdit>(w, "reNaglowek")->toPlainText().contains("Wypożyczalnia Samochodów „Łoś”"));
        save(w);
    });
    QTextDocument saved;
    ASSERT_TRUE(rtf::readFile(db() + "umowaA.rtf", saved));
    EXPECT_TRUE(saved.toPlainText().contains("Zażółć gęślą jaźń — podkreślone"));
    EXPECT_TRUE(saved.toPlainText().endsWith("Dopisek biura"));
    // The letterhead keeps the formatting it was made with.
    QTextDocument letterhead;
    ASSERT_TRUE(rtf::readFile(db() + "naglowek.rtf", letterhead));
    const QTextCursor title = letterhead.find("Wypożyczalnia");
    ASSERT_FALSE(title.isNull());
    EXPECT_TRUE(title.charFormat().font().bold());
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The first font family name of the letterhead title is compared.
    EXPECT_EQ(title.charFormat().fontFamilies().toStringList().value(0), "Liberation Sans");

    DocumentPrinter printer(program.ctx());
    printer.setCopiesQuestion([](int) { return std::optional<int>(1); });
    program.messages().answer(true);
    ASSERT_TRUE(printer.printFromTemplate(true, 0, 0, QDate(2025, 5, 18), {}));
    // QList::value returns an empty job when none exists, so a missing job fails the checks below
    // instead of indexing out of range.
    const QString page = pdfPages(pdf.jobs().value(0).path).value(0);
    EXPECT_TRUE(page.contains("Wypożyczalnia Samochodów „Łoś”")) << page.toStdString();
    EXPECT_TRUE(page.contains("Zażółć gęślą jaźń")) << page.toStdString();
}

} // namespace
