#pragma once

#include "data/AppContext.h"
#include "data/Money.h"

#include "desk/DeskDialog.h"
#include "desk/RentalOperation.h"

#include <QDate>

class DateBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TimeBox;

// The rental dialog: days, charge, deposit, discount, fees, route, amount due and paid. Its boxes
// are bound to the rental operation, which computes and stores; "Zatwierdź" stores with the
// dialog still open.
class TfWypozyczenie : public DeskDialog {
    Q_OBJECT
public:
    explicit TfWypozyczenie(AppContext &ctx, QWidget *parent = nullptr);

    // What is rented to whom, on which rate, from the working date; read when the dialog shows.
    void InitRental(int clientId, bool isCar, int vehicleId, int rateId, const QDate &start);

    void FormShow();
    void RecomputeDue();
    void eIleDniExit();
    void deTerminExit();
    void eWgStawkiExit();
    void eKaucjaExit();
    void eRabatExit();
    void eNaleznoscExit();
    void eWplataExit();
    // Asks what is still to ask, then stores: the dialog closes once stored, stays with everything
    // typed when the server could not be reached, and closes when the vehicle went out elsewhere.
    void bZatwierdzClick();
    // The expiry questions for the days in effect, unless answered already; false after a No
    // (the dialog is then closed).
    bool askExpiryQuestions();

    const RentalOperation &operation() const { return op_; }
    QString FeesText() const { return feesText_; }

    DateBox *deTermin = nullptr;
    TimeBox *dpCzas = nullptr;
    QLineEdit *eIleDni = nullptr;
    QLineEdit *eWgStawki = nullptr;
    QLineEdit *eKaucja = nullptr;
    QLineEdit *eRabat = nullptr;
    QListWidget *cblOplaty = nullptr;
    QPlainTextEdit *mTrasa = nullptr;
    QLineEdit *eNaleznosc = nullptr;
    QLineEdit *eWplata = nullptr;
    QPushButton *bZatwierdz = nullptr;
    QPushButton *bAnuluj = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyDays(int daysCount);
    // Shows what the operation computed.
    void showAmounts();

    AppContext &ctx_;
    RentalOperation op_;
    int clientId_ = 0;
    bool isCar_ = true;
    int vehicleId_ = 0;
    int rateId_ = 0;
    QDate start_;
    QString feesText_;
    bool shown_ = false;
    int answeredDays_ = 0; // the days the expiry questions were answered for; 0 = not yet
};
