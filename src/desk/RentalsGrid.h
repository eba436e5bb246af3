#pragma once

#include "desk/ActiveRentals.h"

#include <QTableWidget>
#include <optional>

// The rental chosen in the grid: the return, the cancellation and their printouts act on it.
struct GridRental {
    int rentalId = 0;
    int clientId = 0;
    int vehicleId = 0;
    bool isCar = true;
};

// The desk's grid of open rentals. It owns its columns: the shown model, kind, daily rate and
// days, and hidden the vehicle, deposit, rate, client and rental ids. With nothing listed it
// keeps one blank row.
class RentalsGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { VehicleId, Model, Kind, Rate, Days, Deposit, RateId, ClientId, RentalId, ColumnCount };

    explicit RentalsGrid(QWidget *parent = nullptr);

    void clearRows();
    // Lists the rows; overdue ones in bold dark red. Returns whether any is overdue.
    bool showRows(const QList<ActiveRentalRow> &rows, const QDate &workingDate);
    // Adds one rental below the listed ones (after renting).
    void appendRow(const ActiveRentalRow &row);
    bool isEmptyList() const;
    // The selected rental, or the first one when none is selected; nothing when none is listed.
    std::optional<GridRental> selectedRental() const;
    int selectedClientId() const;
    // Column widths for an inner area W pixels wide.
    void layoutColumns(int width);

    static QColor overdueTextColor() { return QColor(139, 0, 0); }

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void setRow(int row, const ActiveRentalRow &r, bool overdue);
    int chosenRow() const;
};
