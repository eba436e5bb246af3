#include "app/DeskWindows.h"
#include "desk/TfMain.h"
#include "settings/TfOpcje.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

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
    whenModal(QStringLiteral("TfOpcje"), [variables](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("bZmienne1"))->click();
        EXPECT_TRUE(variables->isVisible());
        variables->hide();
        static_cast<QDialog *>(w)->reject();
    });
    options->trigger();
    ASSERT_NE(windows.settings, nullptr);
    TfOpcje *first = windows.settings.get();

    whenModal(QStringLiteral("TfOpcje"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    options->trigger();
    EXPECT_EQ(windows.settings.get(), first);
}
