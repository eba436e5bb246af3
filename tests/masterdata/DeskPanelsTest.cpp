/*
 * Drives the main desk window over hand-made register rows and checks its three panels: the
 * client, car and trailer pick lists, the number boxes beside them, the panel colours, the vehicle
 * status labels, the rentals grid and the warnings for an empty choice. Each test inserts rows
 * into a Desk, then calls open, then acts only through widgets found by object name. Messages are
 * read from the test program's message log, which is cleared before each checked step so that
 * counts belong to that step.
 */
#include "desk/TfMain.h"
#include "masterdata/MasterDataFixture.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/TfKlient.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text a view shows in a cell; empty for a blank one.
QString shown(const QTableView *grid, int row, int column)
{
    // Reads the display role through the view's model, so the check sees the text the grid shows
    // rather than a stored value.
    return grid->model()->index(row, column).data().toString();
}

// Rows come from the Registers helpers. open must follow the inserts, as in every test here, and
// must precede the finders below, because they dereference main.
struct Desk : Registers {
    std::unique_ptr<TfMain> main;

    void open()
    {
        main = std::make_unique<TfMain>(p.ctx());
        main->resize(900, 700);
        main->startDesk();
    }
    QComboBox *list(const char *name) { return main->findChild<QComboBox *>(name); }
    QLineEdit *box(const char *name) { return main->findChild<QLineEdit *>(name); }
    // A panel's background is its palette's Window colour, which the tests compare with
    // debtorColor, vehicleOutColor or normal.
    QColor panelColor(const char *name) { return main->findChild<QFrame *>(name)->palette().color(QPalette::Window); }
    // The operator chooses an entry of a pick list by its text.
    void choose(const char *name, const QString &text)
    {
        QComboBox *c = list(name);
        const int row = c->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        c->setCurrentIndex(row);
        // QComboBox emits activated only on a user's choice, never on setCurrentIndex, so it is
        // emitted by hand to run the handler a real pick would run. A failed ASSERT above returns
        // from choose only, and the test goes on.
        emit c->activated(row);
    }
};

// The colour an unmarked panel is expected to show is the application palette's Button colour.
QColor normal()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

TEST(DeskPanels, ClientBalanceColoursThePanelAndListsTheClientsRentals)
{
    Desk d;
    // Client 1 has a negative balance and client 2 a zero one. Each has one open rental of its own
    // car, so the grid must hold exactly one row per chosen client.
    d.client(1, "00000001", "Dłużnik Jan", true, -5000);
    d.client(2, "00000002", "Rzetelny Adam", true, 0);
    d.car(1, "00000001", "WX 1");
    d.car(2, "00000002", "WX 2");
    d.openRental(1, 1, 1, true);
    d.openRental(2, 2, 2, true);
    d.open();
    struct Case {
        QString name, nr;
        QColor colour;
        QString rental;
    };
    const Case cases[] = {
        {"Dłużnik Jan", "00000001", TfMain::debtorColor(), "Fiat Panda nr rejestr.: WX 1"},
        {"Rzetelny Adam", "00000002", normal(), "Fiat Panda nr rejestr.: WX 2"},
    };
    auto *grid = d.main->findChild<QTableView *>("sgWypozyczenie");
    // The same grid serves both clients. Choosing the second must replace the first one's row, not
    // add to it, as the row count of 1 checks.
    for (const Case &c : cases) {
        d.choose("cbKlienci", c.name);
        EXPECT_EQ(d.box("eKlientNr")->text(), c.nr);
        EXPECT_EQ(d.panelColor("Panel1"), c.colour) << c.name.toStdString();
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(shown(grid, 0, 1), c.rental);
    }
}

TEST(DeskPanels, VehicleStatusAndPanelColour)
{
    Desk d;
    d.client(1, "00000001", "Kowalski Jan");
    d.car(1, "00000001", "WX 1");
    d.car(2, "00000002", "WX 2");
    d.trailer(1, "00000001");
    d.trailer(2, "00000002");
    d.openRental(1, 1, 1, true);
    // Rental 1 puts car 1 out and rental 2 puts trailer 2 out. Car 2 and trailer 1 stay in the
    // yard, so each list has one vehicle of each status.
    d.openRental(2, 1, 2, false);
    d.open();
    struct Case {
        const char *list, *status, *panel;
        QString entry, shown;
        QColor colour;
    };
    // Pick-list entries have no space after the colon, unlike the rental text in the grid above.
    // Trailer registrations come from the fixture as WX followed by the id.
    const Case cases[] = {
        {"cbAuta", "lStatusAuta", "Panel2", "Fiat Panda nr rejestr.:WX 1", "WYPOŻYCZONY", TfMain::vehicleOutColor()},
        {"cbAuta", "lStatusAuta", "Panel2", "Fiat Panda nr rejestr.:WX 2", "NA PLACU", normal()},
        {"cbPrzyczepy", "lStatusPrzyczepy", "Panel3", "Niewiadów nr rejestr.:WX2", "WYPOŻYCZONA",
         TfMain::vehicleOutColor()},
        {"cbPrzyczepy", "lStatusPrzyczepy", "Panel3", "Niewiadów nr rejestr.:WX1", "NA PLACU", normal()},
    };
    for (const Case &c : cases) {
        d.choose(c.list, c.entry);
        EXPECT_EQ(d.main->findChild<QLabel *>(c.status)->text(), c.shown) << c.entry.toStdString();
        EXPECT_EQ(d.panelColor(c.panel), c.colour) << c.entry.toStdString();
    }
}

TEST(DeskPanels, NumberBoxChoosesTheClientWithoutRecolouring)
{
    Desk d;
    // Client 1 is a debtor, so the normal colour checked below shows that the number box does not
    // recolour. Client 2 is not current, so its number is refused like letters are.
    d.client(1, "00000007", "Dłużnik Jan", true, -100);
    d.client(2, "00000008", "Usunięty Adam", false);
    d.open();
    typeInto(d.box("eKlientNr"), "7");
    EXPECT_EQ(d.box("eKlientNr")->text(), "00000007");
    EXPECT_EQ(d.list("cbKlienci")->currentText(), "Dłużnik Jan");
    EXPECT_EQ(d.panelColor("Panel1"), normal()); // choosing by number does not recolour

    // Each refused entry clears the box, leaves the list with no choice and shows exactly one
    // message.
    for (const char *typed : {"8", "abc"}) {
        d.p.messages().clear();
        typeInto(d.box("eKlientNr"), typed);
        EXPECT_EQ(d.box("eKlientNr")->text(), "");
        EXPECT_EQ(d.list("cbKlienci")->currentIndex(), -1);
        EXPECT_EQ(d.p.messages().texts().size(), 1) << typed;
    }
    EXPECT_TRUE(d.p.messages().saw("Niepoprawna wartość."));
}

TEST(DeskPanels, AddingAClientFromTheMenuStoresItExactlyAndChoosesIt)
{
    Desk d;
    d.client(1, "00000001", "Abacki Jan");
    d.open();
    const QString firma = "Firma \"Pod Dębem\" s.c. i wspólnicy";
    // The handler is installed before the menu action because the dialog opens with exec and
    // blocks. Every box is filled, so saving asks no questions, and the empty message list
    // confirms this.
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<TfKlient *>(w);
        ASSERT_NE(dialog, nullptr);
        for (auto [name, text] : {std::pair{"eFirma", firma},
                                  {"eNazwa", QString("Nowak Anna")},
                                  {"eAdres", QString("Polna 1")},
                                  {"eMiasto", QString("Łódź")},
                                  {"ePesel", QString("80010112345")},
                                  {"eTelefon", QString("600 100 200")},
                                  {"eNrPJ", QString("AB123")},
                                  {"eNrDO", QString("ABC123456")}})
            dialog->findChild<QLineEdit *>(name)->setText(text);
        dialog->findChild<QPushButton *>("bZapisz")->click();
    });
    d.main->findChild<QAction *>("miKlientDodaj")->trigger();
    EXPECT_EQ(d.p.messages().texts(), QStringList());
    EXPECT_EQ(d.p.value("SELECT k_firma FROM klient WHERE k_nazwa = 'Nowak Anna'").toString(), firma);
    EXPECT_EQ(d.list("cbKlienci")->currentText(), "Nowak Anna");
    // The new client takes the number after 00000001, the only one stored.
    EXPECT_EQ(d.box("eKlientNr")->text(), "00000002");
}

TEST(DeskPanels, ThePickerChoosesTheClientOfTheListsCurrentRow)
{
    Desk d;
    d.client(1, "00000001", "Abacki Jan");
    d.client(2, "00000002", "Nowak Anna", true, -1);
    d.open();
    // Text typed in lowercase is shown uppercased after the search. Closing the list hands its
    // current row back to the desk.
    whenModal([](QWidget *w) {
        auto *list = qobject_cast<TfKlienci *>(w);
        ASSERT_NE(list, nullptr);
        list->findChild<QLineEdit *>("eSzFirma")->setText("nowak");
        list->findChild<QPushButton *>("bSzukaj")->click();
        EXPECT_EQ(list->findChild<QLineEdit *>("eSzFirma")->text(), "NOWAK"); // the box shows what is sought
        list->findChild<QPushButton *>("bZamknij")->click();
    });
    d.main->findChild<QPushButton *>("bZBazy")->click();
    EXPECT_EQ(d.list("cbKlienci")->currentText(), "Nowak Anna");
    // Unlike the number box, the picker does colour the panel, here for a balance of -1.
    EXPECT_EQ(d.panelColor("Panel1"), TfMain::debtorColor());
}

TEST(DeskPanels, NothingChosenWarns)
{
    Desk d;
    d.open();
    // With no rows and nothing chosen, each button and each archive action must warn exactly once,
    // naming what is missing.
    const std::pair<const char *, const char *> cases[] = {
        {"bKlientDane", "Nie wybrano klienta."},
        {"bAutoDane", "Nie wybrano samochodu."},
        {"bPrzyczepaDane", "Nie wybrano przyczepy."},
        {"bKlientArchiwum", "Nie wybrano klienta."},
    };
    for (const auto &[button, text] : cases) {
        d.p.messages().clear();
        d.main->findChild<QPushButton *>(button)->click();
        EXPECT_EQ(d.p.messages().texts(), QStringList{text});
    }
    const std::pair<const char *, const char *> archives[] = {
        {"miRKlient", "Nie wybrano klienta."},
        {"miRAuto", "Nie wybrano samochodu."},
        {"miRPrzyczepa", "Nie wybrano przyczepy."},
    };
    for (const auto &[action, text] : archives) {
        d.p.messages().clear();
        d.main->findChild<QAction *>(action)->trigger();
        EXPECT_EQ(d.p.messages().texts(), QStringList{text}) << action;
    }
}

TEST(DeskPanels, AWrongNumberIsReportedOnceWhenTheFocusMovesOn)
{
    Desk d;
    d.client(1, "00000001", "Kowalski Jan");
    d.open();
    // The window is shown and made active so that moving the focus sends real focus-out events.
    // processEvents then delivers them before the checks.
    d.main->show();
    d.main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.main.get()));
    for (const char *name : {"eKlientNr", "eAutoNr", "ePrzyczepaNr"}) {
        d.p.messages().clear();
        QLineEdit *nr = d.box(name);
        // Each box gets a non-numeric value before the focus moves to another button. The box must
        // report one message, clear itself and take the focus back.
        nr->setFocus(Qt::TabFocusReason);
        nr->setText("12x");
        d.main->findChild<QWidget *>("bWypozyczone")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(d.p.messages().texts(), QStringList{"Niepoprawna wartość."}) << name;
        EXPECT_EQ(nr->text(), "") << name;
        EXPECT_EQ(QApplication::focusWidget(), nr) << name;
    }
}
