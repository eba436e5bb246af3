#pragma once

#include "app/OfficeFolder.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The first start of an installed program that finds no office: make a new, empty one, open an
// existing one, or read the old program's tables into a new one. It only collects the choice;
// the start-up checks it and asks again when it cannot be followed.
class OfficeChoiceDialog : public QDialog {
    Q_OBJECT
public:
    OfficeChoiceDialog(const office::Request &proposal, bool canImport, QWidget *parent = nullptr);

    office::Request request() const;

    // Shows the window; nothing when the user ends the program instead.
    static std::optional<office::Request> ask(const office::Request &proposal, bool canImport);

private:
    void pickFolder(QLineEdit *edit, QRadioButton *choice);
    void updateControls();

    QRadioButton *rbNewOffice = nullptr;
    QRadioButton *rbExistingOffice = nullptr;
    QRadioButton *rbImportTables = nullptr;
    QLineEdit *eNewFolder = nullptr;
    QLineEdit *eExistingFolder = nullptr;
    QLineEdit *eTablesFolder = nullptr;
    QPushButton *bNext = nullptr;
    QPushButton *bEnd = nullptr;
};
