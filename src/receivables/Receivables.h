#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// One returned rental of a client whose payments differ from its amount due.
struct ArrearsRow {
    int rentalId = 0;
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
    // Every client with arrears, in Polish alphabetical order of the name.
    QList<Debtor> debtors() const;
    // The statements of arrearsOf() (the client's id) and debtors() (no values).
    static QString arrearsStatement();
    static QString debtorsStatement();

    // Spreads the amount over the rows in their order; the last row may take less than its
    // open amount and every later row takes nothing.
    static PaymentSpread spread(const QList<ArrearsRow> &rows, Money paid, const QDate &today);

    // Books the spread: the client's balance and every listed rental, all in one transaction.
    // False (already reported) when anything was refused; nothing is then stored.
    bool book(int clientId, const QList<ArrearsRow> &rows, const PaymentSpread &spread);

    // "Pobrano za wysoką kwotę. \rDo zwrotu 12,50 zł."
    static QString changeText(Money change);

private:
    Database &db_;
};
