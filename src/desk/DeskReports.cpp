/*
 * Wires the reports menu and the client panel's archive button to report windows. The helpers
 * refuse with a warning when nothing is selected, and otherwise open the window modally. The
 * rental list gets a client editor that stores an accepted edit through ClientStore.
 */
#include "desk/DeskReports.h"

#include "desk/TfMain.h"
#include "masterdata/ClientStore.h"
#include "masterdata/TfArchiwum.h"
#include "masterdata/TfKlient.h"
#include "platform/Messages.h"
#include "reports/ReportActions.h"
#include "reports/TfWypozyczenia.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <functional>

namespace {

void openClientArchive(TfMain &main, AppContext &ctx)
{
    // The id is read first, but the empty-text test on the combo is checked as well, so both must
    // pass.
    const int id = main.selectedClientId();
    if (main.cbKlienci->currentText().isEmpty() || id == 0) {
        ctx.messages->warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    TfArchiwumKlient(ctx, id, &main).exec();
}

void openVehicleArchive(TfMain &main, AppContext &ctx, bool isCar)
{
    // Car and trailer each have their own combo and id, chosen by isCar, and the warning text
    // follows the same choice.
    const int id = isCar ? main.selectedCarId() : main.selectedTrailerId();
    const QComboBox *box = isCar ? main.cbAuta : main.cbPrzyczepy;
    if (box->currentText().isEmpty() || id == 0) {
        ctx.messages->warn(isCar ? QStringLiteral("Nie wybrano samochodu.") : QStringLiteral("Nie wybrano przyczepy."));
        return;
    }
    TfArchiwumAP(ctx, isCar, id, &main).exec();
}

void openRentalList(TfMain &main, AppContext &ctx, TfWypozyczenia::Mode mode)
{
    TfWypozyczenia list(ctx, mode, &main);
    // The client is stored as the client list's "Edytuj" stores it.
    list.setClientEditor([&ctx, &list](int clientId) {
        TfKlient dialog(ctx, &list);
        dialog.setRecordId(clientId);
        // Only an accepted dialog is stored; cancelling leaves the record untouched.
        if (dialog.exec() == QDialog::Accepted)
            ClientStore(*ctx.db).update(dialog.record());
    });
    list.exec();
}

} // namespace

void connectReports(TfMain &main, AppContext &ctx)
{
    // Pointers are captured by value, because the lambdas outlive this function. What they point
    // to must outlive the actions.
    TfMain *m = &main;
    AppContext *c = &ctx;
    main.bringToLife(main.miROkresowy, [m, c] { reports::periodicFromMenu(*c, m); });
    main.bringToLife(main.miRKlient, [m, c] { openClientArchive(*m, *c); });
    main.bringToLife(main.miRAuto, [m, c] { openVehicleArchive(*m, *c, true); });
    main.bringToLife(main.miRPrzyczepa, [m, c] { openVehicleArchive(*m, *c, false); });
    main.bringToLife(main.miRWypozyczenia, [m, c] { openRentalList(*m, *c, TfWypozyczenia::Out); });
    main.bringToLife(main.miRPoTerminie, [m, c] { openRentalList(*m, *c, TfWypozyczenia::Overdue); });
    main.bringToLife(main.miRCennik, [c] { reports::printPriceList(*c); });
    main.bringToLife(main.miRZyskA, [m, c] { reports::profitFromMenu(*c, true, m); });
    main.bringToLife(main.miRZyskP, [m, c] { reports::profitFromMenu(*c, false, m); });
    main.bringToLife(main.miRDatyA, [c] { reports::printDates(*c, true, WatchedDate::AC, false); });
    main.bringToLife(main.miRDatyP, [c] { reports::printDates(*c, false, WatchedDate::AC, false); });
    // The button is enabled here, so it stays disabled until the reports are connected.
    main.bKlientArchiwum->setEnabled(true);
    QObject::connect(main.bKlientArchiwum, &QPushButton::clicked, m, [m, c] { openClientArchive(*m, *c); });
}
