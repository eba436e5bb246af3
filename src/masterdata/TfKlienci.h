#pragma once

#include "masterdata/ClientStore.h"
#include "masterdata/RegisterListWindow.h"

struct AppContext;
class QLineEdit;
class QTableView;

// "Baza klientów": the current clients with a search bar, read-only details of the chosen row
// and the buttons to add, edit and remove. Closing in any way ends with OK and SelectedId.
class TfKlienci : public RegisterListWindow {
    Q_OBJECT
public:
    explicit TfKlienci(AppContext &ctx, QWidget *parent = nullptr);

    // The client of the grid's current row when the window closed; 0 for an empty grid.
    int SelectedId() const { return selectedId_; }

    void ShowDetails();
    void bSzukajClick();

    void done(int result) override;

protected:
    int editInDialog(int id) override;
    QString removeQuestion() const override;
    void markNotCurrent(int id) override { store_.markNotCurrent(id); }
    void reread() override;

private:
    ClientStore store_;
    QString searchFirma_, searchNip_;
    int selectedId_ = 0;
};
