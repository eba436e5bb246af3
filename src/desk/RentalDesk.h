#pragma once

#include "data/Money.h"
#include "settlement/Decimal.h"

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
    Decimal discountPercent;
    QDate start;
    QTime time;
    QString route;
    QList<int> feeIds; // checked fees in list order
};

// The terms of a rate from the price list.
struct RateTerms {
    Money amount; // per day
    Money deposit;
    double limit = 0; // km per day; 0 = no limit
    Money pricePerKm; // over the limit
};

// A rental still open, as the return and the cancellation read it.
struct OpenRental {
    int id = 0;
    int clientId = 0;
    int vehicleId = 0;
    bool isCar = true;
    int rateId = 0;
    QDate from;
    QDate due;
    QTime time;
    Money deposit;
    Money paid;
    Money unpaid; // due minus paid when renting
    Decimal discountPercent;
    Decimal odometerAtRenting;
    QList<int> feeIds; // fees charged at renting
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

    // Reservations of the vehicle; asks whether to rent anyway or to mark the booking as
    // realised. True means: do not rent.
    bool CheckReservation(bool isCar, int vehicleId, int clientId, const QDate &workingDate);
    bool hasCurrentRates() const;
    QString vehicleGroup(bool isCar, int vehicleId) const;
    Decimal clientDiscountPercent(int clientId) const;
    RateTerms rateTerms(int rateId) const;
    // "samochód Opel Astra (nr rejestr.: WA 12345)" / "przyczepa ..." for messages.
    QString vehicleLabel(bool isCar, int vehicleId) const;
    // Whether the vehicle has a rental that was neither returned nor cancelled.
    bool isOut(bool isCar, int vehicleId) const;
    // The refusal shown when a vehicle that is out is to be rented again.
    QString alreadyOutText(bool isCar, int vehicleId) const;
    // The refusal shown when the rental to be returned or cancelled is no longer open.
    static QString settledElsewhereText();

    // The expiry questions for the vehicle's AC, OC, BTP and green card dates, in this order.
    QStringList expiryQuestions(bool isCar, int vehicleId, const QDate &today, int days) const;

    // Stores the rental, the client's balance and last-rental date, and its fees. Returns the
    // new rental id, or 0 when nothing was stored (the failure has been reported). A vehicle that
    // is already out is refused inside the same transaction, so it can never be out twice.
    int recordRental(const RentalEntry &entry, const QDate &today, int *contractNumber = nullptr);

    // The open rental with this id, or of this vehicle.
    std::optional<OpenRental> openRental(int rentalId) const;
    std::optional<OpenRental> openRental(bool isCar, int vehicleId) const;
    // Names a rental for the operator before it is settled or deleted: "Umowa nr 3/05/2025,
    // WA 12345, Kowalski Jan" (the contract number left out where the rental has none).
    QString rentalLabel(int rentalId) const;
    bool recordReturn(const ReturnEntry &entry);

    // Deletes the open rental and gives its own client's balance back exactly what it left unpaid.
    bool cancelRental(int rentalId);

private:
    AppContext &ctx_;
};
