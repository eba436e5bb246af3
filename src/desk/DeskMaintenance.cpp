/*
 * Hooks backup on exit and the settings window's restore, import and variables window to the main
 * window. The pieces can be wired together or in two steps.
 */
#include "desk/DeskMaintenance.h"

#include "data/AppContext.h"
#include "desk/TfMain.h"
#include "maintenance/Restore.h"
#include "maintenance/RestoreFlow.h"
#include "maintenance/TfCopyBar.h"
#include "maintenance/TfWczytajTabele.h"
#include "settings/TfOpcje.h"

void installMaintenance(TfMain &main, TfOpcje &settings, AppContext &ctx, QWidget *variables)
{
    installShutdown(main, ctx);
    installSettingsActions(main, settings, ctx, variables);
}

void installShutdown(TfMain &main, AppContext &ctx)
{
    main.setShutdownAction([&main, &ctx] {
        // The bar lives on the stack for the whole backup call and is gone once the shutdown
        // action returns.
        TfCopyBar bar(&main);
        // Whatever the backup's result, the program closes.
        backup::backupOnExit(ctx, &bar);
    });
}

void installSettingsActions(TfMain &main, TfOpcje &settings, AppContext &ctx, QWidget *variables)
{
    settings.setRestoreAction([&ctx](QWidget *parent) { return backup::restoreWithQuestions(ctx, parent); });
    settings.setImportAction([&ctx](QWidget *parent) { return paradoximport::importWithWindow(ctx, parent); });
    // After a restore the desk is started again, so it shows the restored data.
    QObject::connect(&settings, &TfOpcje::dataRestored, &main, [&main] { main.startDesk(); });
    settings.setVariablesWindow(variables);
}
