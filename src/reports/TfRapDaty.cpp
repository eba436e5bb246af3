/*
 * A modal dialog asks for a report's first and last day in two date boxes. ask() builds it, runs
 * exec() and reads both boxes only once "Generuj" has accepted it. The mode changes nothing but
 * the window title.
 */
#include "reports/TfRapDaty.h"

#include "data/AppContext.h"
#include "platform/Clock.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

DateBox *dateBox(AppContext &ctx, QWidget *parent, const char *name)
{
    return named(new DateBox(*ctx.clock, *ctx.messages, parent), name);
}

} // namespace

TfRapDaty::TfRapDaty(AppContext &ctx, Mode mode, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfRapDaty"));
    // Periodic gives "Raport okresowy"; any other mode gives "Raport zysków".
    setWindowTitle(mode == Periodic ? QStringLiteral("Raport okresowy") : QStringLiteral("Raport zysków"));
    deOd_ = dateBox(ctx, this, "deOd");
    deDo_ = dateBox(ctx, this, "deDo");

    auto *grid = new QGridLayout(this);
    // addFormRow returns the next free grid row, so "Do:" goes below "Od:" and the buttons below
    // both.
    int row = addFormRow(grid, 0, QStringLiteral("Od:"), deOd_);
    row = addFormRow(grid, row, QStringLiteral("Do:"), deDo_);
    auto *buttons = new QHBoxLayout;
    auto *ok = named(new QPushButton(QStringLiteral("Generuj"), this), "bOK");
    auto *cancel = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(304, 175);
}

QDate TfRapDaty::from() const
{
    return deOd_->date();
}

QDate TfRapDaty::to() const
{
    return deDo_->date();
}

std::optional<QPair<QDate, QDate>> TfRapDaty::ask(AppContext &ctx, Mode mode, QWidget *parent)
{
    TfRapDaty dialog(ctx, mode, parent);
    // Any close other than "Generuj", including Escape or the window's close button, yields no
    // span.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QPair<QDate, QDate>(dialog.from(), dialog.to());
}
