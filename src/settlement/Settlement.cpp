/*
 * Pure arithmetic with no database behind it: money stays in whole grosze, and fractions are
 * six-place Decimal values rounded to grosze inside Decimal. daysUsed and kmCharge work out
 * quantities, discounted and rentalDue price the rental, and settle adds a km charge the caller
 * already has to rentalDue's total.
 */
#include "settlement/Settlement.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace settlement {

int daysUsed(const QDate &from, const QTime &at, const QDateTime &now)
{
    const qint64 d = from.daysTo(now.date());
    if (d == 0)
        return 1;
    const QTime nowTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    // The time is cut to whole seconds before comparing. Rented at 10:00 on day 1 and back at
    // 10:05 on day 3: d = 2 and 10:05 > 10:00, so 3. Back at exactly 10:00 it stays 2. An invalid
    // renting time never adds the extra day.
    return int(d) + (at.isValid() && nowTime > at ? 1 : 0);
}

Money chargeByRate(Money dailyRate, Decimal days)
{
    return days.of(dailyRate);
}

Money discounted(Money charge, Decimal discountPercent)
{
    if (discountPercent.isZero())
        return charge;
    // 20 per cent off 123,45 zł: 80 per cent of 12345 grosze is 9876 grosze.
    return (Decimal::whole(100) - discountPercent).percentOf(charge);
}

Money rentalDue(Money charge, Decimal discountPercent, Money deposit, const QList<Money> &fees)
{
    Money x = discounted(charge, discountPercent) + deposit;
    for (const Money &f : fees)
        x += f;
    return x;
}

KmCharge kmCharge(Decimal readingNow, Decimal readingAtRenting, Decimal days, Decimal limit, Money pricePerKm)
{
    KmCharge k;
    // Driven 1000,5 km in 2 days with a limit of 500: 0,5 over, ceil gives 1, so one kilometre is
    // charged. A zero limit makes the whole distance count.
    k.over = (readingNow - readingAtRenting) - days.times(limit);
    if (k.over > Decimal())
        k.charge = Money::fromGrosze(pricePerKm.grosze() * k.over.ceil());
    return k;
}

Settlement settle(Money charge, Decimal discountPercent, Money depositTaken, Money depositReturned,
                  const QList<Money> &fees, Money km, Money paidAtRenting)
{
    Settlement s;
    s.chargeByRate = charge;
    s.kmCharge = km;
    s.totalDue = km + rentalDue(charge, discountPercent, depositTaken - depositReturned, fees);
    // An exact payment takes this branch, leaving both refund and toPay at zero.
    if (paidAtRenting >= s.totalDue)
        s.refund = paidAtRenting - s.totalDue;
    else
        s.toPay = s.totalDue - paidAtRenting;
    return s;
}

Taken take(Money due, Money typed)
{
    if (typed > due)
        return {due, typed - due};
    return {typed, Money()};
}

} // namespace settlement
