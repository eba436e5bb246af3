#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QTableView;
class RowsModel;

// What the client, car and trailer lists share: a grid of rows that each carry their id.
class RegisterListWindow : public QDialog {
    Q_OBJECT
public:
    RegisterListWindow(const QStringList &titles, QWidget *parent);

    // The id of the grid's current row, 0 when none.
    int currentId() const;
    // Makes the row carrying the id current (the first row when none carries it).
    void selectId(int id);

protected:
    // The row "Dodaj", "Edytuj", "Usuń", "Archiwum", "Zamknij" under the grid; "Zamknij" closes
    // with OK. "Archiwum" runs the archive for the id of the current row, not when the grid is empty.
    void addButtonRow(QBoxLayout *layout, std::function<void()> add, std::function<void()> edit,
                      std::function<void()> remove, std::function<void(int id)> archive);

    RowsModel *model_;
    QTableView *grid_;
};
