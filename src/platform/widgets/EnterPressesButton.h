#pragma once

#include <QObject>

class QCoreApplication;

// Return or Enter on a focused push button presses that button, in every window and dialog,
// whether or not the button is its window's default one. Installed once for the application.
class EnterPressesButton : public QObject {
    Q_OBJECT
public:
    static void install(QCoreApplication &app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
