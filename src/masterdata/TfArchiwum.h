#pragma once

#include "masterdata/ArchiveStore.h"

#include <QDialog>

struct AppContext;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableView;
class RowsTableModel;

// What the two archives share: read-only header boxes, the grid of rentals, "Drukuj raport"
// and "Zamknij". A double click on a row hides the archive, opens the other one for the row and
// closes this one when that one closes, so control returns to whatever opened the first.
class ArchiveWindow : public QDialog {
    Q_OBJECT
public:
    QTableView *grid() const { return grid_; }
    RowsTableModel *model() const { return model_; }
    void dbgWypozyczeniaDblClick();
    virtual void bRaportClick() = 0;

protected:
    ArchiveWindow(AppContext &ctx, RowsTableModel *model, QWidget *parent);
    QLineEdit *addBox(const char *name, const QString &caption, QLabel **label = nullptr);
    // Opens the other archive for a row.
    virtual void openOther(int row) = 0;
    // Width of the one column that takes what the others leave.
    virtual void layoutColumns(int width) = 0;

    AppContext &ctx_;
    RowsTableModel *model_;
    QTableView *grid_;

private:
    QGridLayout *boxes_;
    int boxRow_ = 0;
};

// "Archiwum klienta": every rental of one client, cars and trailers, open ones included.
class TfArchiwumKlient : public ArchiveWindow {
    Q_OBJECT
public:
    TfArchiwumKlient(AppContext &ctx, int clientId, QWidget *parent = nullptr);
    int RecordId() const { return clientId_; }
    void bRaportClick() override;

protected:
    void openOther(int row) override;
    void layoutColumns(int width) override;

private:
    int clientId_;
    ArchiveHeader header_;
};

// "Archiwum samochodu" / "Archiwum przyczepy": the returned rentals of one vehicle.
class TfArchiwumAP : public ArchiveWindow {
    Q_OBJECT
public:
    TfArchiwumAP(AppContext &ctx, bool isCar, int vehicleId, QWidget *parent = nullptr);
    int RecordId() const { return vehicleId_; }
    bool IsCar() const { return isCar_; }
    void bRaportClick() override;

protected:
    void openOther(int row) override;
    void layoutColumns(int width) override;

private:
    bool isCar_;
    int vehicleId_;
    ArchiveHeader header_;
};
