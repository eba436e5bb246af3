#pragma once

#include "masterdata/RegisterListWindow.h"
#include "masterdata/VehicleStore.h"

struct AppContext;
class QLineEdit;
class QTableView;

// The car list "Samochody" and the trailer list "Przyczepy": the current vehicles, read-only
// details of the chosen row and the buttons to add, edit and remove. No search bar.
class VehicleList : public RegisterListWindow {
    Q_OBJECT
public:
    VehicleList(AppContext &ctx, VehicleStore::Kind kind, QWidget *parent = nullptr);

    void ShowDetails();

protected:
    int editInDialog(int id) override;
    QString removeQuestion() const override;
    void markNotCurrent(int id) override { store_.markNotCurrent(id); }
    void reread() override;

private:
    // On every resize of the grid: fixed widths for number, group and registration (cars) or a
    // fifth each (trailers); the rest for the last column.
    void layoutColumns();
    void setDetail(const char *name, const QString &text);
    bool isCar() const { return store_.isCar(); }

    VehicleStore store_;
};

class TfAuta : public VehicleList {
    Q_OBJECT
public:
    explicit TfAuta(AppContext &ctx, QWidget *parent = nullptr) : VehicleList(ctx, VehicleStore::Kind::Car, parent) {}
};

class TfPrzyczepy : public VehicleList {
    Q_OBJECT
public:
    explicit TfPrzyczepy(AppContext &ctx, QWidget *parent = nullptr)
            : VehicleList(ctx, VehicleStore::Kind::Trailer, parent)
    {}
};
