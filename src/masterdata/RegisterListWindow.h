#pragma once

#include "data/AppContext.h"
#include "widgets/StoreDialog.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QTableView;
class RowsModel;

// What the client, car and trailer lists share: a grid of rows that each carry their id, read-only
// details of the current row and the buttons that add, edit and remove rows through the list's
// own dialog and store.
class RegisterListWindow : public QDialog {
    Q_OBJECT
public:
    RegisterListWindow(AppContext &ctx, const QStringList &titles, QWidget *parent);

    // The id of the grid's current row, 0 when none.
    int currentId() const;
    // Makes the row carrying the id current (the first row when none carries it). A row not read
    // yet is read where it stands, with a page above and below it, not by reading down to it.
    void selectId(int id);

    // "Dodaj": the list's dialog for a new row; the list is read again with the new row current.
    void bDodajClick();
    // "Edytuj": the dialog of the current row; the list is read again with that row current.
    void bEdytujClick();
    // "Usuń": after the list's question the current row leaves the list (it is kept, marked as
    // no longer current).
    void bUsunClick();
    void ClearDetails();

protected:
    // The row "Dodaj", "Edytuj", "Usuń", "Archiwum", "Zamknij" under the grid; "Zamknij" closes
    // with OK. "Archiwum" runs the archive for the id of the current row, not when the grid is empty.
    void addButtonRow(QBoxLayout *layout, std::function<void(int id)> archive);

    // Runs the list's dialog for the row (0: a new one) until it is stored or cancelled; the
    // stored row's id, 0 when nothing was stored.
    virtual int editInDialog(int id) = 0;
    virtual QString removeQuestion() const = 0;
    virtual void markNotCurrent(int id) = 0;
    // Reads the rows again, the first one current.
    virtual void reread() = 0;

    // editInDialog for a dialog with setRecordId and record() and a store with insert and update.
    template <class Dialog, class Store> int storeFrom(Dialog &dialog, Store &store, int id)
    {
        dialog.setRecordId(id);
        int stored = 0;
        execUntilStored(dialog, *ctx_.db, [&] {
            if (id == 0)
                return (stored = store.insert(dialog.record())) != 0;
            const bool updated = store.update(dialog.record());
            stored = updated ? id : 0;
            return updated;
        });
        return stored;
    }

    AppContext &ctx_;
    RowsModel *model_;
    QTableView *grid_;
};
