#include "desk/RentalDesk.h"
#include "settlement/Settlement.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {

Money zl(const char *text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromUtf8(text)).value();
}

// One return settled at the counter, from the days typed to the total paid.
struct ReturnCase {
    const char *name;
    const char *rate, *days, *discount, *taken, *returned;
    QList<const char *> fees;
    const char *atRenting, *readingNow, *limit, *perKm, *paidAtRenting, *typed;
    // Expected:
    const char *charge, *over, *km, *totalDue, *refund, *toPay, *paid, *change, *totalPaid;
};

struct ReturnResult {
    Money charge;
    QString over;
    Money km, totalDue, refund, toPay, paid, change, totalPaid;
};

QList<Money> amounts(const QList<const char *> &texts)
{
    QList<Money> out;
    for (const char *t : texts)
        out << zl(t);
    return out;
}

// The desk's arithmetic as it stood before the settlement module.
ReturnResult throughTheDesk(const ReturnCase &c)
{
    ReturnResult r;
    const double days = dec(c.days).toDouble();
    r.charge = zl(c.rate).times(days);
    double over = 0;
    r.km = RentalDesk::kmCharge(dec(c.readingNow).toDouble(), dec(c.atRenting).toDouble(), days,
                                dec(c.limit).toDouble(), zl(c.perKm), &over);
    r.over = Decimal::fromDouble(over).toString();
    const Settlement s = RentalDesk::settle(r.charge, dec(c.discount).toDouble(), zl(c.taken), zl(c.returned),
                                            amounts(c.fees), r.km, zl(c.paidAtRenting));
    r.totalDue = s.totalDue;
    r.refund = s.refund;
    r.toPay = s.toPay;
    const PaymentAtReturn p = RentalDesk::takePayment(s.toPay, zl(c.typed));
    r.paid = p.paid;
    r.change = p.change;
    r.totalPaid = RentalDesk::totalPaid(s.totalDue, s.toPay, p.paid);
    return r;
}

ReturnResult throughTheSettlement(const ReturnCase &c)
{
    ReturnResult r;
    r.charge = settlement::chargeByRate(zl(c.rate), dec(c.days));
    const settlement::KmCharge k =
        settlement::kmCharge(dec(c.readingNow), dec(c.atRenting), dec(c.days), dec(c.limit), zl(c.perKm));
    r.km = k.charge;
    r.over = k.over.toString();
    const settlement::Settlement s = settlement::settle(r.charge, dec(c.discount), zl(c.taken), zl(c.returned),
                                                        amounts(c.fees), r.km, zl(c.paidAtRenting));
    r.totalDue = s.totalDue;
    r.refund = s.refund;
    r.toPay = s.toPay;
    const settlement::Taken t = settlement::take(s.toPay, zl(c.typed));
    r.paid = t.paid;
    r.change = t.change;
    r.totalPaid = settlement::totalPaid(s.totalDue, s.toPay, t.paid);
    return r;
}

const ReturnCase returnCases[] = {
    // name, rate, days, discount, deposit taken, returned, fees, reading at renting, now, limit, per km,
    // paid at renting, typed; then charge, km over, km charge, total due, refund, to pay, paid, change, total paid
    {"fractional days within the limit", "80", "2,5", "0", "300", "300", {}, "1000", "1100", "100", "0,50", "0",
     "200", "200,00", "-150", "0,00", "200,00", "0,00", "200,00", "200,00", "0,00", "200,00"},
    {"12.5 per cent off", "99,99", "1", "12,5", "0", "0", {}, "0", "0", "0", "0", "0", "0", "99,99", "0", "0,00",
     "87,49", "0,00", "87,49", "0,00", "0,00", "0,00"},
    {"half a grosz of discount rounds up", "12,34", "1", "12,5", "100", "0", {"7,25"}, "0", "0", "0", "0", "50",
     "30", "12,34", "0", "0,00", "118,05", "0,00", "68,05", "30,00", "0,00", "80,00"},
    {"km over the limit, fees, prepaid above the due", "80", "3", "10", "500", "500", {"20", "15,50"}, "1000",
     "1350,4", "100", "0,55", "300", "0", "240,00", "50,4", "28,05", "279,55", "20,45", "0,00", "0,00", "0,00",
     "279,55"},
    {"no limit, half a grosz by the day", "33,33", "1,5", "15", "0", "0", {}, "1000", "1123,2", "0", "0,30", "100",
     "0", "50,00", "123,2", "37,20", "79,70", "20,30", "0,00", "0,00", "0,00", "79,70"},
    {"overpaid: due booked, the rest handed back", "100", "3", "0", "500", "300", {}, "1000", "1000", "0", "0", "0",
     "650,50", "300,00", "0", "0,00", "500,00", "0,00", "500,00", "500,00", "150,50", "500,00"},
    {"part of the deposit kept, partly paid", "100", "3", "0", "500", "300", {}, "1000", "1000", "0", "0", "0",
     "450", "300,00", "0", "0,00", "500,00", "0,00", "500,00", "450,00", "0,00", "450,00"},
};

} // namespace

TEST(Settlement, ReturnsSettleAsTheDeskAlwaysDid)
{
    for (const ReturnCase &c : returnCases) {
        for (const ReturnResult &r : {throughTheDesk(c), throughTheSettlement(c)}) {
            EXPECT_EQ(r.charge, zl(c.charge)) << c.name;
            EXPECT_EQ(r.over, QString::fromUtf8(c.over)) << c.name;
            EXPECT_EQ(r.km, zl(c.km)) << c.name;
            EXPECT_EQ(r.totalDue, zl(c.totalDue)) << c.name;
            EXPECT_EQ(r.refund, zl(c.refund)) << c.name;
            EXPECT_EQ(r.toPay, zl(c.toPay)) << c.name;
            EXPECT_EQ(r.paid, zl(c.paid)) << c.name;
            EXPECT_EQ(r.change, zl(c.change)) << c.name;
            EXPECT_EQ(r.totalPaid, zl(c.totalPaid)) << c.name;
        }
    }
}
