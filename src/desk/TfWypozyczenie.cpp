/*
 * The rental dialog, whose boxes are bound to a RentalOperation that computes and stores.
 * InitRental records who rents what, on which rate and from when, and presets the return date and
 * time; the first show runs FormShow, which loads the operation and fills the boxes. On leaving a
 * box, its handler checks what was typed, passes it to op_ and shows the amounts op_ now gives;
 * days and return date are kept in step through applyDays. The expiry questions are asked once per
 * day count, and "Zatwierdź" stores the rental, accepting only once the store has succeeded.
 */
#include "desk/TfWypozyczenie.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "desk/DeskBoxes.h"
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

TfWypozyczenie::TfWypozyczenie(AppContext &ctx, QWidget *parent) : DeskDialog(parent), ctx_(ctx), op_(ctx)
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
    // Neither button is a default, so Enter pressed in a box clicks neither of them.
    bZatwierdz->setDefault(false);
    bZatwierdz->setAutoDefault(false);
    bAnuluj->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    int row = 0;
    // addFormRow returns the next free grid row, which the lambda keeps in row.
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
    // Ticking or unticking a fee recomputes the amounts at once.
    connect(cblOplaty, &QListWidget::itemChanged, this, &TfWypozyczenie::RecomputeDue);
    connect(bZatwierdz, &QPushButton::clicked, this, &TfWypozyczenie::bZatwierdzClick);
}

void TfWypozyczenie::InitRental(int clientId, bool isCar, int vehicleId, int rateId, const QDate &start)
{
    clientId_ = clientId;
    isCar_ = isCar;
    vehicleId_ = vehicleId;
    rateId_ = rateId;
    start_ = start;
    // The preset return date is one day after the start, matching the "1" that FormShow puts into
    // the days box.
    deTermin->setDate(start.addDays(1));
    dpCzas->setTime(ctx_.clock->now().time());
}

void TfWypozyczenie::showEvent(QShowEvent *event)
{
    // FormShow runs only on the first show, so InitRental must be called before exec(), and a
    // dialog shown again keeps what was typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfWypozyczenie::FormShow()
{
    shown_ = true;
    op_.load(clientId_, isCar_, vehicleId_, rateId_, start_);
    mTrasa->clear();
    eIleDni->setText(QStringLiteral("1"));
    eRabat->setText(op_.discount().toString());
    {
        // Signals are blocked while the fees are filled in, so itemChanged does not run
        // RecomputeDue once for every fee added.
        const QSignalBlocker block(cblOplaty);
        deskboxes::fillFees(cblOplaty, op_.fees());
    }
    // Resetting to 0 makes the expiry questions due again for the first day count.
    answeredDays_ = 0;
    showAmounts();
}

void TfWypozyczenie::showAmounts()
{
    AmountBox::setValue(eWgStawki, op_.chargeByRate());
    AmountBox::setValue(eKaucja, op_.deposit());
    AmountBox::setValue(eNaleznosc, op_.due());
    AmountBox::setValue(eWplata, op_.paid());
}

void TfWypozyczenie::RecomputeDue()
{
    op_.setFees(deskboxes::checkedFeeIds(cblOplaty));
    showAmounts();
}

void TfWypozyczenie::eIleDniExit()
{
    // Text that does not parse, or a count of zero or less, falls back to 1 with a warning and
    // focus back in the box; large counts are capped. Example: "0" becomes 1, and "50000" becomes
    // 36500.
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
    if (op_.setDays(daysCount))
        showAmounts();
    // The operation may hold a day count other than the one passed in, so the box is brought in
    // line with it.
    if (eIleDni->text() != QString::number(op_.days()))
        eIleDni->setText(QString::number(op_.days()));
    deTermin->setDate(op_.returnDate());
    // Leaving for "Zatwierdź" leaves the questions to it, so that a Yes goes straight on;
    // leaving for "Anuluj" needs none.
    const QWidget *next = QApplication::focusWidget();
    if (next != bZatwierdz && next != bAnuluj)
        askExpiryQuestions();
}

bool TfWypozyczenie::askExpiryQuestions()
{
    // Example: with the questions answered for 3 days, leaving the box again at 3 asks nothing,
    // while changing to 4 asks again.
    if (answeredDays_ == op_.days())
        return true;
    for (const QString &question : op_.expiryQuestions(ctx_.clock->today())) {
        // The first No closes the dialog and skips the remaining questions; answeredDays_ stays as
        // it was.
        if (!ctx_.messages->ask(question, true, Messages::Icon::Error, QStringLiteral("Ostrzeżenie"))) {
            reject();
            return false;
        }
    }
    answeredDays_ = op_.days();
    return true;
}

void TfWypozyczenie::deTerminExit()
{
    // The days from the start to the chosen date. Example: a start on the 10th and a date on the
    // 13th give 3; a date on or before the start goes to eIleDniExit, which resets the days to 1.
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
    // check() may warn about the text, but the value is then read and passed on all the same.
    AmountBox::check(eWgStawki, *ctx_.messages);
    op_.setChargeByRate(AmountBox::value(eWgStawki));
    showAmounts();
}

void TfWypozyczenie::eKaucjaExit()
{
    AmountBox::check(eKaucja, *ctx_.messages);
    op_.setDeposit(AmountBox::value(eKaucja));
    showAmounts();
}

void TfWypozyczenie::eRabatExit()
{
    deskboxes::checkDiscount(eRabat, *ctx_.messages);
    // A discount that does not parse is taken as zero.
    op_.setDiscount(Decimal::parse(eRabat->text()).value_or(Decimal()));
    showAmounts();
}

void TfWypozyczenie::eNaleznoscExit()
{
    AmountBox::check(eNaleznosc, *ctx_.messages);
    // Due and paid are passed on without showAmounts(), so the amounts typed stay as they are.
    op_.setDue(AmountBox::value(eNaleznosc));
}

void TfWypozyczenie::eWplataExit()
{
    AmountBox::check(eWplata, *ctx_.messages);
    op_.setPaid(AmountBox::value(eWplata));
}

void TfWypozyczenie::bZatwierdzClick()
{
    // A vehicle whose insurance ran out is never rented without its question answered.
    if (!askExpiryQuestions())
        return;
    // The fees text is saved for printing after the dialog has closed.
    feesText_ = deskboxes::feesText(cblOplaty);
    op_.setTime(dpCzas->time());
    op_.setRoute(mTrasa->toPlainText());
    // The rental is stored with today's date from the clock.
    if (op_.store(ctx_.clock->today()))
        accept();
    else if (!ctx_.db->connectionLost())
        reject(); // the vehicle went out on another desk: nothing is left to try again
}
