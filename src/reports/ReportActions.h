#pragma once

#include "reports/DateChecks.h"

#include <QDate>

struct AppContext;
class QWidget;

// Each report of the reports menu from its rows to the printer: the form on the letterhead,
// the preview, "Czy rozpocząć drukowanie?" and one printout on Yes. True when it was printed.
namespace reports {

bool printPeriodic(AppContext &ctx, const QDate &from, const QDate &to);
bool printVehiclesOut(AppContext &ctx, bool overdueOnly);
// Without current rates it warns and prints nothing.
bool printPriceList(AppContext &ctx);
bool printProfit(AppContext &ctx, bool isCar, const QDate &from, const QDate &to);
// The important dates of current vehicles: only those with the leading date set (after a
// start-up question), or all of them (the menu).
bool printDates(AppContext &ctx, bool isCar, WatchedDate leading, bool onlySet);

// The span dialog, then the report; nothing when it is cancelled.
void periodicFromMenu(AppContext &ctx, QWidget *parent);
void profitFromMenu(AppContext &ctx, bool isCar, QWidget *parent);

// The start-up checks: for each date switched on in the settings, cars then trailers, a
// question when a current vehicle's date is due by tomorrow and on Yes its report.
void runStartupDateChecks(AppContext &ctx);

} // namespace reports
