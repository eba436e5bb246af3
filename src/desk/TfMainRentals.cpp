// Renting, returning and cancelling from the desk.
#include "desk/TfMain.h"

#include "data/Database.h"
#include "desk/RentalDesk.h"
#include "desk/RentalOperation.h"
#include "desk/RentalsGrid.h"
#include "desk/ReturnOperation.h"
#include "desk/TfStawka.h"
#include "desk/TfWypozyczenie.h"
#include "desk/TfZwrot.h"
#include "desk/VehiclePanel.h"
#include "documents/DocumentPrinter.h"
#include "documents/TemplateFill.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QLineEdit>

void TfMain::bWypozyczAClick()
{
    rentVehicle(carPanel_);
}

void TfMain::bWypozyczPClick()
{
    rentVehicle(trailerPanel_);
}

void TfMain::rentVehicle(VehiclePanel *panel)
{
    const bool isCar = panel->isCar();
    if (cbKlienci->currentText().isEmpty() || selectedClientId() == 0 || panel->list->currentText().isEmpty() ||
        panel->selectedId() == 0 || panel->showsOut() || !ctx_.db->reachable())
        return;
    const int clientId = selectedClientId();
    const int vehicleId = panel->selectedId();
    RentalDesk desk(ctx_);
    // The database decides, not the status shown: a vehicle that is out is refused at once.
    if (desk.isOut(isCar, vehicleId)) {
        ctx_.messages->warn(desk.alreadyOutText(isCar, vehicleId));
        panel->change();
        return;
    }
    const QString group = desk.vehicleGroup(isCar, vehicleId);
    if (desk.CheckReservation(isCar, vehicleId, clientId, workingDate()))
        return;
    const bool haveRates = desk.hasCurrentRates();
    if (ctx_.db->connectionLost())
        return; // said once
    if (!haveRates) {
        ctx_.messages->warn(QStringLiteral("Nie zdefiniowano stawek dla żadnej grupy pojazdów. \rAby określić ich "
                                           "wysokość uruchom Opcje > Stawki."));
        return;
    }
    if (!DocumentPrinter::templateSaved(ctx_, isCar, DocumentValues::Contract))
        return;
    ChosenRate rate;
    {
        TfStawka picker(ctx_, group, this);
        if (picker.exec() != QDialog::Accepted)
            return;
        rate = picker.chosenRate();
    }

    TfWypozyczenie dialog(ctx_, this);
    dialog.InitRental(clientId, isCar, vehicleId, rate.id, workingDate());
    if (dialog.exec() != QDialog::Accepted)
        return; // cancelled, or refused and reported; nothing was stored
    const RentalOperation &rental = dialog.operation();

    ActiveRentalRow row;
    row.rentalId = rental.rentalId();
    row.vehicleId = vehicleId;
    row.model = panel->list->currentText();
    row.kind = isCar ? QStringLiteral("S") : QStringLiteral("P");
    row.dailyRate = rental.terms().amount;
    row.days = rental.days();
    row.deposit = rental.deposit();
    row.rateId = rate.id;
    row.clientId = clientId;
    sgWypozyczenie->appendRow(row);

    if (ctx_.messages->ask(QStringLiteral("Czy drukować umowę wypożyczenia?")))
        PrintFromTemplate(isCar, vehicleId, clientId, rental.documentValues(dialog.FeesText()));
    panel->reset();
}

void TfMain::bZwrotClick()
{
    const auto chosen = sgWypozyczenie->selectedRental();
    if (!chosen || !ctx_.db->reachable())
        return;
    const bool isCar = chosen->isCar;
    if (!DocumentPrinter::templateSaved(ctx_, isCar, DocumentValues::ReturnProtocol))
        return;
    {
        // The rental's own client is settled, whoever the pick list shows.
        TfZwrot dialog(ctx_, this);
        dialog.InitReturn(chosen->rentalId, workingDate());
        if (ctx_.db->connectionLost())
            return; // said once; the desk keeps what it shows
        if (dialog.exec() == QDialog::Accepted &&
            ctx_.messages->ask(QStringLiteral("Czy drukować potwierdzenie zwrotu?"))) {
            const ReturnOperation &op = dialog.operation();
            PrintFromTemplate(isCar, op.rental().vehicleId, op.rental().clientId, op.documentValues(dialog.FeesText()));
        }
    }
    // The desk is refreshed whatever the dialog's result.
    refreshAfterReturn();
}

void TfMain::refreshAfterReturn()
{
    // Without the server the desk keeps what it shows, for the operator to try again.
    if (!ctx_.db->reachable())
        return;
    ClearRentalsGrid();
    cbKlienciChange();
    carPanel_->reset();
    trailerPanel_->reset();
    LoadActiveRentals();
}

void TfMain::bAnulowanieClick()
{
    const auto chosen = sgWypozyczenie->selectedRental();
    if (!chosen)
        return;
    // The question names the rental, so that the operator sees whose rental is deleted.
    if (!ctx_.messages->ask(QStringLiteral("Czy chcesz anulować wypożyczenie?\r") +
                                RentalDesk(ctx_).rentalLabel(chosen->rentalId),
                            false))
        return;
    // The rental itself is deleted and its own client gets back what it left unpaid.
    RentalDesk(ctx_).cancelRental(chosen->rentalId);
    if (ctx_.db->connectionLost())
        return;
    ClearRentalsGrid();
    cbKlienciChange();
}

void TfMain::PrintFromTemplate(bool isCar, int vehicleId, int clientId, const DocumentValues &values)
{
    DocumentPrinter printer(ctx_, workDocument_, this);
    printer.printFromTemplate(isCar, vehicleId, clientId, workingDate(), values);
}
