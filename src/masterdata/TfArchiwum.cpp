/*
 * Builds the two archive dialogs, one listing a client's rentals and one a vehicle's, on a shared
 * base that lays out read-only header boxes above a grid of rentals and two buttons. Each subclass
 * hands the base its columns as a RowsTableModel, reads its header once from ArchiveStore, fills
 * boxes through addBox in the order they should appear, and gives the model the rentals as pages
 * from the store. A double click goes through the base, which hides the dialog, lets the subclass
 * run the other archive modally through openOther, then accepts. Printing reads the rentals again
 * and hands them, with the letterhead, to a printout form.
 */
#include "masterdata/TfArchiwum.h"

#include "data/AppContext.h"
#include "data/Formats.h"
#include "data/Letterhead.h"
#include "masterdata/ArchiveReports.h"
#include "platform/Clock.h"
#include "platform/widgets/ColumnFitter.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/RowsTable.h"
#include "widgets/PreviewAndPrint.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Cell formatters passed with the column definitions below: SQL dates and amounts become the texts
// the grid shows.
const auto asDate = [](const QVariant &v) { return fmt::date(fmt::fromSqlDate(v)); };
const auto asMoney = [](const QVariant &v) { return Money::fromSql(v).toGroupedString(); };
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

ArchiveWindow::ArchiveWindow(AppContext &ctx, RowsTableModel *model, QWidget *parent)
        : QDialog(parent), ctx_(ctx), model_(model), grid_(named(new QTableView(this), "dbgWypozyczenia"))
{
    // The dialog takes ownership of the model it is given, so the model is deleted with the
    // window.
    model_->setParent(this);
    resize(760, 520);
    setMinimumSize(644, 400);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Column 0 holds the row's id in both archives; openOther reads it, the operator never sees
    // it.
    grid_->setColumnHidden(0, true);
    grid_->setWordWrap(false);
    ColumnFitter::install(grid_, [this](int width) { layoutColumns(width); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { dbgWypozyczeniaDblClick(); });

    auto *layout = new QVBoxLayout(this);
    // addBox appends one label and box per row of this grid, so the boxes appear in the order the
    // subclasses call it.
    boxes_ = new QGridLayout;
    layout->addLayout(boxes_);
    layout->addWidget(grid_, 1);
    auto *buttons = new QHBoxLayout;
    auto *print = named(new QPushButton(QStringLiteral("Drukuj raport"), this), "bRaport");
    auto *close = named(new QPushButton(QStringLiteral("Zamknij"), this), "bZamknij");
    buttons->addWidget(print, 1);
    buttons->addWidget(close, 1);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, [this] { bRaportClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// The caption goes in column 0 and the box in column 1 of the next free row; the label is handed
// out only when asked for, so the caller can rename or hide it.
QLineEdit *ArchiveWindow::addBox(const char *name, const QString &caption, QLabel **label)
{
    auto *box = named(new QLineEdit(this), name);
    box->setReadOnly(true);
    auto *l = new QLabel(caption, this);
    boxes_->addWidget(l, boxRow_, 0);
    boxes_->addWidget(box, boxRow_, 1);
    ++boxRow_;
    if (label)
        *label = l;
    return box;
}

void ArchiveWindow::dbgWypozyczeniaDblClick()
{
    // With no current row the index is invalid and its row is -1, so a double click on empty space
    // opens nothing.
    const int row = grid_->currentIndex().row();
    if (row < 0 || row >= model_->rowCount())
        return;
    // openOther blocks in exec, so this archive stays hidden while the other runs and is closed
    // only after that one closes.
    hide();
    openOther(row);
    accept();
}

// ---- client archive

TfArchiwumKlient::TfArchiwumKlient(AppContext &ctx, int clientId, QWidget *parent)
        : ArchiveWindow(ctx,
                        new RowsTableModel({{QStringLiteral("ID"), QString()},
                                            {QStringLiteral("NR"), QStringLiteral("Nr pojazdu")},
                                            {QStringLiteral("TYP"), QStringLiteral("Typ")},
                                            {QStringLiteral("MODEL"), QStringLiteral("Model pojazdu")},
                                            {QStringLiteral("W_DATA_OD"), QStringLiteral("Data wypożyczenia"), asDate},
                                            {QStringLiteral("W_DATA_ZWROTU"), QStringLiteral("Data zwrotu"), asDate},
                                            {QStringLiteral("W_WPLATA"), QStringLiteral("Płatność"), asMoney, kRight}}),
                        parent),
          clientId_(clientId)
{
    setObjectName(QStringLiteral("TfArchiwumKlient"));
    setWindowTitle(QStringLiteral("Archiwum klienta"));
    ArchiveStore store(*ctx.db);
    header_ = store.client(clientId);
    addBox("eKlientNr", QStringLiteral("Numer klienta:"))->setText(header_.nr);
    addBox("eKlient", QStringLiteral("Nazwisko i imię klienta:"))->setText(header_.name);
    addBox("eFirma", QStringLiteral("Firma:"))->setText(header_.company);
    // The header is read once here and kept, since the printout uses it as well as the boxes.
    model_->setPages(rowPages(store.clientRentalPages(clientId)));
    if (model_->rowCount() > 0)
        grid_->selectRow(0);
}

// Columns 1, 2, 4, 5 and 6 get fitted widths and column 3 takes the rest, never less than 60. For
// example, with a width of 760 and fitted widths 80, 30, 100, 100 and 100 (410 in all), column 3
// gets 760 - 410 - 20 = 330.
void TfArchiwumKlient::layoutColumns(int width)
{
    int fixed = 0;
    const int widths[] = {fittedWidth(grid_, 1, 60, QStringLiteral("00000000")), fittedWidth(grid_, 2, 30),
                          fittedWidth(grid_, 4, 100), fittedWidth(grid_, 5, 100), fittedWidth(grid_, 6, 100)};
    // i walks the fitted widths and c the columns; skipping column 3 keeps them paired: c 1 takes
    // i 0, 2 takes 1, 4 takes 2, 5 takes 3, 6 takes 4.
    for (int i = 0, c = 1; c <= 6; ++c) {
        if (c == 3)
            continue;
        grid_->setColumnWidth(c, widths[i]);
        fixed += widths[i++];
    }
    grid_->setColumnWidth(3, std::max(60, width - fixed - 20));
}

void TfArchiwumKlient::openOther(int row)
{
    // Only a TYP of "s" opens a car's archive; any other value opens the trailer's.
    const bool isCar = model_->value(row, QStringLiteral("TYP")).toString() == QLatin1String("s");
    // The other archive is parented to this one's parent, as this dialog is hidden and closes as
    // soon as that one returns.
    TfArchiwumAP other(ctx_, isCar, model_->value(row, QStringLiteral("ID")).toInt(), parentWidget());
    other.exec();
}

void TfArchiwumKlient::bRaportClick()
{
    // The rows are read again, so the printout shows the archive as it is now.
    TfDrukArchiwumKlient form(ArchiveStore(*ctx_.db).clientRentals(clientId_), header_, ctx_.clock->today());
    letterhead::load(ctx_, form);
    previewAndPrint(ctx_, form);
}

// ---- vehicle archive

TfArchiwumAP::TfArchiwumAP(AppContext &ctx, bool isCar, int vehicleId, QWidget *parent)
        : ArchiveWindow(
              ctx,
              new RowsTableModel({{QStringLiteral("K_ID"), QString()},
                                  {QStringLiteral("K_NR"), QStringLiteral("Numer klienta ")},
                                  {QStringLiteral("KLIENT"), QStringLiteral("Nazwisko i imię klienta, firma")},
                                  {QStringLiteral("W_DATA_OD"), QStringLiteral("Data wypożyczenia"), asDate},
                                  {QStringLiteral("W_DATA_ZWROTU"), QStringLiteral("Data zwrotu"), asDate},
                                  {QStringLiteral("W_WPLATA"), QStringLiteral("Płatność"), asMoney, kRight}}),
              parent),
          isCar_(isCar), vehicleId_(vehicleId)
{
    setObjectName(QStringLiteral("TfArchiwumAP"));
    setWindowTitle(isCar ? QStringLiteral("Archiwum samochodu") : QStringLiteral("Archiwum przyczepy"));
    ArchiveStore store(*ctx.db);
    // In a vehicle's header the name field carries the registration number and the company field
    // the make.
    header_ = store.vehicle(isCar, vehicleId);
    QLabel *numberLabel = nullptr;
    QLabel *makeLabel = nullptr;
    addBox("eNr", isCar ? QStringLiteral("Numer samochodu:") : QStringLiteral("Numer przyczepy:"), &numberLabel)
        ->setText(header_.nr);
    numberLabel->setObjectName(QStringLiteral("lNr"));
    addBox("eNrRej", QStringLiteral("Numer rejestracyjny:"))->setText(header_.name);
    QLineEdit *make = addBox("eMarka", QStringLiteral("Marka:"), &makeLabel);
    make->setText(header_.company);
    makeLabel->setObjectName(QStringLiteral("lMarka"));
    // A trailer has no make.
    make->setVisible(isCar);
    makeLabel->setVisible(isCar);
    addBox("eModel", QStringLiteral("Model:"))->setText(header_.model);
    // Same order as the client archive: the header boxes first, then the rows, then the first row
    // made current when there is one.
    model_->setPages(rowPages(store.vehicleRentalPages(isCar, vehicleId)));
    if (model_->rowCount() > 0)
        grid_->selectRow(0);
}

// Columns 1, 3, 4 and 5 are fitted (the number column against an eight-digit sample) and column 2,
// the client, takes what is left, at least 60.
void TfArchiwumAP::layoutColumns(int width)
{
    int fixed = 0;
    for (int c : {1, 3, 4, 5}) {
        const int w = fittedWidth(grid_, c, c == 1 ? 75 : 100, c == 1 ? QStringLiteral("00000000") : QString());
        grid_->setColumnWidth(c, w);
        fixed += w;
    }
    grid_->setColumnWidth(2, std::max(60, width - fixed - 20));
}

void TfArchiwumAP::openOther(int row)
{
    TfArchiwumKlient other(ctx_, model_->value(row, QStringLiteral("K_ID")).toInt(), parentWidget());
    other.exec();
}

void TfArchiwumAP::bRaportClick()
{
    // The total is summed over every row read for the report, not over the rows the grid has
    // loaded; with no rentals it stays a default Money.
    report::Rows rows = ArchiveStore(*ctx_.db).vehicleRentals(isCar_, vehicleId_);
    Money takings;
    for (const report::Row &row : rows)
        takings += Money::fromSql(report::fieldValue(row, QStringLiteral("W_WPLATA")));
    // The rows are moved into the form only after the total has been taken from them.
    TfDrukArchiwumAP form(std::move(rows), isCar_, header_, takings, ctx_.clock->today());
    letterhead::load(ctx_, form);
    previewAndPrint(ctx_, form);
}
