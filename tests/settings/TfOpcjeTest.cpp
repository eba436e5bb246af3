/*
 * Tests the settings window TfOpcje by driving it inside its own modal loop. openAndRun queues the
 * steps to run once openModal has shown the window, and the helpers find child widgets by object
 * name, type into line edits, click buttons and read the grids' models back as "a|b|c" strings.
 * Each test seeds the database through TestProgram with SQL, then after Zapisz or Anuluj checks
 * what was written. FocusTakingMessages records messages as ScriptedMessages does and then sends a
 * focus-out to the box under test, so a check that runs when a box is left can be seen to report
 * only once.
 */
#include "settings/TfOpcje.h"
#include "platform/widgets/TabRows.h"
#include "support/TestProgram.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens the window modally and runs the steps inside its event loop; a window the steps left
// open is cancelled afterwards, so a failing step never hangs the run.
int openAndRun(TfOpcje &w, const std::function<void()> &steps)
{
    // A timer with zero delay fires only after openModal's event loop is running, so the steps see
    // the window already shown.
    QTimer::singleShot(0, &w, [&] {
        steps();
        if (w.isVisible())
            w.reject();
    });
    // The dialog result is returned so tests can check Accepted after Zapisz and Rejected after
    // Anuluj.
    return w.openModal();
}

template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    // This check does not stop the test: a missing widget is reported with its object name.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void leave(QLineEdit *edit)
{
    // A synthetic focus-out with the tab reason runs the box's on-leave handling without moving
    // the real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

void type(QWidget &w, const char *name, const QString &text)
{
    child<QLineEdit>(w, name)->setText(text);
}

QStringList gridRows(QWidget &w, const char *name)
{
    QStringList rows;
    // Reads the model, not the view, so hidden columns such as the id column still appear, first
    // in each row string.
    const QAbstractItemModel *m = child<QTableView>(w, name)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

void click(QWidget &w, const char *name)
{
    child<QPushButton>(w, name)->click();
}

void addRate(QWidget &w, const QStringList &fields)
{
    // The rate boxes in order are group, time, rate, deposit, limit and price above the limit.
    // Entries missing from fields are typed as empty text, since value(i) past the end returns an
    // empty string.
    const char *names[] = {"eGrupa", "eCzas", "eStawka", "eKaucja", "eLimit", "ePonadLimit"};
    for (int i = 0; i < 6; ++i)
        type(w, names[i], fields.value(i));
    click(w, "bDodaj");
}

// A message box takes the focus from the box being checked, as a real one does.
class FocusTakingMessages : public ScriptedMessages {
public:
    QWidget *focusOwner = nullptr;
    void show(Icon icon, const QString &text, const QString &caption = {}) override
    {
        // The text is recorded before the focus-out is sent, so a second report set off by that
        // focus-out would show as a second entry in shown.
        ScriptedMessages::show(icon, text, caption);
        if (focusOwner) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QApplication::sendEvent(focusOwner, &out);
        }
    }
};

} // namespace

TEST(TfOpcje, OpensOnTheFirstTabWithTheStoredPriceList)
{
    {
        // Only the constructor runs here: the window must be buildable from a bare context before
        // any database is opened.
        AppContext beforeStartUp; // the window is made before the database is opened
        TfOpcje early(beforeStartUp);
    }
    TestProgram p;
    // Money columns hold grosze: 15000 shows as 150,00 and 80 as 0,80, as the grid check below
    // expects.
    p.exec("INSERT INTO stawka VALUES (7, 'VAN', 'doba', 15000, 100000, 300, 80, 1)");
    TfOpcje w(p.ctx());
    EXPECT_EQ(w.windowTitle(), "Ustawienia programu");
    auto *tabs = child<TabRows>(w, "tabs");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, QStringList({"Stawki za wypożyczenie", "Dodatkowe opłaty", "Umowa wypożyczenia samochodu",
                                     "Umowa wypożyczenia przyczepy", "Potwierdzenie zwrotu samochodu",
                                     "Potwierdzenie zwrotu przyczepy", "Papier firmowy", "Opcje dodatkowe"}));
    // Moved off the first tab, so the check inside shows that opening goes back to index 0.
    tabs->setCurrentIndex(1);

    openAndRun(w, [&] {
        EXPECT_EQ(tabs->currentIndex(), 0);
        // Every caption in sight, on more than one row; a click shows its page.
        QSet<int> rows;
        for (int i = 0; i < tabs->count(); ++i) {
            QToolButton *b = tabs->tabButton(i);
            EXPECT_TRUE(b->isVisible()) << i;
            // Each tab button, mapped into window coordinates, must lie wholly inside the window
            // and be no narrower than its size hint, so no caption is cut.
            EXPECT_TRUE(w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size()))) << i;
            EXPECT_GE(b->width(), b->sizeHint().width()) << i;
            rows.insert(b->mapTo(&w, QPoint(0, 0)).y());
        }
        // More than one distinct top edge among the buttons means the captions wrap onto several
        // rows.
        EXPECT_GT(rows.size(), 1);
        // Index 6 is "Papier firmowy", the page that holds the reNaglowek editor.
        tabs->tabButton(6)->click();
        EXPECT_EQ(tabs->currentIndex(), 6);
        EXPECT_TRUE(child<QTextEdit>(w, "reNaglowek")->isVisible());
        tabs->tabButton(0)->click();
        EXPECT_EQ(gridRows(w, "sgStawki"), QStringList{"7|VAN|doba|150,00|1000,00|300|0,80"});
        // The id column is hidden in the view but still leads each gridRows string.
        EXPECT_TRUE(child<QTableView>(w, "sgStawki")->isColumnHidden(0));
        EXPECT_EQ(gridRows(w, "sgOplaty"), QStringList{"||"}); // the single empty row
        // Empty rate boxes show zero in their own formats: money with two decimals, the limit as a
        // plain number.
        EXPECT_EQ(child<QLineEdit>(w, "eStawka")->text(), "0,00");
        EXPECT_EQ(child<QLineEdit>(w, "eLimit")->text(), "0");
        auto *group = child<QLineEdit>(w, "eGrupa");
        for (const QChar ch : QString("kombi-łódź-123456789")) {
            // Each key carries only its text, so the group box's own handling decides what is
            // kept. Lower case becomes upper case, Polish letters included, and the 20 typed
            // characters are cut to the first 16.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(group, &press);
        }
        EXPECT_EQ(group->text(), "KOMBI-ŁÓDŹ-12345");
    });
}

TEST(TfOpcje, ZapiszStoresEverythingAndReloadsAnulujStoresNothing)
{
    TestProgram p;
    p.exec("INSERT INTO stawka VALUES (7, 'VAN', 'doba', 15000, 100000, 300, 80, 1)");
    // A document font size stored in the 'um' group; after the save, documentFormats[0].fontSize
    // must read it back as 16.
    p.exec("INSERT INTO slownik VALUES (3, 'um', 'UMA_FONTSIZE', '16', 1)");
    TfOpcje w(p.ctx());

    // Cancelled edits are neither stored nor shown at the next opening.
    EXPECT_EQ(openAndRun(w,
                         [&] {
                             addRate(w, {"OSOBOWE", "", "100", "500", "200", "0,40"});
                             // The stored row plus the one just added.
                             EXPECT_EQ(gridRows(w, "sgStawki").size(), 2);
                             click(w, "bAnuluj");
                         }),
              QDialog::Rejected);
    // Anuluj left the table holding only the seeded row.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM stawka").toInt(), 1);

    EXPECT_EQ(openAndRun(w,
                         [&] {
                             // The cancelled row is not shown again because the window reloads
                             // from the database at each opening.
                             EXPECT_EQ(gridRows(w, "sgStawki").size(), 1);
                             // A title and a group with quotes are stored exactly as typed.
                             addRate(w, {"\"X\" 'Y'", "1\"", "100", "500", "200", "0,40"});
                             type(w, "eTytul", "Mycie \"na błysk\"");
                             type(w, "eKwota", "50");
                             click(w, "bDodajOplate");
                             click(w, "bZapisz");
                             EXPECT_FALSE(w.isVisible());
                             // reloaded: the new rows carry their stored ids
                             EXPECT_EQ(gridRows(w, "sgStawki"),
                                       (QStringList{"7|VAN|doba|150,00|1000,00|300|0,80",
                                                    "1|\"X\" 'Y'|1\"|100,00|500,00|200|0,40"}));
                             EXPECT_EQ(gridRows(w, "sgOplaty"), QStringList{"1|Mycie \"na błysk\"|50,00"});
                         }),
              QDialog::Accepted);
    // The rate typed as 100 is stored as 10000 grosze, while the group and time texts keep their
    // quotes.
    EXPECT_EQ(p.value("SELECT s_grupa || '/' || s_okres || '/' || s_kwota FROM stawka WHERE s_id = 1").toString(),
              "\"X\" 'Y'/1\"/10000");
    // Fees are stored in slownik under group 'o', with the amount kept as the formatted text
    // "50,00".
    EXPECT_EQ(p.value("SELECT sl_nazwa || '/' || sl_wartosc FROM slownik WHERE sl_grupa = 'o'").toString(),
              "Mycie \"na błysk\"/50,00");
    EXPECT_EQ(p.ctx().documentFormats[0].fontSize, 16); // formats read back after the save
    EXPECT_TRUE(p.messages().shown.isEmpty());
}

TEST(TfOpcje, DoubleClickChangesTheRowAndDeleteResetsTheFields)
{
    TestProgram p;
    p.exec("INSERT INTO stawka VALUES (7, 'VAN', 'doba', 15000, 100000, 300, 80, 1)");
    p.exec("INSERT INTO stawka VALUES (8, 'VAN', 'tydzień', 12000, 100000, 300, 80, 1)");
    TfOpcje w(p.ctx());
    openAndRun(w, [&] {
        auto *grid = child<QTableView>(w, "sgStawki");
        // Row 1, column 2 is the time cell of the second rate, id 8.
        const QRect cell = grid->visualRect(grid->model()->index(1, 2));
        // a double click is a press and a release followed by the double-click event
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The double click copies the row into the boxes and turns the Dodaj button into Zmień.
        EXPECT_EQ(child<QLineEdit>(w, "eCzas")->text(), "tydzień");
        EXPECT_EQ(child<QLineEdit>(w, "eStawka")->text(), "120,00");
        EXPECT_EQ(child<QPushButton>(w, "bDodaj")->text(), "Zmień");
        // The change goes to the row opened by the double click, not to the row selected now.
        grid->selectRow(0); // changing stays with the row that was opened
        type(w, "eStawka", "125");
        click(w, "bDodaj");
        EXPECT_EQ(child<QPushButton>(w, "bDodaj")->text(), "Dodaj");
        // The changed stored row is listed with its id negated, -8, until the save.
        EXPECT_EQ(gridRows(w, "sgStawki"),
                  (QStringList{"7|VAN|doba|150,00|1000,00|300|0,80", "-8|VAN|tydzień|125,00|1000,00|300|0,80"}));

        // Filled so the test can show that bUsun clears the fee boxes as well.
        type(w, "eTytul", "zostanie wyczyszczony");
        grid->selectRow(0);
        // Removes the selected row 0, the one with id 7.
        click(w, "bUsun");
        EXPECT_EQ(gridRows(w, "sgStawki"), QStringList{"-8|VAN|tydzień|125,00|1000,00|300|0,80"});
        EXPECT_EQ(child<QLineEdit>(w, "eGrupa")->text(), "");
        EXPECT_EQ(child<QLineEdit>(w, "eStawka")->text(), "0,00");
        EXPECT_EQ(child<QLineEdit>(w, "eTytul")->text(), "");
        click(w, "bZapisz");
    });
    // After the save the deleted row 7 is kept with s_aktualny 0 rather than removed, and row 8
    // keeps its id with the new amount 12500.
    EXPECT_EQ(p.joined("SELECT s_id || ':' || s_kwota || ':' || s_aktualny FROM stawka ORDER BY s_id", " "),
              "7:15000:0 8:12500:1");
}

TEST(TfOpcje, FailedSaveStoresNothingAndKeepsTheEdits)
{
    TestProgram p;
    p.exec("INSERT INTO stawka VALUES (7, 'VAN', 'doba', 15000, 100000, 300, 80, 1)");
    TfOpcje w(p.ctx());
    openAndRun(w, [&] {
        addRate(w, {"OSOBOWE", "", "100", "500", "200", "0,40"});
        auto *grid = child<QTableView>(w, "sgStawki");
        grid->selectRow(0);
        click(w, "bUsun");
        type(w, "eTytul", "Mycie");
        type(w, "eKwota", "50,00");
        click(w, "bDodajOplate");
        // With slownik gone, the save fails at the fees after the rate grid already holds a new
        // row and a deletion.
        p.exec("DROP TABLE slownik"); // the fees cannot be written
        click(w, "bZapisz");
        EXPECT_TRUE(w.isVisible());
        // The unsaved row keeps id 0 and the deleted stored row stays out of the grid, so the
        // edits survive the failure.
        EXPECT_EQ(gridRows(w, "sgStawki"), QStringList{"0|OSOBOWE||100,00|500,00|200|0,40"});
        EXPECT_EQ(gridRows(w, "sgOplaty"), QStringList{"0|Mycie|50,00"});
    });
    EXPECT_EQ(p.messages().shown.size(), 1);
    EXPECT_TRUE(p.messages().shown.value(0).text.startsWith("Błąd : "))
        << p.messages().shown.value(0).text.toStdString();
    // Row 7 is still current: no part of the failed save reached stawka.
    EXPECT_EQ(p.joined("SELECT s_id || ':' || s_aktualny FROM stawka ORDER BY s_id"), "7:1");
    // The failed save leaves no row behind in LICZNIK.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM LICZNIK").toInt(), 0);
}

TEST(TfOpcje, BadMoneyOrLimitIsReportedOnceAndReset)
{
    struct Case {
        int tab;
        const char *field;
        QString typed;
        QString expected;
        bool refused;
    };
    // Each case gives the tab to show, the box, the typed text, the text expected after leaving,
    // and whether one refusal message is expected. A dot reads as a decimal comma ("1500.5" gives
    // "1500,50"). The limit keeps a fraction without two-decimal padding ("250,5"). A negative or
    // unreadable value is reset to zero in the box's format.
    const Case cases[] = {
        {0, "eStawka", "12", "12,00", false},   {0, "eKaucja", "1500.5", "1500,50", false},
        {0, "ePonadLimit", "-1", "0,00", true}, {0, "eStawka", "dwanaście", "0,00", true},
        {0, "eLimit", "250.5", "250,5", false}, {0, "eLimit", "-5", "0", true},
        {0, "eLimit", "sto", "0", true},        {1, "eKwota", "abc", "0,00", true},
        {1, "eKwota", "7", "7,00", false},
    };
    TestProgram p;
    FocusTakingMessages messages;
    // Each message now also takes the focus from the box being checked.
    p.ctx().messages = &messages;
    TfOpcje w(p.ctx());
    openAndRun(w, [&] {
        for (const Case &c : cases) {
            child<TabRows>(w, "tabs")->setCurrentIndex(c.tab);
            messages.clear();
            auto *edit = child<QLineEdit>(w, c.field);
            messages.focusOwner = edit;
            edit->setText(c.typed);
            leave(edit);
            EXPECT_EQ(edit->text(), c.expected) << c.field << " " << c.typed.toStdString();
            EXPECT_EQ(messages.texts(), c.refused ? QStringList{"Niepoprawna wartość."} : QStringList{})
                << c.field << " " << c.typed.toStdString();
        }
        // The completeness test comes before the value test.
        messages.clear();
        // From here no focus-out is sent, since addRate leaves no single box under check.
        messages.focusOwner = nullptr;
        child<TabRows>(w, "tabs")->setCurrentIndex(0);
        addRate(w, {"VAN", "", "", "0", "0", "0"});
        EXPECT_EQ(messages.texts(), QStringList{"Dane nie są kompletne.\rOperacja zostanie przerwana."});
        messages.clear();
        // The first entry is valid. The second, typed with other decimals, equals it in value, so
        // the pair yields only the duplicate message.
        addRate(w, {"VAN", "", "1", "0", "0", "0"});
        addRate(w, {"VAN", "", "1,00", "0,00", "0", "0,00"});
        EXPECT_EQ(messages.texts(), QStringList{"Tak określona stawka została już wprowadzona."});
    });
}

TEST(TfOpcje, ArchiveRetentionIsSetInOpcjeDodatkowe)
{
    TestProgram p;
    TfOpcje w(p.ctx());
    EXPECT_EQ(openAndRun(w,
                         [&] {
                             // A new office: 30 days and 12 months.
                             auto *days = child<QSpinBox>(w, "seKopieDni");
                             auto *months = child<QSpinBox>(w, "seKopieMiesiace");
                             EXPECT_EQ(days->value(), 30);
                             EXPECT_EQ(months->value(), 12);
                             // Zero days is accepted and stored as typed.
                             days->setValue(0);
                             months->setValue(6);
                             click(w, "bZapisz");
                         }),
              QDialog::Accepted);
    // Both values are stored as text under the slownik group 'kopie'.
    EXPECT_EQ(p.joined("SELECT sl_nazwa || '=' || sl_wartosc FROM slownik WHERE sl_grupa = 'kopie' ORDER BY sl_nazwa"),
              "KOPIE_DNI=0,KOPIE_MIESIACE=6");
    // Reopening reads the stored value back.
    openAndRun(w, [&] { EXPECT_EQ(child<QSpinBox>(w, "seKopieMiesiace")->value(), 6); });
}
