#pragma once

#include <QDate>
#include <QDialog>

struct AppContext;
class QAction;
class QMenu;
class QPushButton;
class QTableWidget;
struct Reservation;

// One week of the cars or of the trailers: two lines per vehicle, the client holding it in
// each morning (upper line) and afternoon (lower line), and the bookings made from a day cell.
class TfRezerwacje : public QDialog {
    Q_OBJECT
public:
    TfRezerwacje(AppContext &ctx, bool isCar, const QDate &firstDay, QWidget *parent = nullptr);

    // Warns instead when there is no current vehicle of the kind.
    static void openFor(AppContext &ctx, bool isCar, const QDate &firstDay, QWidget *parent = nullptr);

    void drawWeek();
    QDate firstDay() const { return firstDay_; }
    // Enables the popup menu's entries for the current cell.
    void updateMenu();
    void miNowaClick();
    void miZmienClick();
    void miAnulujClick();
    void bDalejClick();

    QTableWidget *sgRezerwacje = nullptr;
    QMenu *pmRezerwacje = nullptr;
    QAction *miNowa = nullptr;
    QAction *miZmien = nullptr;
    QAction *miAnuluj = nullptr;
    QPushButton *bDalej = nullptr;
    QPushButton *bZamknij = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The vehicle and the day of the current cell; false on a header, a separator line or the
    // description column.
    bool selectedDay(int *vehicleId, QDate *day) const;
    void setCell(int row, int col, const QString &text);
    void layoutColumns();
    // Asks for the client and the days, starting at the chosen day, and books them (or changes the
    // booking of the day chosen, its client proposed).
    void storeReservation(bool change);
    void reportRefusal(int outcome);

    AppContext &ctx_;
    bool isCar_;
    QDate firstDay_;
};
