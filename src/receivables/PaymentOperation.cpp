/*
 * Reads a client's arrears and their total, then spreads the paid part of the cash over those same
 * rows and books it.
 */
#include "receivables/PaymentOperation.h"

void PaymentOperation::load()
{
    Receivables ledger(db_);
    rows_ = ledger.arrearsOf(clientId_);
    total_ = rows_.isEmpty() ? Money() : ledger.totalOf(clientId_);
    taken_ = {};
}

bool PaymentOperation::store(const QDate &today)
{
    spread_ = Receivables::spread(rows_, taken_.paid, today);
    return Receivables(db_).book(clientId_, rows_, spread_);
}
