// Renting, returning and cancelling from the desk.
#include "desk/TfMain.h"

#include "data/Database.h"
#include "desk/RentalDesk.h"
#include "desk/RentalsGrid.h"
#include "desk/TfStawka.h"
#include "desk/TfWypozyczenie.h"
#include "desk/TfZwrot.h"
#include "desk/VehiclePanel.h"
#include "documents/DocumentPrinter.h"
#include "documents/TemplateFill.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "widgets/StoreDialog.h"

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
    dialog.setDiscount(desk.clientDiscountPercent(clientId));
    dialog.InitRental(group, rate.id, workingDate(), isCar, vehicleId);
    RentalEntry entry;
    int rentalId = 0;
    const bool stored = execUntilStored(dialog, *ctx_.db, [&] {
        entry.clientId = clientId;
        entry.vehicleId = vehicleId;
        entry.isCar = isCar;
        entry.rateId = dialog.rateId();
        entry.days = dialog.days();
        entry.deposit = dialog.deposit();
        entry.due = dialog.due();
        entry.paid = dialog.paid();
        entry.discountPercent = dialog.discount();
        entry.start = workingDate();
        entry.time = dialog.time();
        entry.route = dialog.route();
        entry.feeIds = dialog.feeIds();
        rentalId = desk.recordRental(entry, ctx_.clock->today());
        return rentalId != 0;
    });
    if (!stored)
        return; // reported; nothing was stored

    ActiveRentalRow row;
    row.rentalId = rentalId;
    row.vehicleId = vehicleId;
    row.model = panel->list->currentText();
    row.kind = isCar ? QStringLiteral("S") : QStringLiteral("P");
    row.dailyRate = desk.rateAmount(entry.rateId);
    row.days = entry.days;
    row.deposit = entry.deposit;
    row.rateId = entry.rateId;
    row.clientId = clientId;
    sgWypozyczenie->appendRow(row);

    if (ctx_.messages->ask(QStringLiteral("Czy drukować umowę wypożyczenia?"))) {
        DocumentValues values;
        values.rentalId = rentalId;
        values.documentKind = DocumentValues::Contract;
        values.days = entry.days;
        values.dailyRate = desk.rateAmount(entry.rateId);
        values.pricePerKm = rate.pricePerKm;
        values.kmLimit = rate.limit;
        values.deposit = entry.deposit;
        // The trailer contract shows the charge by rate too, as the car contract does.
        values.amountByRate = dialog.chargeByRate();
        values.amountDue = entry.due;
        values.paidNow = entry.paid;
        values.feesText = dialog.FeesText();
        values.discountPercent = entry.discountPercent;
        values.chargedDays = entry.days;
        PrintFromTemplate(isCar, vehicleId, clientId, values);
    }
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
        TfZwrot dialog(ctx_, this);
        dialog.InitReturn(chosen->rentalId);
        if (ctx_.db->connectionLost())
            return; // said once; the desk keeps what it shows
        // The rental's own client is settled, whoever the pick list shows.
        ReturnEntry entry;
        RentalDesk desk(ctx_);
        const bool stored = execUntilStored(dialog, *ctx_.db, [&] {
            if (dialog.rentalId() == 0)
                return false;
            entry.rentalId = chosen->rentalId;
            entry.clientId = chosen->clientId;
            entry.vehicleId = chosen->vehicleId;
            entry.isCar = isCar;
            entry.odometer = dialog.odometer();
            entry.totalDue = dialog.totalDue();
            entry.totalPaid = dialog.totalPaid();
            entry.returnDate = workingDate();
            entry.feeIds = dialog.feeIds();
            return desk.recordReturn(entry);
        });
        if (stored && ctx_.messages->ask(QStringLiteral("Czy drukować potwierdzenie zwrotu?"))) {
            DocumentValues values;
            values.rentalId = entry.rentalId;
            values.documentKind = DocumentValues::ReturnProtocol;
            // The return day printed is the date part of the working date plus the days.
            values.days = int(dialog.days());
            values.dailyRate = dialog.dailyRate();
            values.pricePerKm = dialog.pricePerKm();
            values.kmLimit = dialog.limit();
            values.deposit = dialog.depositReturned();
            values.amountByRate = dialog.chargeByRate();
            values.amountForKm = dialog.kmCharge();
            values.amountToRefund = dialog.refund();
            values.amountDue = dialog.toPay();
            values.paidNow = dialog.paidNow();
            values.prepayment = dialog.paidAtRenting();
            values.totalDue = entry.totalDue;
            values.totalPaid = entry.totalPaid;
            values.feesText = dialog.FeesText();
            values.discountPercent = dialog.discount();
            values.chargedDays = dialog.days();
            PrintFromTemplate(isCar, entry.vehicleId, entry.clientId, values);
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
