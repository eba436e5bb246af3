#include "desk/TfWypozyczenie.h"

#include "data/Formats.h"
#include "desk/DeskBoxes.h"
#include "desk/RentalDesk.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Named.h"
#include "widgets/AmountBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

TfWypozyczenie::TfWypozyczenie(AppContext &ctx, QWidget *parent) : DeskDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfWypozyczenie"));
    setWindowTitle(QStringLiteral("Wypożyczenie"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    deTermin = named(new DateBox(*ctx.clock, *ctx.messages, this), "deTermin");
    dpCzas = named(new TimeBox(this), "dpCzas");
    dpCzas->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    eIleDni = named(new QLineEdit(this), "eIleDni");
    eWgStawki = named(new QLineEdit(this), "eWgStawki");
    eKaucja = named(new QLineEdit(this), "eKaucja");
    eRabat = named(new QLineEdit(this), "eRabat");
    cblOplaty = named(new QListWidget(this), "cblOplaty");
    mTrasa = named(new QPlainTextEdit(this), "mTrasa");
    mTrasa->setMaximumHeight(70);
    mTrasa->setTabChangesFocus(true); // Tab moves on; the route never holds a tab
    eNaleznosc = named(new QLineEdit(this), "eNaleznosc");
    eWplata = named(new QLineEdit(this), "eWplata");
    bZatwierdz = named(new QPushButton(QStringLiteral("Zatwierdź"), this), "bZatwierdz");
    bAnuluj = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    bZatwierdz->setDefault(false);
    bZatwierdz->setAutoDefault(false);
    bAnuluj->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    int row = 0;
    auto add = [&](const QString &label, QWidget *w, QWidget *after = nullptr) {
        row = addFormRow(g, row, label, w, after);
    };
    add(QStringLiteral("Termin zwrotu:"), deTermin);
    add(QStringLiteral("Czas wypożyczenia:"), dpCzas);
    add(QStringLiteral("Ilość dni:"), eIleDni);
    add(QStringLiteral("Opłata obliczona według stawki:"), eWgStawki);
    add(QStringLiteral("Kaucja:"), eKaucja);
    add(QStringLiteral("Rabat:"), eRabat, new QLabel(QStringLiteral("%"), this));
    add(QStringLiteral("Dodatkowe opłaty:"), cblOplaty);
    add(QStringLiteral("Trasa:"), mTrasa);
    add(QStringLiteral("Należność:"), eNaleznosc);
    add(QStringLiteral("Wpłacono:"), eWplata);
    addButtonRow(g, row, bZatwierdz, bAnuluj);

    onLeave(eIleDni, [this] { eIleDniExit(); });
    // Only leaving the box counts: opening its calendar is no exit.
    onLeave(deTermin, [this] { deTerminExit(); });
    onLeave(eWgStawki, [this] { eWgStawkiExit(); });
    onLeave(eKaucja, [this] { eKaucjaExit(); });
    onLeave(eRabat, [this] { eRabatExit(); });
    onLeave(eNaleznosc, [this] { eNaleznoscExit(); });
    onLeave(eWplata, [this] { eWplataExit(); });
    connect(cblOplaty, &QListWidget::itemChanged, this, [this] { RecomputeDue(); });
    connect(bZatwierdz, &QPushButton::clicked, this, &TfWypozyczenie::bZatwierdzClick);
}

void TfWypozyczenie::InitRental(const QString &group, int rateId, const QDate &start, bool isCar, int vehicleId)
{
    group_ = group;
    rateId_ = rateId;
    start_ = start;
    isCar_ = isCar;
    vehicleId_ = vehicleId;
    deTermin->setDate(start.addDays(1));
    dpCzas->setTime(ctx_.clock->now().time());
}

void TfWypozyczenie::setDiscount(double percent)
{
    eRabat->setText(fmt::general(percent));
}

void TfWypozyczenie::showEvent(QShowEvent *event)
{
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfWypozyczenie::FormShow()
{
    shown_ = true;
    mTrasa->clear();
    eNaleznosc->setText(QStringLiteral("0,00"));
    eWplata->setText(QStringLiteral("0,00"));
    eIleDni->setText(QStringLiteral("1"));
    {
        const QSignalBlocker block(cblOplaty);
        deskboxes::fillFees(cblOplaty, *ctx_.db);
    }
    const RateTerms terms = RentalDesk(ctx_).rateTerms(rateId_);
    AmountBox::setValue(eKaucja, terms.deposit);
    AmountBox::setValue(eWgStawki, terms.amount);
    appliedDays_ = 1;
    answeredDays_ = 0;
    if (eRabat->text().isEmpty())
        eRabat->setText(QStringLiteral("0"));
    RecomputeDue();
}

void TfWypozyczenie::RecomputeDue()
{
    const Money due =
        RentalDesk::computeDue(AmountBox::value(eWgStawki), deskboxes::numberOf(eRabat), AmountBox::value(eKaucja),
                               deskboxes::checkedFeeAmounts(cblOplaty, *ctx_.db));
    eNaleznosc->setText(due.toString());
    eWplata->setText(due.toString());
}

void TfWypozyczenie::eIleDniExit()
{
    auto n = fmt::parseInteger(eIleDni->text());
    if (!n || *n <= 0) {
        eIleDni->setText(QStringLiteral("1"));
        ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
        eIleDni->setFocus();
        n = 1;
    }
    applyDays(int(std::min<qint64>(*n, 36500)));
}

void TfWypozyczenie::applyDays(int daysCount)
{
    // Passing through without a change keeps what was typed and asks nothing again.
    if (daysCount != appliedDays_) {
        appliedDays_ = daysCount;
        AmountBox::setValue(eWgStawki, RentalDesk(ctx_).rateAmount(rateId_).times(daysCount));
        RecomputeDue();
    }
    if (eIleDni->text() != QString::number(daysCount))
        eIleDni->setText(QString::number(daysCount));
    deTermin->setDate(start_.addDays(daysCount));
    // Leaving for "Zatwierdź" leaves the questions to it, so that a Yes goes straight on;
    // leaving for "Anuluj" needs none.
    const QWidget *next = QApplication::focusWidget();
    if (next != bZatwierdz && next != bAnuluj)
        askExpiryQuestions();
}

bool TfWypozyczenie::askExpiryQuestions()
{
    if (answeredDays_ == appliedDays_)
        return true;
    const QStringList questions =
        RentalDesk(ctx_).expiryQuestions(isCar_, vehicleId_, ctx_.clock->today(), appliedDays_);
    for (const QString &question : questions) {
        if (!ctx_.messages->ask(question, true, Messages::Icon::Error, QStringLiteral("Ostrzeżenie"))) {
            reject();
            return false;
        }
    }
    answeredDays_ = appliedDays_;
    return true;
}

void TfWypozyczenie::deTerminExit()
{
    const qint64 n = start_.daysTo(deTermin->date());
    if (n <= 0) {
        eIleDni->setText(QString::number(n));
        eIleDniExit(); // refused there, with the warning
        return;
    }
    applyDays(int(std::min<qint64>(n, 36500)));
}

void TfWypozyczenie::eWgStawkiExit()
{
    AmountBox::check(eWgStawki, *ctx_.messages);
    RecomputeDue();
}

void TfWypozyczenie::eKaucjaExit()
{
    AmountBox::check(eKaucja, *ctx_.messages);
    RecomputeDue();
}

void TfWypozyczenie::eRabatExit()
{
    deskboxes::checkDiscount(eRabat, *ctx_.messages);
    RecomputeDue();
}

void TfWypozyczenie::eNaleznoscExit()
{
    AmountBox::check(eNaleznosc, *ctx_.messages);
}

void TfWypozyczenie::eWplataExit()
{
    AmountBox::check(eWplata, *ctx_.messages);
}

void TfWypozyczenie::bZatwierdzClick()
{
    // A vehicle whose insurance ran out is never rented without its question answered.
    if (!askExpiryQuestions())
        return;
    feesText_ = deskboxes::feesText(cblOplaty);
    accept();
}

int TfWypozyczenie::days() const
{
    return int(fmt::parseInteger(eIleDni->text()).value_or(1));
}

Money TfWypozyczenie::deposit() const
{
    return AmountBox::value(eKaucja);
}
Money TfWypozyczenie::chargeByRate() const
{
    return AmountBox::value(eWgStawki);
}
Money TfWypozyczenie::due() const
{
    return AmountBox::value(eNaleznosc);
}
Money TfWypozyczenie::paid() const
{
    return AmountBox::value(eWplata);
}
double TfWypozyczenie::discount() const
{
    return deskboxes::numberOf(eRabat);
}
QTime TfWypozyczenie::time() const
{
    return dpCzas->time();
}
QString TfWypozyczenie::route() const
{
    return mTrasa->toPlainText();
}
QList<int> TfWypozyczenie::feeIds() const
{
    return deskboxes::checkedFeeIds(cblOplaty);
}
