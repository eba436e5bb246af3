#include "receivables/TfZaleglosciLista.h"

#include "data/AppContext.h"
#include "platform/Messages.h"
#include "platform/widgets/ColumnFitter.h"
#include "platform/widgets/GridMenu.h"
#include "platform/widgets/Named.h"
#include "receivables/ListGrid.h"
#include "receivables/Receivables.h"
#include "receivables/TfZaleglosci.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { ColId, ColNumber, ColName, ColCompany, ColOwed, ColCount };

} // namespace

TfZaleglosciLista::TfZaleglosciLista(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfZaleglosciLista"));
    setWindowTitle(QStringLiteral("Zaległe należności - lista klientów"));
    setMinimumSize(644, 464);
    resize(644, 464);
    auto *layout = new QVBoxLayout(this);
    dbgLista = receivables::makeListGrid(this, "dbgLista", ColCount);
    dbgLista->setHorizontalHeaderLabels({QString(), QStringLiteral("Numer klienta"), QStringLiteral("Klient"),
                                         QStringLiteral("Firma"), QStringLiteral("Do zapłaty")});
    dbgLista->setColumnHidden(ColId, true);
    GridMenu::install(dbgLista, ctx_.messages, ctx_.printing, windowTitle());
    ColumnFitter::install(dbgLista, [this](int) { layoutColumns(); });
    layout->addWidget(dbgLista, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    bSzczegoly = named(new QPushButton(QStringLiteral("Pokaż szczegóły"), this), "bSzczegoly");
    bZamknij = named(new QPushButton(QStringLiteral("Zamknij"), this), "bZamknij");
    buttons->addWidget(bSzczegoly);
    buttons->addWidget(bZamknij);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(bSzczegoly, &QPushButton::clicked, this, &TfZaleglosciLista::bSzczegolyClick);
    connect(dbgLista, &QTableWidget::cellDoubleClicked, this, &TfZaleglosciLista::bSzczegolyClick);
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::accept);
    readList();
}

void TfZaleglosciLista::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = (width() - 36) / 2;
    bSzczegoly->setFixedWidth(w);
    bZamknij->setFixedWidth(w);
}

void TfZaleglosciLista::layoutColumns()
{
    const int half = std::max(40, (dbgLista->viewport()->width() - 220) / 2);
    const int widths[ColCount] = {0, 100, half, half, 100};
    for (int c = ColNumber; c < ColCount; ++c)
        dbgLista->setColumnWidth(c, widths[c]);
}

void TfZaleglosciLista::readList()
{
    const int keep = selectedClientId();
    const QList<Debtor> debtors = Receivables(*ctx_.db).debtors();
    dbgLista->setRowCount(0);
    dbgLista->setRowCount(int(debtors.size()));
    using receivables::cell;
    int select = 0;
    for (int i = 0; i < debtors.size(); ++i) {
        const Debtor &d = debtors[i];
        dbgLista->setItem(i, ColId, cell(QString::number(d.clientId)));
        dbgLista->setItem(i, ColNumber, cell(d.number));
        dbgLista->setItem(i, ColName, cell(d.name));
        dbgLista->setItem(i, ColCompany, cell(d.company));
        dbgLista->setItem(i, ColOwed, receivables::moneyCell(d.owed));
        if (d.clientId == keep)
            select = i;
    }
    if (!debtors.isEmpty())
        dbgLista->selectRow(select);
    layoutColumns();
}

int TfZaleglosciLista::selectedClientId() const
{
    const int row = dbgLista->currentRow();
    const QTableWidgetItem *item = row >= 0 ? dbgLista->item(row, ColId) : nullptr;
    return item ? item->text().toInt() : 0;
}

void TfZaleglosciLista::bSzczegolyClick()
{
    const int id = selectedClientId();
    if (id == 0) {
        ctx_.messages->warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    TfZaleglosci::openFor(ctx_, id, this);
    readList();
}
