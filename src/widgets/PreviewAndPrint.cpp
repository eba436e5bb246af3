/*
 * Paginates, previews, asks, then prints the report's copies.
 */
#include "widgets/PreviewAndPrint.h"

#include "data/AppContext.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/report/Report.h"

bool previewAndPrint(AppContext &ctx, report::Report &report)
{
    if (!ctx.printing) {
        ctx.messages->error(QStringLiteral("Drukowanie jest niedostępne."));
        return false;
    }
    // Pages are laid out before the preview.
    report.paginate();
    ctx.printing->preview(report);
    if (!ctx.messages->ask(QStringLiteral("Czy rozpocząć drukowanie?")))
        return false;
    return ctx.printing->print(report, report.copies);
}
