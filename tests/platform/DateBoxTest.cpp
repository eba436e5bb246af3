/*
 * Checks how DateBox reads and commits typed dates. It first tests the parser alone, then drives a
 * real box inside a dialog with simulated keys. The dialog tests check several rules: a date is
 * taken only on Tab or Return, never while typing; text that is no date shows one message, keeps
 * focus and restores the last good date; arrow keys step the section under the cursor. A FocusExit
 * check runs only after a date is taken, and a calendar click commits its day. A fixed clock pins
 * "today" so the calendar case is repeatable.
 */
#include "platform/widgets/DateBox.h"
#include "platform/Clock.h"
#include "platform/widgets/FocusExit.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(DateBox, ReadsTheWholeTypedText)
{
    // The shown date gives the year when the text has none: "15.03." reads as 2028 against
    // shown2028. "2902" is no date against 2027, which has no 29 February.
    const QDate shown2027(2027, 6, 24);
    const QDate shown2028(2028, 6, 24);
    // Two-digit years here split at 80: "79" gives 2079, "80" gives 1980, and "00" gives 2000, so
    // "29.02.00" is a valid leap day.
    const struct {
        const char *text;
        QDate shown;
        TypedDate::Kind kind;
        QDate date;
    } cases[] = {
        {"15.03.2027", shown2027, TypedDate::Date, {2027, 3, 15}},
        {"1.11.2026", shown2027, TypedDate::Date, {2026, 11, 1}},
        {"04.01.2027", shown2027, TypedDate::Date, {2027, 1, 4}},
        {"15032027", shown2027, TypedDate::Date, {2027, 3, 15}},
        {"150327", shown2027, TypedDate::Date, {2027, 3, 15}},
        {"15.03.27", shown2027, TypedDate::Date, {2027, 3, 15}},
        {"15.03.79", shown2027, TypedDate::Date, {2079, 3, 15}},
        {"15.03.80", shown2027, TypedDate::Date, {1980, 3, 15}},
        {"15.03.99", shown2027, TypedDate::Date, {1999, 3, 15}},
        {"15.03.00", shown2027, TypedDate::Date, {2000, 3, 15}},
        {"15.03", shown2027, TypedDate::Date, {2027, 3, 15}},
        {"15.03.", shown2028, TypedDate::Date, {2028, 3, 15}},
        {"1503", shown2028, TypedDate::Date, {2028, 3, 15}},
        {" 15.03.2027 ", shown2027, TypedDate::Date, {2027, 3, 15}},
        {"29.02.2028", shown2027, TypedDate::Date, {2028, 2, 29}},
        {"29.02.2027", shown2027, TypedDate::NoDate, {}},
        {"29.02", shown2028, TypedDate::Date, {2028, 2, 29}},
        {"2902", shown2027, TypedDate::NoDate, {}},
        {"29.02.00", shown2027, TypedDate::Date, {2000, 2, 29}},
        {"", shown2027, TypedDate::Empty, {}},
        {"   ", shown2027, TypedDate::Empty, {}},
        {"32.01.2027", shown2027, TypedDate::NoDate, {}},
        {"15.13.2027", shown2027, TypedDate::NoDate, {}},
        {"00.03.2027", shown2027, TypedDate::NoDate, {}},
        {"15.3.202", shown2027, TypedDate::NoDate, {}},
        {"15..2027", shown2027, TypedDate::NoDate, {}},
        {"1.2.3.4", shown2027, TypedDate::NoDate, {}},
        {"150", shown2027, TypedDate::NoDate, {}},
        {"1503202", shown2027, TypedDate::NoDate, {}},
        {"15", shown2027, TypedDate::NoDate, {}},
        {"15-03-2027", shown2027, TypedDate::NoDate, {}},
    };
    // Both kind and date are checked, so Empty and NoDate must also leave the date invalid.
    for (const auto &c : cases) {
        const TypedDate typed = parseTypedDate(QString::fromUtf8(c.text), c.shown);
        EXPECT_EQ(typed.kind, c.kind) << c.text;
        EXPECT_EQ(typed.date, c.date) << c.text;
    }
}

// A dialog with a date box and a box after it, as the operator meets them.
struct Form {
    // Pins now to 13.12.2026 10:00; the calendar test expects this day as today.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    ScriptedMessages messages;
    QDialog dialog;
    DateBox *box;
    QLineEdit *next;
    QSignalSpy *changes;

    // The start date is set before the spy exists, so this first setDate is never counted in
    // `changes`.
    explicit Form(bool emptyAllowed, const QDate &start = QDate(2027, 6, 24))
    {
        auto *layout = new QVBoxLayout(&dialog);
        box = new DateBox(clock, messages, &dialog);
        box->setEmptyAllowed(emptyAllowed);
        box->setDate(start);
        next = new QLineEdit(&dialog);
        layout->addWidget(box);
        layout->addWidget(next);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        changes = new QSignalSpy(box, &DateBox::dateChanged);
    }
    // The spy is the only thing Form must delete; the widgets belong to the dialog.
    ~Form() { delete changes; }
    // The line edit inside the box, used to place the cursor directly.
    QLineEdit *text() const { return box->findChild<QLineEdit *>(); }
    // The operator clicks into the box at the given place, or comes in by Tab when it is -1.
    void enter(int cursor)
    {
        // Focus goes to the next box first, so that setting focus on the date box is a real
        // focus-in with the given reason.
        next->setFocus(Qt::OtherFocusReason);
        if (cursor < 0) {
            box->setFocus(Qt::TabFocusReason);
        } else {
            box->setFocus(Qt::MouseFocusReason);
            text()->setCursorPosition(cursor);
        }
    }
};

// Cursor 0, 4, 7 and 10 in "24.06.2027" stand at the start, in the month, in the year and at the
// end. Whatever the position, the typed text must replace the whole date.
TEST(DateBox, TypedDateIsTheDateStoredWhereverTheCursorStood)
{
    const struct {
        int cursor; // -1: entered by Tab
        const char *typed;
        QDate start;
        QDate stored;
    } cases[] = {
        {0, "15.03.2027", {2027, 6, 24}, {2027, 3, 15}},   {4, "15.03.2027", {2027, 6, 24}, {2027, 3, 15}},
        {7, "15.03.2027", {2027, 6, 24}, {2027, 3, 15}},   {10, "15.03.2027", {2027, 6, 24}, {2027, 3, 15}},
        {-1, "01.11.2026", {2026, 12, 13}, {2026, 11, 1}}, {3, "04.01.2027", {2026, 12, 13}, {2027, 1, 4}},
        {5, "04012027", {2026, 12, 13}, {2027, 1, 4}},     {-1, "4.1.27", {2026, 12, 13}, {2027, 1, 4}},
        {2, "15.03", {2027, 6, 24}, {2027, 3, 15}},        {-1, "29.02.28", {2027, 6, 24}, {2028, 2, 29}},
    };
    for (const auto &c : cases) {
        Form f(false, c.start);
        f.enter(c.cursor);
        QTest::keyClicks(f.box, QString::fromUtf8(c.typed));
        // Nothing is taken while typing.
        EXPECT_EQ(f.box->date(), c.start) << c.typed << " at " << c.cursor;
        EXPECT_EQ(f.changes->count(), 0) << c.typed;
        // One Tab both commits and leaves: exactly one dateChanged, the text is rewritten in the
        // box's own format, and focus lands on `next`.
        QTest::keyClick(f.box, Qt::Key_Tab);
        EXPECT_EQ(f.box->date(), c.stored) << c.typed << " at " << c.cursor;
        EXPECT_EQ(f.changes->count(), 1) << c.typed;
        EXPECT_EQ(f.box->text(), DateBox::textFor(c.stored));
        EXPECT_EQ(QApplication::focusWidget(), f.next) << "Tab leaves the box in one step";
        EXPECT_TRUE(f.messages.shown.isEmpty()) << c.typed;
    }
}

// A refusal shows the message once, keeps focus in the box, restores "24.06.2027" and emits
// nothing. An emptied box is refused unless empty is allowed, and then the date becomes invalid.
// "15.3" takes the year 2027 from the shown date.
TEST(DateBox, TextThatIsNoDateIsRefusedOnceAndTheLastGoodDateKept)
{
    const struct {
        bool emptyAllowed;
        const char *typed; // "" : the whole text deleted
        bool refused;
    } cases[] = {
        {false, "29.02.2027", true}, {false, "31.04.2027", true}, {false, "1503202", true},
        {false, "", true},           {true, "", false},           {true, "15.3", false},
    };
    for (const auto &c : cases) {
        Form f(c.emptyAllowed);
        f.enter(-1);
        if (*c.typed)
            QTest::keyClicks(f.box, QString::fromUtf8(c.typed));
        else
            QTest::keyClick(f.box, Qt::Key_Delete);
        QTest::keyClick(f.box, Qt::Key_Tab);
        if (c.refused) {
            EXPECT_EQ(f.messages.texts(), QStringList{"Niepoprawna data."}) << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), f.box) << c.typed;
            EXPECT_EQ(f.box->date(), QDate(2027, 6, 24)) << c.typed;
            EXPECT_EQ(f.box->text(), "24.06.2027") << c.typed;
            EXPECT_EQ(f.changes->count(), 0) << c.typed;
        } else {
            EXPECT_TRUE(f.messages.shown.isEmpty()) << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), f.next) << c.typed;
            EXPECT_EQ(f.box->date(), *c.typed ? QDate(2027, 3, 15) : QDate()) << c.typed;
        }
    }
}

TEST(DateBox, ReturnCommitsAndArrowsStepTheSectionUnderTheCursor)
{
    Form f(false);
    f.enter(0);
    QTest::keyClicks(f.box, "15.03.2027");
    // Return commits like Tab but leaves focus in the box.
    QTest::keyClick(f.box, Qt::Key_Return);
    EXPECT_EQ(f.box->date(), QDate(2027, 3, 15));
    EXPECT_EQ(f.changes->count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.box);

    f.text()->setCursorPosition(4); // in the month
    // Each arrow changes the stored date at once: month 3 to 4, then year 2027 to 2026, then day
    // 15 to 16.
    QTest::keyClick(f.box, Qt::Key_Up);
    EXPECT_EQ(f.box->date(), QDate(2027, 4, 15));
    f.text()->setCursorPosition(8); // in the year
    QTest::keyClick(f.box, Qt::Key_Down);
    EXPECT_EQ(f.box->date(), QDate(2026, 4, 15));
    f.text()->setCursorPosition(1); // in the day
    QTest::keyClick(f.box, Qt::Key_Up);
    EXPECT_EQ(f.box->date(), QDate(2026, 4, 16));

    // Return on text that is no date is refused, and the dialog is not accepted by it.
    QTest::keyClicks(f.box, "99");
    QTest::keyClick(f.box, Qt::Key_Return);
    EXPECT_EQ(f.messages.texts(), QStringList{"Niepoprawna data."});
    EXPECT_EQ(f.box->date(), QDate(2026, 4, 16));
    // The dialog is still shown, so the refused Return did not accept the dialog.
    EXPECT_TRUE(f.dialog.isVisible());
}

TEST(DateBox, ACheckOnLeavingRunsOnlyOnceTheDateIsTaken)
{
    Form f(false);
    f.enter(-1);
    QList<QDate> checked;
    // The check records the date as it stands when it runs, so it shows whether the date was taken
    // before the check.
    FocusExit::install(f.box, [&] { checked << f.box->date(); });
    QTest::keyClicks(f.box, "31.02.2027");
    QTest::keyClick(f.box, Qt::Key_Tab); // refused: the box was not left
    EXPECT_TRUE(checked.isEmpty());
    QTest::keyClicks(f.box, "28.02.2027");
    QTest::keyClick(f.box, Qt::Key_Tab);
    EXPECT_EQ(checked, QList<QDate>{QDate(2027, 2, 28)});
}

TEST(DateBox, CalendarDayIsCommittedAndTabLeavesATimeBox)
{
    // Empty is allowed and the start date is invalid, so the box starts empty.
    Form f(true, QDate());
    f.box->showCalendar();
    ASSERT_TRUE(f.box->calendarWidget());
    // An empty box's calendar opens on today.
    EXPECT_EQ(f.box->calendarWidget()->selectedDate(), QDate(2026, 12, 13));
    // A calendar click commits at once: one change, and the calendar closes.
    emit f.box->calendarWidget()->clicked(QDate(2026, 12, 24));
    EXPECT_EQ(f.box->date(), QDate(2026, 12, 24));
    EXPECT_EQ(f.changes->count(), 1);
    EXPECT_FALSE(f.box->calendarWidget()->isVisible());

    auto *time = new TimeBox(&f.dialog);
    f.dialog.layout()->addWidget(time);
    time->setDisplayFormat("HH:mm:ss");
    time->setFocus(Qt::TabFocusReason);
    // Although the format has three sections, a single Tab leaves the time box.
    QTest::keyClick(time, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), time);
}

} // namespace
