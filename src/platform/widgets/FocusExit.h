#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

// Runs a check when the operator moves the focus out of a box (Tab, a click elsewhere, a
// shortcut). A focus change caused by a window taking over, such as the message box the check
// itself opens, does not count, and a check never runs inside itself: each message shows once.
class FocusExit : public QObject {
    Q_OBJECT
public:
    static FocusExit *install(QWidget *box, std::function<void()> check);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusExit(QWidget *box, std::function<void()> check);
    std::function<void()> check_;
    bool running_ = false;
};

// Typing stops at the given number of characters, while a longer text set by the program
// (a proposed number) is still shown whole. Pasted or dropped text is cut to what still fits.
class TypedLengthLimit : public QObject {
    Q_OBJECT
public:
    static TypedLengthLimit *install(QWidget *lineEdit, int limit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TypedLengthLimit(QWidget *lineEdit, int limit);
    void cutInserted(QLineEdit *edit, const QString &text);
    int limit_;
    QString before_; // the text before the operator's latest edit
};
