/*
 * Runs the return dialog for one open rental. InitReturn records the rental id and return date.
 * The first show loads the rental into the ReturnOperation member and fills the boxes. Each
 * editable box, when left, hands its value to that operation and redraws every computed amount
 * through showAmounts. The operation holds the whole settlement; the widgets only mirror it, so
 * any change to the operation must be followed by showAmounts. Confirming stores the operation for
 * the return date and closes with accept or reject, after which the caller reads the totals and
 * the fees text.
 */
#include "desk/TfZwrot.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "desk/DeskBoxes.h"
#include "desk/RentalDesk.h"
#include "desk/TfStawka.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/Named.h"
#include "widgets/AmountBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Makes the label's font bold and its text blue, then returns the same label so the call can wrap
// the label's construction in one expression.
QLabel *blueBold(QLabel *l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    return l;
}
} // namespace

// Nothing is loaded here: the rental id only arrives later through InitReturn, and loading waits
// for the first show.
TfZwrot::TfZwrot(AppContext &ctx, QWidget *parent) : DeskDialog(parent), ctx_(ctx), op_(ctx)
{
    setObjectName(QStringLiteral("TfZwrot"));
    setWindowTitle(QStringLiteral("Zwrot"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    lWypozyczenie = blueBold(named(new QLabel(this), "lWypozyczenie"));
    lCzas = blueBold(named(new QLabel(this), "lCzas"));
    eIleDni = named(new QLineEdit(this), "eIleDni");
    eLicznik = named(new QLineEdit(this), "eLicznik");
    lLimit = blueBold(named(new QLabel(this), "lLimit"));
    eKmPonadLimit = named(new QLineEdit(this), "eKmPonadLimit");
    eWgStawki = named(new QLineEdit(this), "eWgStawki");
    bStawka = named(new QPushButton(QStringLiteral("..."), this), "bStawka");
    bStawka->setToolTip(QStringLiteral("Zmiana stawki"));
    bStawka->setMaximumWidth(30);
    eRabat = named(new QLineEdit(this), "eRabat");
    eKaucjaPobrana = named(new QLineEdit(this), "eKaucjaPobrana");
    // The read-only boxes (collected deposit, paid at renting, refund) only display values, so
    // none of them gets a leave handler below.
    eKaucjaPobrana->setReadOnly(true);
    eKaucja = named(new QLineEdit(this), "eKaucja");
    clbOplaty = named(new QListWidget(this), "clbOplaty");
    eWplacono = named(new QLineEdit(this), "eWplacono");
    eWplacono->setReadOnly(true);
    eDoZwrotu = named(new QLineEdit(this), "eDoZwrotu");
    eDoZwrotu->setReadOnly(true);
    eNaleznosc = named(new QLineEdit(this), "eNaleznosc");
    eWplata = named(new QLineEdit(this), "eWplata");
    bZatwierdz = named(new QPushButton(QStringLiteral("Zatwierdź"), this), "bZatwierdz");
    bAnuluj = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    // With autoDefault off, none of these buttons becomes the dialog's default button just by
    // taking focus.
    for (QPushButton *b : {bZatwierdz, bAnuluj, bStawka})
        b->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    int row = 0;
    g->addWidget(lWypozyczenie, row++, 0, 1, 3);
    g->addWidget(lCzas, row++, 0, 1, 3);
    // addFormRow returns the next free row, so each call moves the shared row counter on; rows
    // placed directly with addWidget advance it themselves with row++.
    auto add = [&](const QString &label, QWidget *w, QWidget *after = nullptr) {
        row = addFormRow(g, row, label, w, after);
    };
    add(QStringLiteral("Ilość dni:"), eIleDni);
    add(QStringLiteral("Stan licznika w dniu zwrotu:"), eLicznik);
    g->addWidget(lLimit, row++, 0, 1, 3);
    add(QStringLiteral("Opłata za km ponad limit:"), eKmPonadLimit);
    add(QStringLiteral("Opłata według stawki:"), eWgStawki, bStawka);
    add(QStringLiteral("Rabat:"), eRabat);
    add(QStringLiteral("Pobrana kaucja:"), eKaucjaPobrana);
    add(QStringLiteral("Kaucja do zwrotu:"), eKaucja);
    add(QStringLiteral("Dodatkowe oplaty:"), clbOplaty);
    add(QStringLiteral("Wpłacono w dniu wypożyczenia:"), eWplacono);
    add(QStringLiteral("Do zwrotu:"), eDoZwrotu);
    add(QStringLiteral("Do zapłaty:"), eNaleznosc);
    add(QStringLiteral("Wpłata:"), eWplata);
    addButtonRow(g, row, bZatwierdz, bAnuluj);

    // A box is read back only when the operator leaves it, in whatever order focus moves, and
    // every handler ends by redrawing all amounts.
    onLeave(eIleDni, [this] { eIleDniExit(); });
    onLeave(eLicznik, [this] { eLicznikExit(); });
    onLeave(eKmPonadLimit, [this] { eKmPonadLimitExit(); });
    onLeave(eWgStawki, [this] { eWgStawkiExit(); });
    onLeave(eKaucja, [this] { eKaucjaExit(); });
    onLeave(eRabat, [this] { eRabatExit(); });
    onLeave(eNaleznosc, [this] { eNaleznoscExit(); });
    onLeave(eWplata, [this] { eWplataExit(); });
    // Passes the ids of the checked fees to the operation and redraws; LoadRental blocks this
    // signal while it fills the list, so loading does not count as an edit.
    connect(clbOplaty, &QListWidget::itemChanged, this, [this] {
        op_.setFees(deskboxes::checkedFeeIds(clbOplaty));
        showAmounts();
    });
    connect(bStawka, &QPushButton::clicked, this, &TfZwrot::bStawkaClick);
    connect(bZatwierdz, &QPushButton::clicked, this, &TfZwrot::bZatwierdzClick);
}

// Only records the two values; the id is used when the dialog is first shown and when confirming,
// and the date when storing. Because loading happens only on the first show, this must be called
// before the dialog is shown.
void TfZwrot::InitReturn(int rentalId, const QDate &returnDate)
{
    rentalId_ = rentalId;
    returnDate_ = returnDate;
}

// Loads only on the first show, so a dialog hidden and shown again keeps what the operator typed.
void TfZwrot::showEvent(QShowEvent *event)
{
    if (!shown_)
        FormShow();
    QDialog::showEvent(event);
}

// shown_ is set before loading, so calling this directly also stops showEvent from loading a
// second time.
void TfZwrot::FormShow()
{
    shown_ = true;
    LoadRental();
}

// The operation is loaded as of the clock's current time. If loading fails, rentalId_ is cleared,
// so confirming later rejects without storing, and only the refund box is set (to zero); the other
// boxes keep what they held.
void TfZwrot::LoadRental()
{
    if (!op_.load(rentalId_, ctx_.clock->now())) {
        rentalId_ = 0;
        eDoZwrotu->setText(QStringLiteral("0,00"));
        return;
    }
    const OpenRental &rental = op_.rental();
    lWypozyczenie->setText(op_.label());
    lCzas->setText(QStringLiteral("Wypożyczono dnia ") + fmt::date(rental.from) + QStringLiteral(" o godz. ") +
                   rental.time.toString(QStringLiteral("HH:mm")) + QStringLiteral(", przewidywana data zwrotu : ") +
                   fmt::date(rental.due));
    // Days, reading and discount show what the operation proposes, while the collected deposit and
    // the amount paid at renting come straight from the rental row.
    eIleDni->setText(op_.days().toString());
    eLicznik->setText(op_.reading().toString());
    AmountBox::setValue(eKaucjaPobrana, rental.deposit);
    AmountBox::setValue(eWplacono, rental.paid);
    eRabat->setText(op_.discount().toString());
    {
        // Filling and checking would each fire itemChanged; blocking the signal keeps the fees
        // handler from calling setFees with half-built states.
        const QSignalBlocker block(clbOplaty);
        deskboxes::fillFees(clbOplaty, op_.fees());
        deskboxes::checkFees(clbOplaty, op_.feeIds());
    }
    showAmounts();
}

// Reads the operation only, so calling it again is harmless. The label has three cases: a zero
// limit means no km limit for the rate; a limit whose over() holds no value shows only the daily
// limit; otherwise the limit is shown with the excess. For example, limit 300 and over 45 gives
// "Przekroczono limit o 45 km.", while an over value of zero or below says the limit was not
// exceeded.
void TfZwrot::showAmounts()
{
    if (op_.limit().isZero())
        lLimit->setText(QStringLiteral("Nie określono limitu km dla wybranej stawki."));
    else if (!op_.over())
        lLimit->setText(QStringLiteral("Limit dobowy dla wybranej stawki wynosi ") + op_.limit().toString() +
                        QStringLiteral(" km. "));
    else
        lLimit->setText(QStringLiteral("Limit dla wybranej stawki wynosi ") + op_.limit().toString() +
                        QStringLiteral(" km.\n") +
                        (*op_.over() > Decimal()
                             ? QStringLiteral("Przekroczono limit o ") + op_.over()->toString() + QStringLiteral(" km.")
                             : QStringLiteral("Nie przekroczono limitu.")));
    // The editable amount boxes are also overwritten here, so a value the operation adjusts
    // replaces what was typed.
    AmountBox::setValue(eKmPonadLimit, op_.kmCharge());
    AmountBox::setValue(eWgStawki, op_.chargeByRate());
    AmountBox::setValue(eKaucja, op_.depositReturned());
    AmountBox::setValue(eDoZwrotu, op_.refund());
    AmountBox::setValue(eNaleznosc, op_.toPay());
    AmountBox::setValue(eWplata, op_.paidNow());
}

// An empty warning means the value was accepted and nothing happens; otherwise the message is
// shown and focus goes back to the box to be corrected.
void TfZwrot::warnAt(QLineEdit *box, const QString &warning)
{
    if (warning.isEmpty())
        return;
    ctx_.messages->warn(warning);
    box->setFocus();
}

// Asks the operation to recompute from its current inputs, then redraws.
void TfZwrot::RecomputeSettlement()
{
    op_.recompute();
    showAmounts();
}

// setReading returns an empty text when it accepts the reading. On a rejection, the box is first
// reset to the reading the operation keeps, so box and operation agree before the warning appears.
void TfZwrot::eLicznikExit()
{
    const QString warning = op_.setReading(Decimal::parse(eLicznik->text()));
    if (!warning.isEmpty())
        eLicznik->setText(op_.reading().toString());
    warnAt(eLicznik, warning);
    showAmounts();
}

// On a rejected day count, the box is set to 1 before the warning is shown.
void TfZwrot::eIleDniExit()
{
    const QString warning = op_.setDays(Decimal::parse(eIleDni->text()));
    if (!warning.isEmpty())
        eIleDni->setText(QStringLiteral("1"));
    warnAt(eIleDni, warning);
    showAmounts();
}

// check warns about a malformed amount, but its result is not consulted: the box's value is handed
// on regardless, and showAmounts then shows whatever the operation holds. The charge-by-rate,
// deposit and amount-due handlers below follow the same pattern.
void TfZwrot::eKmPonadLimitExit()
{
    AmountBox::check(eKmPonadLimit, *ctx_.messages);
    op_.setKmCharge(AmountBox::value(eKmPonadLimit));
    showAmounts();
}

void TfZwrot::eWgStawkiExit()
{
    AmountBox::check(eWgStawki, *ctx_.messages);
    op_.setChargeByRate(AmountBox::value(eWgStawki));
    showAmounts();
}

void TfZwrot::eKaucjaExit()
{
    AmountBox::check(eKaucja, *ctx_.messages);
    op_.setDepositReturned(AmountBox::value(eKaucja));
    showAmounts();
}

// A discount that does not parse reaches the operation as a default-constructed Decimal.
void TfZwrot::eRabatExit()
{
    deskboxes::checkDiscount(eRabat, *ctx_.messages);
    op_.setDiscount(Decimal::parse(eRabat->text()).value_or(Decimal()));
    showAmounts();
}

void TfZwrot::eNaleznoscExit()
{
    AmountBox::check(eNaleznosc, *ctx_.messages);
    op_.setToPay(AmountBox::value(eNaleznosc));
    showAmounts();
}

void TfZwrot::eWplataExit()
{
    // Passing through keeps the cash taken; only a changed amount is taken anew.
    const bool good = AmountBox::check(eWplata, *ctx_.messages);
    // For example, if the operation already took 100,00 and the box still shows 100,00, nothing is
    // taken again; typing 150,00 takes 150,00. A box that fails check is always passed to
    // takePayment.
    if (!good || AmountBox::value(eWplata) != op_.paidNow())
        op_.takePayment(AmountBox::value(eWplata));
    showAmounts();
}

// The picker offers the rate group of the rental's vehicle, found from whether it is a car and
// from its id. Choosing a rate sets its amount as the daily rate; cancelling still makes the
// operation recompute. Either way, the boxes are redrawn.
void TfZwrot::bStawkaClick()
{
    const QString group = RentalDesk(ctx_).vehicleGroup(op_.rental().isCar, op_.rental().vehicleId);
    TfStawka picker(ctx_, group, this);
    if (picker.exec() == QDialog::Accepted)
        op_.setDailyRate(picker.chosenRate().amount);
    else
        op_.recompute();
    showAmounts();
}

void TfZwrot::bZatwierdzClick()
{
    // A rental that failed to load (id 0) closes the dialog as rejected without storing anything.
    if (rentalId_ == 0) {
        reject();
        return;
    }
    // The fees text is captured before storing, so FeesText() holds it for the caller once the
    // dialog is accepted.
    feesText_ = deskboxes::feesText(clbOplaty);
    if (op_.store(returnDate_))
        accept();
    else if (!ctx_.db->connectionLost())
        reject(); // settled on another desk: nothing is left to try again
}
