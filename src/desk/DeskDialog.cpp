/*
 * Adds a closing flag to QDialog so that exit checks on boxes are skipped once the dialog is done.
 * It also lays out the ok/cancel row, where cancel rejects.
 */
#include "desk/DeskDialog.h"

#include "platform/widgets/FocusExit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

void DeskDialog::done(int result)
{
    // The flag is set before the base call, because closing moves the focus out of a box and would
    // otherwise fire its check.
    closing_ = true;
    QDialog::done(result);
}

void DeskDialog::onLeave(QWidget *box, std::function<void()> check)
{
    FocusExit::install(box, [this, check = std::move(check)] {
        if (!closing_)
            check();
    });
}

void DeskDialog::addButtonRow(QGridLayout *grid, int row, QPushButton *ok, QPushButton *cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
