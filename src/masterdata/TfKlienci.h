#pragma once

#include "masterdata/ClientStore.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QTableView;

// "Baza klientów": the current clients with a search bar, read-only details of the chosen row
// and the buttons to add, edit and remove. Closing in any way ends with OK and SelectedId.
class TfKlienci : public QDialog {
    Q_OBJECT
public:
    explicit TfKlienci(AppContext &ctx, QWidget *parent = nullptr);

    // The client of the grid's current row when the window closed; 0 for an empty grid.
    int SelectedId() const { return selectedId_; }
    // The id of the grid's current row, 0 when none.
    int currentId() const;
    // Makes the row carrying the id current (the first row when none carries it).
    void selectId(int id);

    void ShowDetails();
    void ClearDetails();
    void bSzukajClick();
    void bDodajClick();
    void bEdytujClick();
    void bUsunClick();

    void done(int result) override;

private:
    void reread();

    AppContext &ctx_;
    ClientStore store_;
    RowsModel *model_;
    QTableView *grid_;
    QString searchFirma_, searchNip_;
    int selectedId_ = 0;
};
