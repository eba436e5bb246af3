#include "desk/DeskDialog.h"

#include "desk/DeskBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

void DeskDialog::done(int result)
{
    closing_ = true;
    QDialog::done(result);
}

void DeskDialog::onLeave(QLineEdit *box, std::function<void()> check)
{
    deskboxes::onExit(box, [this, check = std::move(check)] { runCheck(check); });
}

void DeskDialog::runCheck(const std::function<void()> &check)
{
    if (inCheck_ || closing_)
        return;
    inCheck_ = true;
    check();
    inCheck_ = false;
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
