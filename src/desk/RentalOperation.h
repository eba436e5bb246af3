#pragma once

#include "data/Money.h"
#include "data/Settings.h"
#include "desk/RentalDesk.h"
#include "documents/DocumentValues.h"
#include "settlement/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

struct AppContext;

// Renting one vehicle to one client: what it reads once (the rate's terms, the current fee
// list, the client's discount), what the operator sets, the amount due recomputed after every
// change, and the record it stores and the values of the contract it prints.
class RentalOperation {
public:
    explicit RentalOperation(AppContext &ctx) : ctx_(ctx) {}

    // One day from `start`, the rate's deposit and daily charge, the client's discount, no fee.
    void load(int clientId, bool isCar, int vehicleId, int rateId, const QDate &start);

    int clientId() const { return entry_.clientId; }
    bool isCar() const { return entry_.isCar; }
    int vehicleId() const { return entry_.vehicleId; }
    const RateTerms &terms() const { return terms_; }
    const QList<FeeRow> &fees() const { return fees_; }
    QDate start() const { return entry_.start; }

    // Whole days, one to a hundred years; the charge by rate follows a change. False when the
    // days were already these (what was typed by hand then stays).
    bool setDays(int days);
    void setChargeByRate(Money charge);
    void setDeposit(Money deposit);
    void setDiscount(Decimal percent);
    void setFees(const QList<int> &feeIds);
    // Typed by hand over the computed ones; the next recomputation puts the computed ones back.
    void setDue(Money due) { entry_.due = due; }
    void setPaid(Money paid) { entry_.paid = paid; }
    void setTime(const QTime &time) { entry_.time = time; }
    void setRoute(const QString &route) { entry_.route = route; }

    int days() const { return entry_.days; }
    QDate returnDate() const { return entry_.start.addDays(entry_.days); }
    Money chargeByRate() const { return chargeByRate_; }
    Money deposit() const { return entry_.deposit; }
    Decimal discount() const { return entry_.discountPercent; }
    Money due() const { return entry_.due; }
    Money paid() const { return entry_.paid; }
    const RentalEntry &record() const { return entry_; }

    // The expiry questions of the vehicle's insurance for the days in effect.
    QStringList expiryQuestions(const QDate &today) const;
    // Stores the rental in one transaction. False when nothing was stored (already reported): the
    // vehicle was rented on another desk meanwhile, or the server could not be reached.
    bool store(const QDate &today);
    int rentalId() const { return rentalId_; }
    // The values of the contract; the fees as the dialog lists them.
    DocumentValues documentValues(const QString &feesText) const;

private:
    void recompute();

    AppContext &ctx_;
    RateTerms terms_;
    QList<FeeRow> fees_;
    RentalEntry entry_;
    Money chargeByRate_;
    int rentalId_ = 0;
};
