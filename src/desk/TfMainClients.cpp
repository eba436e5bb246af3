// The client panel of the desk and the register menus.
#include "desk/TfMain.h"

#include "data/Database.h"
#include "desk/DeskWidgets.h"
#include "desk/RentalsGrid.h"
#include "desk/VehiclePanel.h"
#include "masterdata/ClientStore.h"
#include "masterdata/PickList.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/TfKlient.h"
#include "platform/Messages.h"
#include "widgets/StoreDialog.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

// Each register entry is enabled and connected through bringToLife. Car and trailer entries act on
// their vehicle panel directly, while client entries go to the desk's own handlers. The two
// buttons are connected only, since they are never disabled.
void TfMain::connectMasterData()
{
    bringToLife(miKlientDodaj, [this] { miKlientDodajClick(); });
    bringToLife(miKlientEdytuj, [this] { EditKlient(); });
    bringToLife(miKlientUsun, [this] { miKlientUsunClick(); });
    bringToLife(miKlientBaza, [this] { miKlientBazaClick(); });
    bringToLife(miAutoDodaj, [this] { carPanel_->add(); });
    bringToLife(miAutoEdytuj, [this] { carPanel_->edit(); });
    bringToLife(miAutoUsun, [this] { carPanel_->remove(); });
    bringToLife(miAutoBaza, [this] { carPanel_->openList(); });
    bringToLife(miPrzyczepaDodaj, [this] { trailerPanel_->add(); });
    bringToLife(miPrzyczepaEdytuj, [this] { trailerPanel_->edit(); });
    bringToLife(miPrzyczepaUsun, [this] { trailerPanel_->remove(); });
    bringToLife(miPrzyczepaBaza, [this] { trailerPanel_->openList(); });
    connect(bKlientDane, &QPushButton::clicked, this, &TfMain::EditKlient);
    connect(bZBazy, &QPushButton::clicked, this, &TfMain::bZBazyClick);
}

// ---- clients

void TfMain::FillKlienci()
{
    // clientPicks_ fills the box from the database; startDesk calls forget first so that it is
    // read anew.
    clientPicks_.fill(cbKlienci, *ctx_.db);
}

void TfMain::cbKlienciChange()
{
    const int id = selectedClientId();
    // With no text, no id, or an unreachable database the panel, colour and grid stay as they
    // were.
    if (cbKlienci->currentText().isEmpty() || id == 0 || !ctx_.db->reachable())
        return;
    if (const auto client = ClientStore(*ctx_.db).load(id)) {
        eKlientNr->setText(client->nr);
        // A negative balance gives the debtor colour, while zero or a credit restores the default.
        setPanelColor(Panel1, client->saldo < Money() ? debtorColor() : QColor());
    }
    // The grid is cleared before the chosen client's own open rentals are listed.
    ClearRentalsGrid();
    showRentals(ActiveRentals::ofClient(*ctx_.db, id));
}

void TfMain::eKlientNrExit()
{
    // toRegisterNumber may rewrite the box or reject its text; on rejection nothing is looked up.
    if (eKlientNr->text().isEmpty() || !desk::toRegisterNumber(eKlientNr, *ctx_.messages))
        return;
    const int id = ClientStore(*ctx_.db).findCurrentByNumber(eKlientNr->text());
    // Id 0 means no current client has that number, so the box and the choice are cleared and
    // focus returns for retyping.
    if (id == 0) {
        ctx_.messages->warn(QStringLiteral("Nie istnieje klient o podanym numerze."));
        eKlientNr->clear();
        PickList::selectId(cbKlienci, 0);
        eKlientNr->setFocus();
    } else {
        // Choosing by number lists nothing new, but the grid no longer offers another client's
        // rental for a return or a cancellation, and offers his own when he has one listed.
        PickList::selectId(cbKlienci, id);
        sgWypozyczenie->chooseForClient(id);
    }
}

void TfMain::showClientOfRental(int clientId)
{
    const auto client = ClientStore(*ctx_.db).load(clientId);
    if (!client)
        return;
    eKlientNr->setText(client->nr);
    setPanelColor(Panel1, client->saldo < Money() ? debtorColor() : QColor());
    PickList::selectId(cbKlienci, client->aktualny ? clientId : 0);
}

void TfMain::miKlientDodajClick()
{
    setPanelColor(Panel1, QColor());
    TfKlient dialog(ctx_, this);
    dialog.setRecordId(0);
    int id = 0;
    bool tried = false;
    // tried is set only if the store callback actually ran. If it never ran, or the connection was
    // lost, the desk is left as it was.
    execUntilStored(dialog, *ctx_.db, [&] {
        tried = true;
        return (id = ClientStore(*ctx_.db).insert(dialog.record())) != 0;
    });
    if (!tried || ctx_.db->connectionLost())
        return;
    eKlientNr->clear();
    // After a successful insert only that client is refreshed in the pick list. A failed insert
    // rereads the whole list and then selects id 0.
    if (id != 0)
        clientPicks_.clientWritten(cbKlienci, *ctx_.db, id);
    else
        FillKlienci();
    PickList::selectId(cbKlienci, id);
    cbKlienciChange();
}

void TfMain::EditKlient()
{
    if (cbKlienci->currentText().isEmpty()) {
        ctx_.messages->warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    const int id = selectedClientId();
    TfKlient dialog(ctx_, this);
    dialog.setRecordId(id);
    bool tried = false;
    bool stored = false;
    execUntilStored(dialog, *ctx_.db, [&] {
        tried = true;
        return stored = ClientStore(*ctx_.db).update(dialog.record());
    });
    if (!tried || ctx_.db->connectionLost())
        return;
    // The same rule as for adding applies: a stored record refreshes that one client, anything
    // else rereads the list.
    if (stored)
        clientPicks_.clientWritten(cbKlienci, *ctx_.db, id);
    else
        FillKlienci();
    PickList::selectId(cbKlienci, id);
    cbKlienciChange();
}

void TfMain::miKlientUsunClick()
{
    if (cbKlienci->currentText().isEmpty()) {
        ctx_.messages->warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    if (!ctx_.messages->ask(QStringLiteral("Czy na pewno chcesz usunąć wybranego klienta?"), false))
        return;
    const int id = selectedClientId();
    // On success the pick list is refreshed for that client alone; otherwise it is read in full.
    const bool stored = ClientStore(*ctx_.db).markNotCurrent(id);
    eKlientNr->clear();
    setPanelColor(Panel1, QColor());
    if (stored)
        clientPicks_.clientWritten(cbKlienci, *ctx_.db, id);
    else
        FillKlienci();
}

void TfMain::miKlientBazaClick()
{
    setPanelColor(Panel1, QColor());
    {
        // The dialog lives in its own scope, so it is destroyed before the pick list is reread.
        TfKlienci list(ctx_, this);
        list.exec();
    }
    FillKlienci();
}

void TfMain::bZBazyClick()
{
    int id = 0;
    {
        TfKlienci list(ctx_, this);
        if (list.exec() == QDialog::Accepted)
            id = list.SelectedId();
    }
    FillKlienci();
    PickList::selectId(cbKlienci, id);
    cbKlienciChange();
}

// ---- cars and trailers

void TfMain::FillAuta()
{
    carPanel_->fill();
}
void TfMain::FillPrzyczepy()
{
    trailerPanel_->fill();
}
void TfMain::cbAutaChange()
{
    carPanel_->change();
}
void TfMain::cbPrzyczepyChange()
{
    trailerPanel_->change();
}
