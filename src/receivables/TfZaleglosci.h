#pragma once

#include "data/Money.h"
#include "masterdata/ClientStore.h"
#include "receivables/PaymentOperation.h"
#include "receivables/Receivables.h"

#include <QDialog>

struct AppContext;
class QPushButton;
class QTableWidget;

// The returned, not fully paid rentals of one client, and the payment taken against them.
class TfZaleglosci : public QDialog {
    Q_OBJECT
public:
    TfZaleglosci(AppContext &ctx, int clientId, QWidget *parent = nullptr);

    // Opens the window for the client unless he owes nothing, which is only said.
    static void openFor(AppContext &ctx, int clientId, QWidget *parent = nullptr);

    // Re-reads the rows and the arrears total.
    void readList();
    void bWplataClick();
    Money total() const { return payment_.total(); }
    int clientId() const { return clientId_; }

    QTableWidget *dbgZaleglosci = nullptr;
    QPushButton *bWplata = nullptr;
    QPushButton *bZamknij = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutColumns();
    void printConfirmation(const QString &text);

    AppContext &ctx_;
    int clientId_;
    ClientRecord client_;
    PaymentOperation payment_;
};
