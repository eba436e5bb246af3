/*
 * Runs each report from data to printout. It reads the rows through PeriodicReport, RentalLists or
 * DateChecks, builds the matching form, loads the letterhead into it and opens the preview. The
 * print functions return what previewAndPrint returns. The menu entries first ask for a span with
 * TfRapDaty and do nothing when there is none.
 */
#include "reports/ReportActions.h"

#include "data/AppContext.h"
#include "data/Letterhead.h"
#include "data/Settings.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "reports/PeriodicReport.h"
#include "reports/RentalLists.h"
#include "reports/ReportForms.h"
#include "reports/ReportRows.h"
#include "reports/TfRapDaty.h"
#include "widgets/PreviewAndPrint.h"

namespace reports {

namespace {

// The letterhead goes in before the preview, so the previewed form already carries it.
bool letterheadAndPrint(AppContext &ctx, report::Report &form)
{
    letterhead::load(ctx, form);
    return previewAndPrint(ctx, form);
}

} // namespace

bool printPeriodic(AppContext &ctx, const QDate &from, const QDate &to)
{
    report::Rows lines = PeriodicReport(*ctx.db).lines(from, to);
    // The takings are summed before the lines are moved into the form, because the move leaves
    // lines empty.
    const Money takings = PeriodicReport::takings(lines);
    TfDrukRapOkresowy form(std::move(lines), from, to, takings, ctx.clock->today());
    return letterheadAndPrint(ctx, form);
}

bool printVehiclesOut(AppContext &ctx, bool overdueOnly)
{
    const QDate today = ctx.clock->today();
    TfDrukWypozyczenia form(RentalLists(*ctx.db).vehiclesOut(overdueOnly, today), overdueOnly, today);
    return letterheadAndPrint(ctx, form);
}

bool printPriceList(AppContext &ctx)
{
    RentalLists lists(*ctx.db);
    const QString fees = lists.feesText();
    report::Rows rates = lists.rates();
    // Without any current rate no form is built, and false is returned as for a report that was
    // not printed.
    if (rates.isEmpty()) {
        ctx.messages->warn(QStringLiteral(
            "Brak stawek w bazie danych.\rAby wprowadzić cennik uruchom Opcje > Stawki za wypożyczenie."));
        return false;
    }
    TfDrukCennik form(std::move(rates), fees, ctx.clock->today());
    return letterheadAndPrint(ctx, form);
}

bool printProfit(AppContext &ctx, bool isCar, const QDate &from, const QDate &to)
{
    report::Rows lines = RentalLists(*ctx.db).profit(isCar, from, to);
    // The total is the sum of the WPLYWY column of exactly the lines that are printed.
    const Money total = reportrows::sum(lines, QStringLiteral("WPLYWY"));
    TfDrukZysk form(std::move(lines), isCar, from, to, total, ctx.clock->today());
    return letterheadAndPrint(ctx, form);
}

bool printDates(AppContext &ctx, bool isCar, WatchedDate leading, bool onlySet)
{
    TfDrukDaty form(DateChecks(*ctx.db).lines(isCar, leading, onlySet), isCar, leading, ctx.clock->today());
    return letterheadAndPrint(ctx, form);
}

void periodicFromMenu(AppContext &ctx, QWidget *parent)
{
    if (const auto span = TfRapDaty::ask(ctx, TfRapDaty::Periodic, parent))
        printPeriodic(ctx, span->first, span->second);
}

void profitFromMenu(AppContext &ctx, bool isCar, QWidget *parent)
{
    if (const auto span = TfRapDaty::ask(ctx, TfRapDaty::Profit, parent))
        printProfit(ctx, isCar, span->first, span->second);
}

void runStartupDateChecks(AppContext &ctx)
{
    SettingsDictionary settings(*ctx.db);
    const DateChecks checks(*ctx.db);
    const QDate today = ctx.clock->today();
    // Dates go in enum order, and for each date the cars come before the trailers. A date switched
    // off skips both questions, and a question is asked only when anyDue finds a vehicle. Each Yes
    // prints the report with onlySet true.
    for (WatchedDate date : DateChecks::all()) {
        if (!settings.dateCheckEnabled(DateChecks::settingName(date)))
            continue;
        for (bool isCar : {true, false}) {
            if (checks.anyDue(isCar, date, today) &&
                ctx.messages->ask(DateChecks::question(isCar, date), true, Messages::Icon::Error))
                printDates(ctx, isCar, date, true);
        }
    }
}

} // namespace reports
