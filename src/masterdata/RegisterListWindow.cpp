/*
 * Base of the register lists: a RowsModel under the grid, and buttons that call the subclass's
 * editInDialog, markNotCurrent and reread. After each of these the current row is put back with
 * selectId, and the grid's current row carries the id from one button to the next.
 */
#include "masterdata/RegisterListWindow.h"

#include "masterdata/FormHelpers.h"
#include "masterdata/RowsModel.h"
#include "platform/Messages.h"
#include "platform/widgets/RowsAbove.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

RegisterListWindow::RegisterListWindow(AppContext &ctx, const QStringList &titles, QWidget *parent)
        : QDialog(parent), ctx_(ctx), model_(new RowsModel(titles, this)), grid_(new QTableView(this))
{
    grid_->setModel(model_);
    // A list opened at a row far down (see selectId) reads the rows above as it is scrolled up.
    RowsAbove::readAtTop(grid_);
}

int RegisterListWindow::currentId() const
{
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? model_->idAt(i.row()) : 0;
}

void RegisterListWindow::selectId(int id)
{
    if (model_->rowCount() == 0)
        return;
    // rowOfId may reopen the model at the id. An id it cannot place (-1) falls back to the first
    // row.
    const int row = std::max(0, model_->rowOfId(id));
    grid_->setCurrentIndex(model_->index(row, 1));
    grid_->scrollTo(model_->index(row, 1));
}

void RegisterListWindow::bDodajClick()
{
    // A cancelled dialog returns 0, so unless a row carries that id, the first row becomes
    // current.
    const int id = editInDialog(0);
    reread();
    selectId(id);
}

void RegisterListWindow::bEdytujClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    // The edited row is made current again whether the dialog stored it or was cancelled.
    editInDialog(id);
    reread();
    selectId(id);
}

void RegisterListWindow::bUsunClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    if (!ctx_.messages->ask(removeQuestion(), true))
        return;
    // The row is marked before reread, so the list read afterwards reflects the mark.
    markNotCurrent(id);
    ClearDetails();
    reread();
}

void RegisterListWindow::ClearDetails()
{
    // Every line edit that is a child of the window is cleared, not only the detail boxes.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->clear();
}

void RegisterListWindow::addButtonRow(QBoxLayout *layout, std::function<void(int id)> archive)
{
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [&](const char *name, const char *caption) {
        QPushButton *b = Form::button(this, QLatin1String(name), QString::fromUtf8(caption));
        buttons->addWidget(b, 1);
        return b;
    };
    connect(button("bDodaj", "Dodaj"), &QPushButton::clicked, this, &RegisterListWindow::bDodajClick);
    connect(button("bEdytuj", "Edytuj"), &QPushButton::clicked, this, &RegisterListWindow::bEdytujClick);
    connect(button("bUsun", "Usuń"), &QPushButton::clicked, this, &RegisterListWindow::bUsunClick);
    connect(button("bArchiwum", "Archiwum"), &QPushButton::clicked, this, [this, archive = std::move(archive)] {
        // The archive runs only with a current row and a non-empty callback.
        if (const int id = currentId(); id != 0 && archive)
            archive(id);
    });
    connect(button("bZamknij", "Zamknij"), &QPushButton::clicked, this, &QDialog::accept);
}
