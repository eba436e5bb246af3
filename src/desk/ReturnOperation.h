#pragma once

#include "data/Money.h"
#include "data/Settings.h"
#include "desk/RentalDesk.h"
#include "documents/DocumentValues.h"
#include "settlement/Settlement.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

struct AppContext;

// The return of one open rental: what it reads once (the rental with its fees, the rate's terms,
// the current fee list), what the operator sets, the settlement recomputed after every change,
// the payment taken at the counter, and the record it stores and the values it prints.
class ReturnOperation {
public:
    explicit ReturnOperation(AppContext &ctx) : ctx_(ctx) {}

    // False when the rental is no longer open. Days start as the started periods until `now`, the
    // reading and the deposit returned as at renting.
    bool load(int rentalId, const QDateTime &now);
    bool loaded() const { return rental_.id != 0; }

    const OpenRental &rental() const { return rental_; }
    const QString &label() const { return label_; }
    const QList<FeeRow> &fees() const { return fees_; }
    Money dailyRate() const { return dailyRate_; }
    Decimal limit() const { return limit_; }
    Money pricePerKm() const { return pricePerKm_; }
    Decimal readingAtRenting() const { return readingAtRenting_; }

    // What the operator sets. Days are a fraction or none; nothing readable, or below zero, is
    // refused with the warning returned (the days then being one). Days beyond a hundred years
    // are cut to them. Changed days bring the charge by rate and the kilometre charge back.
    QString setDays(std::optional<Decimal> days);
    // The reading at return. Nothing readable, or below the reading at renting, is refused with
    // the warning returned, and the reading at renting is taken. A changed reading brings the
    // kilometre charge back; the same one keeps a charge typed by hand.
    QString setReading(std::optional<Decimal> reading);
    // Another rate picked for the return: the charge by rate follows it.
    void setDailyRate(Money rate);
    void setChargeByRate(Money charge);
    void setKmCharge(Money charge);
    void setDiscount(Decimal percent);
    void setDepositReturned(Money deposit);
    void setFees(const QList<int> &feeIds);
    // "Do zapłaty" lowered or raised by hand; the next recomputation puts the computed one back.
    void setToPay(Money toPay);
    // The cash taken at the counter: up to what is to pay is booked, the rest handed back.
    void takePayment(Money taken);
    // Settles again from what is held; a "Do zapłaty" typed by hand gives way to the computed one.
    void recompute();

    Decimal days() const { return days_; }
    Decimal reading() const { return reading_; }
    // Kilometres over the allowance, once the kilometre charge was computed.
    std::optional<Decimal> over() const { return over_; }
    Money chargeByRate() const { return chargeByRate_; }
    Money kmCharge() const { return kmCharge_; }
    Decimal discount() const { return discount_; }
    Money depositReturned() const { return depositReturned_; }
    const QList<int> &feeIds() const { return feeIds_; }
    Money totalDue() const { return settled_.totalDue; }
    Money toPay() const { return toPay_; }
    Money paidNow() const { return taken_.paid; }
    // Handed back: the prepayment above the total due, and the change of the payment.
    Money refund() const { return settled_.refund + taken_.change; }
    Money totalPaid() const { return settlement::totalPaid(settled_.totalDue, toPay_, taken_.paid); }

    ReturnEntry record(const QDate &returnDate) const;
    // The values of the return protocol; the fees as the dialog lists them.
    DocumentValues documentValues(const QString &feesText) const;
    // Stores the return in one transaction. False when nothing was stored (reported already):
    // the rental was settled on another desk, or the server could not be reached.
    bool store(const QDate &returnDate);

private:
    void applyKmCharge();
    void settle();
    void retake();

    AppContext &ctx_;
    OpenRental rental_;
    QString label_;
    QList<FeeRow> fees_;
    Money dailyRate_;
    Decimal limit_;
    Money pricePerKm_;
    Decimal readingAtRenting_;

    Decimal days_;
    Decimal reading_;
    std::optional<Decimal> over_;
    Money chargeByRate_;
    Money kmCharge_;
    Decimal discount_;
    Money depositReturned_;
    QList<int> feeIds_;
    settlement::Settlement settled_;
    Money toPay_;
    Money cash_; // taken at the counter
    settlement::Taken taken_;
};
