#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>

class Database;

// One current rate as the renting code takes it over.
struct ChosenRate {
    int id = 0;
    QString group;
    QString period;
    Money amount; // per day
    Money deposit;
    double limit = 0; // km per day; 0 means no limit
    Money pricePerKm; // over the limit
};

// Which rates the picker offers.
class RatePicker {
public:
    explicit RatePicker(Database &db) : db_(db) {}

    // The current rates of a group (letter case ignored), ordered by group; every current
    // rate when the group is empty.
    QList<ChosenRate> ratesOfGroup(const QString &group) const;
    // Every current rate in table order.
    QList<ChosenRate> allRates() const;

    // What the picker shows on opening: the group's rates, or every current rate when the
    // group has none.
    QList<ChosenRate> initialRates(const QString &group) const;

private:
    QList<ChosenRate> read(const QString &where, const QString &order, const QVariantList &values) const;

    Database &db_;
};
