#pragma once

#include <QDialog>

struct AppContext;
class QPushButton;
class QTableWidget;

// Every client with arrears and what he owes; opens the arrears of the chosen one.
class TfZaleglosciLista : public QDialog {
    Q_OBJECT
public:
    explicit TfZaleglosciLista(AppContext &ctx, QWidget *parent = nullptr);

    void readList();
    void bSzczegolyClick();
    // The client of the selected row, 0 for none.
    int selectedClientId() const;

    QTableWidget *dbgLista = nullptr;
    QPushButton *bSzczegoly = nullptr;
    QPushButton *bZamknij = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutColumns();

    AppContext &ctx_;
};
