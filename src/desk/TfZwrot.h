#pragma once

#include "data/AppContext.h"
#include "data/Money.h"

#include "desk/DeskDialog.h"
#include "desk/ReturnOperation.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The return dialog: settles days, kilometres, deposit, fees and payments of an open rental.
// It only computes and collects; the desk stores the result.
class TfZwrot : public DeskDialog {
    Q_OBJECT
public:
    explicit TfZwrot(AppContext &ctx, QWidget *parent = nullptr);

    // The open rental to settle, as the rentals grid gives it, and the day it comes back.
    void InitReturn(int rentalId, const QDate &returnDate = {});
    void FormShow();
    void LoadRental();
    void RecomputeSettlement();
    void eIleDniExit();
    void eLicznikExit();
    void eKmPonadLimitExit();
    void eWgStawkiExit();
    void eKaucjaExit();
    void eRabatExit();
    void eNaleznoscExit();
    void eWplataExit();
    void bStawkaClick();
    // Stores the return with the dialog still open: it closes once stored, stays with everything
    // typed when the server could not be reached, and closes when the rental was settled elsewhere.
    void bZatwierdzClick();

    const ReturnOperation &operation() const { return op_; }
    Money totalDue() const { return op_.totalDue(); }
    Money totalPaid() const { return op_.totalPaid(); }
    QString FeesText() const { return feesText_; }

    QLabel *lWypozyczenie = nullptr; // which rental is being returned
    QLabel *lCzas = nullptr;
    QLineEdit *eIleDni = nullptr;
    QLineEdit *eLicznik = nullptr;
    QLabel *lLimit = nullptr;
    QLineEdit *eKmPonadLimit = nullptr;
    QLineEdit *eWgStawki = nullptr;
    QPushButton *bStawka = nullptr;
    QLineEdit *eRabat = nullptr;
    QLineEdit *eKaucjaPobrana = nullptr;
    QLineEdit *eKaucja = nullptr;
    QListWidget *clbOplaty = nullptr;
    QLineEdit *eWplacono = nullptr;
    QLineEdit *eDoZwrotu = nullptr;
    QLineEdit *eNaleznosc = nullptr;
    QLineEdit *eWplata = nullptr;
    QPushButton *bZatwierdz = nullptr;
    QPushButton *bAnuluj = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows what the operation computed.
    void showAmounts();
    void warnAt(QLineEdit *box, const QString &warning);

    AppContext &ctx_;
    ReturnOperation op_;
    int rentalId_ = 0;
    QDate returnDate_;
    QString feesText_;
    bool shown_ = false;
};
