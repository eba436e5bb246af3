#pragma once

#include <QDialog>
#include <functional>

struct AppContext;
class QTableView;
class RowsTableModel;

// "Pojazdy wypożyczone" or "Wypożyczenia przeterminowane": the open rentals, a double click
// edits the line's client, "Drukuj raport" prints the list.
class TfWypozyczenia : public QDialog {
    Q_OBJECT
public:
    enum Mode { Out = 1, Overdue = 2 };

    TfWypozyczenia(AppContext &ctx, Mode mode, QWidget *parent = nullptr);

    // Edits a client and stores the change (the client dialog of the register); set by the desk.
    void setClientEditor(std::function<void(int clientId)> editor) { editClient_ = std::move(editor); }

    QTableView *grid() const { return grid_; }
    void dbgWypozyczeniaDblClick();
    void bRaportClick();

private:
    void layoutColumns();

    AppContext &ctx_;
    Mode mode_;
    RowsTableModel *model_;
    QTableView *grid_;
    std::function<void(int)> editClient_;
};
