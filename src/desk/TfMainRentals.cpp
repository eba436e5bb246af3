// Renting, returning and cancelling from the desk.
#include "desk/TfMain.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "desk/RentalDesk.h"
#include "documents/DocumentPrinter.h"
#include "documents/TemplateFill.h"
#include "desk/TfStawka.h"
#include "desk/TfWypozyczenie.h"
#include "desk/TfZwrot.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

void TfMain::bWypozyczAClick()
{
    rentVehicle(true);
}

void TfMain::bWypozyczPClick()
{
    rentVehicle(false);
}

void TfMain::rentVehicle(bool isCar)
{
    QComboBox *vehicles = isCar ? cbAuta : cbPrzyczepy;
    QLabel *status = isCar ? lStatusAuta : lStatusPrzyczepy;
    const QString out = isCar ? QStringLiteral("WYPOŻYCZONY") : QStringLiteral("WYPOŻYCZONA");
    if (cbKlienci->currentText().isEmpty() || selectedClientId() == 0 || vehicles->currentText().isEmpty() ||
        vehicles->currentIndex() < 0 || status->text() == out)
        return;
    const int clientId = selectedClientId();
    const int vehicleId = isCar ? selectedCarId() : selectedTrailerId();
    RentalDesk desk(ctx_);
    const QString group = desk.vehicleGroup(isCar, vehicleId);
    if (desk.CheckReservation(isCar, vehicleId, clientId, workingDate()))
        return;
    if (!desk.hasCurrentRates()) {
        ctx_.messages->warn(QStringLiteral("Nie zdefiniowano stawek dla żadnej grupy pojazdów. \rAby określić ich "
                                           "wysokość uruchom Opcje > Stawki."));
        return;
    }
    if (!QFile::exists(ctx_.folders.databaseFolder + templateFileName(isCar, DocumentValues::Contract))) {
        ctx_.messages->warn(isCar ? QStringLiteral("Nie została zapisana umowa wypożyczenia samochodu. \rAby ją "
                                                   "zredagować uruchom Opcje > Umowa wypożyczenia samochodu.")
                                  : QStringLiteral("Nie została zapisana umowa wypożyczenia przyczepy. \rAby ją "
                                                   "zredagować uruchom Opcje > Umowa wypożyczenia przyczepy."));
        return;
    }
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
    if (dialog.exec() != QDialog::Accepted)
        return;

    RentalEntry entry;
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
    const int rentalId = desk.recordRental(entry, ctx_.clock->today());
    if (rentalId == 0)
        return; // reported; nothing was stored

    addRentalRow(isCar, vehicleId, vehicles->currentText(), entry.rateId, entry.days, entry.deposit, clientId);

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
        PrintFromTemplate(isCar, vehicleId, values);
    }

    vehicles->setCurrentIndex(-1);
    status->clear();
    (isCar ? eAutoNr : ePrzyczepaNr)->clear();
}

void TfMain::addRentalRow(bool isCar, int vehicleId, const QString &text, int rateId, int days, Money deposit,
                          int clientId)
{
    const QSignalBlocker block(sgWypozyczenie);
    const QTableWidgetItem *first = sgWypozyczenie->item(0, 7);
    if (first && !first->text().isEmpty())
        sgWypozyczenie->setRowCount(sgWypozyczenie->rowCount() + 1);
    const int row = sgWypozyczenie->rowCount() - 1;
    const QStringList cells = {QString::number(vehicleId),
                               text,
                               isCar ? QStringLiteral("S") : QStringLiteral("P"),
                               RentalDesk(ctx_).rateAmount(rateId).toString(),
                               QString::number(days),
                               deposit.toString(),
                               QString::number(rateId),
                               QString::number(clientId)};
    for (int c = 0; c < cells.size(); ++c)
        sgWypozyczenie->setItem(row, c, new QTableWidgetItem(cells[c]));
}

bool TfMain::selectedRental(bool *isCar, int *vehicleId) const
{
    const QTableWidgetItem *first = sgWypozyczenie->item(0, 0);
    if (!first || first->text().trimmed().isEmpty())
        return false;
    const int row = sgWypozyczenie->currentRow() >= 0 ? sgWypozyczenie->currentRow() : 0;
    const QTableWidgetItem *kind = sgWypozyczenie->item(row, 2);
    const QTableWidgetItem *id = sgWypozyczenie->item(row, 0);
    if (!kind || !id)
        return false;
    *isCar = kind->text() == QLatin1String("S");
    *vehicleId = id->text().toInt();
    return true;
}

void TfMain::bZwrotClick()
{
    bool isCar = true;
    int vehicleId = 0;
    if (!selectedRental(&isCar, &vehicleId))
        return;
    if (!QFile::exists(ctx_.folders.databaseFolder + templateFileName(isCar, DocumentValues::ReturnProtocol))) {
        ctx_.messages->warn(isCar ? QStringLiteral("Nie zostało zapisane potwierdzenie zwrotu samochodu. \rAby je "
                                                   "zredagować uruchom Opcje > Potwierdzenie zwrotu samochodu.")
                                  : QStringLiteral("Nie zostało zapisane potwierdzenie zwrotu przyczepy. \rAby je "
                                                   "zredagować uruchom Opcje > Potwierdzenie zwrotu przyczepy."));
        return;
    }
    const int clientId = selectedClientId();
    if (clientId == 0) {
        ctx_.messages->warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    {
        TfZwrot dialog(ctx_, this);
        dialog.InitReturn(vehicleId, isCar);
        if (dialog.exec() == QDialog::Accepted && dialog.rentalId() != 0) {
            ReturnEntry entry;
            entry.rentalId = dialog.rentalId();
            entry.clientId = clientId;
            entry.vehicleId = vehicleId;
            entry.isCar = isCar;
            entry.odometer = dialog.odometer();
            entry.totalDue = dialog.totalDue();
            entry.totalPaid = dialog.totalPaid();
            entry.returnDate = workingDate();
            entry.feeIds = dialog.feeIds();
            RentalDesk desk(ctx_);
            if (desk.recordReturn(entry) &&
                ctx_.messages->ask(QStringLiteral("Czy drukować potwierdzenie zwrotu?"))) {
                DocumentValues values;
                values.rentalId = entry.rentalId;
                values.documentKind = DocumentValues::ReturnProtocol;
                // The return day printed is the date part of the working date plus the days.
                values.days = int(dialog.days());
                values.dailyRate = Money::fromDouble(dialog.dailyRate());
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
                PrintFromTemplate(isCar, vehicleId, values);
            }
        }
    }
    // The desk is refreshed whatever the dialog's result.
    ClearRentalsGrid();
    cbKlienciChange();
    cbAuta->setCurrentIndex(-1);
    cbPrzyczepy->setCurrentIndex(-1);
    eAutoNr->clear();
    ePrzyczepaNr->clear();
    lStatusAuta->clear();
    lStatusPrzyczepy->clear();
    LoadActiveRentals();
}

void TfMain::bAnulowanieClick()
{
    bool isCar = true;
    int vehicleId = 0;
    if (!selectedRental(&isCar, &vehicleId))
        return;
    if (!ctx_.messages->ask(QStringLiteral("Czy chcesz anulować wypożyczenie?"), false))
        return;
    const int clientId = selectedClientId();
    if (clientId == 0) {
        ctx_.messages->warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    RentalDesk(ctx_).cancelRental(isCar, vehicleId, clientId);
    ClearRentalsGrid();
    cbKlienciChange();
}

void TfMain::PrintFromTemplate(bool isCar, int vehicleId, const DocumentValues &values)
{
    DocumentPrinter printer(ctx_, workDocument_, this);
    printer.printFromTemplate(isCar, vehicleId, selectedClientId(), workingDate(), values);
}
