#pragma once

#include "data/AppContext.h"
#include "data/Money.h"

#include "desk/DeskDialog.h"

#include <QDate>

class DateBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TimeBox;

// The rental dialog: days, charge, deposit, discount, fees, route, amount due and paid.
// It only collects the values; the desk stores them.
class TfWypozyczenie : public DeskDialog {
    Q_OBJECT
public:
    explicit TfWypozyczenie(AppContext &ctx, QWidget *parent = nullptr);

    void InitRental(const QString &group, int rateId, const QDate &start, bool isCar, int vehicleId);
    void setDiscount(double percent);

    void FormShow();
    void RecomputeDue();
    void eIleDniExit();
    void deTerminExit();
    void eWgStawkiExit();
    void eKaucjaExit();
    void eRabatExit();
    void eNaleznoscExit();
    void eWplataExit();
    void bZatwierdzClick();
    // The expiry questions for the days in effect, unless answered already; false after a No
    // (the dialog is then closed).
    bool askExpiryQuestions();

    int rateId() const { return rateId_; }
    int days() const;
    Money deposit() const;
    Money chargeByRate() const;
    Money due() const;
    Money paid() const;
    double discount() const;
    QTime time() const;
    QString route() const;
    QList<int> feeIds() const;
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
    AppContext &ctx_;
    QString group_;
    int rateId_ = 0;
    QDate start_;
    bool isCar_ = true;
    int vehicleId_ = 0;
    QString feesText_;
    bool shown_ = false;
    int appliedDays_ = 1;  // the days the charge was computed for
    int answeredDays_ = 0; // the days the expiry questions were answered for; 0 = not yet

    void applyDays(int daysCount);
};
