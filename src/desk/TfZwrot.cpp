#include "desk/TfZwrot.h"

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
#include <cmath>

namespace {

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

TfZwrot::TfZwrot(AppContext &ctx, QWidget *parent) : DeskDialog(parent), ctx_(ctx)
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
    for (QPushButton *b : {bZatwierdz, bAnuluj, bStawka})
        b->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    int row = 0;
    g->addWidget(lWypozyczenie, row++, 0, 1, 3);
    g->addWidget(lCzas, row++, 0, 1, 3);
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

    onLeave(eIleDni, [this] { eIleDniExit(); });
    onLeave(eLicznik, [this] { eLicznikExit(); });
    onLeave(eKmPonadLimit, [this] { eKmPonadLimitExit(); });
    onLeave(eWgStawki, [this] { eWgStawkiExit(); });
    onLeave(eKaucja, [this] { eKaucjaExit(); });
    onLeave(eRabat, [this] { eRabatExit(); });
    onLeave(eNaleznosc, [this] { eNaleznoscExit(); });
    onLeave(eWplata, [this] { eWplataExit(); });
    connect(clbOplaty, &QListWidget::itemChanged, this, [this] { RecomputeSettlement(); });
    connect(bStawka, &QPushButton::clicked, this, &TfZwrot::bStawkaClick);
    connect(bZatwierdz, &QPushButton::clicked, this, &TfZwrot::bZatwierdzClick);
}

void TfZwrot::InitReturn(int rentalId)
{
    rentalId_ = rentalId;
}

void TfZwrot::showEvent(QShowEvent *event)
{
    if (!shown_)
        FormShow();
    QDialog::showEvent(event);
}

void TfZwrot::FormShow()
{
    shown_ = true;
    refund_ = Money();
    eDoZwrotu->setText(QStringLiteral("0,00"));
    {
        const QSignalBlocker block(clbOplaty);
        deskboxes::fillFees(clbOplaty, *ctx_.db);
    }
    LoadRental();
}

void TfZwrot::LoadRental()
{
    RentalDesk desk(ctx_);
    const auto rental = desk.openRental(rentalId_);
    if (!rental) {
        rentalId_ = 0;
        return;
    }
    vehicleId_ = rental->vehicleId;
    isCar_ = rental->isCar;
    rateId_ = rental->rateId;
    odometerAtRenting_ = rental->odometerAtRenting;
    lWypozyczenie->setText(desk.rentalLabel(rentalId_));
    lCzas->setText(QStringLiteral("Wypożyczono dnia ") + fmt::date(rental->from) + QStringLiteral(" o godz. ") +
                   rental->time.toString(QStringLiteral("HH:mm")) + QStringLiteral(", przewidywana data zwrotu : ") +
                   fmt::date(rental->due));
    days_ = RentalDesk::daysUsed(rental->from, rental->time, ctx_.clock->now());
    eIleDni->setText(fmt::general(days_));
    AmountBox::setValue(eKaucjaPobrana, rental->deposit);
    AmountBox::setValue(eKaucja, rental->deposit);
    eRabat->setText(fmt::general(rental->discountPercent));
    AmountBox::setValue(eWplacono, rental->paid);
    AmountBox::setValue(eKmPonadLimit, Money());

    const RateTerms terms = desk.rateTerms(rateId_);
    dailyRate_ = terms.amount;
    limit_ = terms.limit;
    pricePerKm_ = terms.pricePerKm;
    AmountBox::setValue(eWgStawki, dailyRate_.times(days_));
    lLimit->setText(limit_ != 0 ? QStringLiteral("Limit dobowy dla wybranej stawki wynosi ") + fmt::general(limit_) +
                                      QStringLiteral(" km. ")
                                : QStringLiteral("Nie określono limitu km dla wybranej stawki."));
    {
        const QSignalBlocker block(clbOplaty);
        deskboxes::checkFees(clbOplaty, rental->feeIds);
    }
    AmountBox::setValue(eWplata, Money());
    // The reading starts where it stood at renting; a lower one is refused.
    eLicznik->setText(fmt::general(odometerAtRenting_));
    appliedReading_ = odometerAtRenting_;
    RecomputeSettlement();
}

void TfZwrot::RecomputeSettlement()
{
    refund_ = Money();
    eDoZwrotu->setText(QStringLiteral("0,00"));
    const Settlement s =
        RentalDesk::settle(AmountBox::value(eWgStawki), deskboxes::numberOf(eRabat), AmountBox::value(eKaucjaPobrana),
                           AmountBox::value(eKaucja), deskboxes::checkedFeeAmounts(clbOplaty, *ctx_.db),
                           AmountBox::value(eKmPonadLimit), AmountBox::value(eWplacono));
    chargeByRate_ = s.chargeByRate;
    kmCharge_ = s.kmCharge;
    totalDue_ = s.totalDue;
    refund_ = s.refund;
    eDoZwrotu->setText(s.refund.toString());
    eNaleznosc->setText(s.toPay.toString());
    updateTotalPaid();
}

void TfZwrot::updateTotalPaid()
{
    totalPaid_ = RentalDesk::totalPaid(totalDue_, AmountBox::value(eNaleznosc), AmountBox::value(eWplata));
}

void TfZwrot::eLicznikExit()
{
    const auto reading = fmt::parseNumber(eLicznik->text());
    if (!reading || *reading < 0) {
        eLicznik->setText(fmt::general(odometerAtRenting_));
        ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
        eLicznik->setFocus();
        return;
    }
    if (*reading < odometerAtRenting_) {
        eLicznik->setText(fmt::general(odometerAtRenting_));
        ctx_.messages->warn(QStringLiteral("Stan licznika nie może być niższy niż w dniu wypożyczenia (") +
                            fmt::general(odometerAtRenting_) + QStringLiteral(" km)."));
        eLicznik->setFocus();
        return;
    }
    // Passing through without a change keeps a charge typed by hand.
    if (*reading == appliedReading_ && !daysChanged_)
        return;
    appliedReading_ = *reading;
    daysChanged_ = false;
    applyKmCharge(*reading);
    RecomputeSettlement();
}

void TfZwrot::applyKmCharge(double reading)
{
    double over = 0;
    const Money charge = RentalDesk::kmCharge(reading, odometerAtRenting_, days_, limit_, pricePerKm_, &over);
    if (limit_ != 0) {
        lLimit->setText(QStringLiteral("Limit dla wybranej stawki wynosi ") + fmt::general(limit_) +
                        QStringLiteral(" km.") + QStringLiteral("\n") +
                        (over > 0
                             ? QStringLiteral("Przekroczono limit o ") + fmt::general(over) + QStringLiteral(" km.")
                             : QStringLiteral("Nie przekroczono limitu.")));
    }
    AmountBox::setValue(eKmPonadLimit, charge);
}

void TfZwrot::eIleDniExit()
{
    const auto d = fmt::parseNumber(eIleDni->text());
    if (!d || *d < 0) {
        eIleDni->setText(QStringLiteral("1"));
        ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
        eIleDni->setFocus();
    }
    const double daysNow = d && *d >= 0 ? std::min(*d, 36500.0) : 1.0;
    // Passing through without a change keeps the charges typed by hand.
    if (daysNow == days_)
        return;
    days_ = daysNow;
    AmountBox::setValue(eWgStawki, dailyRate_.times(days_));
    // The allowance over the limit follows the days: the kilometre charge is due again.
    daysChanged_ = true;
    if (const auto reading = fmt::parseNumber(eLicznik->text()); reading && *reading >= odometerAtRenting_) {
        appliedReading_ = *reading;
        daysChanged_ = false;
        applyKmCharge(*reading);
    }
    RecomputeSettlement();
}

void TfZwrot::eKmPonadLimitExit()
{
    AmountBox::check(eKmPonadLimit, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eWgStawkiExit()
{
    AmountBox::check(eWgStawki, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eKaucjaExit()
{
    AmountBox::check(eKaucja, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eRabatExit()
{
    deskboxes::checkDiscount(eRabat, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eNaleznoscExit()
{
    AmountBox::check(eNaleznosc, *ctx_.messages);
}

void TfZwrot::eWplataExit()
{
    if (AmountBox::check(eWplata, *ctx_.messages)) {
        const PaymentAtReturn p = RentalDesk::takePayment(AmountBox::value(eNaleznosc), AmountBox::value(eWplata));
        if (!p.change.isZero()) {
            refund_ = p.change;
            AmountBox::setValue(eDoZwrotu, refund_);
            AmountBox::setValue(eWplata, p.paid);
        }
    }
    updateTotalPaid();
}

void TfZwrot::bStawkaClick()
{
    const QString group = RentalDesk(ctx_).vehicleGroup(isCar_, vehicleId_);
    TfStawka picker(ctx_, group, this);
    if (picker.exec() == QDialog::Accepted) {
        dailyRate_ = picker.chosenRate().amount;
        AmountBox::setValue(eWgStawki, dailyRate_.times(days_));
    }
    RecomputeSettlement();
}

void TfZwrot::bZatwierdzClick()
{
    feesText_ = deskboxes::feesText(clbOplaty);
    accept();
}

double TfZwrot::odometer() const
{
    return deskboxes::numberOf(eLicznik);
}
Money TfZwrot::depositReturned() const
{
    return AmountBox::value(eKaucja);
}
Money TfZwrot::toPay() const
{
    return AmountBox::value(eNaleznosc);
}
Money TfZwrot::paidNow() const
{
    return AmountBox::value(eWplata);
}
double TfZwrot::discount() const
{
    return deskboxes::numberOf(eRabat);
}
Money TfZwrot::paidAtRenting() const
{
    return AmountBox::value(eWplacono);
}
QList<int> TfZwrot::feeIds() const
{
    return deskboxes::checkedFeeIds(clbOplaty);
}
