#include "masterdata/RegisterListWindow.h"

#include "masterdata/RowsModel.h"

#include <QTableView>

RegisterListWindow::RegisterListWindow(const QStringList &titles, QWidget *parent)
    : QDialog(parent), model_(new RowsModel(titles, this)), grid_(new QTableView(this))
{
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
    const int row = std::max(0, model_->rowOfId(id));
    grid_->setCurrentIndex(model_->index(row, 1));
    grid_->scrollTo(model_->index(row, 1));
}
