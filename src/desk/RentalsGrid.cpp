/*
 * Lists the open rentals in a table view. RentalsModel holds the rows and one overdue flag per
 * row, kept the same length. With no rows it still reports one row, whose cells are empty because
 * rowAt returns null for it. RentalsGrid hides the id columns and emits rentalChosen when the
 * operator changes or clicks a row. Its methods that replace, add or clear rows block its own
 * signals, so they load no renter. choiceCleared_ tells an empty selection that falls back to the
 * first row from one cleared because another client was chosen.
 */
#include "desk/RentalsGrid.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>

#include <algorithm>

void RentalsModel::clear()
{
    beginResetModel();
    rows_.clear();
    overdue_.clear();
    endResetModel();
}

bool RentalsModel::setRows(QList<ActiveRentalRow> rows, const QDate &workingDate)
{
    // The flags are computed first because rows is moved into rows_ only inside the callback given
    // to replaceRows.
    QVector<bool> overdue(rows.size());
    bool any = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        overdue[i] = rows[i].isOverdue(workingDate);
        any = any || overdue[i];
    }
    // The rows both lists show (the blank row counts as a row) are compared one by one; only
    // the tail that is new or gone is inserted or removed.
    const int oldCount = rowCount();
    const int newCount = std::max(1, int(rows.size()));
    const auto same = [&](int row) {
        const bool hadRow = row < rows_.size(), hasRow = row < rows.size();
        if (hadRow != hasRow)
            return false;
        return !hasRow || (rows_[row] == rows[row] && overdue_[row] == overdue[row]);
    };
    // Only the rows both counts share are compared. Example: no rows before (one blank row) and
    // two now gives oldCount 1 and newCount 2; row 0 is changed because it had no rental and now
    // has one, and row 1 is the new tail. With no rows before and after, the blank row compares as
    // unchanged.
    QVector<bool> changed(std::min(oldCount, newCount));
    for (int row = 0; row < changed.size(); ++row)
        changed[row] = !same(row);

    replaceRows(oldCount, newCount, changed, [&] {
        rows_ = std::move(rows);
        overdue_ = std::move(overdue);
    });
    return any;
}

void RentalsModel::append(const ActiveRentalRow &row)
{
    // rowCount already counts the blank row, so filling it is a change of row 0, not an insertion.
    if (rows_.isEmpty()) {
        // The blank row becomes the rental.
        rows_.append(row);
        overdue_.append(false);
        emit dataChanged(index(0, 0), index(0, ColumnCount - 1));
        return;
    }
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(row);
    overdue_.append(false);
    endInsertRows();
}

const ActiveRentalRow *RentalsModel::rowAt(int row) const
{
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

int RentalsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(1, int(rows_.size()));
}

int RentalsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RentalsModel::data(const QModelIndex &index, int role) const
{
    const ActiveRentalRow *r = rowAt(index.row());
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case VehicleId: return QString::number(r->vehicleId);
        case Model: return r->model;
        case Kind: return r->kind;
        case Rate: return r->dailyRate.toString();
        case Days: return QString::number(r->days);
        case Deposit: return r->deposit.toString();
        case RateId: return QString::number(r->rateId);
        case ClientId: return QString::number(r->clientId);
        case RentalId: return QString::number(r->rentalId);
        default: return {};
        }
    case Qt::FontRole:
        // Indexing overdue_ is in range here: rowAt returned a row, so the index is below
        // rows_.size(), which is the length of overdue_.
        if (overdue_[index.row()]) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        if (overdue_[index.row()])
            return RentalsGrid::overdueTextColor();
        return {};
    default: return {};
    }
}

QVariant RentalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Model: return QStringLiteral("Model i numer rejestracyjny");
    case Rate: return QStringLiteral("Stawka za dobę");
    case Days: return QStringLiteral("Ilość dni");
    // The kind column and the hidden ones get an empty title.
    default: return QString();
    }
}

RentalsGrid::RentalsGrid(QWidget *parent) : QTableView(parent), model_(new RentalsModel(this))
{
    setObjectName(QStringLiteral("sgWypozyczenie"));
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control, as from any other box of the desk.
    setTabKeyNavigation(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setVisible(false);
    // Every row is one line high: the view then never measures rows one by one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setToolTip(QStringLiteral("Kliknij, aby wczytać wypożyczającego"));
    setAutoFillBackground(true);
    for (int c : {int(RentalsModel::VehicleId), int(RentalsModel::Deposit), int(RentalsModel::RateId),
                  int(RentalsModel::ClientId), int(RentalsModel::RentalId)})
        setColumnHidden(c, true);
    // currentRowChanged covers moves by keyboard and mouse. clicked also covers a click on the row
    // that is already current, for which the current row does not change. A cleared current index
    // still emits rentalChosen but leaves choiceCleared_ as it was.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            choiceCleared_ = false;
        emit rentalChosen();
    });
    connect(this, &QAbstractItemView::clicked, this, [this] {
        choiceCleared_ = false;
        emit rentalChosen();
    });
}

void RentalsGrid::clearRows()
{
    // Emptying must not load the renter of the row being removed.
    const QSignalBlocker block(this);
    model_->clear();
    choiceCleared_ = false;
}

bool RentalsGrid::showRows(QList<ActiveRentalRow> rows, const QDate &workingDate)
{
    const QSignalBlocker block(this);
    choiceCleared_ = false;
    const bool anyOverdue = model_->setRows(std::move(rows), workingDate);
    // The rows are updated in place, so the old choice is dropped here: the first row is chosen
    // anew, or none when none is listed.
    selectionModel()->clearCurrentIndex();
    clearSelection();
    if (!model_->isEmptyList())
        selectRow(0);
    return anyOverdue;
}

void RentalsGrid::appendRow(const ActiveRentalRow &row)
{
    const QSignalBlocker block(this);
    model_->append(row);
}

std::optional<GridRental> RentalsGrid::selectedRental() const
{
    const int current = currentIndex().row();
    // With no current row the first row stands in, unless chooseForClient cleared the choice. The
    // blank row gives nullopt through rowAt.
    if (current < 0 && choiceCleared_)
        return std::nullopt;
    const ActiveRentalRow *r = model_->rowAt(current >= 0 ? current : 0);
    if (!r)
        return std::nullopt;
    // isCar is true only when the kind cell reads exactly "S".
    return GridRental{r->rentalId, r->clientId, r->vehicleId, r->kind == QLatin1String("S")};
}

void RentalsGrid::chooseForClient(int clientId)
{
    int his = -1;
    int count = 0;
    // rowCount includes the blank row, for which rowAt gives null. With several rows of the
    // client, his ends as the last of them, but it is used only when count is 1.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const ActiveRentalRow *r = model_->rowAt(row);
        if (r && r->clientId == clientId) {
            his = row;
            ++count;
        }
    }
    const auto chosen = selectedRental();
    // The default first row counts as chosen too, so it is dropped when it belongs to someone
    // else. This clearing is blocked, but the selectRow below is not, so a client's single rental
    // emits rentalChosen and resets choiceCleared_ through the selection handler.
    if (chosen && chosen->clientId != clientId) {
        const QSignalBlocker block(this);
        selectionModel()->clearCurrentIndex();
        clearSelection();
        choiceCleared_ = true;
    }
    if (count == 1 && currentIndex().row() != his)
        selectRow(his);
}

int RentalsGrid::selectedClientId() const
{
    const auto r = selectedRental();
    return r ? r->clientId : 0;
}

void RentalsGrid::layoutColumns(int width)
{
    // Example: width 400 gives q 100, Model 185, Kind 15, and Rate and Days 100 each, filling 400.
    // Width 40 gives Model max(0, 40 - 20 - 15) = 5.
    const int q = width / 4;
    setColumnWidth(RentalsModel::Model, std::max(0, width - 2 * q - 15));
    setColumnWidth(RentalsModel::Kind, 15);
    setColumnWidth(RentalsModel::Rate, q);
    setColumnWidth(RentalsModel::Days, q);
}

bool RentalsGrid::viewportEvent(QEvent *event)
{
    // The columns follow the inner area, which is resized after the grid itself.
    if (event->type() == QEvent::Resize)
        layoutColumns(viewport()->width());
    return QTableView::viewportEvent(event);
}
