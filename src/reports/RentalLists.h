#pragma once

#include "data/Money.h"
#include "masterdata/KeysetPages.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>

class Database;

// The lists of the reports menu: vehicles out and overdue, the price list, the takings per
// vehicle over a span.
class RentalLists {
public:
    explicit RentalLists(Database &db) : db_(db) {}

    // Open rentals, cars and trailers together. Columns K_ID, KLIENT, POJAZD ("s: ..." or
    // "p: ..."), W_DATA_OD, W_DATA_DO. All of them by agreed return day; only the overdue ones
    // (agreed return day before today) by the day rented, oldest first.
    report::Rows vehiclesOut(bool overdueOnly, const QDate &today) const;
    // The same rows page by page, for the window.
    KeysetPages vehiclesOutPages(bool overdueOnly, const QDate &today, int pageSize = 200) const;

    // Current rates: S_GRUPA, S_OKRES, S_KWOTA, S_KAUCJA, S_LIMIT, S_KM_PONAD_LIMIT.
    report::Rows rates() const;
    // "Dodatkowe opłaty: " and a line per current fee (name, two tabs, amount and " zł"); empty
    // when there is no fee.
    QString feesText() const;

    // Takings per vehicle of a kind from its rentals returned within the span (both days
    // included), largest first, equal takings by vehicle number. Columns ID, NR, NR_REJ, MARKA
    // (empty for trailers), MODEL, WPLYWY (grosze).
    report::Rows profit(bool isCar, const QDate &from, const QDate &to) const;

private:
    Database &db_;
};
