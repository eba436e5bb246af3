/*
 * Tests two small windows of the document module. TfKopie takes the number of copies and checks it
 * as it is typed. TfZmienne lists the template placeholders and copies the chosen one to the
 * clipboard on a double-click. ScriptedMessages records the messages a window shows, so the tests
 * can count warnings.
 */
#include "documents/TemplateFill.h"
#include "documents/TfKopie.h"
#include "documents/TfZmienne.h"

#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

TEST(TfKopie, WrongCopiesAreRefusedAndResetToOne)
{
    // The warning expected exactly once for each refused value.
    const QString wrong = QString::fromUtf8("Niewłaściwa wartość.");
    const struct {
        const char *typed; // replaces the whole text; "\b" deletes the digit
        const char *result;
        bool refused;
    } cases[] = {
        {"\b", "1", true}, {"0", "1", true}, {"a", "1", true}, {"-", "1", true}, {"12", "12", false},
    };
    for (const auto &c : cases) {
        ScriptedMessages messages;
        TfKopie dialog(messages);
        // Starting from 3 makes a reset to "1" visible.
        dialog.setCopies(3);
        dialog.show();
        auto *edit = dialog.findChild<QLineEdit *>("eIleEgz");
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        if (QByteArray(c.typed) == "\b") {
            // The cursor goes to the end so Backspace deletes the only digit and leaves the field
            // empty.
            edit->end(false);
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            // Selecting all makes typing replace the text. For "12" the first key leaves "1",
            // which is valid, so no warning appears.
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
        }
        EXPECT_EQ(edit->text(), c.result) << c.typed;
        EXPECT_EQ(messages.count(wrong), c.refused ? 1 : 0) << c.typed;
        // A refusal only resets the field, and the dialog stays open.
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        if (!messages.shown.isEmpty()) {
            EXPECT_EQ(messages.shown.first().icon, Messages::Icon::Warning);
        }
    }
}

TEST(TfKopie, DrukujGivesTheNumberAndAnulujNothing)
{
    ScriptedMessages messages;
    TfKopie dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), "Drukowanie");
    // The field starts at "1" before setCopies is called.
    EXPECT_EQ(dialog.findChild<QLineEdit *>("eIleEgz")->text(), "1");
    dialog.setCopies(4);
    dialog.show();
    dialog.findChild<QPushButton *>("bDrukuj")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.copies(), 4);

    TfKopie other(messages);
    other.show();
    other.findChild<QPushButton *>("bAnuluj")->click();
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TfZmienne, ListsEveryPlaceholderOnce)
{
    QSet<QString> listed;
    for (const QString &item : TfZmienne::items())
        listed.insert(TfZmienne::placeholderOf(item));
    // 39 items whose set equals templatePlaceholders, which also holds 39 entries, means no
    // placeholder is listed twice.
    EXPECT_EQ(TfZmienne::items().size(), 39);
    EXPECT_EQ(TfZmienne::placeholderOf(TfZmienne::items().last()), "[ILOSC DNI]");
    EXPECT_EQ(listed, QSet<QString>(templatePlaceholders().begin(), templatePlaceholders().end()));
    // Text without brackets comes back unchanged.
    EXPECT_EQ(TfZmienne::placeholderOf("bez nawiasu"), "bez nawiasu");
}

TEST(TfZmienne, DoubleClickCopiesTheBarePlaceholderAndCloses)
{
    const struct {
        int row;
        const char *copied;
    } cases[] = {{31, "[POZOSTALO DO ZAPLATY]"}, {2, "[FIRMA]"}, {0, "[DATA]"}, {34, "[NR UMOWY]"}};
    TfZmienne window;
    auto *list = window.findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 39);
    for (const auto &c : cases) {
        // Filling the clipboard with other text first keeps a copy that did nothing from passing.
        QApplication::clipboard()->setText("poprzednia zawartosc");
        // The window is shown again each round because the double-click closes it.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QListWidgetItem *item = list->item(c.row);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        // A single click comes first, as it does before a real double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
        EXPECT_FALSE(window.isVisible());
    }
}
