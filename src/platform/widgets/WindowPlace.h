#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Where windows open and how large.
namespace windowplace {

// Makes the window at least this wide (and high), as far as the screen it opens on allows.
void openAtLeast(QWidget *window, const QSize &size);

// The rectangle moved and shrunk so that it lies on the screen's free area, never below the
// window's minimum size.
QRect clamped(const QRect &wanted, const QRect &screenArea, const QSize &minimum);

// Remembers the size and position of every resizable window of the program per user (in the
// user's settings file, by the window's object name) and opens it there next time, within the
// screen it opens on. The main window opens maximised and is left to that.
class Memory : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from now on.
    static Memory *install();

    static QString settingsKey(const QString &windowName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Memory(QObject *parent);
};

} // namespace windowplace
