/*
 * Keeps one renting being prepared. load reads the rate's terms, the current fee list and the
 * client's discount, and starts a fresh entry. Each setter changes one input and calls recompute,
 * which rebuilds the amount due and proposes it as paid. store hands the entry to
 * RentalDesk::recordRental and keeps the returned id, which documentValues prints, so
 * documentValues before a successful store carries id 0.
 */
#include "desk/RentalOperation.h"

#include "data/AppContext.h"
#include "settlement/Settlement.h"

#include <algorithm>

void RentalOperation::load(int clientId, bool isCar, int vehicleId, int rateId, const QDate &start)
{
    RentalDesk desk(ctx_);
    terms_ = desk.rateTerms(rateId);
    fees_ = SettingsDictionary(*ctx_.db).currentFees();
    entry_ = RentalEntry();
    entry_.clientId = clientId;
    entry_.isCar = isCar;
    entry_.vehicleId = vehicleId;
    entry_.rateId = rateId;
    entry_.start = start;
    entry_.days = 1;
    entry_.deposit = terms_.deposit;
    entry_.discountPercent = desk.clientDiscountPercent(clientId);
    chargeByRate_ = terms_.amount;
    // Zeroed so that a reloaded operation never prints the id of an earlier renting.
    rentalId_ = 0;
    recompute();
}

bool RentalOperation::setDays(int days)
{
    // Clamped before the comparison: typing 0 while days are 1 becomes 1 and returns false, so a
    // charge typed by hand stays.
    days = std::clamp(days, 1, 36500);
    if (days == entry_.days)
        return false;
    entry_.days = days;
    chargeByRate_ = settlement::chargeByRate(terms_.amount, Decimal::whole(days));
    recompute();
    return true;
}

void RentalOperation::setChargeByRate(Money charge)
{
    chargeByRate_ = charge;
    recompute();
}

void RentalOperation::setDeposit(Money deposit)
{
    entry_.deposit = deposit;
    recompute();
}

void RentalOperation::setDiscount(Decimal percent)
{
    entry_.discountPercent = percent;
    recompute();
}

void RentalOperation::setFees(const QList<int> &feeIds)
{
    entry_.feeIds = feeIds;
    recompute();
}

// Fees are summed in the order of the current fee list, and a checked id missing from that list
// adds nothing. A due or paid typed by hand is overwritten here.
void RentalOperation::recompute()
{
    QList<Money> amounts;
    for (const FeeRow &fee : fees_)
        if (entry_.feeIds.contains(fee.id))
            amounts << fee.amount();
    entry_.due = settlement::rentalDue(chargeByRate_, entry_.discountPercent, entry_.deposit, amounts);
    // The whole amount due is proposed as paid.
    entry_.paid = entry_.due;
}

QStringList RentalOperation::expiryQuestions(const QDate &today) const
{
    return RentalDesk(ctx_).expiryQuestions(entry_.isCar, entry_.vehicleId, today, entry_.days);
}

bool RentalOperation::store(const QDate &today)
{
    rentalId_ = RentalDesk(ctx_).recordRental(entry_, today);
    return rentalId_ != 0;
}

DocumentValues RentalOperation::documentValues(const QString &feesText) const
{
    DocumentValues v;
    v.rentalId = rentalId_;
    v.documentKind = DocumentValues::Contract;
    v.days = entry_.days;
    v.dailyRate = terms_.amount;
    v.pricePerKm = terms_.pricePerKm;
    v.kmLimit = terms_.limit;
    v.deposit = entry_.deposit;
    // The trailer contract shows the charge by rate too, as the car contract does.
    v.amountByRate = chargeByRate_;
    v.amountDue = entry_.due;
    v.paidNow = entry_.paid;
    v.feesText = feesText;
    v.discountPercent = entry_.discountPercent.toDouble();
    v.chargedDays = entry_.days;
    return v;
}
