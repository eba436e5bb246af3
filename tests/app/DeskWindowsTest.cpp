#include "app/DeskWindows.h"
#include "desk/TfMain.h"
#include "settings/TfOpcje.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

// Each entry of the menu is wired to its window by the part of the desk that owns it and stays
// disabled until then: on the built desk none is left behind.
TEST(DeskWindows, EveryMenuEntryIsWired)
{
    TestProgram p;
    DeskWindows windows;
    windows.build(p.ctx(), p.messages());
    QStringList entries;
    const auto note = [&entries](QAction *entry) {
        if (!entry->isSeparator())
            entries << entry->objectName() + (entry->isEnabled() ? "" : " (disabled)");
    };
    for (QAction *top : windows.main->menuBar()->actions()) {
        if (!top->menu())
            note(top);
        else
            for (QAction *entry : top->menu()->actions())
                note(entry);
    }
    EXPECT_EQ(entries.join(' ').toStdString(),
              "miKlientDodaj miKlientEdytuj miKlientUsun miZaleglosci miKlientBaza miAutoDodaj "
              "miAutoEdytuj miAutoUsun miAutoBaza miPrzyczepaDodaj miPrzyczepaEdytuj "
              "miPrzyczepaUsun miPrzyczepaBaza miROkresowy miRKlient miRAuto miRPrzyczepa "
              "miZaleglosciLista miRWypozyczenia miRPoTerminie miRCennik miRZyskA miRZyskP "
              "miRDatyA miRDatyP miRezerwacjeA miRezerwacjeP miOpcje miPomoc miKoniec");
}

// The desk starts without the settings window; "Opcje" makes it once, wired to the variables
// window, and opens the same one again later.
TEST(DeskWindows, TheSettingsWindowIsMadeWhenFirstOpened)
{
    TestProgram p;
    DeskWindows windows;
    windows.build(p.ctx(), p.messages());
    EXPECT_EQ(windows.settings, nullptr);
    EXPECT_EQ(windows.main->findChild<TfOpcje *>(), nullptr);
    auto *options = windows.main->findChild<QAction *>(QStringLiteral("miOpcje"));
    ASSERT_TRUE(options->isEnabled());

    QWidget *variables = windows.main->findChild<QWidget *>(QStringLiteral("TfZmienne"));
    ASSERT_NE(variables, nullptr);
    QGuiApplication::clipboard()->clear();
    whenModal(QStringLiteral("TfOpcje"), [variables](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("bZmienne1"))->click();
        ASSERT_TRUE(variables->isVisible());
        // Usable beside the modal settings: a double click that comes from the window system,
        // as the operator's does, reaches the list, copies the placeholder and closes it.
        EXPECT_TRUE(w->windowHandle()->isAncestorOf(variables->windowHandle(), QWindow::IncludeTransients));
        // Beside the settings where the screen has room for both.
        if (w->screen()->availableGeometry().width() >=
            w->frameGeometry().width() + variables->frameGeometry().width()) {
            EXPECT_FALSE(variables->frameGeometry().intersects(w->frameGeometry()));
        }
        auto *list = variables->findChild<QListWidget *>(QStringLiteral("lbZmienne"));
        const QPoint first = list->viewport()->mapTo(variables, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(variables->windowHandle(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(variables->windowHandle(), Qt::LeftButton, {}, first);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "[DATA]");
        EXPECT_FALSE(variables->isVisible());
        w->findChild<QPushButton *>(QStringLiteral("bZmienne2"))->click();
        EXPECT_TRUE(variables->isVisible());
        static_cast<QDialog *>(w)->reject();
    });
    options->trigger();
    // Closing the settings takes the list with them.
    EXPECT_FALSE(variables->isVisible());
    EXPECT_EQ(variables->parentWidget(), windows.main.get());
    ASSERT_NE(windows.settings, nullptr);
    TfOpcje *first = windows.settings.get();

    whenModal(QStringLiteral("TfOpcje"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    options->trigger();
    EXPECT_EQ(windows.settings.get(), first);
}
