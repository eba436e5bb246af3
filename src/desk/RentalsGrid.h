#pragma once

#include "desk/ActiveRentals.h"
#include "platform/widgets/InPlaceTableModel.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QVector>
#include <optional>

// The rental chosen in the grid: the return, the cancellation and their printouts act on it.
struct GridRental {
    int rentalId = 0;
    int clientId = 0;
    int vehicleId = 0;
    bool isCar = true;
};

// The open rentals the grid lists, as a table: the shown model, kind, daily rate and days, and
// the vehicle, deposit, rate, client and rental ids. Cells are made into text only when the view
// asks for them. With nothing listed it has one blank row.
class RentalsModel : public InPlaceTableModel {
    Q_OBJECT
public:
    enum Column { VehicleId, Model, Kind, Rate, Days, Deposit, RateId, ClientId, RentalId, ColumnCount };

    using InPlaceTableModel::InPlaceTableModel;

    void clear();
    // Replaces the rows; overdue ones are shown in bold dark red. Returns whether any is overdue.
    // Rows that stay as they were are not announced, so the view repaints only the changed ones.
    bool setRows(QList<ActiveRentalRow> rows, const QDate &workingDate);
    void append(const ActiveRentalRow &row);
    bool isEmptyList() const { return rows_.isEmpty(); }
    const ActiveRentalRow *rowAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ActiveRentalRow> rows_;
    QVector<bool> overdue_;
};

// The desk's grid of open rentals over a RentalsModel.
class RentalsGrid : public QTableView {
    Q_OBJECT
public:
    using Column = RentalsModel::Column;

    explicit RentalsGrid(QWidget *parent = nullptr);

    void clearRows();
    // Lists the rows; overdue ones in bold dark red. Returns whether any is overdue.
    bool showRows(QList<ActiveRentalRow> rows, const QDate &workingDate);
    // Adds one rental below the listed ones (after renting).
    void appendRow(const ActiveRentalRow &row);
    bool isEmptyList() const { return model_->isEmptyList(); }
    // The selected rental, or the first one when none is selected; nothing when none is listed
    // or when the choice was cleared for another client.
    std::optional<GridRental> selectedRental() const;
    // A client was chosen elsewhere: a selected row of another client is no longer chosen, and
    // his only listed rental, if he has exactly one, is chosen as by a click.
    void chooseForClient(int clientId);
    int selectedClientId() const;
    // Column widths for an inner area W pixels wide.
    void layoutColumns(int width);

    static QColor overdueTextColor() { return QColor(139, 0, 0); }

signals:
    // The operator chose another row, by mouse or keyboard (not when the rows are replaced).
    void rentalChosen();

protected:
    bool viewportEvent(QEvent *event) override;

private:
    RentalsModel *model_;
    bool choiceCleared_ = false; // no row stands for the chosen client
};
