/*
 * Shows a modal window with three choices (make a new office, open an existing one, or import
 * tables into a new one), each with an editable folder field and a picker button, all pre-filled
 * from a proposal. Any radio toggling reruns updateControls, so only the fields the checked choice
 * uses can be edited. Picking a folder also checks that field's choice. ask runs the window and,
 * on Dalej, reads the widgets back into a Request through request(); on Zakończ it returns
 * nothing. When canImport is false the import choice is disabled.
 */
#include "app/OfficeChoiceDialog.h"

#include "platform/widgets/Named.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

OfficeChoiceDialog::OfficeChoiceDialog(const office::Request &proposal, bool canImport, QWidget *parent)
        : QDialog(parent)
{
    setObjectName(QStringLiteral("OfficeChoiceDialog"));
    setWindowTitle(QStringLiteral("Drivana"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Program nie znalazł jeszcze biura, na którego danych ma pracować.\n"
                                            "Biuro to folder z bazą danych, szablonami dokumentów i kopiami "
                                            "zapasowymi."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *grid = new QGridLayout;
    int row = 0;
    // Each choice takes two grid rows: the radio across both columns, then its field and button.
    // row is captured by reference, so the three calls fill rows 0–1, 2–3 and 4–5.
    auto addChoice = [&](QRadioButton *choice, QLineEdit *edit, const char *buttonName) {
        grid->addWidget(choice, row++, 0, 1, 2);
        grid->addWidget(edit, row, 0);
        auto *pick = named(new QPushButton(QStringLiteral("Wybierz..."), this), buttonName);
        // Pressing Enter in a field then reaches bNext, the default button, instead of opening the
        // picker beside it.
        pick->setAutoDefault(false);
        grid->addWidget(pick, row++, 1);
        // The lambda holds the field and radio of this row, so each button fills and selects only
        // its own pair.
        connect(pick, &QPushButton::clicked, this, [this, edit, choice] { pickFolder(edit, choice); });
        connect(choice, &QRadioButton::toggled, this, &OfficeChoiceDialog::updateControls);
    };
    rbNewOffice =
        named(new QRadioButton(QStringLiteral("Utworzyć nowe, puste biuro w folderze:"), this), "rbNewOffice");
    // Paths are shown with native separators; request() converts them back to '/'.
    eNewFolder = named(new QLineEdit(QDir::toNativeSeparators(proposal.newFolder), this), "eNewFolder");
    eNewFolder->setMinimumWidth(460);
    addChoice(rbNewOffice, eNewFolder, "bPickNewFolder");
    rbExistingOffice =
        named(new QRadioButton(QStringLiteral("Pracować na istniejącym biurze w folderze:"), this), "rbExistingOffice");
    eExistingFolder = named(new QLineEdit(QDir::toNativeSeparators(proposal.existingFolder), this), "eExistingFolder");
    addChoice(rbExistingOffice, eExistingFolder, "bPickExistingFolder");
    rbImportTables = named(new QRadioButton(QStringLiteral("Wczytać do nowego biura (folder jak wyżej) tabele "
                                                           "Paradox biura z folderu:"),
                                            this),
                           "rbImportTables");
    eTablesFolder = named(new QLineEdit(QDir::toNativeSeparators(proposal.tablesFolder), this), "eTablesFolder");
    addChoice(rbImportTables, eTablesFolder, "bPickTablesFolder");
    // Only the radio is disabled; the tooltip tells the user why.
    if (!canImport) {
        rbImportTables->setEnabled(false);
        rbImportTables->setToolTip(QStringLiteral("Ta wersja programu nie wczytuje tabel Paradox."));
    }
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bNext = named(new QPushButton(QStringLiteral("Dalej"), this), "bNext");
    bEnd = named(new QPushButton(QStringLiteral("Zakończ"), this), "bEnd");
    bNext->setDefault(true);
    buttons->addWidget(bNext);
    buttons->addWidget(bEnd);
    layout->addLayout(buttons);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(bNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(bEnd, &QPushButton::clicked, this, &QDialog::reject);

    switch (proposal.kind) {
    case office::Request::Kind::NewOffice: rbNewOffice->setChecked(true); break;
    case office::Request::Kind::ExistingOffice: rbExistingOffice->setChecked(true); break;
    // When import is impossible, an import proposal falls back to the new-office choice. That
    // choice uses the same newFolder field.
    case office::Request::Kind::ImportTables: (canImport ? rbImportTables : rbNewOffice)->setChecked(true); break;
    }
    // Sets the fields' enabled state directly instead of depending on the toggled signal that the
    // switch above fires.
    updateControls();
}

void OfficeChoiceDialog::updateControls()
{
    // The new office's folder is also where imported tables go.
    eNewFolder->setEnabled(!rbExistingOffice->isChecked());
    eExistingFolder->setEnabled(rbExistingOffice->isChecked());
    eTablesFolder->setEnabled(rbImportTables->isChecked());
}

void OfficeChoiceDialog::pickFolder(QLineEdit *edit, QRadioButton *choice)
{
    // Checked before the picker opens, so the field being filled is enabled and the choice matches
    // it.
    choice->setChecked(true);
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Wybierz folder"),
                                                             QDir::fromNativeSeparators(edit->text()));
    // An empty result means the picker was cancelled; the field keeps its text.
    if (!folder.isEmpty())
        edit->setText(QDir::toNativeSeparators(folder));
}

office::Request OfficeChoiceDialog::request() const
{
    office::Request r;
    // Existing is tested first, then import; with neither checked the result is a new office.
    r.kind = rbExistingOffice->isChecked() ? office::Request::Kind::ExistingOffice
             : rbImportTables->isChecked() ? office::Request::Kind::ImportTables
                                           : office::Request::Kind::NewOffice;
    // Whitespace is trimmed, so a blank field gives an empty path, which the caller rejects.
    r.newFolder = QDir::fromNativeSeparators(eNewFolder->text().trimmed());
    r.existingFolder = QDir::fromNativeSeparators(eExistingFolder->text().trimmed());
    r.tablesFolder = QDir::fromNativeSeparators(eTablesFolder->text().trimmed());
    return r;
}

std::optional<office::Request> OfficeChoiceDialog::ask(const office::Request &proposal, bool canImport)
{
    OfficeChoiceDialog dialog(proposal, canImport);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}
