#pragma once

#include "data/Money.h"
#include "settlement/Decimal.h"

#include <QList>

class QDate;
class QDateTime;
class QTime;

// The arithmetic of renting, returning and paying, with no database behind it: every amount in
// grosze, every fraction an exact decimal, rounded to grosze at the same points as the desk
// always has.
namespace settlement {

// Days used: started 24-hour periods from the hour of renting; a same-day return is one day.
int daysUsed(const QDate &from, const QTime &at, const QDateTime &now);

// The daily rate times the days, rounded to grosze.
Money chargeByRate(Money dailyRate, Decimal days);
// The charge less the discount in per cent, rounded to grosze.
Money discounted(Money chargeByRate, Decimal discountPercent);
// Amount due at renting: charge less discount, plus deposit and fees.
Money rentalDue(Money chargeByRate, Decimal discountPercent, Money deposit, const QList<Money> &fees);

struct KmCharge {
    Decimal over; // kilometres over the allowance; zero or less when within it
    Money charge;
};
// Every started kilometre over days times the daily limit is charged; with no limit every
// kilometre driven is.
KmCharge kmCharge(Decimal readingNow, Decimal readingAtRenting, Decimal days, Decimal limit, Money pricePerKm);

// The settlement of a return.
struct Settlement {
    Money chargeByRate; // before the discount
    Money kmCharge;
    Money totalDue;
    Money refund; // handed back to the client
    Money toPay;  // "Do zapłaty"
};
Settlement settle(Money chargeByRate, Decimal discountPercent, Money depositTaken, Money depositReturned,
                  const QList<Money> &fees, Money kmCharge, Money paidAtRenting);

// What is taken at the counter against an amount due.
struct Taken {
    Money paid;   // booked; never more than was due
    Money change; // handed back when more was taken than was due
};
// More than due is booked as due and the rest is change. A due below zero (credits outweighing
// debts) caps the same way: the credit is booked and all that was taken is handed back with it.
Taken take(Money due, Money typed);

// The total paid for a rental at its return: everything due less what is still left unpaid.
inline Money totalPaid(Money totalDue, Money toPay, Money paidNow)
{
    return totalDue - (toPay - paidNow);
}

} // namespace settlement
