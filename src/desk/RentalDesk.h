#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

struct AppContext;

// What the rental dialog hands over when it is confirmed.
struct RentalEntry {
    int clientId = 0;
    int vehicleId = 0;
    bool isCar = true;
    int rateId = 0;
    int days = 1;
    Money deposit;
    Money due;
    Money paid;
    double discountPercent = 0;
    QDate start;
    QTime time;
    QString route;
    QList<int> feeIds; // checked fees in list order
};

// A rental still open, as the return and the cancellation read it.
struct OpenRental {
    int id = 0;
    int clientId = 0;
    int rateId = 0;
    QDate from;
    QDate due;
    QTime time;
    Money deposit;
    Money paid;
    Money unpaid; // due minus paid when renting
    double discountPercent = 0;
    double odometerAtRenting = 0;
};

// The settlement of a return, computed from what the return dialog shows.
struct Settlement {
    Money chargeByRate;   // before the discount
    Money kmCharge;
    Money totalDue;
    Money refund;         // handed back to the client
    Money toPay;          // "Do zapłaty"
};

struct ReturnEntry {
    int rentalId = 0;
    int clientId = 0;
    int vehicleId = 0;
    bool isCar = true;
    double odometer = 0;
    Money totalDue;
    Money totalPaid;
    QDate returnDate;
    QList<int> feeIds;
};

// The statements and calculations of renting, returning and cancelling. Each recording runs in
// one transaction: all of it is stored or none of it.
class RentalDesk {
public:
    explicit RentalDesk(AppContext &ctx) : ctx_(ctx) {}

    static QString monthText(const QDate &d); // "05/2025"
    // The next contract number of the month (cars and trailers share the sequence).
    int nextContractNumber(const QDate &today) const;
    static QString lastContractNumberStatement(); // takes the month text

    // Reservations of the vehicle; asks the Part's questions. True means: do not rent.
    bool CheckReservation(bool isCar, int vehicleId, int clientId, const QDate &workingDate);
    bool hasCurrentRates() const;
    QString vehicleGroup(bool isCar, int vehicleId) const;
    double clientDiscountPercent(int clientId) const;
    Money rateAmount(int rateId) const;

    // Amount due of a rental: charge less discount, plus deposit and fees.
    static Money computeDue(Money chargeByRate, double discountPercent, Money deposit, const QList<Money> &fees);
    // The expiry questions for the vehicle's AC, OC, BTP and green card dates, in this order.
    QStringList expiryQuestions(bool isCar, int vehicleId, const QDate &today, int days) const;

    // Stores the rental, the client's balance and last-rental date, and its fees. Returns the
    // new rental id, or 0 when nothing was stored (the failure has been reported).
    int recordRental(const RentalEntry &entry, const QDate &today, int *contractNumber = nullptr);

    std::optional<OpenRental> openRental(bool isCar, int vehicleId) const;
    // Days used: started 24-hour periods from the hour of renting; a same-day return is one day.
    static int daysUsed(const QDate &from, const QTime &at, const QDateTime &now);
    // Charge for kilometres over the limit; every started kilometre counts. With no limit every
    // kilometre driven is charged.
    static Money kmCharge(double readingNow, double readingAtRenting, double days, double limit, Money pricePerKm,
                          double *over = nullptr);
    static Settlement settle(Money chargeByRate, double discountPercent, Money depositTaken, Money depositReturned,
                             const QList<Money> &fees, Money kmCharge, Money paidAtRenting);
    bool recordReturn(const ReturnEntry &entry);

    // Deletes the open rental of the vehicle and gives the client's balance back.
    bool cancelRental(bool isCar, int vehicleId, int clientId);

private:
    AppContext &ctx_;
};
