#pragma once

#include "data/AppContext.h"
#include "data/Money.h"

#include "desk/DeskDialog.h"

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

    // The open rental to settle, as the rentals grid gives it.
    void InitReturn(int rentalId);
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
    void bZatwierdzClick();

    int rentalId() const { return rentalId_; }
    double days() const { return days_; }
    double discount() const; // per cent, as the discount box shows it
    double odometer() const;
    Money dailyRate() const { return dailyRate_; }
    double limit() const { return limit_; }
    Money pricePerKm() const { return pricePerKm_; }
    Money chargeByRate() const { return chargeByRate_; }
    Money kmCharge() const { return kmCharge_; }
    Money totalDue() const { return totalDue_; }
    Money totalPaid() const { return totalPaid_; }
    Money refund() const { return refund_; }
    Money depositReturned() const;
    Money toPay() const;
    Money paidNow() const;
    Money paidAtRenting() const;
    QList<int> feeIds() const;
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
    void updateTotalPaid();

    AppContext &ctx_;
    int vehicleId_ = 0;
    bool isCar_ = true;
    int rentalId_ = 0;
    int rateId_ = 0;
    double odometerAtRenting_ = 0;
    double limit_ = 0;
    double days_ = 1;
    Money dailyRate_;
    double appliedReading_ = 0; // the reading the km charge was computed for
    bool daysChanged_ = false;  // days changed while the reading could not be used

    void applyKmCharge(double reading);
    Money pricePerKm_;
    Money chargeByRate_;
    Money kmCharge_;
    Money totalDue_;
    Money totalPaid_;
    Money refund_;
    QString feesText_;
    bool shown_ = false;
};
