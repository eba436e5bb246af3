/*
 * Lists current rates for the rate picker. Every public query goes through read(), which splices a
 * where clause and an order clause into one SELECT on stawka. It binds only the values and maps
 * each row to a ChosenRate by column position. initialRates falls back from the group's rates to
 * all current rates.
 */
#include "desk/RatePicker.h"

#include "data/Database.h"

#include <QSqlQuery>

QList<ChosenRate> RatePicker::read(const QString &where, const QString &order, const QVariantList &values) const
{
    QList<ChosenRate> rates;
    // The where and order strings are inserted as SQL text, so only the values are bound. Callers
    // must pass fixed clauses.
    QSqlQuery q = db_.OpenQuery(QStringLiteral("SELECT s_id, s_grupa, s_okres, s_kwota, s_kaucja, s_limit, "
                                               "s_km_ponad_limit FROM stawka WHERE ") +
                                    where + QStringLiteral(" ORDER BY ") + order,
                                values);
    while (q.next()) {
        ChosenRate r;
        r.id = q.value(0).toInt();
        r.group = q.value(1).toString();
        r.period = q.value(2).toString();
        r.amount = Money::fromSql(q.value(3));
        r.deposit = Money::fromSql(q.value(4));
        // The limit is kept as a double; 0 stands for no limit.
        r.limit = q.value(5).toDouble();
        r.pricePerKm = Money::fromSql(q.value(6));
        rates.append(r);
    }
    return rates;
}

QList<ChosenRate> RatePicker::ratesOfGroup(const QString &group) const
{
    const SqlDialect &sql = db_.dialect();
    // Sorted by group in the dialect's Polish order, then by the dialect's stored order as the
    // tie-break.
    const QString order = sql.polishOrder(QStringLiteral("s_grupa")) + QStringLiteral(", ") + sql.storedOrder();
    // An empty group lists every current rate with the same ordering.
    if (group.isEmpty())
        return read(QStringLiteral("s_aktualny = 1"), order, {});
    // Compared as text, so that a group holding % or _ matches only itself.
    return read(QStringLiteral("s_aktualny = 1 AND %1 = %2")
                    .arg(sql.lower(QStringLiteral("s_grupa")), sql.lower(QStringLiteral("?"))),
                order, {group});
}

QList<ChosenRate> RatePicker::allRates() const
{
    return read(QStringLiteral("s_aktualny = 1"), db_.dialect().storedOrder(), {});
}

QList<ChosenRate> RatePicker::initialRates(const QString &group) const
{
    QList<ChosenRate> rates = ratesOfGroup(group);
    // The fallback applies only to a named group that has no current rate. An empty group already
    // returned every rate.
    if (rates.isEmpty() && !group.isEmpty())
        rates = allRates();
    return rates;
}
