/*
 * Builds the client edit dialog: text boxes from a table above a line, then balance, last rental
 * date, transaction count and discount, then the clear, save and cancel buttons. The form is
 * filled on its first show: prepare clears it to defaults (the next free number, today's date)
 * and, for a nonzero recordId_, loads that client over them; record reads the boxes back into a
 * ClientRecord. Leaving the number, balance, count or discount box runs a check that corrects the
 * value and warns. bZapiszClick stores nothing; it demands a name, asks about each other empty key
 * field and accepts only when every question is answered yes.
 */
#include "masterdata/TfKlient.h"

#include "data/AppContext.h"
#include "data/Formats.h"
#include "masterdata/FormHelpers.h"
#include "masterdata/RegisterNumber.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/FocusExit.h"
#include "widgets/AmountBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// width is the longest text the box takes; capitals is set only for the two document numbers.
struct Field {
    const char *name;
    const char *label;
    int width;
    bool capitals;
};

// The text boxes above the dividing line, with the widths of their columns.
const Field textFields[] = {
    {"eNr", "Numer:", 8, false},
    {"eFirma", "Firma:", 80, false},
    {"eNazwa", "Nazwisko i imię:", 80, false},
    {"eAdres", "Ulica, nr posesji, nr lokalu:", 100, false},
    {"eKod", "Kod:", 10, false},
    {"eMiasto", "Miejscowość:", 30, false},
    {"eNIP", "NIP:", 15, false},
    {"ePesel", "Pesel:", 15, false},
    {"eTelefon", "Telefon:", 60, false},
    {"eNrPJ", "Prawo jazdy - numer:", 15, true},
    {"eOrganPJ", "Organ wydający:", 80, false},
    {"eNrDO", "Dowód osobisty - numer:", 15, true},
    {"eOrganDO", "Organ wydający:", 80, false},
};

} // namespace

TfKlient::TfKlient(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx), store_(*ctx.db)
{
    setObjectName(QStringLiteral("TfKlient"));
    setWindowTitle(QStringLiteral("Dane klienta"));

    auto *top = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    top->addLayout(grid);
    int row = 0;
    for (const Field &f : textFields) {
        QLineEdit *e = Form::edit(this, QLatin1String(f.name), f.width, f.capitals);
        Form::place(grid, row++, 0, QString::fromUtf8(f.label), e);
        // Pasted text longer than the column is cut; the operator is told, so nothing is lost unseen.
        if (auto *limit = e->findChild<TypedLengthLimit *>()) {
            // The trailing colon is dropped for the message: "Numer:" becomes "Numer".
            const QString label = QString::fromUtf8(f.label).chopped(1);
            // The box's width is captured by value, so the pasted text's warning for eNrPJ reads
            // 15 characters.
            limit->setShortenedHandler([this, label, n = f.width] {
                ctx_.messages->warn(
                    QStringLiteral("Wklejony tekst był za długi dla pola \"%1\" i został skrócony do %2 znaków.")
                        .arg(label)
                        .arg(n));
            });
        }
    }

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    top->addWidget(line);

    auto *lower = new QGridLayout;
    top->addLayout(lower);
    QLineEdit *saldo = Form::edit(this, QStringLiteral("eSaldo"));
    Form::place(lower, 0, 0, QStringLiteral("Saldo:"), saldo);
    // An optional date box, so the last rental may be left empty.
    deOstWyp_ = DateBox::optional(*ctx_.clock, *ctx_.messages, this);
    deOstWyp_->setObjectName(QStringLiteral("deOstWyp"));
    Form::place(lower, 0, 1, QStringLiteral("Ostatnie wypożyczenie:"), deOstWyp_);
    QLineEdit *count = Form::edit(this, QStringLiteral("eIloscTrans"));
    Form::place(lower, 1, 0, QStringLiteral("Ilość transakcji:"), count);
    cbRabat_ = new QComboBox(this);
    cbRabat_->setObjectName(QStringLiteral("cbRabat"));
    // 101 entries whose index equals the percentage; record turns index 15 back into 0.15.
    for (int i = 0; i <= 100; ++i)
        cbRabat_->addItem(QString::number(i));
    auto *rabat = new QWidget(this);
    auto *rabatRow = new QHBoxLayout(rabat);
    rabatRow->setContentsMargins(0, 0, 0, 0);
    rabatRow->addWidget(cbRabat_);
    rabatRow->addWidget(new QLabel(QStringLiteral("%"), rabat));
    Form::place(lower, 1, 1, QStringLiteral("Rabat:"), rabat);

    auto *buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QPushButton *clear = Form::button(this, QStringLiteral("bWyczysc"), QStringLiteral("Wyczyść"));
    QPushButton *save = Form::button(this, QStringLiteral("bZapisz"), QStringLiteral("Zapisz"));
    QPushButton *cancel = Form::button(this, QStringLiteral("bAnuluj"), QStringLiteral("Anuluj"));
    for (QPushButton *b : {clear, save, cancel})
        buttons->addWidget(b, 1);
    connect(clear, &QPushButton::clicked, this, &TfKlient::ClearFields);
    connect(save, &QPushButton::clicked, this, &TfKlient::bZapiszClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    FocusExit::install(box("eNr"), [this] { eNrExit(); });
    FocusExit::install(saldo, [this] { eSaldoExit(); });
    FocusExit::install(count, [this] { eIloscTransExit(); });
    FocusExit::install(cbRabat_, [this] { cbRabatExit(); });
}

QLineEdit *TfKlient::box(const char *name) const
{
    return findChild<QLineEdit *>(QLatin1String(name));
}

void TfKlient::showEvent(QShowEvent *event)
{
    // Filled only on the first show, so showing the dialog again keeps what was typed; recordId_
    // must be set before then.
    if (!prepared_)
        prepare();
    QDialog::showEvent(event);
}

void TfKlient::prepare()
{
    prepared_ = true;
    // Cleared so a client that cannot be read leaves no number from before for eNrExit to compare
    // with.
    loadedNr_.clear();
    ClearFields();
    box("eNr")->setFocus();
    // A record id of 0 is a new client and keeps the defaults, including the next free number.
    if (recordId_ == 0)
        return;
    const auto r = store_.load(recordId_);
    if (!r)
        return;
    box("eNr")->setText(r->nr);
    box("eFirma")->setText(r->firma);
    box("eNazwa")->setText(r->nazwa);
    box("eAdres")->setText(r->adres);
    box("eKod")->setText(r->kod);
    box("eMiasto")->setText(r->miasto);
    box("eNIP")->setText(r->nip);
    box("eTelefon")->setText(r->telefon);
    box("eNrPJ")->setText(r->nrPJ);
    box("eOrganPJ")->setText(r->organPJ);
    box("eNrDO")->setText(r->nrDO);
    box("eOrganDO")->setText(r->organDO);
    box("ePesel")->setText(r->pesel);
    box("eSaldo")->setText(r->saldo.toString());
    box("eIloscTrans")->setText(QString::number(r->iloscTrans));
    // Whole percentages only; halves go to the even neighbour. Anything outside 0..100 shows no choice.
    const double percent = std::nearbyint(r->rabat * 100.0);
    // For example a stored 1.5 becomes 150, outside the range, and shows no choice until
    // cbRabatExit sets 0.
    cbRabat_->setCurrentIndex(percent >= 0 && percent <= 100 ? int(percent) : -1);
    deOstWyp_->setDate(r->ostWyp);
    // Kept so the number check can tell the client's own number from one taken by another client.
    loadedNr_ = r->nr;
}

void TfKlient::ClearFields()
{
    // Only the dialog's direct children are cleared; line edits owned by another widget, such as
    // the date box, are skipped.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->parent() == this)
            e->clear();
    box("eIloscTrans")->setText(QStringLiteral("0"));
    box("eSaldo")->setText(QStringLiteral("0,00"));
    cbRabat_->setCurrentIndex(0);
    deOstWyp_->setDate(ctx_.clock->today());
    // A new free number is asked for on every clear, so Wyczyść on an existing client gives it a
    // fresh number.
    box("eNr")->setText(store_.NextFreeNr());
    loadedNr_.clear();
}

ClientRecord TfKlient::record() const
{
    ClientRecord r;
    r.id = recordId_;
    r.nr = box("eNr")->text();
    r.firma = box("eFirma")->text();
    r.nazwa = box("eNazwa")->text();
    r.adres = box("eAdres")->text();
    r.kod = box("eKod")->text();
    r.miasto = box("eMiasto")->text();
    r.nip = box("eNIP")->text();
    r.telefon = box("eTelefon")->text();
    r.nrPJ = box("eNrPJ")->text();
    r.organPJ = box("eOrganPJ")->text();
    r.nrDO = box("eNrDO")->text();
    r.organDO = box("eOrganDO")->text();
    r.pesel = box("ePesel")->text();
    // An unreadable balance becomes a default Money and an unreadable count 0; a discount with no
    // choice is stored as 0.
    r.saldo = Money::parse(box("eSaldo")->text()).value_or(Money());
    r.iloscTrans = fmt::parseInteger(box("eIloscTrans")->text()).value_or(0);
    r.rabat = cbRabat_->currentIndex() >= 0 ? cbRabat_->currentIndex() / 100.0 : 0.0;
    r.ostWyp = deOstWyp_->date();
    return r;
}

void TfKlient::eNrExit()
{
    QLineEdit *nr = box("eNr");
    // The check is given the typed number, the number loaded, the noun for its messages, and
    // callbacks for the next free number and for whether a number is taken; it returns the text to
    // keep, the warnings and whether to refocus.
    const NumberCheck c = RegisterNumber::check(
        nr->text(), loadedNr_, QStringLiteral("klienta"), [this] { return store_.NextFreeNr(); },
        [this](const QString &n) { return store_.isNumberTaken(n); });
    nr->setText(c.text);
    for (const QString &w : c.warnings)
        ctx_.messages->warn(w);
    if (c.refocus)
        Form::refocus(nr);
}

void TfKlient::eSaldoExit()
{
    // The balance may be negative as well as positive.
    AmountBox::check(box("eSaldo"), *ctx_.messages, AmountBox::Sign::Any);
}

void TfKlient::eIloscTransExit()
{
    QLineEdit *count = box("eIloscTrans");
    // A count that parses is kept as typed; anything else is reset to 0 with a warning and the box
    // keeps the focus.
    if (fmt::parseInteger(count->text()))
        return;
    count->setText(QStringLiteral("0"));
    ctx_.messages->warn(MasterText::invalidValue);
    Form::refocus(count);
}

void TfKlient::cbRabatExit()
{
    // Leaving the box with no choice, as after an out-of-range stored discount, selects 0 %.
    if (cbRabat_->currentIndex() < 0)
        cbRabat_->setCurrentIndex(0);
}

void TfKlient::bZapiszClick()
{
    // The name is the only field without which the client is never saved.
    if (box("eNazwa")->text().isEmpty()) {
        ctx_.messages->warn(QStringLiteral("Nie podano imienia i nazwiska klienta.\rDane nie zostaną zapisane."));
        box("eNazwa")->setFocus();
        return;
    }
    static const std::pair<const char *, const char *> questions[] = {
        {"eNr", "Nie podano numeru klienta.\rCzy kontynuować?"},
        {"eAdres", "Nie podano danych adresowych.\rCzy kontynuować?"},
        {"eMiasto", "Nie podano nazwy miejscowości.\rCzy kontynuować?"},
        {"ePesel", "Nie podano numeru pesel klienta.\rCzy kontynuować?"},
        {"eTelefon", "Nie podano numeru telefonu klienta.\rCzy kontynuować?"},
        {"eNrPJ", "Nie podano numeru prawa jazdy klienta.\rCzy kontynuować?"},
        {"eNrDO", "Nie podano numeru dowodu osobistego klienta.\rCzy kontynuować?"},
    };
    // The questions go in table order; the first answered no puts the focus in its box and stops
    // the save, and only a yes to each reaches accept.
    for (const auto &[name, question] : questions) {
        if (!box(name)->text().isEmpty())
            continue;
        if (!ctx_.messages->ask(QString::fromUtf8(question), true)) {
            box(name)->setFocus();
            return;
        }
    }
    accept();
}
