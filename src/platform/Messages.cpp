/*
 * Turns the Messages calls into Qt message boxes and gives HeldMessages its queue. DialogMessages
 * opens a modal QMessageBox over the active window, captioned by the given caption or the
 * application title, with line breaks made uniform. HeldMessages stores shown messages while held
 * and replays them through its target on release, and each question releases first.
 */
#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace {

QMessageBox::Icon toBoxIcon(Messages::Icon icon)
{
    switch (icon) {
    case Messages::Icon::Information: return QMessageBox::Information;
    case Messages::Icon::Warning: return QMessageBox::Warning;
    case Messages::Icon::Error: return QMessageBox::Critical;
    case Messages::Icon::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the four enumerators; the box then has no icon.
    return QMessageBox::NoIcon;
}

QString displayText(QString text)
{
    // Pairs are replaced before lone "\r", else each "\r\n" would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString captionOrTitle(const QString &caption)
{
    return caption.isEmpty() ? Messages::applicationTitle() : caption;
}

} // namespace

void DialogMessages::show(Icon icon, const QString &text, const QString &caption)
{
    QMessageBox box(toBoxIcon(icon), captionOrTitle(caption), displayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool DialogMessages::ask(const QString &text, bool yesIsDefault, Icon icon, const QString &caption)
{
    QMessageBox box(toBoxIcon(icon), captionOrTitle(caption), displayText(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void HeldMessages::release()
{
    // The flag is cleared and the list taken out before the replay, so a message shown during the
    // replay goes straight to the target and none is queued or shown twice.
    held_ = false;
    const QList<Waiting> waiting = std::exchange(waiting_, {});
    for (const Waiting &w : waiting)
        target_.show(w.icon, w.text, w.caption);
}

void HeldMessages::show(Icon icon, const QString &text, const QString &caption)
{
    if (held_)
        waiting_.append({icon, text, caption});
    else
        target_.show(icon, text, caption);
}

bool HeldMessages::ask(const QString &text, bool yesIsDefault, Icon icon, const QString &caption)
{
    release();
    return target_.ask(text, yesIsDefault, icon, caption);
}
