#pragma once

#include "desk/RatePicker.h"

#include <QDialog>

struct AppContext;
class QPushButton;
class QTableView;
class RateListModel;

// "Stawki za wypożyczenie": the operator picks the rate of a rental. Lists the current rates
// of the vehicle's group, or every current rate when the group has none. exec() gives
// Accepted after "Wybierz"; chosenRate() then holds the row.
class TfStawka : public QDialog {
    Q_OBJECT
public:
    TfStawka(AppContext &ctx, const QString &group, QWidget *parent = nullptr);
    ~TfStawka() override;

    const ChosenRate &chosenRate() const { return chosen_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowAllRates();
    void warnNoRates();
    void bWybierzClick();
    void layOutColumns();

    AppContext &ctx_;
    RatePicker picker_;
    QString group_;
    bool loaded_ = false;
    ChosenRate chosen_;
    RateListModel *model_;
    QTableView *dbStawki_;
    QPushButton *bWszystkie_;
    QPushButton *bWybierz_;
    QPushButton *bAnuluj_;
};
