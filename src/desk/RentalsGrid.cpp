#include "desk/RentalsGrid.h"

#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QHeaderView>

#include <algorithm>

RentalsGrid::RentalsGrid(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("sgWypozyczenie"));
    setColumnCount(ColumnCount);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control, as from any other box of the desk.
    setTabKeyNavigation(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setVisible(false);
    setToolTip(QStringLiteral("Kliknij, aby wczytać wypożyczającego"));
    setAutoFillBackground(true);
    for (int c : {int(VehicleId), int(Deposit), int(RateId), int(ClientId), int(RentalId)})
        setColumnHidden(c, true);
    QStringList titles(ColumnCount);
    titles[Model] = QStringLiteral("Model i numer rejestracyjny");
    titles[Rate] = QStringLiteral("Stawka za dobę");
    titles[Days] = QStringLiteral("Ilość dni");
    setHorizontalHeaderLabels(titles);
    clearRows();
}

void RentalsGrid::clearRows()
{
    // Emptying must not load the renter of the row being removed.
    const QSignalBlocker block(this);
    clearContents();
    setRowCount(1);
}

void RentalsGrid::setRow(int row, const ActiveRentalRow &r, bool overdue)
{
    const QStringList cells = {QString::number(r.vehicleId),
                               r.model,
                               r.kind,
                               r.dailyRate.toString(),
                               QString::number(r.days),
                               r.deposit.toString(),
                               QString::number(r.rateId),
                               QString::number(r.clientId),
                               QString::number(r.rentalId)};
    // One bold font and one brush for the whole row, shared by its items.
    QFont bold;
    QBrush overdueText;
    if (overdue) {
        bold = QTableWidgetItem().font();
        bold.setBold(true);
        overdueText = QBrush(overdueTextColor());
    }
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        if (overdue) {
            item->setFont(bold);
            item->setForeground(overdueText);
        }
        setItem(row, c, item);
    }
}

bool RentalsGrid::showRows(const QList<ActiveRentalRow> &rows, const QDate &workingDate)
{
    clearRows();
    if (rows.isEmpty())
        return false;
    const QSignalBlocker block(this);
    setRowCount(int(rows.size()));
    bool anyOverdue = false;
    {
        // The rows exist now; their few thousand items need no change notice one by one, only
        // one repaint at the end.
        const QSignalBlocker quietModel(model());
        for (int i = 0; i < rows.size(); ++i) {
            const bool overdue = rows[i].isOverdue(workingDate);
            setRow(i, rows[i], overdue);
            anyOverdue = anyOverdue || overdue;
        }
    }
    viewport()->update();
    selectRow(0);
    return anyOverdue;
}

void RentalsGrid::appendRow(const ActiveRentalRow &row)
{
    const QSignalBlocker block(this);
    if (!isEmptyList())
        setRowCount(rowCount() + 1);
    setRow(rowCount() - 1, row, false);
}

bool RentalsGrid::isEmptyList() const
{
    const QTableWidgetItem *first = item(0, RentalId);
    return !first || first->text().isEmpty();
}

int RentalsGrid::chosenRow() const
{
    return currentRow() >= 0 ? currentRow() : 0;
}

std::optional<GridRental> RentalsGrid::selectedRental() const
{
    if (isEmptyList())
        return std::nullopt;
    const int row = chosenRow();
    const QTableWidgetItem *rental = item(row, RentalId);
    if (!rental || rental->text().isEmpty())
        return std::nullopt;
    GridRental r;
    r.rentalId = rental->text().toInt();
    r.clientId = item(row, ClientId)->text().toInt();
    r.vehicleId = item(row, VehicleId)->text().toInt();
    r.isCar = item(row, Kind)->text() == QLatin1String("S");
    return r;
}

int RentalsGrid::selectedClientId() const
{
    const auto r = selectedRental();
    return r ? r->clientId : 0;
}

void RentalsGrid::layoutColumns(int width)
{
    const int q = width / 4;
    setColumnWidth(Model, std::max(0, width - 2 * q - 15));
    setColumnWidth(Kind, 15);
    setColumnWidth(Rate, q);
    setColumnWidth(Days, q);
}

bool RentalsGrid::viewportEvent(QEvent *event)
{
    // The columns follow the inner area, which is resized after the grid itself.
    if (event->type() == QEvent::Resize)
        layoutColumns(viewport()->width());
    return QTableWidget::viewportEvent(event);
}
