/*
 * Lists every client with arrears and the sum each owes, in a grid over a RowsTableModel fed page
 * by page from Receivables::debtorPages. Choosing a client by the button or a double click opens
 * that client's arrears window; once it closes, the list is read again, so a client who has paid
 * everything drops out, while a client still listed stays selected. The amount column is formatted
 * through Money::fromSql.
 */
#include "receivables/TfZaleglosciLista.h"

#include "data/AppContext.h"
#include "data/Money.h"
#include "masterdata/KeysetPages.h"
#include "platform/Messages.h"
#include "platform/widgets/ColumnFitter.h"
#include "platform/widgets/GridMenu.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/RowsTable.h"
#include "receivables/ListGrid.h"
#include "receivables/Receivables.h"
#include "receivables/TfZaleglosci.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order matches the model's column definitions in the constructor; ColId is hidden.
enum Column { ColId, ColNumber, ColName, ColCompany, ColOwed, ColCount };

} // namespace

TfZaleglosciLista::TfZaleglosciLista(AppContext &ctx, QWidget *parent)
        : QDialog(parent), ctx_(ctx),
          model_(new RowsTableModel(
              {{QStringLiteral("K_ID"), QString()},
               {QStringLiteral("K_NR"), QStringLiteral("Numer klienta")},
               {QStringLiteral("K_NAZWA"), QStringLiteral("Klient")},
               {QStringLiteral("K_FIRMA"), QStringLiteral("Firma")},
               {QStringLiteral("DO_ZAPLATY"), QStringLiteral("Do zapłaty"),
                [](const QVariant &v) { return Money::fromSql(v).toString(); }, Qt::AlignRight | Qt::AlignVCenter}},
              this))
{
    setObjectName(QStringLiteral("TfZaleglosciLista"));
    setWindowTitle(QStringLiteral("Zaległe należności - lista klientów"));
    setMinimumSize(644, 464);
    resize(644, 464);
    auto *layout = new QVBoxLayout(this);
    dbgLista = new QTableView(this);
    receivables::styleListGrid(dbgLista, "dbgLista");
    dbgLista->setModel(model_);
    // The id column stays in the model, hidden, because selection and lookups read K_ID from it.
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
    connect(dbgLista, &QTableView::doubleClicked, this, &TfZaleglosciLista::bSzczegolyClick);
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::accept);
    // The list is read once here, unlike the arrears window, which reads on each show.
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
    // Name and company share what is left beyond 220 pixels, never less than 40 each: a viewport
    // 640 wide gives (640 - 220) / 2 = 210.
    const int half = std::max(40, (dbgLista->viewport()->width() - 220) / 2);
    const int widths[ColCount] = {0, 100, half, half, 100};
    // The loop starts past the hidden id column and leaves its width alone.
    for (int c = ColNumber; c < ColCount; ++c)
        dbgLista->setColumnWidth(c, widths[c]);
}

void TfZaleglosciLista::readList()
{
    // Taken before setPages replaces the rows, since afterwards the current index no longer points
    // at the same client.
    const int keep = selectedClientId();
    model_->setPages(rowPages(Receivables(*ctx_.db).debtorPages()));
    int select = 0;
    // The client chosen before stays chosen, however far down he is.
    for (int row = 0; keep != 0; ++row) {
        while (row >= model_->rowCount() && model_->canFetchMore())
            model_->fetchMore();
        // The client is no longer listed, for instance after paying everything, so the first row
        // is chosen instead.
        if (row >= model_->rowCount())
            break;
        if (model_->value(row, QStringLiteral("K_ID")).toInt() == keep) {
            select = row;
            break;
        }
    }
    // With an empty list nothing is selected or scrolled to.
    if (model_->rowCount() > 0) {
        dbgLista->selectRow(select);
        dbgLista->scrollTo(model_->index(select, ColName));
    }
    layoutColumns();
}

int TfZaleglosciLista::selectedClientId() const
{
    const QModelIndex current = dbgLista->currentIndex();
    // With no current row the answer is 0, which bSzczegolyClick treats as no client chosen.
    return current.isValid() ? model_->value(current.row(), QStringLiteral("K_ID")).toInt() : 0;
}

void TfZaleglosciLista::bSzczegolyClick()
{
    const int id = selectedClientId();
    if (id == 0) {
        ctx_.messages->warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    // If the client settled meanwhile, openFor only reports it; either way the list is read again
    // afterwards.
    TfZaleglosci::openFor(ctx_, id, this);
    readList();
}
