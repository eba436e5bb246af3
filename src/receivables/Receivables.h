#pragma once

#include "data/Money.h"
#include "masterdata/KeysetPages.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// One returned rental of a client whose payments differ from its amount due.
struct ArrearsRow {
    int rentalId = 0;
    int vehicleId = 0;      // the car's or the trailer's id, as kind says
    QString kind;           // "s" for a car, "p" for a trailer
    QString registration;   // the vehicle's registration number
    QString contractNumber; // "12/05/2025"
    QDate rentedOn;
    QDate returnedOn;
    Money open; // due minus paid; negative when the rental was paid above its due
};

// A client with arrears and the sum of his open amounts.
struct Debtor {
    int clientId = 0;
    QString number;
    QString name;
    QString company;
    Money owed;
};

// What a payment books: the amount on the balance, the amount on each listed rental (in the
// order of the rows), and the confirmation text ("\r" separates its lines).
struct PaymentSpread {
    Money paid;
    QList<Money> booked;
    QString confirmation;
};

// Arrears of the clients and the payments taken against them.
class Receivables {
public:
    explicit Receivables(Database &db) : db_(db) {}

    // The client's rentals in arrears. Credits come first, then the oldest return, then the
    // contract number: a payment spread in this order books on the rentals exactly what it
    // books on the balance, since no credit is left behind once the money has run out.
    QList<ArrearsRow> arrearsOf(int clientId) const;
    // The sum of the open amounts of the client's rentals in arrears; zero when there is none.
    Money totalOf(int clientId) const;
    // Every client with arrears, in Polish alphabetical order of the name (the stored sort key,
    // then the id).
    QList<Debtor> debtors() const;
    // The same clients page by page, for the list window (columns K_ID, K_NR, K_NAZWA, K_FIRMA,
    // DO_ZAPLATY in grosze); debtorPageSelect() is its statement without the page's bounds.
    KeysetPages debtorPages(int pageSize = 200) const;
    static QString debtorPageSelect();
    // The statements of arrearsOf() (the client's id) and debtors() (no values).
    static QString arrearsStatement();
    static QString debtorsStatement();

    // Spreads the amount over the rows: every credit is settled first, and what that leaves goes
    // to the debts in their order, the last one reached taking less than its open amount and
    // every later one nothing. No rental is booked beyond settling it or in the wrong direction,
    // so a negative amount (credits outweighing the debts) lowers the credits only. The amount
    // on the balance is what the rentals take: an amount above the total is cut to it, as the
    // window does before handing the rest back.
    static PaymentSpread spread(const QList<ArrearsRow> &rows, Money paid, const QDate &today);

    // Books the spread: the client's balance, every listed rental and the takings of each
    // vehicle by what its rentals took, all in one transaction. False (already reported) when
    // anything was refused; nothing is then stored.
    bool book(int clientId, const QList<ArrearsRow> &rows, const PaymentSpread &spread);

    // "Pobrano za wysoką kwotę. \rDo zwrotu 12,50 zł."
    static QString changeText(Money change);

private:
    Database &db_;
};
