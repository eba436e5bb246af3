/*
 * Reads dates typed whole into a spin-box-style date box and keeps the last good date in date_.
 * Keys, the focus leaving, the calendar and the arrow steps all end in commit() or take(). take()
 * is the only place date_ changes and dateChanged is sent. show() rewrites the text and clears
 * edited_, so commit() parses only text the operator typed. A refused commit goes through
 * FocusExit::run, so only one message shows at a time.
 */
#include "platform/widgets/DateBox.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/FocusExit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {

// A day or month of one or two digits; -1 for anything else.
int smallNumber(const QString &part)
{
    // "5" gives 5, "123" gives -1. The range is checked later by QDate.
    if (part.isEmpty() || part.size() > 2)
        return -1;
    bool ok = false;
    const int n = part.toInt(&ok);
    return ok ? n : -1;
}

// A year of two or four digits; -1 for anything else.
int year(const QString &part)
{
    if (part.size() != 2 && part.size() != 4)
        return -1;
    bool ok = false;
    const int n = part.toInt(&ok);
    if (!ok)
        return -1;
    if (part.size() == 4)
        return n;
    // For example, "85" gives 1985 and "79" gives 2079.
    return n >= 80 ? 1900 + n : 2000 + n;
}

bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Every failing path returns {}, whose kind defaults to NoDate.
TypedDate parseTypedDate(const QString &text, const QDate &shown)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {TypedDate::Empty, {}};
    int d = -1, m = -1, y = -1;
    if (t.contains(u'.')) {
        QStringList parts = t.split(u'.');
        // "15.03." splits into "15", "03" and "". Dropping the empty part leaves day and month,
        // and the year then comes from shown.
        if (parts.size() == 3 && parts[2].isEmpty()) // "15.03." is the day and month alone
            parts.removeLast();
        // An empty part, as in "15..2024", passes this digit check, but smallNumber then returns
        // -1 for it.
        for (const QString &p : std::as_const(parts))
            if (!allDigits(p))
                return {};
        if (parts.size() < 2 || parts.size() > 3)
            return {};
        d = smallNumber(parts[0]);
        m = smallNumber(parts[1]);
        y = parts.size() == 3 ? year(parts[2]) : shown.year();
    } else if (allDigits(t) && (t.size() == 4 || t.size() == 6 || t.size() == 8)) {
        d = t.left(2).toInt();
        m = t.mid(2, 2).toInt();
        y = t.size() == 4 ? shown.year() : year(t.mid(4));
    }
    const QDate date(y, m, d);
    // QDate rejects impossible days such as 31.02, so those fall to NoDate too.
    if (d < 0 || m < 0 || y < 0 || !date.isValid())
        return {};
    return {TypedDate::Date, date};
}

QString DateBox::textFor(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

DateBox::DateBox(const Clock &clock, Messages &messages, QWidget *parent)
        : QAbstractSpinBox(parent), clock_(clock), messages_(messages)
{
    // With no buttons and no keyboard tracking, nothing reacts while the text is typed.
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // textEdited is sent only for the operator's own edits, not for setText in show(), so edited_
    // marks typed text alone.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { edited_ = true; });
    take(clock_.today());
    setCalendarPopup(true);
}

DateBox *DateBox::optional(const Clock &clock, Messages &messages, QWidget *parent)
{
    auto *box = new DateBox(clock, messages, parent);
    // Empty must be allowed before clear(), since setDate ignores an invalid date otherwise.
    box->setEmptyAllowed(true);
    box->clear();
    return box;
}

void DateBox::setDate(const QDate &date)
{
    if (!date.isValid() && !emptyAllowed_)
        return;
    take(date);
}

void DateBox::clear()
{
    setDate(QDate());
}

void DateBox::setEmptyAllowed(bool allowed)
{
    emptyAllowed_ = allowed;
}

void DateBox::show(const QDate &date)
{
    lineEdit()->setText(textFor(date));
    edited_ = false;
}

void DateBox::take(const QDate &date)
{
    // Two invalid dates compare equal, so clearing an empty box sends no signal.
    const bool changed = date != date_;
    date_ = date;
    show(date);
    if (changed)
        emit dateChanged(date_);
}

bool DateBox::commit()
{
    refused_ = false;
    // Unedited text is the shown date itself, so it is accepted without parsing.
    if (!edited_)
        return true;
    // The year that short input keeps is taken from the box's date, or from today when the box is
    // empty.
    const TypedDate typed = parseTypedDate(text(), date_.isValid() ? date_ : clock_.today());
    // Blank text on a box that does not allow empty is refused like any non-date.
    if (typed.kind == TypedDate::Date || (typed.kind == TypedDate::Empty && emptyAllowed_)) {
        take(typed.date);
        return true;
    }
    // refused_ is set before the message, so FocusExit can ask lastCommitRefused() when this box
    // loses focus.
    refused_ = true;
    // A check elsewhere is already speaking to the operator: the box quietly keeps its date.
    if (!FocusExit::run([this] { refuse(); }))
        show(date_);
    return false;
}

void DateBox::refuse()
{
    messages_.warn(QStringLiteral("Niepoprawna data."));
    show(date_);
    setFocus(Qt::OtherFocusReason);
    // The bad text is replaced by the last good date, all selected, so the next key starts over.
    selectAll();
}

void DateBox::setCalendarPopup(bool enabled)
{
    if (enabled && !calendarAction_) {
        // The action is made once. Turning the popup off later only hides it.
        calendarAction_ = lineEdit()->addAction(dropDownArrow(), QLineEdit::TrailingPosition);
        calendarAction_->setObjectName(QStringLiteral("calendarButton"));
        connect(calendarAction_, &QAction::triggered, this, &DateBox::showCalendar);
    }
    if (calendarAction_)
        calendarAction_->setVisible(enabled);
    // sizeHint adds room for the visible button, so the layout must ask again.
    updateGeometry();
}

QIcon DateBox::dropDownArrow() const
{
    // The arrow a drop-down list shows, so that the calendar opens from what looks like one.
    QPixmap arrow(12, 12);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    QStyleOption option;
    option.initFrom(this);
    option.rect = arrow.rect();
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    return QIcon(arrow);
}

void DateBox::showCalendar()
{
    if (isReadOnly())
        return;
    if (!calendar_) {
        // The popup is made on first use as a child of the box. QPointer clears calendar_ if the
        // widget is destroyed.
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("calendar"));
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setGridVisible(true);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateBox::chosenInCalendar);
        // Both a click and Return or a double click in the calendar choose the day.
        connect(calendar_, &QCalendarWidget::activated, this, &DateBox::chosenInCalendar);
    }
    // The calendar opens on the day typed so far, else on the box's date, else on today.
    const TypedDate typed = parseTypedDate(text(), date_.isValid() ? date_ : clock_.today());
    const QDate day = typed.kind == TypedDate::Date ? typed.date : date_.isValid() ? date_ : clock_.today();
    calendar_->setSelectedDate(day);
    calendar_->setCurrentPage(day.year(), day.month());
    calendar_->adjustSize();
    // The popup opens just below the box, at its left edge.
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    // PopupFocusReason stops focusOutEvent from committing while the calendar is open.
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateBox::chosenInCalendar(const QDate &date)
{
    calendar_->hide();
    take(date);
    // Focus returns with PopupFocusReason, and the date was already taken, so nothing is committed
    // twice.
    setFocus(Qt::PopupFocusReason);
}

QValidator::State DateBox::validate(QString &input, int &) const
{
    // Longer text, or any character other than digits, dots and spaces, is blocked as it is typed.
    if (input.size() > 12)
        return QValidator::Invalid;
    for (const QChar c : std::as_const(input))
        if (!(c.isDigit() || c == u'.' || c == u' '))
            return QValidator::Invalid;
    // Half-typed text is Intermediate, so typing may go on. Blank text is Acceptable here, and
    // commit() decides whether empty is allowed.
    return parseTypedDate(input, date_).kind == TypedDate::NoDate ? QValidator::Intermediate : QValidator::Acceptable;
}

void DateBox::fixup(QString &) const
{
    // The text is read as a whole when it is committed; nothing is corrected while typing.
}

QAbstractSpinBox::StepEnabled DateBox::stepEnabled() const
{
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void DateBox::stepBy(int steps)
{
    // A refused commit stops the step, so no date is stepped from text that was not taken.
    if (!commit())
        return;
    if (date_.isValid()) {
        const int at = lineEdit()->cursorPosition();
        // The text is "dd.MM.yyyy": the cursor stands in the day, the month or the year.
        take(at <= 2 ? date_.addDays(steps) : at <= 5 ? date_.addMonths(steps) : date_.addYears(steps));
        // take() rewrote the text, so the cursor is put back in the same section.
        lineEdit()->setCursorPosition(at);
    } else {
        // An empty box steps straight to today.
        take(clock_.today());
    }
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A refused Return is accepted here so that it reaches neither the spin box nor the
        // window's default button. A good one goes on as usual.
        if (!commit()) {
            event->accept();
            return;
        }
    } else if (key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        event->accept();
        return;
    } else if (!isReadOnly() && !edited_ && !lineEdit()->hasSelectedText()) {
        // The first printable key, or a paste, into text that shows the date selects it all, so
        // the key replaces the whole text. Ctrl and Alt shortcuts are left alone.
        const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typing || event->matches(QKeySequence::Paste))
            lineEdit()->selectAll();
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
    if (event->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    // Opening the calendar or switching to another window is no leaving.
    const Qt::FocusReason reason = event->reason();
    QAbstractSpinBox::focusOutEvent(event);
    // A commit that is refused calls refuse(), which takes the focus back.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        commit();
}

QSize DateBox::sizeHint() const
{
    ensurePolished();
    const QFontMetrics fm(fontMetrics());
    const int textHeight = lineEdit()->sizeHint().height();
    // The width is that of a full date, plus 8 px of room, plus a square for the calendar button
    // when it shows. The style then adds its frame.
    int width = fm.horizontalAdvance(QStringLiteral("00.00.0000")) + 8;
    if (calendarAction_ && calendarAction_->isVisible())
        width += textHeight;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(width, textHeight), this);
}

QSize DateBox::minimumSizeHint() const
{
    // The box never shrinks below the width of a whole date.
    return sizeHint();
}

bool TimeBox::focusNextPrevChild(bool next)
{
    // Tab leaves the box rather than walking through its sections.
    return QWidget::focusNextPrevChild(next);
}
