/*
 * Drives the main desk window, TfMain, through its widgets found by object name, over a database
 * whose clock Desk fixes at 18.05.2025 10:00. Each test seeds clients, cars, trailers and rentals
 * with raw SQL and only then calls open, because startDesk reads the data when the desk starts.
 * Later database changes are picked up by clicking bWypozyczone. Colours are compared with the
 * application palette's Button colour and with TfMain's vehicleOutColor and debtorColor. Questions
 * are answered in advance through the messages helper.
 */
#include "desk/TfMain.h"
#include "platform/widgets/DateBox.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text a view shows in a cell; empty for a blank one.
QString shown(const QTableView *grid, int row, int column)
{
    // Uses the default display role, so it returns what the grid shows, not the raw row.
    return grid->model()->index(row, column).data().toString();
}

struct Desk {
    TestProgram p;
    std::unique_ptr<TfMain> main;

    Desk() { p.clock().set(QDateTime(QDate(2025, 5, 18), QTime(10, 0))); }
    void open()
    {
        main = std::make_unique<TfMain>(p.ctx());
        main->resize(900, 700);
        // startDesk does the start-up work: it fills the grid and widens stored numbers, as the
        // tests below check.
        main->startDesk();
    }
    void client(int id, const char *nr, const char *name, qint64 saldo)
    {
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_aktualny) VALUES (?, ?, ?, ?, 1)",
               {id, nr, name, saldo});
    }
    void car(int id, const char *make, const char *model, const char *reg)
    {
        // Pads a one-digit id to eight characters, for example 1 → 00000001.
        p.exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_aktualny) VALUES (?, ?, ?, ?, ?, 1)",
               {id, QString("0000000%1").arg(id), make, model, reg});
    }
    void rental(int id, int client, int vehicle, bool isCar, const char *from, const char *to)
    {
        // Every rental uses rate 1 and a 300.00 deposit and is left open with w_zwrocono 0.
        p.exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, w_kaucja, w_data_od, w_data_do, "
               "w_zwrocono) VALUES (?, ?, ?, ?, 1, 30000, ?, ?, 0)",
               {id, client, vehicle, isCar ? 1 : 0, from, to});
    }
    QTableView *grid() { return main->findChild<QTableView *>("sgWypozyczenie"); }
    // The grid's Base colour tells an overdue list apart from a normal one.
    QColor gridColor() { return grid()->palette().color(QPalette::Base); }
    QColor panelColor(const char *name) { return main->findChild<QFrame *>(name)->palette().color(QPalette::Window); }
};

} // namespace

TEST(TfMain, HasItsControlsMenuAndMinimumSize)
{
    Desk d;
    d.open();
    EXPECT_EQ(d.main->minimumSize(), QSize(644, 464));
    EXPECT_EQ(d.main->windowTitle(), "Drivana");
    for (const char *name :
         {"Panel1",      "Panel2",          "Panel3",           "cbKlienci",      "bZBazy",      "eKlientNr",
          "bKlientDane", "bKlientArchiwum", "sgWypozyczenie",   "bZwrot",         "bAnulowanie", "bWypozyczone",
          "deDzis",      "cbAuta",          "eAutoNr",          "lStatusAuta",    "bAutoDane",   "bWypozyczA",
          "cbPrzyczepy", "ePrzyczepaNr",    "lStatusPrzyczepy", "bPrzyczepaDane", "bWypozyczP"})
        EXPECT_NE(d.main->findChild<QWidget *>(name), nullptr) << name;
    QStringList menus;
    for (QAction *a : d.main->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Klienci", "&Samochody", "&Przyczepy", "&Raporty", "Rezerwacje", "&Opcje", "&Pomoc",
                                  "&Zakończ"}));
    EXPECT_EQ(d.main->findChild<QAction *>("miPomoc")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(d.main->findChild<QFrame *>("Panel2")->height(), 101);
}

TEST(TfMain, NoOpenRentalsLeavesOneBlankRowAndNoClient)
{
    Desk d;
    d.open();
    // With no open rentals the grid still has one row, and its cells are empty.
    EXPECT_EQ(d.grid()->model()->rowCount(), 1);
    EXPECT_TRUE(shown(d.grid(), 0, 1).isEmpty());
    EXPECT_EQ(d.main->findChild<QComboBox *>("cbKlienci")->currentIndex(), -1);
    // With nothing overdue, the grid's base is the palette's Button colour.
    EXPECT_EQ(d.gridColor(), QApplication::palette().color(QPalette::Button));
}

TEST(TfMain, OverdueRentalColoursTheGridButOneDueTodayDoesNot)
{
    Desk d;
    d.client(1, "00000001", "Nowak Jan", -12000);
    d.client(2, "00000002", "Adamski Piotr", 0);
    d.car(1, "Skoda", "Fabia", "WA 123");
    d.p.exec(
        "INSERT INTO przyczep (p_id, p_nr, p_model, p_nr_rej, p_aktualny) VALUES (1, '00000001', 'Neptun', 'WB 9', 1)");
    d.p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 0, 0, 1)");
    // Due 18.05 is today and is not overdue; due 17.05 is overdue.
    d.rental(1, 1, 1, true, "2025-05-14", "2025-05-18");  // due today
    d.rental(2, 2, 1, false, "2025-05-15", "2025-05-17"); // a trailer with the car's id, due yesterday
    d.open();
    ASSERT_EQ(d.grid()->model()->rowCount(), 2);
    EXPECT_EQ(d.gridColor(), TfMain::vehicleOutColor());
    QStringList kinds;
    for (int r = 0; r < 2; ++r)
        kinds << shown(d.grid(), r, 2);
    // The test doesn't rely on row order, so the kinds are sorted and the car's row is found by
    // its S.
    kinds.sort();
    EXPECT_EQ(kinds, QStringList({"P", "S"}));
    const int carRow = shown(d.grid(), 0, 2) == "S" ? 0 : 1;
    EXPECT_EQ(shown(d.grid(), carRow, 1), "Skoda Fabia nr rejestr.: WA 123");
    EXPECT_EQ(shown(d.grid(), carRow, 3), "80,00");
    // 14.05 to 18.05 is 4 days.
    EXPECT_EQ(shown(d.grid(), carRow, 4), "4");
    EXPECT_EQ(shown(d.grid(), carRow, 5), "300,00");
    // The overdue trailer's row itself is marked; the car due today is not.
    const int trailerRow = 1 - carRow;
    EXPECT_TRUE(d.grid()->model()->index(trailerRow, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(d.grid()->model()->index(trailerRow, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(139, 0, 0));
    EXPECT_FALSE(d.grid()->model()->index(carRow, 1).data(Qt::FontRole).value<QFont>().bold());

    // After the overdue one is returned the grid is back to normal.
    d.p.exec("UPDATE wypozycz SET w_zwrocono = 1 WHERE w_id = 2");
    // Clicking bWypozyczone reloads the grid from the database.
    QTest::mouseClick(d.main->findChild<QPushButton *>("bWypozyczone"), Qt::LeftButton);
    EXPECT_EQ(d.grid()->model()->rowCount(), 1);
    EXPECT_EQ(d.gridColor(), QApplication::palette().color(QPalette::Button));
}

TEST(TfMain, ClickingARentalLoadsItsClientAndTheBalanceColour)
{
    Desk d;
    d.client(1, "00000001", "Nowak Jan", -12000);
    d.client(2, "00000002", "Adamski Piotr", 0);
    d.car(1, "Skoda", "Fabia", "WA 1");
    d.car(2, "Opel", "Astra", "WA 2");
    d.p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 0, 0, 1)");
    d.rental(1, 1, 1, true, "2025-05-14", "2025-05-20");
    d.rental(2, 2, 2, true, "2025-05-14", "2025-05-20");
    d.open();
    auto *clients = d.main->findChild<QComboBox *>("cbKlienci");
    for (int row = 0; row < 2; ++row) {
        d.grid()->selectRow(row);
        // Hidden column 7 holds the client id. Client 1, at -120.00, is the debtor.
        const bool debtor = shown(d.grid(), row, 7) == "1";
        EXPECT_EQ(clients->currentText(), debtor ? "Nowak Jan" : "Adamski Piotr");
        EXPECT_EQ(d.main->findChild<QLineEdit *>("eKlientNr")->text(), debtor ? "00000001" : "00000002");
        // Panel1 shows debtorColor for a negative balance and the Button colour for a zero one.
        EXPECT_EQ(d.panelColor("Panel1"),
                  debtor ? TfMain::debtorColor() : QApplication::palette().color(QPalette::Button));
    }
    EXPECT_EQ(d.grid()->model()->rowCount(), 2); // the grid keeps its rows
}

TEST(TfMain, GridColumnsFollowItsWidth)
{
    Desk d;
    d.open();
    // Shown, the columns follow the grid's inner width at once.
    d.main->show();
    // Lets the show and resize events reach the grid before widths are read.
    QTest::qWait(20);
    const int inner = d.grid()->viewport()->width();
    EXPECT_EQ(d.grid()->columnWidth(3), inner / 4);
    EXPECT_EQ(d.grid()->columnWidth(1), inner - 2 * (inner / 4) - 15);
    // At 400, columns 3 and 4 get 400/4 = 100, column 2 keeps 15, and column 1 takes 400 − 2 × 100
    // − 15 = 185.
    d.main->layoutRentalColumns(400);
    const int expected[] = {185, 15, 100, 100};
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(d.grid()->columnWidth(c), expected[c - 1]) << c;
    for (int c : {0, 5, 6, 7})
        EXPECT_TRUE(d.grid()->isColumnHidden(c)) << c;
    EXPECT_EQ(d.grid()->model()->headerData(1, Qt::Horizontal).toString(), "Model i numer rejestracyjny");
    EXPECT_EQ(d.grid()->model()->headerData(3, Qt::Horizontal).toString(), "Stawka za dobę");
    EXPECT_EQ(d.grid()->model()->headerData(4, Qt::Horizontal).toString(), "Ilość dni");
}

TEST(TfMain, WorkingDateFollowsTheClock)
{
    Desk d;
    d.open();
    auto *date = d.main->findChild<DateBox *>("deDzis");
    EXPECT_EQ(date->date(), QDate(2025, 5, 18));
    EXPECT_TRUE(date->isReadOnly()); // shown, not typed
    // A date set by hand must be replaced once the clock moves on.
    date->setDate(QDate(2020, 1, 1));
    d.p.clock().set(QDateTime(QDate(2025, 5, 19), QTime(0, 0, 1)));
    // Waits over a second so the box can take the next day from the clock.
    QTest::qWait(1100);
    EXPECT_EQ(date->date(), QDate(2025, 5, 19));
}

TEST(TfMain, StartWidensNumbersAndHelpWithoutFileDoesNothing)
{
    Desk d;
    d.client(1, "42", "Nowak Jan", 0);
    d.open();
    // Stored client numbers are padded to eight digits: 42 → 00000042.
    EXPECT_EQ(d.p.value("SELECT k_nr FROM klient").toString(), "00000042");
    d.main->findChild<QAction *>("miPomoc")->trigger();
    // With no help file, triggering help shows no message.
    EXPECT_TRUE(d.p.messages().shown.isEmpty());

    // Ctrl+Shift+F4, reached by its keys only, widens a number stored since the start.
    d.p.exec("UPDATE klient SET k_nr = '7'");
    d.main->show();
    // The window must be active for the key click to reach its shortcut.
    QApplication::setActiveWindow(d.main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.main.get()));
    QTest::keyClick(d.main.get(), Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.p.value("SELECT k_nr FROM klient").toString(), "00000007");
}

TEST(TfMain, ClosingAsksAndNoKeepsItOpen)
{
    Desk d;
    d.open();
    d.main->show();
    bool shutDown = false;
    // Replaces the real shutdown, so the test only records that it ran.
    d.main->setShutdownAction([&] { shutDown = true; });
    d.p.messages().answer(false, "Czy zakończyć pracę programu ?");
    EXPECT_FALSE(d.main->close());
    EXPECT_TRUE(d.main->isVisible());
    EXPECT_FALSE(shutDown);
    d.p.messages().answer(true, "Czy zakończyć pracę programu ?");
    EXPECT_TRUE(d.main->close());
    EXPECT_TRUE(shutDown);
}

TEST(TfMain, NumberBoxesFindCurrentRecords)
{
    Desk d;
    d.client(1, "00000007", "Nowak Jan", 0);
    d.open();
    auto *nr = d.main->findChild<QLineEdit *>("eKlientNr");
    const struct {
        const char *typed;
        const char *shown;
        const char *chosen;
        const char *warning;
    } cases[] = {
        {"7", "00000007", "Nowak Jan", nullptr},
        {"8", "", "", "Nie istnieje klient o podanym numerze."},
        {"abc", "", "", "Niepoprawna wartość."},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so every message count belongs to that case alone.
        d.p.messages().clear();
        nr->setText(c.typed);
        // Calls eKlientNrExit directly instead of moving the focus.
        d.main->eKlientNrExit();
        EXPECT_EQ(nr->text(), QString(c.shown)) << c.typed;
        EXPECT_EQ(d.main->findChild<QComboBox *>("cbKlienci")->currentText(), QString(c.chosen)) << c.typed;
        // A number that is found gives no message. An unknown number or a non-number gives exactly
        // one message, and both leave the box and the client choice empty.
        EXPECT_EQ(d.p.messages().shown.size(), c.warning ? 1 : 0) << c.typed;
        if (c.warning) {
            EXPECT_TRUE(d.p.messages().saw(c.warning)) << c.typed;
        }
    }
}
