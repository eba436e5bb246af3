#pragma once

#include <QDate>
#include <QString>

// Fills an empty office database (made by `drivana --init-database`) with a made-up office of
// a chosen size: Polish clients and companies, cars and trailers, rates and fees, years of
// returned rentals with fees, open rentals (some overdue) and reservations. Balances, takings,
// odometers, counters and contract numbers agree with the rentals, as the program keeps them.
struct OfficeSize {
    int clients = 20000;
    int cars = 300;
    int trailers = 100;
    int closedRentals = 200000;
    int openRentals = 300;
    int reservations = 50000;
    int years = 10;
    // One client and one car with many rentals, for the arrears and archive views.
    int busyClientRentals = 1000;
    int busyCarRentals = 5000;

    static OfficeSize demo();
    // Small enough for a test to seed in a fraction of a second, with every kind of row.
    static OfficeSize forTests();
};

struct SeedResult {
    bool ok = false;
    QString message; // what was made, or why nothing was
    int busyClientId = 0;
    int busyCarId = 0;
};

// Writes the office into FOLDER/drivana.db in one transaction. Refuses a database that already
// holds clients, vehicles or rentals, so made-up data never mixes with an office's own.
SeedResult seedOffice(const QString &databaseFile, const OfficeSize &size, const QDate &today, quint32 seed = 42);
