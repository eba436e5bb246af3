#include "platform/widgets/OptionalDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

// The lowest date the box accepts stands for "no date"; the special value text shows it blank.
QDate OptionalDateEdit::emptyMarker()
{
    return QDate(1753, 1, 1);
}

OptionalDateEdit::OptionalDateEdit(const Clock &clock, QWidget *parent) : QDateEdit(parent), clock_(clock)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(emptyMarker());
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    clear();
}

QDate OptionalDateEdit::value() const
{
    return isEmpty() ? QDate() : date();
}

void OptionalDateEdit::setValue(const QDate &d)
{
    if (!d.isValid() || d <= emptyMarker())
        clear();
    else
        setDate(d);
}

bool OptionalDateEdit::isEmpty() const
{
    return date() == emptyMarker();
}

void OptionalDateEdit::clear()
{
    setDate(emptyMarker());
}

void OptionalDateEdit::stepBy(int steps)
{
    if (isEmpty()) {
        setDate(clock_.today());
        return;
    }
    QDateEdit::stepBy(steps);
}

bool OptionalDateEdit::focusNextPrevChild(bool next)
{
    // An empty box has no day, month or year to step through, and the date box would keep the
    // Tab key for itself: Tab leaves it like any other box.
    if (isEmpty())
        return QAbstractSpinBox::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void OptionalDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && (isEmpty() || lineEdit()->selectedText() == lineEdit()->text())) {
        clear();
        event->accept();
        return;
    }
    if (isEmpty() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        setDate(clock_.today());
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(event);
}

void OptionalDateEdit::mousePressEvent(QMouseEvent *event)
{
    // The calendar of an empty box opens on the current month, not on the marker date.
    if (isEmpty() && calendarWidget())
        calendarWidget()->setCurrentPage(clock_.today().year(), clock_.today().month());
    QDateEdit::mousePressEvent(event);
}
