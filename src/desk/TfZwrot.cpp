#include "desk/TfZwrot.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "desk/DeskBoxes.h"
#include "desk/RentalDesk.h"
#include "desk/TfStawka.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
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
    g->addWidget(lCzas, row++, 0, 1, 3);
    auto add = [&](const QString &label, QWidget *w, QWidget *after = nullptr) { row = addFormRow(g, row, label, w, after); };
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

void TfZwrot::InitReturn(int vehicleId, bool isCar)
{
    vehicleId_ = vehicleId;
    isCar_ = isCar;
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
    const auto rental = RentalDesk(ctx_).openRental(isCar_, vehicleId_);
    if (!rental)
        return;
    rentalId_ = rental->id;
    rateId_ = rental->rateId;
    odometerAtRenting_ = rental->odometerAtRenting;
    lCzas->setText(QStringLiteral("Wypożyczono dnia ") + fmt::date(rental->from) + QStringLiteral(" o godz. ") +
                   rental->time.toString(QStringLiteral("HH:mm")) + QStringLiteral(", przewidywana data zwrotu : ") +
                   fmt::date(rental->due));
    days_ = RentalDesk::daysUsed(rental->from, rental->time, ctx_.clock->now());
    eIleDni->setText(fmt::general(days_));
    eKaucjaPobrana->setText(rental->deposit.toString());
    eKaucja->setText(rental->deposit.toString());
    eRabat->setText(fmt::general(rental->discountPercent));
    eWplacono->setText(rental->paid.toString());
    eKmPonadLimit->setText(QStringLiteral("0,00"));

    QSqlQuery q = ctx_.db->OpenQuery(
        QStringLiteral("SELECT s_kwota, s_limit, s_km_ponad_limit FROM stawka WHERE s_id = ?"), {rateId_});
    if (q.next()) {
        dailyRate_ = Money::fromSql(q.value(0)).toDouble();
        limit_ = q.value(1).toDouble();
        pricePerKm_ = Money::fromSql(q.value(2));
    }
    q.finish();
    eWgStawki->setText(fmt::fixed2(dailyRate_ * days_));
    lLimit->setText(limit_ != 0 ? QStringLiteral("Limit dobowy dla wybranej stawki wynosi ") + fmt::general(limit_) +
                                      QStringLiteral(" km. ")
                                : QStringLiteral("Nie określono limitu km dla wybranej stawki."));
    QList<int> fees;
    QSqlQuery f = ctx_.db->OpenQuery(QStringLiteral("SELECT o_sl_id FROM oplaty WHERE o_w_id = ?"), {rentalId_});
    while (f.next())
        fees << f.value(0).toInt();
    f.finish();
    {
        const QSignalBlocker block(clbOplaty);
        deskboxes::checkFees(clbOplaty, fees);
    }
    eWplata->setText(QStringLiteral("0,00"));
    eLicznik->setText(QStringLiteral("0"));
    RecomputeSettlement();
}

void TfZwrot::RecomputeSettlement()
{
    refund_ = Money();
    eDoZwrotu->setText(QStringLiteral("0,00"));
    const Settlement s = RentalDesk::settle(
        deskboxes::amountOf(eWgStawki), deskboxes::numberOf(eRabat), deskboxes::amountOf(eKaucjaPobrana),
        deskboxes::amountOf(eKaucja), deskboxes::checkedFeeAmounts(clbOplaty, *ctx_.db),
        deskboxes::amountOf(eKmPonadLimit), deskboxes::amountOf(eWplacono));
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
    totalPaid_ = totalDue_ - (deskboxes::amountOf(eNaleznosc) - deskboxes::amountOf(eWplata));
}

void TfZwrot::eLicznikExit()
{
    const auto reading = fmt::parseNumber(eLicznik->text());
    if (!reading || *reading < 0) {
        eLicznik->setText(QStringLiteral("0"));
        ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
        eLicznik->setFocus();
    } else {
        double over = 0;
        const Money charge = RentalDesk::kmCharge(*reading, odometerAtRenting_, days_, limit_, pricePerKm_, &over);
        if (limit_ != 0) {
            lLimit->setText(QStringLiteral("Limit dla wybranej stawki wynosi ") + fmt::general(limit_) +
                            QStringLiteral(" km.") + QStringLiteral("\n") +
                            (over > 0 ? QStringLiteral("Przekroczono limit o ") + fmt::general(over) + QStringLiteral(" km.")
                                      : QStringLiteral("Nie przekroczono limitu.")));
        }
        eKmPonadLimit->setText(charge.toString());
    }
    RecomputeSettlement();
}

void TfZwrot::eIleDniExit()
{
    const auto d = fmt::parseNumber(eIleDni->text());
    if (!d || *d < 0) {
        eIleDni->setText(QStringLiteral("1"));
        ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
        eIleDni->setFocus();
    }
    days_ = d && *d >= 0 ? std::min(*d, 36500.0) : 1.0;
    eWgStawki->setText(fmt::fixed2(dailyRate_ * days_));
    RecomputeSettlement();
    eLicznikExit();
}

void TfZwrot::eKmPonadLimitExit()
{
    deskboxes::checkAmount(eKmPonadLimit, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eWgStawkiExit()
{
    deskboxes::checkAmount(eWgStawki, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eKaucjaExit()
{
    deskboxes::checkAmount(eKaucja, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eRabatExit()
{
    deskboxes::checkDiscount(eRabat, *ctx_.messages);
    RecomputeSettlement();
}

void TfZwrot::eNaleznoscExit()
{
    deskboxes::checkAmount(eNaleznosc, *ctx_.messages);
}

void TfZwrot::eWplataExit()
{
    if (deskboxes::checkAmount(eWplata, *ctx_.messages)) {
        const Money toPayNow = deskboxes::amountOf(eNaleznosc);
        const Money paidNow = deskboxes::amountOf(eWplata);
        if (paidNow > toPayNow) {
            // The change is handed back.
            refund_ = paidNow - toPayNow;
            eDoZwrotu->setText(refund_.toString());
            eWplata->setText(eNaleznosc->text());
        }
    }
    updateTotalPaid();
}

void TfZwrot::bStawkaClick()
{
    const QString group = RentalDesk(ctx_).vehicleGroup(isCar_, vehicleId_);
    TfStawka picker(ctx_, group, this);
    if (picker.exec() == QDialog::Accepted) {
        dailyRate_ = picker.chosenRate().amount.toDouble();
        eWgStawki->setText(fmt::fixed2(dailyRate_ * days_));
    }
    RecomputeSettlement();
}

void TfZwrot::bZatwierdzClick()
{
    feesText_ = deskboxes::feesText(clbOplaty);
    accept();
}

double TfZwrot::odometer() const { return deskboxes::numberOf(eLicznik); }
Money TfZwrot::depositReturned() const { return deskboxes::amountOf(eKaucja); }
Money TfZwrot::toPay() const { return deskboxes::amountOf(eNaleznosc); }
Money TfZwrot::paidNow() const { return deskboxes::amountOf(eWplata); }
Money TfZwrot::paidAtRenting() const { return deskboxes::amountOf(eWplacono); }
QList<int> TfZwrot::feeIds() const { return deskboxes::checkedFeeIds(clbOplaty); }
