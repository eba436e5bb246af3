#include "platform/widgets/FocusExit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

FocusExit *FocusExit::install(QWidget *box, std::function<void()> check)
{
    return new FocusExit(box, std::move(check));
}

FocusExit::FocusExit(QWidget *box, std::function<void()> check) : QObject(box), check_(std::move(check))
{
    box->installEventFilter(this);
}

bool FocusExit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !running_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            running_ = true;
            check_();
            running_ = false;
        }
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
