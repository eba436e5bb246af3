#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

// The one way a window checks a box when the operator leaves it: the check runs each time the
// focus moves from the box to another control of its window (Tab, a click, a shortcut) and on
// Return in a line edit, whether or not the text changed. Switching to another window, opening a
// popup (a calendar, a context menu) or the window closing is no exit. A check never starts while
// another one runs anywhere in the program (the message box a check opens takes the focus), so
// each message shows once.
class FocusExit : public QObject {
    Q_OBJECT
public:
    static FocusExit *install(QWidget *box, std::function<void()> check);
    // Runs a check started otherwise (a button, a closing window) under the same guard; false
    // when another check was running and this one was skipped.
    static bool run(const std::function<void()> &check);
    static bool isRunning() { return running_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusExit(QWidget *box, std::function<void()> check);
    std::function<void()> check_;
    static bool running_;
};

// Typing stops at the given number of characters, while a longer text set by the program
// (a proposed number) is still shown whole. Pasted or dropped text is cut to what still fits.
class TypedLengthLimit : public QObject {
    Q_OBJECT
public:
    static TypedLengthLimit *install(QWidget *lineEdit, int limit);
    int limit() const { return limit_; }
    // Runs (from the event loop, after the edit) each time a pasted or dropped text was cut.
    void setShortenedHandler(std::function<void()> handler) { shortened_ = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TypedLengthLimit(QWidget *lineEdit, int limit);
    void cutInserted(QLineEdit *edit, const QString &text);
    int limit_;
    QString before_; // the text before the operator's latest edit
    std::function<void()> shortened_;
};
