#pragma once

#include "data/Money.h"
#include "receivables/Receivables.h"
#include "settlement/Settlement.h"

#include <QDate>
#include <QList>

class Database;

// A payment against a client's arrears: the rentals in arrears and their total, read once; the
// cash taken, of which up to the total is booked and the rest handed back; the spread over the
// rentals, stored in one transaction, and the confirmation to print.
class PaymentOperation {
public:
    PaymentOperation(Database &db, int clientId) : db_(db), clientId_(clientId) {}

    // Reads the client's arrears and their total; what was taken before is forgotten.
    void load();
    const QList<ArrearsRow> &rows() const { return rows_; }
    Money total() const { return total_; }

    // The cash taken. Above the total (even a negative one, when credits outweigh the debts) only
    // the total is booked and the rest is change.
    void take(Money cash) { taken_ = settlement::take(total_, cash); }
    Money paid() const { return taken_.paid; }
    Money change() const { return taken_.change; }

    // Books what was taken over the rows read. False when nothing was stored (already reported):
    // the arrears changed on another desk, or the server could not be reached.
    bool store(const QDate &today);
    // What the last store booked, with the confirmation text.
    const PaymentSpread &spread() const { return spread_; }

private:
    Database &db_;
    int clientId_;
    QList<ArrearsRow> rows_;
    Money total_;
    settlement::Taken taken_;
    PaymentSpread spread_;
};
