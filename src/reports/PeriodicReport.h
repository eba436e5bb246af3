#pragma once

#include "data/Money.h"
#include "platform/report/Report.h"

#include <QDate>

class Database;

// The rentals returned within a span of days, with the client, the vehicle and the amount paid
// on each: one line per rental, cars and trailers together, by return day and contract number.
class PeriodicReport {
public:
    explicit PeriodicReport(Database &db) : db_(db) {}

    // Columns K_NR, KLIENT, POJAZD ("s: make model" or "p: model "), NR_REJ, W_WPLATA (grosze).
    // Both days are included; a first day after the last gives no lines.
    report::Rows lines(const QDate &from, const QDate &to) const;
    // The takings of the span: the sum of the lines, so the printed total always adds up.
    static Money takings(const report::Rows &lines);
    // The statement behind the lines: the first and the last day, twice.
    static QString statement();

private:
    Database &db_;
};
