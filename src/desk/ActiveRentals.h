#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class Database;

// One open rental as the desk's rentals grid shows it.
struct ActiveRentalRow {
    int vehicleId = 0;
    QString model; // "Marka Model nr rejestr.: XX 123" or "Model nr rejestr.: ..."
    QString kind;  // "S" car, "P" trailer
    Money dailyRate;
    int days = 0; // agreed days: due date minus start date
    Money deposit;
    int rateId = 0;
    int clientId = 0;
    int rentalId = 0;
    QDate dueDate;

    bool isOverdue(const QDate &workingDate) const { return dueDate.isValid() && workingDate > dueDate; }
    bool operator==(const ActiveRentalRow &other) const = default;
};

// Open rentals of cars and trailers together. A rental whose rate or vehicle row is missing is
// not listed; rates no longer current are still joined.
class ActiveRentals {
public:
    static QList<ActiveRentalRow> all(Database &db);
    static QList<ActiveRentalRow> ofClient(Database &db, int clientId);
    // The statement behind both; the one for a client takes the client id twice.
    static QString statement(bool ofOneClient);

private:
    static QList<ActiveRentalRow> load(Database &db, const QString &sql, const QVariantList &values);
};
