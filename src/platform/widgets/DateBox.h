#pragma once

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QTimeEdit>

class Clock;
class Messages;

class QIcon;

// What a date box's text means once it is committed.
struct TypedDate {
    enum Kind { Empty, Date, NoDate };
    Kind kind = NoDate;
    QDate date;
};

// Reads the whole text of a date box: "dd.mm.yyyy", "d.m.yyyy", "dd.mm.yy", "ddmmyyyy", "ddmmyy",
// and "dd.mm" or "ddmm", which keep the year of `shown`. A two-digit year is 2000-2079, or
// 1980-1999 for 80-99. Blank text is Empty; anything else that is no real day is NoDate.
TypedDate parseTypedDate(const QString &text, const QDate &shown);

// The program's one date box. Its text is typed as a whole: the first key typed into a box that
// shows its date starts a new text wherever the cursor stood (a selection the operator made is
// replaced as usual). The text is read only when it is committed: the box is left, Return is
// pressed, or a day is chosen in the calendar. Only then does the box take the date and report a
// change, so that nothing reacts to half-typed text. Text that is no date is refused with one
// message, the focus stays in the box and the last good date is kept. Up and Down step the day,
// month or year under the cursor; Tab leaves the box.
class DateBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    DateBox(const Clock &clock, Messages &messages, QWidget *parent = nullptr);
    // A box that may be left empty, shown blank at first.
    static DateBox *optional(const Clock &clock, Messages &messages, QWidget *parent);

    // The date, or an invalid QDate when the box is empty.
    QDate date() const { return date_; }
    // An invalid date empties the box where that is allowed; elsewhere it is ignored.
    void setDate(const QDate &date);
    bool isEmpty() const { return !date_.isValid(); }
    void clear() override;

    // Whether blank text is a committed "no date" (vehicle dates, a client's last rental) or
    // refused like any other text that is no date.
    void setEmptyAllowed(bool allowed);
    bool emptyAllowed() const { return emptyAllowed_; }

    // Reads the typed text now. False when it was refused (the message was shown).
    bool commit();
    bool lastCommitRefused() const { return refused_; }

    void setCalendarPopup(bool enabled);
    // The calendar of the popup, made when it is first opened.
    QCalendarWidget *calendarWidget() const { return calendar_; }
    void showCalendar();

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QString textFor(const QDate &date);

signals:
    void dateChanged(const QDate &date);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void show(const QDate &date);
    void take(const QDate &date);
    void refuse();
    void chosenInCalendar(const QDate &date);
    QIcon dropDownArrow() const;

    const Clock &clock_;
    Messages &messages_;
    QDate date_;
    bool emptyAllowed_ = false;
    bool edited_ = false; // the text was typed since the date was last shown
    bool refused_ = false;
    QAction *calendarAction_ = nullptr;
    QPointer<QCalendarWidget> calendar_;
};

// A time box whose Tab leaves it in one step; the hours, minutes and seconds are reached by the
// arrow keys.
class TimeBox : public QTimeEdit {
    Q_OBJECT
public:
    using QTimeEdit::QTimeEdit;

protected:
    bool focusNextPrevChild(bool next) override;
};
