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

namespace {

void connectAction(TfMain &main, const char *name, std::function<void()> handler)
{
    auto *action = main.findChild<QAction *>(QLatin1String(name));
    if (!action)
        return;
    QObject::connect(action, &QAction::triggered, &main, std::move(handler));
    action->setEnabled(true);
}

} // namespace

void connectArrearsAndReservations(TfMain &main, AppContext &ctx)
{
    connectAction(main, "miZaleglosci", [&main, &ctx] {
        QPalette pal = main.Panel1->palette();
        pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        main.Panel1->setPalette(pal);
        if (main.cbKlienci->currentText().isEmpty() || main.selectedClientId() == 0) {
            ctx.messages->warn(QStringLiteral("Nie wybrano klienta."));
            return;
        }
        TfZaleglosci::openFor(ctx, main.selectedClientId(), &main);
        main.cbKlienciChange(); // the balance and its colour may have changed
    });
    connectAction(main, "miZaleglosciLista", [&main, &ctx] {
        TfZaleglosciLista list(ctx, &main);
        list.exec();
        main.cbKlienciChange();
    });
    connectAction(main, "miRezerwacjeA",
                  [&main, &ctx] { TfRezerwacje::openFor(ctx, true, main.workingDate(), &main); });
    connectAction(main, "miRezerwacjeP",
                  [&main, &ctx] { TfRezerwacje::openFor(ctx, false, main.workingDate(), &main); });
}
