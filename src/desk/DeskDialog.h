#pragma once

#include <QDialog>
#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;

// What the rental and return dialogs share: the exit checks of their boxes, run once per exit
// and never while the dialog closes, and the "Zatwierdź" / "Anuluj" row.
class DeskDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    void done(int result) override;

protected:
    // Runs the check whenever the box is left, but not as the dialog closes.
    void onLeave(QWidget *box, std::function<void()> check);
    void addButtonRow(QGridLayout *grid, int row, QPushButton *ok, QPushButton *cancel);

private:
    bool closing_ = false; // the focus leaving a box as the dialog closes is no edit
};
