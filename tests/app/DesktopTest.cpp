/*
 * Checks the setup that tests/main.cpp gives the application. Qt's own file and print dialogs must
 * be translated to Polish and dates must be written the Polish way. In a dialog, Return or keypad
 * Enter must click the focused button, not the default one.
 */
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The tests' application is set up as the program's own (tests/main.cpp).

TEST(Desktop, QtsOwnDialogsSpeakPolishWithPolishDates)
{
    // What Qt's file chooser and print dialogs say, and how the file chooser writes a date.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Otwórz");
    // Only inequality is checked here and at Portrait: any translation passes, and its wording is
    // left free.
    EXPECT_NE(QCoreApplication::translate("QFileSystemModel", "Date Modified"), "Date Modified");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Drukowanie");
    EXPECT_NE(QCoreApplication::translate("QPageSetupWidget", "Portrait"), "Portrait");
    EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 13), QLocale::ShortFormat), "13.12.2026");
}

TEST(Desktop, EnterPressesTheFocusedButton)
{
    // The dialog is built twice, with autoDefault on and off, because Enter in plain Qt presses a
    // focused button only when it is autoDefault. The outcome must be the same either way.
    for (const bool autoDefault : {true, false}) {
        QDialog dialog;
        auto *layout = new QHBoxLayout(&dialog);
        auto *ok = new QPushButton("OK", &dialog);
        auto *cancel = new QPushButton("Anuluj", &dialog);
        // OK is the default button, so a click reaching it would mean Enter went to the default
        // instead of the focus.
        ok->setDefault(true);
        for (QPushButton *b : {ok, cancel}) {
            b->setAutoDefault(autoDefault);
            layout->addWidget(b);
        }
        int okClicks = 0;
        int cancelClicks = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
        QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelClicks; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        // Each key must click Cancel once, hence two clicks expected and none on OK.
        QTest::keyClick(cancel, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(cancelClicks, 2) << autoDefault;
        EXPECT_EQ(okClicks, 0) << autoDefault;
    }
}
