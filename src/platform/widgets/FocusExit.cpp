#include "platform/widgets/FocusExit.h"

#include "platform/widgets/DateBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

FocusExit *FocusExit::install(QWidget *box, std::function<void()> check)
{
    return new FocusExit(box, std::move(check));
}

bool FocusExit::running_ = false;

FocusExit::FocusExit(QWidget *box, std::function<void()> check) : QObject(box), check_(std::move(check))
{
    box->installEventFilter(this);
}

bool FocusExit::run(const std::function<void()> &check)
{
    if (running_)
        return false;
    running_ = true;
    check();
    running_ = false;
    return true;
}

bool FocusExit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The box finishes its own focus-out first (a date box commits what was typed). A date
            // box that refused what was typed keeps the focus: it was not left.
            watched->event(event);
            const auto *date = qobject_cast<DateBox *>(watched);
            if (!date || !date->lastCommitRefused())
                run(check_);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            run(check_);
    }
    return QObject::eventFilter(watched, event);
}

TypedLengthLimit *TypedLengthLimit::install(QWidget *lineEdit, int limit)
{
    return new TypedLengthLimit(lineEdit, limit);
}

TypedLengthLimit::TypedLengthLimit(QWidget *lineEdit, int limit) : QObject(lineEdit), limit_(limit)
{
    lineEdit->installEventFilter(this);
    if (auto *edit = qobject_cast<QLineEdit *>(lineEdit)) {
        before_ = edit->text();
        // textEdited comes before textChanged, so before_ still holds the old text there.
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) { cutInserted(edit, text); });
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { before_ = text; });
    }
}

void TypedLengthLimit::cutInserted(QLineEdit *edit, const QString &text)
{
    if (text.size() <= limit_)
        return;
    // What the old and the new text share at the start and at the end was kept; the rest is
    // what the operator put in, and only as much of it as fits stays.
    const qsizetype shorter = std::min(text.size(), before_.size());
    qsizetype head = 0;
    while (head < shorter && text.at(head) == before_.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && text.at(text.size() - 1 - tail) == before_.at(before_.size() - 1 - tail))
        ++tail;
    const qsizetype room = std::max<qsizetype>(0, limit_ - head - tail);
    if (text.size() - head - tail <= room)
        return;
    edit->setText(text.left(head) + text.mid(head, room) + text.right(tail));
    edit->setCursorPosition(int(head + room));
    if (shortened_)
        QTimer::singleShot(0, this, shortened_);
}

bool TypedLengthLimit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        if (edit && !typed.isEmpty() && typed.at(0).isPrint()) {
            const auto after = edit->text().size() - edit->selectedText().size() + typed.size();
            if (after > limit_)
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
