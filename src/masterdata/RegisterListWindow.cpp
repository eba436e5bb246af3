#include "masterdata/RegisterListWindow.h"

#include "masterdata/FormHelpers.h"
#include "masterdata/RowsModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

RegisterListWindow::RegisterListWindow(const QStringList &titles, QWidget *parent)
        : QDialog(parent), model_(new RowsModel(titles, this)), grid_(new QTableView(this))
{}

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

void RegisterListWindow::addButtonRow(QBoxLayout *layout, std::function<void()> add, std::function<void()> edit,
                                      std::function<void()> remove, std::function<void(int id)> archive)
{
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [&](const char *name, const char *caption) {
        QPushButton *b = Form::button(this, QLatin1String(name), QString::fromUtf8(caption));
        buttons->addWidget(b, 1);
        return b;
    };
    connect(button("bDodaj", "Dodaj"), &QPushButton::clicked, this, std::move(add));
    connect(button("bEdytuj", "Edytuj"), &QPushButton::clicked, this, std::move(edit));
    connect(button("bUsun", "Usuń"), &QPushButton::clicked, this, std::move(remove));
    connect(button("bArchiwum", "Archiwum"), &QPushButton::clicked, this, [this, archive = std::move(archive)] {
        if (const int id = currentId(); id != 0 && archive)
            archive(id);
    });
    connect(button("bZamknij", "Zamknij"), &QPushButton::clicked, this, &QDialog::accept);
}
