/*
 * Attaches handlers through bringToLife to the main window's arrears entry, the arrears list and
 * the two reservation entries. The lambdas capture the window and the context by reference, so
 * both must outlive the menu actions.
 */
#include "desk/DeskBookings.h"

#include "data/AppContext.h"
#include "desk/TfMain.h"
#include "platform/Messages.h"
#include "receivables/TfZaleglosci.h"
#include "receivables/TfZaleglosciLista.h"
#include "reservations/TfRezerwacje.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>

void connectArrearsAndReservations(TfMain &main, AppContext &ctx)
{
    main.bringToLife(main.miZaleglosci, [&main, &ctx] {
        QPalette pal = main.Panel1->palette();
        pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        main.Panel1->setPalette(pal);
        // A client counts as chosen only when the combo shows text and the selected id is not 0;
        // otherwise the user is warned and nothing opens.
        if (main.cbKlienci->currentText().isEmpty() || main.selectedClientId() == 0) {
            ctx.messages->warn(QStringLiteral("Nie wybrano klienta."));
            return;
        }
        TfZaleglosci::openFor(ctx, main.selectedClientId(), &main);
        main.cbKlienciChange(); // the balance and its colour may have changed
    });
    main.bringToLife(main.miZaleglosciLista, [&main, &ctx] {
        TfZaleglosciLista list(ctx, &main);
        list.exec();
        // The list may have changed balances, so the client panel is refreshed after the modal
        // list closes.
        main.cbKlienciChange();
    });
    main.bringToLife(main.miRezerwacjeA,
                     [&main, &ctx] { TfRezerwacje::openFor(ctx, true, main.workingDate(), &main); });
    main.bringToLife(main.miRezerwacjeP,
                     [&main, &ctx] { TfRezerwacje::openFor(ctx, false, main.workingDate(), &main); });
}
