#pragma once

#include <QDialog>

struct AppContext;
class QPushButton;
class QTableView;
class RowsTableModel;

// Every client with arrears and what he owes, read page by page as the list is scrolled; opens
// the arrears of the chosen one.
class TfZaleglosciLista : public QDialog {
    Q_OBJECT
public:
    explicit TfZaleglosciLista(AppContext &ctx, QWidget *parent = nullptr);

    void readList();
    void bSzczegolyClick();
    // The client of the selected row, 0 for none.
    int selectedClientId() const;

    QTableView *dbgLista = nullptr;
    QPushButton *bSzczegoly = nullptr;
    QPushButton *bZamknij = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutColumns();

    AppContext &ctx_;
    RowsTableModel *model_;
};
