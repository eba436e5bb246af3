/*
 * Sizes and places top-level windows within the free area of their screen and remembers their
 * geometry between runs. An application-wide event filter saves a window's geometry to the user's
 * settings when the window hides. When it shows, the filter reads the geometry back, trims the
 * screen area by the system frame and clamps the rectangle into it. Only named, resizable,
 * non-maximised plain windows, dialogs and tool windows take part; message boxes are left out.
 */
#include "platform/widgets/WindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace windowplace {

namespace {

QRect availableFor(const QWidget *window, const QRect &wanted)
{
    // The screen under the wanted rectangle's centre comes first, then the window's own screen,
    // then the primary one; the result is an empty rect when none is found.
    const QScreen *screen = wanted.isValid() ? QGuiApplication::screenAt(wanted.center()) : nullptr;
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Room the system's frame takes around the window, guessed where the window is not up yet.
QSize frameRoom(const QWidget *window)
{
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    // Before the window is shown the frame and client sizes can match, giving a null difference,
    // so a fixed frame size is assumed.
    return frame.isValid() && !frame.isNull() ? frame : QSize(8, 32);
}

} // namespace

QRect clamped(const QRect &wanted, const QRect &screenArea, const QSize &minimum)
{
    if (screenArea.isEmpty())
        return wanted;
    // The size is first capped at the area and then raised to the minimum, so the minimum wins
    // even on a small screen. The left and top moves come last, so an oversized rect keeps its
    // top-left corner on the screen.
    QSize size = wanted.size().boundedTo(screenArea.size()).expandedTo(minimum);
    QRect r(wanted.topLeft(), size);
    if (r.right() > screenArea.right())
        r.moveRight(screenArea.right());
    if (r.bottom() > screenArea.bottom())
        r.moveBottom(screenArea.bottom());
    if (r.left() < screenArea.left())
        r.moveLeft(screenArea.left());
    if (r.top() < screenArea.top())
        r.moveTop(screenArea.top());
    return r;
}

void openAtLeast(QWidget *window, const QSize &size)
{
    const QRect area = availableFor(window, QRect());
    QSize wanted = window->size().expandedTo(size);
    if (!area.isEmpty())
        wanted = wanted.boundedTo(area.size() - frameRoom(window)).expandedTo(window->minimumSize());
    window->resize(wanted);
}

Memory *Memory::install()
{
    auto *memory = new Memory(qApp);
    qApp->installEventFilter(memory);
    return memory;
}

Memory::Memory(QObject *parent) : QObject(parent)
{}

QString Memory::settingsKey(const QString &windowName)
{
    return QStringLiteral("Okna/") + windowName;
}

namespace {

bool remembered(const QWidget *w)
{
    if (!w->isWindow() || w->objectName().isEmpty() || qobject_cast<const QMessageBox *>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return false;
    // Fixed-size windows keep their own size and place; the main window opens maximised.
    return w->minimumSize() != w->maximumSize() && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
           !w->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

bool Memory::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (remembered(w)) {
            QSettings settings(QStringLiteral("Welkor Software"), QStringLiteral("Drivana"));
            const QString key = settingsKey(w->objectName());
            if (type == QEvent::Hide) {
                settings.setValue(key, w->geometry());
            } else {
                const QRect stored = settings.value(key).toRect();
                if (stored.isValid()) {
                    const QSize frame = frameRoom(w);
                    QRect area = availableFor(w, stored);
                    // The frame stands around the window's own rectangle.
                    area.adjust(frame.width() / 2, frame.height() - frame.width() / 2, -frame.width() / 2,
                                -frame.width() / 2);
                    w->setGeometry(clamped(stored, area, w->minimumSize()));
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace windowplace
