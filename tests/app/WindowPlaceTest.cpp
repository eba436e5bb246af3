/*
 * Checks how windows are placed and sized. It covers three things: the clamping of a wanted
 * rectangle onto a screen, the memory that stores a resizable window's place under its object name
 * when it is hidden and restores it when a window of the same name is shown, and the widths that
 * list windows open with. The memory is installed for its test and deleted at the end of it.
 * Places live in the user settings, which that test clears first.
 */
#include "platform/widgets/WindowPlace.h"
#include "receivables/TfZaleglosci.h"
#include "reports/TfWypozyczenia.h"
#include "reservations/TfRezerwacje.h"
#include "support/TestProgram.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

using windowplace::clamped;

TEST(WindowPlace, AWindowIsKeptOnTheScreenItOpensOn)
{
    const QRect screen(0, 0, 1280, 768);
    const QSize minimum(400, 300);
    const struct {
        const char *name;
        QRect wanted, expected;
    } cases[] = {
        {"inside stays", QRect(100, 50, 640, 480), QRect(100, 50, 640, 480)},
        {"off to the right comes back", QRect(1200, 50, 640, 480), QRect(640, 50, 640, 480)},
        {"above and left comes down", QRect(-300, -200, 640, 480), QRect(0, 0, 640, 480)},
        {"larger than the screen shrinks", QRect(10, 10, 2000, 1500), QRect(0, 0, 1280, 768)},
        {"never below its minimum", QRect(10, 10, 100, 100), QRect(10, 10, 400, 300)},
    };
    // Traced: 1200 plus 640 runs 560 past the right edge, so x becomes 1280 - 640 = 640. A
    // rectangle wider and taller than the screen takes the screen's size. A 100x100 rectangle is
    // raised to the 400x300 minimum and keeps its corner.
    for (const auto &c : cases)
        EXPECT_EQ(clamped(c.wanted, screen, minimum), c.expected) << c.name;
}

TEST(WindowPlace, ResizableWindowsReopenWhereTheyWereLeft)
{
    windowplace::Memory *memory = windowplace::Memory::install();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QSettings settings(QStringLiteral("Welkor Software"), QStringLiteral("Drivana"));
    // The remembered places are cleared first, so a place left by an earlier run cannot decide the
    // sizes checked below.
    settings.remove(QStringLiteral("Okna"));
    {
        QDialog first;
        first.setObjectName(QStringLiteral("TfProba"));
        first.setMinimumSize(200, 150);
        first.show();
        // The place is changed while the dialog is shown, and hiding it stores that place under
        // the object name. The end of the scope destroys this dialog before the next one of the
        // same name opens.
        first.setGeometry(area.left() + 40, area.top() + 50, 320, 240);
        first.hide();
    }
    QDialog again;
    // This dialog has the same object name, so it is given the stored place when shown.
    again.setObjectName(QStringLiteral("TfProba"));
    again.setMinimumSize(200, 150);
    again.show();
    EXPECT_EQ(again.size(), QSize(320, 240));
    EXPECT_EQ(again.geometry().topLeft(), QPoint(area.left() + 40, area.top() + 50));
    again.hide();

    // A place remembered on a larger screen is brought onto this one.
    settings.setValue(windowplace::Memory::settingsKey(QStringLiteral("TfProba")),
                      QRect(area.right() + 500, area.bottom() + 500, area.width() * 2, 240));
    // sync writes the value out before the next dialog of that name is shown.
    settings.sync();
    QDialog moved;
    moved.setObjectName(QStringLiteral("TfProba"));
    moved.setMinimumSize(200, 150);
    moved.show();
    EXPECT_TRUE(area.contains(moved.geometry())) << moved.geometry().x() << "," << moved.geometry().y();

    // A window of fixed size keeps its own.
    QDialog fixed;
    fixed.setObjectName(QStringLiteral("TfStala"));
    // A fixed size leaves nothing to resize, and hiding this window stores no place for it.
    fixed.setFixedSize(300, 200);
    fixed.show();
    fixed.hide();
    EXPECT_FALSE(settings.contains(windowplace::Memory::settingsKey(QStringLiteral("TfStala"))));
    delete memory;
}

// The list windows open wide enough to show their columns whole, as far as the screen allows.
TEST(WindowPlace, ListWindowsOpenWideEnoughForTheirColumns)
{
    TestProgram p;
    p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_aktualny) "
           "VALUES (1, '00000001', 'Wiśniewska Katarzyna', 'Transport', 1)");
    p.exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_aktualny) "
           "VALUES (1, '00000001', 'Volkswagen', 'Transporter', 'WPR 12345', 1)");
    // One rental has no return date and one is returned, giving the lists rows to size their
    // columns by.
    p.exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_data_od, w_data_do, w_data_zwrotu, "
           "w_naleznosc, w_wplata, w_zwrocono, w_nr_umowy, w_nr_umowy_temp) VALUES "
           "(1, 1, 1, 1, '2025-05-01', '2025-05-05', NULL, 0, 0, 0, 1, '05/2025'), "
           "(2, 1, 1, 1, '2025-04-01', '2025-04-05', '2025-04-05', 10000, 0, 1, 2, '04/2025')");
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    // Texts passed with bold set are measured in a bold copy of the grid's font, and others in the
    // font itself. The width a text needs is its advance in that font.
    auto fits = [&](const QWidget &window, const QTableView *grid, int column, const QString &text, bool bold) {
        QFont font = grid->font();
        font.setBold(bold);
        const int needed = QFontMetrics(font).horizontalAdvance(text);
        // Where the screen is narrower than the window would need, the screen is the limit.
        if (window.width() < screenWidth - 40) {
            EXPECT_GE(grid->columnWidth(column), needed)
                << window.objectName().toStdString() << " " << text.toStdString();
        }
        // However wide the columns need to be, no window opens wider than 1280 or the screen,
        // whichever is larger.
        EXPECT_LE(window.width(), std::max(1280, screenWidth)) << window.objectName().toStdString();
    };
    for (const auto mode : {TfWypozyczenia::Out, TfWypozyczenia::Overdue}) {
        TfWypozyczenia w(p.ctx(), mode);
        w.show();
        const auto *grid = w.findChild<QTableView *>("dbgWypozyczenia");
        // Column 1 must fit the first row's actual value, and column 3 its header text.
        fits(w, grid, 1, grid->model()->index(0, 1).data().toString(), false);
        fits(w, grid, 3, "Data wypożyczenia", true);
    }
    {
        TfZaleglosci w(p.ctx(), 1);
        w.show();
        // The same check is made on the TfZaleglosci grid, for two header texts.
        fits(w, w.dbgZaleglosci, 4, "Data wypożyczenia", true);
        fits(w, w.dbgZaleglosci, 3, "Nr rejestracyjny", true);
    }
    {
        TfRezerwacje w(p.ctx(), true, QDate(2025, 5, 12));
        w.show();
        // In TfRezerwacje, the vehicle's make and model must fit column 1.
        fits(w, w.sgRezerwacje, 1, "Volkswagen Transporter", false);
        fits(w, w.sgRezerwacje, 3, "poniedziałek", true);
    }
}
