/*
 * Checks the settlement arithmetic of a rental return against fixed cases, with amounts written as
 * the operator types them and parsed with zl and dec. throughTheSettlement chains the steps in the
 * order they depend on each other. The charge by rate and the kilometre charge feed settle, whose
 * amount to pay feeds take, and totalPaid combines the three results. The other tests check single
 * steps: the amount due at renting, days used, kilometres over the limit, capping a payment, and
 * Decimal parsing and rounding.
 */
#include "settlement/Settlement.h"
#include "support/Amounts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {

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

ReturnResult throughTheSettlement(const ReturnCase &c)
{
    ReturnResult r;
    r.charge = settlement::chargeByRate(zl(c.rate), dec(c.days));
    const settlement::KmCharge k =
        settlement::kmCharge(dec(c.readingNow), dec(c.atRenting), dec(c.days), dec(c.limit), zl(c.perKm));
    r.km = k.charge;
    // over is compared as text to see the Decimal as shown, sign and fraction included.
    r.over = k.over.toString();
    const settlement::Settlement s = settlement::settle(r.charge, dec(c.discount), zl(c.taken), zl(c.returned),
                                                        amounts(c.fees), r.km, zl(c.paidAtRenting));
    r.totalDue = s.totalDue;
    r.refund = s.refund;
    r.toPay = s.toPay;
    // take needs toPay, so it can only run after settle.
    const settlement::Taken t = settlement::take(s.toPay, zl(c.typed));
    r.paid = t.paid;
    r.change = t.change;
    r.totalPaid = settlement::totalPaid(s.totalDue, s.toPay, t.paid);
    return r;
}

// Take the fourth case. 80 × 3 days gives 240,00. The allowance of 3 × 100 km leaves 50,4 km over,
// charged as 51 × 0,55 = 28,05. 240 less 10 % is 216, and 216 + 35,50 fees + 28,05 = 279,55 due,
// the deposit being returned whole. The 300 paid at renting exceeds that, giving 20,45 back and
// nothing to pay. In every case the expected total paid equals total due, less to pay, plus paid.
const ReturnCase returnCases[] = {
    // name, rate, days, discount, deposit taken, returned, fees, reading at renting, now, limit, per km,
    // paid at renting, typed; then charge, km over, km charge, total due, refund, to pay, paid, change, total paid
    {"fractional days within the limit",
     "80",
     "2,5",
     "0",
     "300",
     "300",
     {},
     "1000",
     "1100",
     "100",
     "0,50",
     "0",
     "200",
     "200,00",
     "-150",
     "0,00",
     "200,00",
     "0,00",
     "200,00",
     "200,00",
     "0,00",
     "200,00"},
    {"12.5 per cent off",
     "99,99",
     "1",
     "12,5",
     "0",
     "0",
     {},
     "0",
     "0",
     "0",
     "0",
     "0",
     "0",
     "99,99",
     "0",
     "0,00",
     "87,49",
     "0,00",
     "87,49",
     "0,00",
     "0,00",
     "0,00"},
    {"half a grosz of discount rounds up",
     "12,34",
     "1",
     "12,5",
     "100",
     "0",
     {"7,25"},
     "0",
     "0",
     "0",
     "0",
     "50",
     "30",
     "12,34",
     "0",
     "0,00",
     "118,05",
     "0,00",
     "68,05",
     "30,00",
     "0,00",
     "80,00"},
    {"km over the limit, fees, prepaid above the due",
     "80",
     "3",
     "10",
     "500",
     "500",
     {"20", "15,50"},
     "1000",
     "1350,4",
     "100",
     "0,55",
     "300",
     "0",
     "240,00",
     "50,4",
     "28,05",
     "279,55",
     "20,45",
     "0,00",
     "0,00",
     "0,00",
     "279,55"},
    {"no limit, half a grosz by the day",
     "33,33",
     "1,5",
     "15",
     "0",
     "0",
     {},
     "1000",
     "1123,2",
     "0",
     "0,30",
     "100",
     "0",
     "50,00",
     "123,2",
     "37,20",
     "79,70",
     "20,30",
     "0,00",
     "0,00",
     "0,00",
     "79,70"},
    {"overpaid: due booked, the rest handed back",
     "100",
     "3",
     "0",
     "500",
     "300",
     {},
     "1000",
     "1000",
     "0",
     "0",
     "0",
     "650,50",
     "300,00",
     "0",
     "0,00",
     "500,00",
     "0,00",
     "500,00",
     "500,00",
     "150,50",
     "500,00"},
    {"part of the deposit kept, partly paid",
     "100",
     "3",
     "0",
     "500",
     "300",
     {},
     "1000",
     "1000",
     "0",
     "0",
     "0",
     "450",
     "300,00",
     "0",
     "0,00",
     "500,00",
     "0,00",
     "500,00",
     "450,00",
     "0,00",
     "450,00"},
};

} // namespace

// Each check carries the case name, so a failing row is named. In the first case 2,5 days × 100 km
// give a 250 km allowance, so 100 km driven leaves over at -150 and no charge.
TEST(Settlement, ReturnsSettleAsTheDeskAlwaysDid)
{
    for (const ReturnCase &c : returnCases) {
        const ReturnResult r = throughTheSettlement(c);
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

TEST(Settlement, AmountDueAtRenting)
{
    const struct {
        const char *charge, *discount, *deposit;
        QList<const char *> fees;
        const char *due;
    } cases[] = {
        {"320", "0", "300", {}, "620"},      // 4 days at 80.00
        {"320", "15", "300", {}, "572"},     // the 15 % client: 272.00 before the deposit
        {"300", "10", "500", {"20"}, "790"}, // 270 + 500 + 20
        {"100", "0", "0", {"12,5", "7,25"}, "119,75"},
        {"99,99", "12,5", "0", {}, "87,49"}, // 87.49125
        {"0,10", "50", "0", {}, "0,05"},
        {"0,05", "50", "0", {}, "0,03"}, // half a grosz away from zero
        {"80", "100", "300", {}, "300"},
    };
    // Charge less the discount, rounded to the grosz, plus deposit and fees. For example 300 less
    // 10 % is 270, and 270 + 500 + 20 = 790. 0,05 at 50 % is 0,025, due as 0,03. A 100 % discount
    // leaves only the deposit.
    for (const auto &c : cases)
        EXPECT_EQ(settlement::rentalDue(zl(c.charge), dec(c.discount), zl(c.deposit), amounts(c.fees)), zl(c.due))
            << c.charge << " less " << c.discount;
}

TEST(Settlement, DaysRunInStartedPeriodsFromTheHourOfRenting)
{
    const QDate may1(2025, 5, 1);
    const struct {
        QDate day;
        QTime at;
        int days;
    } cases[] = {
        {QDate(2025, 5, 3), QTime(9, 0), 2},
        {QDate(2025, 5, 3), QTime(10, 0), 2},
        {QDate(2025, 5, 3), QTime(10, 1), 3},
        {QDate(2025, 5, 3), QTime(10, 0, 0, 900), 2}, // milliseconds past the hour do not start a day
        {may1, QTime(8, 0), 1},
        {may1, QTime(23, 0), 1},
    };
    // The rental began May 1 at 10:00 and each started 24 hours counts as a day. So 10:00 on May 3
    // is exactly 2, 10:01 starts a third, and any time on the first day, even before 10:00, counts
    // as 1.
    for (const auto &c : cases)
        EXPECT_EQ(settlement::daysUsed(may1, QTime(10, 0), QDateTime(c.day, c.at)), c.days)
            << c.at.toString().toStdString();
}

TEST(Settlement, KilometresOverTheLimit)
{
    const struct {
        const char *now, *then, *days, *limit, *price, *over, *charge;
    } cases[] = {
        {"1250", "1000", "2", "100", "0,50", "50", "25,00"},
        {"1200", "1000", "2", "100", "0,50", "0", "0,00"},       // exactly at the limit
        {"1250,4", "1000", "2", "100", "1,00", "50,4", "51,00"}, // 50.4 km charged as 51
        {"1300", "1000", "2", "0", "0,30", "300", "90,00"},      // no limit: every kilometre
        {"900", "1000", "1", "100", "0,50", "-200", "0,00"},
        {"1150,5", "1000", "1,5", "100", "0,40", "0,5", "0,40"}, // fractional days move the allowance
    };
    // Over is now − then − days × limit, and a zero limit makes every kilometre count. The charge
    // is the kilometres over, rounded up, times the price, and is zero when over is negative. For
    // example 1150,5 − 1000 − 1,5 × 100 = 0,5 km, charged as 1 × 0,40.
    for (const auto &c : cases) {
        const settlement::KmCharge k =
            settlement::kmCharge(dec(c.now), dec(c.then), dec(c.days), dec(c.limit), zl(c.price));
        EXPECT_EQ(k.over.toString(), QString::fromUtf8(c.over)) << c.now;
        EXPECT_EQ(k.charge, zl(c.charge)) << c.now;
    }
}

TEST(Settlement, PaymentsAreCappedAtTheDueAndTheRestHandedBack)
{
    const struct {
        const char *due, *typed, *paid, *change;
    } cases[] = {
        {"300", "300", "300", "0"}, {"300", "120", "120", "0"}, {"300", "450,50", "300", "150,50"},
        {"0", "20", "0", "20"},     {"-70", "0", "-70", "70"}, // credits outweigh the debts: the credit is booked, all of it handed back
        {"-70", "-90", "-90", "0"},                            // a lower negative amount is taken as it is
    };
    // A typed amount below the due is taken whole with no change. Otherwise the due is booked and
    // the rest handed back, so −70 due with 0 typed books −70 and gives 70 back.
    for (const auto &c : cases) {
        const settlement::Taken t = settlement::take(zl(c.due), zl(c.typed));
        EXPECT_EQ(t.paid, zl(c.paid)) << c.due << " / " << c.typed;
        EXPECT_EQ(t.change, zl(c.change)) << c.due << " / " << c.typed;
    }
}

TEST(Settlement, DecimalsReadAndShowAsTheBoxesDo)
{
    const struct {
        const char *text;
        std::optional<qint64> units;
        const char *shown;
    } cases[] = {
        {"2,5", 2500000, "2,5"}, {"2.5", 2500000, "2,5"},     {" 1 050,4 ", 1050400000, "1050,4"},
        {"0", 0, "0"},           {"-3", -3000000, "-3"},      {"abc", std::nullopt, ""},
        {"", std::nullopt, ""},  {"1e300", std::nullopt, ""},
    };
    // Units are millionths: "2,5" holds 2500000. Spaces are ignored and a dot reads like a comma,
    // while text, an empty string or "1e300" give no value.
    for (const auto &c : cases) {
        const auto d = Decimal::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(d.has_value(), c.units.has_value()) << c.text;
        if (!d)
            continue;
        EXPECT_EQ(d->units(), *c.units) << c.text;
        EXPECT_EQ(d->toString(), QString::fromUtf8(c.shown)) << c.text;
    }
    // 0.15 * 100 is not exactly 15 as a double, yet fromDouble gives a whole 15.
    EXPECT_EQ(Decimal::fromDouble(0.15 * 100), Decimal::whole(15));
    EXPECT_EQ(dec("50,4").ceil(), 51);
    EXPECT_EQ(dec("-0,5").ceil(), 0);
    // 2,5 × 33,33 = 83,325, rounded away from zero to 83,33.
    EXPECT_EQ(dec("2,5").of(zl("33,33")), zl("83,33")); // 83.325 rounds away from zero
}
