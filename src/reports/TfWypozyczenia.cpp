/*
 * A dialog lists the open rentals, either every vehicle out or only the overdue ones, through a
 * RowsTableModel fed page by page from RentalLists. A hidden K_ID column carries each line's
 * client id, and a double click passes it to the editor given through setClientEditor. Column
 * widths are measured from sample texts in the grid's font. The window opens at least wide enough
 * for them, and ColumnFitter calls layoutColumns to share any extra width between the vehicle and
 * client columns. "Drukuj raport" prints the list for the same mode through
 * reports::printVehiclesOut.
 */
#include "reports/TfWypozyczenia.h"

#include "data/AppContext.h"
#include "masterdata/KeysetPages.h"
#include "platform/Clock.h"
#include "platform/widgets/ColumnFitter.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/RowsTable.h"
#include "platform/widgets/WindowPlace.h"
#include "reports/RentalLists.h"
#include "reports/ReportActions.h"
#include "reports/ReportRows.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The order must match the columns given to the model in the constructor, because these values
// index the grid's columns.
enum Column { ColId, ColVehicle, ColClient, ColFrom, ColDue };
// Both date columns show their stored value through reportrows::date.
const auto asDate = [](const QVariant &v) { return reportrows::date(v); };

// What the columns need to show a usual row whole, measured with the grid's font.
struct Widths {
    int vehicle, client, from, due;
    int total() const { return vehicle + client + from + due; }
};

Widths neededWidths(const QTableView *grid)
{
    const QString date = QStringLiteral("00.00.0000");
    // The sample texts set each column's width. Both date columns share the width of "00.00.0000".
    return {fittedWidth(grid, ColVehicle, 100, QStringLiteral("s: Volkswagen Transporter, nr.rej.: WWW 12345")),
            fittedWidth(grid, ColClient, 100, QStringLiteral("Wiśniewska-Kowalska Katarzyna, Transport")),
            fittedWidth(grid, ColFrom, 100, date), fittedWidth(grid, ColDue, 100, date)};
}

} // namespace

TfWypozyczenia::TfWypozyczenia(AppContext &ctx, Mode mode, QWidget *parent)
        : QDialog(parent), ctx_(ctx), mode_(mode),
          model_(new RowsTableModel({{QStringLiteral("K_ID"), QString()},
                                     {QStringLiteral("POJAZD"), QStringLiteral("Pojazd")},
                                     {QStringLiteral("KLIENT"), QStringLiteral("Klient")},
                                     {QStringLiteral("W_DATA_OD"), QStringLiteral("Data wypożyczenia"), asDate},
                                     {QStringLiteral("W_DATA_DO"), QStringLiteral("Termin zwrotu"), asDate}},
                                    this)),
          grid_(named(new QTableView(this), "dbgWypozyczenia"))
{
    setObjectName(QStringLiteral("TfWypozyczenia"));
    setWindowTitle(mode == Out ? QStringLiteral("Pojazdy wypożyczone")
                               : QStringLiteral("Wypożyczenia przeterminowane"));
    setMinimumSize(644, 464);
    resize(644, 464);

    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    // K_ID stays in the model so the double click can read it with value(row, "K_ID"), but it is
    // not shown.
    grid_->setColumnHidden(ColId, true);
    grid_->setWordWrap(false);
    // The callback ignores its argument and lays out all four columns each time.
    ColumnFitter::install(grid_, [this](int) { layoutColumns(); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { dbgWypozyczeniaDblClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto *buttons = new QHBoxLayout;
    auto *print = named(new QPushButton(QStringLiteral("Drukuj raport"), this), "bRaport");
    auto *close = named(new QPushButton(QStringLiteral("Zamknij"), this), "bZamknij");
    buttons->addWidget(print, 1);
    buttons->addWidget(close, 1);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &TfWypozyczenia::bRaportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Wide enough for the plate and the client to be read without widening the window.
    windowplace::openAtLeast(this, QSize(neededWidths(grid_).total() + 2 * grid_->frameWidth() +
                                             grid_->verticalScrollBar()->sizeHint().width() + 24,
                                         464));
    // Overdue mode passes true, and today's date from the app's clock is passed as well.
    model_->setPages(rowPages(RentalLists(*ctx.db).vehiclesOutPages(mode == Overdue, ctx.clock->today())));
    // The first line starts selected when there is one. An empty list has nothing selected.
    if (model_->rowCount() > 0)
        grid_->selectRow(0);
}

void TfWypozyczenia::dbgWypozyczeniaDblClick()
{
    const int row = grid_->currentIndex().row();
    // toInt gives 0 for a null or non-numeric K_ID, which the check below treats as no client.
    const int clientId = model_->value(row, QStringLiteral("K_ID")).toInt();
    // The list is not read again: it shows the rentals as they were when it opened.
    if (clientId != 0 && editClient_)
        editClient_(clientId);
}

void TfWypozyczenia::bRaportClick()
{
    // The overdue choice the dialog was opened with is passed on to the printout.
    reports::printVehiclesOut(ctx_, mode_ == Overdue);
}

void TfWypozyczenia::layoutColumns()
{
    // The viewport width leaves out the frame and the vertical scroll bar.
    const int w = grid_->viewport()->width();
    const Widths need = neededWidths(grid_);
    // Room beyond what the columns need goes to the vehicle and the client; with less the grid
    // scrolls rather than cutting the registration number off.
    const int spare = std::max(0, w - need.total());
    // For example, with a viewport of 700 and a total need of 600, spare is 100 and both columns
    // get 50 extra. With spare 101 the vehicle gets 50 and the client 51. With a viewport of 500,
    // spare is 0 and every column keeps its needed width.
    grid_->setColumnWidth(ColVehicle, need.vehicle + spare / 2);
    grid_->setColumnWidth(ColClient, need.client + spare - spare / 2);
    grid_->setColumnWidth(ColFrom, need.from);
    grid_->setColumnWidth(ColDue, need.due);
}
