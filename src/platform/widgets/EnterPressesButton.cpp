#include "platform/widgets/EnterPressesButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

void EnterPressesButton::install(QCoreApplication &app)
{
    app.installEventFilter(new EnterPressesButton(&app));
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    // Only the button that has the focus itself: the same key travelling on to the window is left alone.
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    button->click();
    return true;
}
