#pragma once

#include <QDialog>
#include <optional>

class Messages;
class QLineEdit;

// Asks how many copies to print: "Drukuj" accepts, "Anuluj" cancels.
class TfKopie : public QDialog {
    Q_OBJECT
public:
    explicit TfKopie(Messages &messages, QWidget *parent = nullptr);

    void setCopies(int copies);
    int copies() const;

    // Shows the dialog with the proposed number; nothing when the operator cancels.
    static std::optional<int> ask(Messages &messages, int proposed, QWidget *parent = nullptr);

private:
    void checkCopies();

    Messages &messages_;
    QLineEdit *eIleEgz_ = nullptr;
    bool checking_ = false;
};
