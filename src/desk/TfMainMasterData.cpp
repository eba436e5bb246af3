// The client, car and trailer panels of the desk, and the register menus.
#include "desk/TfMain.h"

#include "data/Database.h"
#include "masterdata/ClientStore.h"
#include "masterdata/PickList.h"
#include "masterdata/RegisterNumber.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/TfKlient.h"
#include "masterdata/VehicleDialog.h"
#include "masterdata/VehicleList.h"
#include "masterdata/VehicleStore.h"
#include "platform/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void TfMain::connectMasterData()
{
    // Each entry pairs a menu action's object name, as set in buildMenu, with its handler. An
    // action that findChild cannot find is skipped without any message.
    const std::pair<const char *, void (TfMain::*)()> entries[] = {
        {"miKlientDodaj", &TfMain::miKlientDodajClick},     {"miKlientEdytuj", &TfMain::EditKlient},
        {"miKlientUsun", &TfMain::miKlientUsunClick},       {"miKlientBaza", &TfMain::miKlientBazaClick},
        {"miAutoDodaj", &TfMain::miAutoDodajClick},         {"miAutoEdytuj", &TfMain::EditAuto},
        {"miAutoUsun", &TfMain::miAutoUsunClick},           {"miAutoBaza", &TfMain::miAutoBazaClick},
        {"miPrzyczepaDodaj", &TfMain::miPrzyczepaDodajClick}, {"miPrzyczepaEdytuj", &TfMain::EditPrzyczepa},
        {"miPrzyczepaUsun", &TfMain::miPrzyczepaUsunClick}, {"miPrzyczepaBaza", &TfMain::miPrzyczepaBazaClick},
    };
    for (const auto &[name, handler] : entries) {
        if (QAction *a = findChild<QAction *>(QLatin1String(name))) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    }
    connect(bKlientDane, &QPushButton::clicked, this, &TfMain::EditKlient);
    connect(bZBazy, &QPushButton::clicked, this, &TfMain::bZBazyClick);
    connect(bAutoDane, &QPushButton::clicked, this, &TfMain::EditAuto);
    connect(bPrzyczepaDane, &QPushButton::clicked, this, &TfMain::EditPrzyczepa);
}

// The number box read as a register number; an unreadable one is emptied with the warning.
bool TfMain::numberBoxToRegisterNumber(QLineEdit *box)
{
    // On success the box's text is replaced by the normalised number; on failure it is emptied and
    // keeps the focus.
    const auto nr = RegisterNumber::normalise(box->text());
    if (!nr) {
        box->clear();
        ctx_.messages->warn(MasterText::invalidValue);
        box->setFocus();
        return false;
    }
    box->setText(*nr);
    return true;
}

// ---- clients

void TfMain::FillKlienci()
{
    // The client list is read from the database anew on every call.
    PickList::fill(cbKlienci, ClientStore(*ctx_.db).pickList());
}

void TfMain::cbKlienciChange()
{
    const int id = selectedClientId();
    // Unlike a database check, only an empty text or id 0 stops the lookup here.
    if (cbKlienci->currentText().isEmpty() || id == 0)
        return;
    if (const auto client = ClientStore(*ctx_.db).load(id)) {
        eKlientNr->setText(client->nr);
        setPanelColor(Panel1, client->saldo < Money() ? debtorColor() : QColor());
    }
    ClearRentalsGrid();
    showRentals(ActiveRentals::ofClient(*ctx_.db, id));
}

void TfMain::eKlientNrExit()
{
    // A call made while a check is already running returns at once; the flag is cleared again at
    // the end of the method.
    if (eKlientNr->text().isEmpty() || exitCheckRunning_)
        return;
    exitCheckRunning_ = true; // the message box takes the focus; don't check twice
    if (numberBoxToRegisterNumber(eKlientNr)) {
        const int id = ClientStore(*ctx_.db).findCurrentByNumber(eKlientNr->text());
        if (id == 0) {
            ctx_.messages->warn(QStringLiteral("Nie istnieje klient o podanym numerze."));
            eKlientNr->clear();
            PickList::selectId(cbKlienci, 0);
            eKlientNr->setFocus();
        } else {
            // Choosing by number leaves the panel colour and the rentals grid as they were.
            PickList::selectId(cbKlienci, id);
        }
    }
    // The flag is cleared on every path that got past the guard above.
    exitCheckRunning_ = false;
}

void TfMain::miKlientDodajClick()
{
    setPanelColor(Panel1, QColor());
    TfKlient dialog(ctx_, this);
    dialog.setRecordId(0);
    // Cancelling changes nothing, including the pick list.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new id is selected and shown; cbKlienciChange returns early if that id is 0.
    const int id = ClientStore(*ctx_.db).insert(dialog.record());
    eKlientNr->clear();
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
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Whatever update returns, the list is reread and the client chosen again.
    ClientStore(*ctx_.db).update(dialog.record());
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
    // The client is only marked not current, so it disappears from the freshly read pick list.
    ClientStore(*ctx_.db).markNotCurrent(selectedClientId());
    eKlientNr->clear();
    setPanelColor(Panel1, QColor());
    FillKlienci();
}

void TfMain::miKlientBazaClick()
{
    setPanelColor(Panel1, QColor());
    {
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

namespace {

// Picks the warning text for a car or a trailer, used when no vehicle is chosen.
QString noneChosen(VehicleStore::Kind kind)
{
    return kind == VehicleStore::Kind::Car ? QStringLiteral("Nie wybrano samochodu.")
                                           : QStringLiteral("Nie wybrano przyczepy.");
}

} // namespace

void TfMain::FillAuta()
{
    PickList::fill(cbAuta, VehicleStore(*ctx_.db, VehicleStore::Kind::Car).pickList());
}

void TfMain::FillPrzyczepy()
{
    PickList::fill(cbPrzyczepy, VehicleStore(*ctx_.db, VehicleStore::Kind::Trailer).pickList());
}

void TfMain::cbAutaChange()
{
    const int id = selectedCarId();
    // With no text or id 0, the number, status and colour stay as they were.
    if (cbAuta->currentText().isEmpty() || id == 0)
        return;
    VehicleStore cars(*ctx_.db, VehicleStore::Kind::Car);
    eAutoNr->setText(cars.numberOf(id));
    // An out vehicle gets the out status text and the shared out colour; a vehicle in the yard
    // gets the default colour.
    const bool out = cars.isOut(id);
    lStatusAuta->setText(out ? QStringLiteral("WYPOŻYCZONY") : QStringLiteral("NA PLACU"));
    setPanelColor(Panel2, out ? vehicleOutColor() : QColor());
}

void TfMain::cbPrzyczepyChange()
{
    const int id = selectedTrailerId();
    if (cbPrzyczepy->currentText().isEmpty() || id == 0)
        return;
    VehicleStore trailers(*ctx_.db, VehicleStore::Kind::Trailer);
    ePrzyczepaNr->setText(trailers.numberOf(id));
    const bool out = trailers.isOut(id);
    lStatusPrzyczepy->setText(out ? QStringLiteral("WYPOŻYCZONA") : QStringLiteral("NA PLACU"));
    setPanelColor(Panel3, out ? vehicleOutColor() : QColor());
}

void TfMain::eAutoNrExit()
{
    if (eAutoNr->text().isEmpty() || exitCheckRunning_)
        return;
    exitCheckRunning_ = true;
    // The same guard and lookup as for the client number, applied to cars.
    if (numberBoxToRegisterNumber(eAutoNr)) {
        const int id = VehicleStore(*ctx_.db, VehicleStore::Kind::Car).findCurrentByNumber(eAutoNr->text());
        if (id == 0) {
            ctx_.messages->warn(QStringLiteral("Nie istnieje samochód o podanym numerze."));
            eAutoNr->clear();
            PickList::selectId(cbAuta, 0);
            eAutoNr->setFocus();
        } else {
            PickList::selectId(cbAuta, id); // status and colour stay as they were
        }
    }
    exitCheckRunning_ = false;
}

void TfMain::ePrzyczepaNrExit()
{
    if (ePrzyczepaNr->text().isEmpty() || exitCheckRunning_)
        return;
    exitCheckRunning_ = true;
    // The same lookup for trailers; the shared flag also blocks a trailer check while a car or
    // client check is running.
    if (numberBoxToRegisterNumber(ePrzyczepaNr)) {
        const int id = VehicleStore(*ctx_.db, VehicleStore::Kind::Trailer).findCurrentByNumber(ePrzyczepaNr->text());
        if (id == 0) {
            ctx_.messages->warn(QStringLiteral("Nie istnieje przyczepa o podanym numerze."));
            ePrzyczepaNr->clear();
            PickList::selectId(cbPrzyczepy, 0);
            ePrzyczepaNr->setFocus();
        } else {
            PickList::selectId(cbPrzyczepy, id);
        }
    }
    exitCheckRunning_ = false;
}

void TfMain::miAutoDodajClick()
{
    // When the dialog is cancelled, id stays 0. The number and status are still cleared, and
    // cbAutaChange then returns early, so the panel is left empty.
    VehicleStore cars(*ctx_.db, VehicleStore::Kind::Car);
    int id = 0;
    {
        TfAuto dialog(ctx_, this);
        dialog.setRecordId(0);
        if (dialog.exec() == QDialog::Accepted)
            id = cars.insert(dialog.record());
    }
    eAutoNr->clear();
    lStatusAuta->clear();
    FillAuta();
    PickList::selectId(cbAuta, id);
    cbAutaChange();
}

void TfMain::miPrzyczepaDodajClick()
{
    VehicleStore trailers(*ctx_.db, VehicleStore::Kind::Trailer);
    int id = 0;
    {
        TfPrzyczepa dialog(ctx_, this);
        dialog.setRecordId(0);
        // A cancelled dialog leaves id 0, so the trailer panel ends up cleared and unselected.
        if (dialog.exec() == QDialog::Accepted)
            id = trailers.insert(dialog.record());
    }
    ePrzyczepaNr->clear();
    lStatusPrzyczepy->clear();
    FillPrzyczepy();
    PickList::selectId(cbPrzyczepy, id);
    cbPrzyczepyChange();
}

void TfMain::EditAuto()
{
    if (cbAuta->currentText().isEmpty()) {
        ctx_.messages->warn(noneChosen(VehicleStore::Kind::Car));
        return;
    }
    const int id = selectedCarId();
    TfAuto dialog(ctx_, this);
    dialog.setRecordId(id);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The result of update is not checked; the list is reread and the car reselected either way.
    VehicleStore(*ctx_.db, VehicleStore::Kind::Car).update(dialog.record());
    FillAuta();
    PickList::selectId(cbAuta, id);
    cbAutaChange();
}

void TfMain::EditPrzyczepa()
{
    if (cbPrzyczepy->currentText().isEmpty()) {
        ctx_.messages->warn(noneChosen(VehicleStore::Kind::Trailer));
        return;
    }
    const int id = selectedTrailerId();
    TfPrzyczepa dialog(ctx_, this);
    dialog.setRecordId(id);
    if (dialog.exec() != QDialog::Accepted)
        return;
    VehicleStore(*ctx_.db, VehicleStore::Kind::Trailer).update(dialog.record());
    FillPrzyczepy();
    PickList::selectId(cbPrzyczepy, id);
    cbPrzyczepyChange();
}

void TfMain::miAutoUsunClick()
{
    if (cbAuta->currentText().isEmpty()) {
        ctx_.messages->warn(noneChosen(VehicleStore::Kind::Car));
        return;
    }
    if (!ctx_.messages->ask(QStringLiteral("Czy na pewno chcesz usunąć wybrany samochód?"), false))
        return;
    // Marking the car not current drops it from the reread list; its number and status are cleared
    // by hand.
    VehicleStore(*ctx_.db, VehicleStore::Kind::Car).markNotCurrent(selectedCarId());
    eAutoNr->clear();
    lStatusAuta->clear();
    FillAuta();
}

void TfMain::miPrzyczepaUsunClick()
{
    if (cbPrzyczepy->currentText().isEmpty()) {
        ctx_.messages->warn(noneChosen(VehicleStore::Kind::Trailer));
        return;
    }
    if (!ctx_.messages->ask(QStringLiteral("Czy na pewno chcesz usunąć wybraną przyczepę?"), false))
        return;
    VehicleStore(*ctx_.db, VehicleStore::Kind::Trailer).markNotCurrent(selectedTrailerId());
    ePrzyczepaNr->clear();
    lStatusPrzyczepy->clear();
    FillPrzyczepy();
}

void TfMain::miAutoBazaClick()
{
    {
        // The list window is destroyed before the cars are reread, so changes made in it show on
        // the desk.
        TfAuta list(ctx_, this);
        list.exec();
    }
    FillAuta();
}

void TfMain::miPrzyczepaBazaClick()
{
    {
        TfPrzyczepy list(ctx_, this);
        list.exec();
    }
    FillPrzyczepy();
}
