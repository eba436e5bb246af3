/*
 * Settles the return of one open rental. load copies the rental and its rate's terms. It starts
 * the days as the periods used until now, the reading at the reading at renting, and the deposit
 * returned at the full deposit. Every setter of a charge ends in recompute, which runs
 * settlement::settle into settled_ and toPay_ and then retake. setToPay and takePayment only
 * retake, so an amount to pay typed by hand lasts until the next recompute. record, store and
 * documentValues read the state as it stands.
 */
#include "desk/ReturnOperation.h"

#include "data/AppContext.h"

#include <algorithm>

bool ReturnOperation::load(int rentalId, const QDateTime &now)
{
    RentalDesk desk(ctx_);
    const auto open = desk.openRental(rentalId);
    // On failure nothing is overwritten, so whatever an earlier load held stays.
    if (!open)
        return false;
    rental_ = *open;
    label_ = desk.rentalLabel(rentalId);
    fees_ = SettingsDictionary(*ctx_.db).currentFees();
    const RateTerms terms = desk.rateTerms(rental_.rateId);
    dailyRate_ = terms.amount;
    limit_ = Decimal::fromDouble(terms.limit);
    pricePerKm_ = terms.pricePerKm;
    readingAtRenting_ = rental_.odometerAtRenting;

    days_ = Decimal::whole(settlement::daysUsed(rental_.from, rental_.time, now));
    reading_ = readingAtRenting_;
    // There is no kilometre charge until the days or the reading change: over_ is empty and
    // kmCharge_ is zero.
    over_.reset();
    chargeByRate_ = settlement::chargeByRate(dailyRate_, days_);
    kmCharge_ = Money();
    discount_ = rental_.discountPercent;
    depositReturned_ = rental_.deposit;
    feeIds_.clear();
    // Only the fees charged at renting that are still in the current list are kept, in that list's
    // order.
    for (const FeeRow &fee : fees_)
        if (rental_.feeIds.contains(fee.id))
            feeIds_ << fee.id;
    // Cash from an earlier return must not be counted against this one.
    cash_ = Money();
    recompute();
    return true;
}

QString ReturnOperation::setDays(std::optional<Decimal> days)
{
    QString warning;
    // None, or below zero, becomes one day with a warning, and 40000 is cut to 36500 without one.
    // The comparison comes after that, so an invalid entry while days are already 1 changes
    // nothing.
    if (!days || *days < Decimal()) {
        warning = QStringLiteral("Niepoprawna wartość.");
        days = Decimal::whole(1);
    }
    const Decimal now = std::min(*days, Decimal::whole(36500));
    // Passing through without a change keeps the charges typed by hand.
    if (now == days_)
        return warning;
    days_ = now;
    chargeByRate_ = settlement::chargeByRate(dailyRate_, days_);
    // The allowance over the limit follows the days: the kilometre charge is due again.
    applyKmCharge();
    recompute();
    return warning;
}

QString ReturnOperation::setReading(std::optional<Decimal> reading)
{
    QString warning;
    if (!reading || *reading < Decimal())
        warning = QStringLiteral("Niepoprawna wartość.");
    else if (*reading < readingAtRenting_)
        warning = QStringLiteral("Stan licznika nie może być niższy niż w dniu wypożyczenia (") +
                  readingAtRenting_.toString() + QStringLiteral(" km).");
    // Example: with a reading at renting of 12000, typing 11950 gives the warning and 12000 is
    // used. If reading_ was already 12000, nothing is recomputed.
    const Decimal now = warning.isEmpty() ? *reading : readingAtRenting_;
    // Passing through without a change keeps a charge typed by hand.
    if (now == reading_)
        return warning;
    reading_ = now;
    applyKmCharge();
    recompute();
    return warning;
}

void ReturnOperation::applyKmCharge()
{
    const settlement::KmCharge k = settlement::kmCharge(reading_, readingAtRenting_, days_, limit_, pricePerKm_);
    over_ = k.over;
    kmCharge_ = k.charge;
}

void ReturnOperation::setDailyRate(Money rate)
{
    dailyRate_ = rate;
    // A new rate replaces any charge by rate typed by hand, while the kilometre charge is kept.
    chargeByRate_ = settlement::chargeByRate(dailyRate_, days_);
    recompute();
}

void ReturnOperation::setChargeByRate(Money charge)
{
    chargeByRate_ = charge;
    recompute();
}

void ReturnOperation::setKmCharge(Money charge)
{
    kmCharge_ = charge;
    recompute();
}

void ReturnOperation::setDiscount(Decimal percent)
{
    discount_ = percent;
    recompute();
}

void ReturnOperation::setDepositReturned(Money deposit)
{
    depositReturned_ = deposit;
    recompute();
}

void ReturnOperation::setFees(const QList<int> &feeIds)
{
    feeIds_ = feeIds;
    recompute();
}

void ReturnOperation::setToPay(Money toPay)
{
    toPay_ = toPay;
    retake();
}

void ReturnOperation::takePayment(Money taken)
{
    cash_ = taken;
    retake();
}

void ReturnOperation::recompute()
{
    QList<Money> amounts;
    for (const FeeRow &fee : fees_)
        if (feeIds_.contains(fee.id))
            amounts << fee.amount();
    settled_ = settlement::settle(chargeByRate_, discount_, rental_.deposit, depositReturned_, amounts, kmCharge_,
                                  rental_.paid);
    // Overwrites a toPay_ set by setToPay. The cash taken stays and is taken again against the new
    // amount.
    toPay_ = settled_.toPay;
    retake();
}

void ReturnOperation::retake()
{
    taken_ = settlement::take(toPay_, cash_);
}

ReturnEntry ReturnOperation::record(const QDate &returnDate) const
{
    ReturnEntry e;
    e.rentalId = rental_.id;
    e.clientId = rental_.clientId;
    e.vehicleId = rental_.vehicleId;
    e.isCar = rental_.isCar;
    e.odometer = reading_.toDouble();
    e.totalDue = totalDue();
    e.totalPaid = totalPaid();
    e.returnDate = returnDate;
    e.feeIds = feeIds_;
    return e;
}

DocumentValues ReturnOperation::documentValues(const QString &feesText) const
{
    DocumentValues v;
    v.rentalId = rental_.id;
    v.documentKind = DocumentValues::ReturnProtocol;
    // The return day printed is the working date plus the whole days.
    v.days = int(days_.units() / Decimal::Scale);
    v.dailyRate = dailyRate_;
    v.pricePerKm = pricePerKm_;
    v.kmLimit = limit_.toDouble();
    v.deposit = depositReturned_;
    v.amountByRate = chargeByRate_;
    v.amountForKm = kmCharge_;
    v.amountToRefund = refund();
    v.amountDue = toPay_;
    v.paidNow = taken_.paid;
    v.prepayment = rental_.paid;
    v.totalDue = totalDue();
    v.totalPaid = totalPaid();
    v.feesText = feesText;
    v.discountPercent = discount_.toDouble();
    v.chargedDays = days_.toDouble();
    return v;
}

bool ReturnOperation::store(const QDate &returnDate)
{
    return RentalDesk(ctx_).recordReturn(record(returnDate));
}
