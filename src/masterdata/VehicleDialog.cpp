/*
 * Shows one car or one trailer, built from a kind-specific field table so both kinds share one set
 * of code paths. Each text box is kept in textBoxes_ keyed by its database column, and each date
 * box in dateBoxes_ the same way. prepare fills the boxes from a loaded VehicleRecord, and
 * record() builds one back by walking the same hashes. On first show the boxes are cleared, a free
 * number is proposed and the record named by RecordId is loaded. Focus-exit checks correct single
 * boxes, and Zapisz accepts only after the required and confirmed fields pass. Notes live in
 * uwagi_ and are edited in a separate TfUwagi box.
 */
#include "masterdata/VehicleDialog.h"

#include "data/AppContext.h"
#include "data/Formats.h"
#include "masterdata/FormHelpers.h"
#include "masterdata/RegisterNumber.h"
#include "masterdata/TfUwagi.h"
#include "platform/Messages.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/FocusExit.h"
#include "widgets/AmountBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One text box of the upper part: its database column, the object name that box() and the checks
// look it up by, its label, the width and capitals flag handed to Form::edit, and which half of
// the grid it goes into.
struct Field {
    const char *column;
    const char *name;
    const char *label;
    int width; // 0: no limit
    bool capitals;
    int pair; // 0 left, 1 right half of the dialog
};

// Car boxes in screen order. Pair 0 entries fill the left half downwards and pair 1 entries the
// right half, each half with its own row counter. These twenty columns are the same names as the
// car list in VehicleStore::textColumns, which valuesOf uses to read the texts record() stores.
const Field carFields[] = {
    {"a_marka", "eMarka", "Marka:", 30, false, 0},
    {"a_model", "eModel", "Model:", 40, false, 0},
    {"a_rocznik", "eRocznik", "Rocznik:", 20, false, 0},
    {"a_nr_rej", "eNrRej", "Numer rejestracyjny:", 15, true, 0},
    {"a_nr_vin", "eNrVIN", "Nr nadwozia:", 20, true, 0},
    {"a_nr_silnika", "eNrSilnika", "Nr silnika:", 35, true, 0},
    {"a_nr_kp", "eNrKP", "Nr Karty Pojazdu:", 20, true, 0},
    {"a_nr_dr", "eNrDR", "Nr Dowodu Rejestracyjnego:", 15, true, 0},
    {"a_nr_zk", "eNrZK", "Nr Zielonej Karty:", 30, true, 0},
    {"a_ogumienie", "eOgumienie", "Ogumienie:", 0, false, 0},
    {"a_ol_silnik", "eOlSilnik", "Olej silnika:", 30, false, 1},
    {"a_ol_sil_wymiana1", "eOlSilnikWymiana1", "Wymieniono przy [km]:", 10, false, 1},
    {"a_ol_sil_wymiana2", "eOlSilnikWymiana2", "Wymiana co [km]:", 10, false, 1},
    {"a_ol_skrzynia", "eOlSkrzynia", "Olej skrzyni:", 30, false, 1},
    {"a_ol_sk_wymiana1", "eOlSkrzyniaWymiana1", "Wymieniono przy [km]:", 10, false, 1},
    {"a_ol_sk_wymiana2", "eOlSkrzyniaWymiana2", "Wymiana co [km]:", 10, false, 1},
    {"a_plyn", "ePlyn", "Płyn chłodniczy:", 30, false, 1},
    {"a_plyn_wymiana1", "ePlynWymiana1", "Wymieniono przy [km]:", 10, false, 1},
    {"a_plyn_wymiana2", "ePlynWymiana2", "Wymiana co [km]:", 10, false, 1},
    {"a_rozrzad", "eRozrzad", "Rozrząd wymieniono przy [km]:", 10, false, 1},
};

// Trailer boxes; they hold the same twelve column names as the trailer list in
// VehicleStore::textColumns. The p_dlugosc entry is where the constructor inserts the "Wymiary"
// heading in the right half.
const Field trailerFields[] = {
    {"p_nr_rej", "eNrRej", "Numer rejestracyjny: ", 0, true, 0},
    {"p_model", "eModel", "Model:", 0, false, 0},
    {"p_masa_c", "eMasa", "Masa całkowita:", 0, false, 0},
    {"p_ladownosc", "eLadownosc", "Ładowność:", 0, false, 0},
    {"p_ogumienie", "eOgumienie", "Ogumienie:", 0, true, 0},
    {"p_zawieszenie", "eZawieszenie", "Zawieszenie:", 0, false, 0},
    {"p_liczba_osi", "eOsie", "Liczba osi:", 0, false, 0},
    {"p_dlugosc", "eDlugosc", "długość:", 0, false, 1},
    {"p_szerokosc", "eSzerokosc", "szerokość:", 0, false, 1},
    {"p_wysokosc", "eWysokosc", "wysokość:", 0, false, 1},
    {"p_nr_zk", "eNrZK", "Numer Zielonej Karty:", 0, true, 1},
    {"p_nr_dr", "eNrDR", "Nr dowodu rejestr.:", 0, true, 1},
};

// One optional date. Its suffix becomes the column through VehicleStore::column, which adds a_ or
// p_; each kind has its own label.
struct DateField {
    const char *suffix;
    const char *name;
    const char *carLabel;
    const char *trailerLabel;
};

// The suffixes give the same five columns, in the same order, as VehicleStore::dateColumns: for a
// car, a_ac, a_oc, a_btp, a_zk and a_data.
const DateField dateFields[] = {
    {"ac", "deAC", "Ważność AC:", "Ważność AC"},
    {"oc", "deOC", "Ważność OC:", "Ważność OC:"},
    {"btp", "deBTP", "Ważność BTP:", "Ważność BTP:"},
    {"zk", "deZK", "Ważność Zielonej Karty:", "Ważność Zielonej Karty:"},
    {"data", "deInne", "Data - pole dodatkowe:", "Data - pole dodatkowe:"},
};

} // namespace

// Builds the whole layout once for the given kind. Later steps find widgets by object name through
// box(), which returns the first match, so each name used there must belong to one box only.
VehicleDialog::VehicleDialog(AppContext &ctx, VehicleStore::Kind kind, QWidget *parent)
        : QDialog(parent), ctx_(ctx), store_(*ctx.db, kind)
{
    setObjectName(isCar() ? QStringLiteral("TfAuto") : QStringLiteral("TfPrzyczepa"));
    setWindowTitle(isCar() ? QStringLiteral("Dane samochodu") : QStringLiteral("Dane przyczepy"));

    auto *top = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    top->addLayout(grid);

    // Cars can be given numbers of four typed digits; trailers any.
    QLineEdit *nr = Form::edit(this, QStringLiteral("eNr"), isCar() ? 4 : 0);
    Form::place(grid, 0, 0, QStringLiteral("Numer:"), nr);
    cbGrupa_ = new QComboBox(this);
    cbGrupa_->setObjectName(QStringLiteral("cbGrupa"));
    Form::place(grid, 0, 1, QStringLiteral("Grupa:"), cbGrupa_);

    // Next free row for the left (index 0) and right (index 1) halves. Both start at 1 because row
    // 0 holds Numer and Grupa. For example, eOlSilnik, the first car field with pair 1, lands in
    // row 1 of the right half even though ten car fields already sit in the left half.
    int rows[2] = {1, 1};
    const Field *begin = isCar() ? std::begin(carFields) : std::begin(trailerFields);
    const Field *end = isCar() ? std::end(carFields) : std::end(trailerFields);
    for (const Field *f = begin; f != end; ++f) {
        // The heading takes the next right-hand row at grid column 2 and spans two columns.
        // rows[1] then moves on, so the first dimension box sits one row below it.
        if (!isCar() && QLatin1String(f->column) == QLatin1String("p_dlugosc"))
            grid->addWidget(new QLabel(QStringLiteral("Wymiary skrzyni ładunkowej:"), this), rows[1]++, 2, 1, 2);
        QLineEdit *e = Form::edit(this, QLatin1String(f->name), f->width, f->capitals);
        // Keyed by column, not by widget name. prepare and record() match these keys against
        // record columns, and the columns carry the a_ or p_ prefix while names such as eNrRej
        // repeat between kinds.
        textBoxes_.insert(QLatin1String(f->column), e);
        Form::place(grid, rows[f->pair]++, f->pair, QString::fromUtf8(f->label), e);
    }
    // Only cars get an odometer box and only trailers a brake check box. prepare, ClearFields and
    // record() branch on the same isCar() test, so cbHamulec_ stays null for cars.
    if (isCar()) {
        Form::place(grid, rows[0]++, 0, QStringLiteral("Stan licznika:"),
                    Form::edit(this, QStringLiteral("eLicznik"), 10));
    } else {
        cbHamulec_ = new QCheckBox(QStringLiteral("posiada hamulec"), this);
        cbHamulec_->setObjectName(QStringLiteral("cbHamulec"));
        cbHamulec_->setFocusPolicy(Qt::ClickFocus); // the Tab key passes it by
        grid->addWidget(cbHamulec_, rows[1]++, 3);
    }

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    top->addWidget(line);

    auto *lower = new QGridLayout;
    top->addLayout(lower);
    Form::place(lower, 0, 0, QStringLiteral("Wpływy:"), Form::edit(this, QStringLiteral("eWplywy")));
    // dates starts as the lower grid. For cars it is replaced by the grid of a group box placed at
    // column 2 of the lower grid, spanning three rows and two columns.
    QGridLayout *dates = lower;
    int dateRow = 0;
    int dateColumn = 0;
    if (isCar()) {
        auto *frame = new QGroupBox(this);
        dates = new QGridLayout(frame);
        lower->addWidget(frame, 0, 2, 3, 2);
    }
    for (const DateField &d : dateFields) {
        auto *box = DateBox::optional(*ctx_.clock, *ctx_.messages, this);
        box->setObjectName(QLatin1String(d.name));
        // The key is the full column; "oc" becomes "a_oc" for a car or "p_oc" for a trailer.
        dateBoxes_.insert(store_.column(d.suffix), box);
        const QString label = QString::fromUtf8(isCar() ? d.carLabel : d.trailerLabel);
        // For cars the extra date ("data") stays in the lower grid at row 1, column 0 under
        // Wpływy, and the other four stack in the group box.
        if (isCar() && QLatin1String(d.suffix) == QLatin1String("data"))
            Form::place(lower, 1, 0, label, box);
        else if (isCar())
            Form::place(dates, dateRow++, 0, label, box);
        else {
            // Trailers: the five dates in rows of three, so the dialog fits a 1280-pixel screen.
            Form::place(lower, 1 + dateColumn / 3, dateColumn % 3, label, box);
            // Counts trailer dates only. The first three (ac, oc, btp) take row 1, columns 0–2; zk
            // at count 3 lands at row 2, column 0, and data at row 2, column 1.
            ++dateColumn;
        }
    }

    auto *buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QPushButton *clear = Form::button(this, QStringLiteral("bWyczysc"), QStringLiteral("Wyczyść"));
    QPushButton *notes = Form::button(this, QStringLiteral("bUwagi"), QStringLiteral("Uwagi"));
    QPushButton *save = Form::button(this, QStringLiteral("bZapisz"), QStringLiteral("Zapisz"));
    QPushButton *cancel = Form::button(this, QStringLiteral("bAnuluj"), QStringLiteral("Anuluj"));
    for (QPushButton *b : {clear, notes, save, cancel})
        buttons->addWidget(b, 1);
    // ClearFields keeps recordId_. A loaded record that is cleared keeps its id, while its boxes
    // start again from a fresh number proposal and an empty loadedNr_.
    connect(clear, &QPushButton::clicked, this, &VehicleDialog::ClearFields);
    connect(notes, &QPushButton::clicked, this, &VehicleDialog::bUwagiClick);
    connect(save, &QPushButton::clicked, this, &VehicleDialog::bZapiszClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Installed after every box exists, because box() looks them up by name. eLicznik exists only
    // for cars, hence the guard.
    FocusExit::install(nr, [this] { eNrExit(); });
    FocusExit::install(box(QStringLiteral("eNrRej")), [this] { eNrRejExit(); });
    FocusExit::install(box(QStringLiteral("eWplywy")), [this] { eWplywyExit(); });
    if (isCar())
        FocusExit::install(box(QStringLiteral("eLicznik")), [this] { eLicznikExit(); });
}

// findChild searches all descendants and returns nullptr when no child has the name. Callers use
// the result directly, so they pass only names the constructor created for this kind.
QLineEdit *VehicleDialog::box(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

void VehicleDialog::showEvent(QShowEvent *event)
{
    // prepared_ limits prepare to the first show, so a dialog hidden and shown again keeps what
    // was typed. setRecordId must therefore come before the first show.
    if (!prepared_)
        prepare();
    QDialog::showEvent(event);
}

// Clears the boxes, which also proposes a number, then fills the groups, resets the notes and
// focuses the number. For a new record it stops there. If the record cannot be loaded, the
// cleared, new-looking boxes stay.
void VehicleDialog::prepare()
{
    prepared_ = true;
    ClearFields();
    FillGrupy();
    uwagi_.clear();
    box(QStringLiteral("eNr"))->setFocus();
    if (recordId_ == 0)
        return;
    const auto r = store_.load(recordId_);
    if (!r)
        return;
    box(QStringLiteral("eNr"))->setText(r->nr);
    // findText gives -1 when the stored group is no longer among the current rate groups. No item
    // is then selected, and record() would save an empty group.
    cbGrupa_->setCurrentIndex(cbGrupa_->findText(r->grupa, Qt::MatchExactly));
    for (auto it = textBoxes_.begin(); it != textBoxes_.end(); ++it)
        it.value()->setText(r->text(it.key()));
    for (auto it = dateBoxes_.begin(); it != dateBoxes_.end(); ++it)
        it.value()->setDate(r->date(it.key()));
    if (isCar())
        box(QStringLiteral("eLicznik"))->setText(fmt::general(r->licznik));
    else
        cbHamulec_->setChecked(r->hamulec);
    box(QStringLiteral("eWplywy"))->setText(r->wplywy.toString());
    uwagi_ = r->uwagi;
    // Set last so that eNrExit can pass the record's own number to RegisterNumber::check;
    // ClearFields empties it again.
    loadedNr_ = r->nr;
}

void VehicleDialog::ClearFields()
{
    // The parent test limits clearing to the dialog's direct children, leaving line edits nested
    // inside other widgets to their own handling.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->parent() == this)
            e->clear();
    for (DateBox *d : std::as_const(dateBoxes_))
        d->clear();
    // Defaults give the amount and odometer checks a parseable value rather than an empty box.
    box(QStringLiteral("eWplywy"))->setText(QStringLiteral("0,00"));
    if (isCar())
        box(QStringLiteral("eLicznik"))->setText(QStringLiteral("0"));
    // Each clear asks the database again for the next free number.
    box(QStringLiteral("eNr"))->setText(store_.NextFreeNr());
    loadedNr_.clear();
}

void VehicleDialog::FillGrupy()
{
    cbGrupa_->clear();
    cbGrupa_->addItems(store_.rateGroups());
    // Index -1 leaves no group chosen, so a new vehicle gets an empty group unless the user picks
    // one.
    cbGrupa_->setCurrentIndex(-1);
}

// Builds a row from the boxes without touching them. An odometer text that does not parse becomes
// 0, an amount that does not parse becomes a default Money, and the notes come from uwagi_ rather
// than a box.
VehicleRecord VehicleDialog::record() const
{
    VehicleRecord r;
    r.id = recordId_;
    r.nr = box(QStringLiteral("eNr"))->text();
    // With nothing selected the group is a null QString, which the store's textValue later writes
    // as an empty text.
    r.grupa = cbGrupa_->currentIndex() >= 0 ? cbGrupa_->currentText() : QString();
    for (auto it = textBoxes_.begin(); it != textBoxes_.end(); ++it)
        r.texts.insert(it.key(), it.value()->text());
    for (auto it = dateBoxes_.begin(); it != dateBoxes_.end(); ++it)
        r.dates.insert(it.key(), it.value()->date());
    if (isCar())
        r.licznik = fmt::parseNumber(box(QStringLiteral("eLicznik"))->text()).value_or(0.0);
    else
        r.hamulec = cbHamulec_->isChecked();
    r.wplywy = Money::parse(box(QStringLiteral("eWplywy"))->text()).value_or(Money());
    r.uwagi = uwagi_;
    return r;
}

// Delegates to RegisterNumber::check with the kind word for its messages, a callback proposing the
// next free number and one asking whether a number is taken. Whatever text the check returns is
// written back, each warning is shown, and focus returns to the box when the check asks for it.
void VehicleDialog::eNrExit()
{
    QLineEdit *nr = box(QStringLiteral("eNr"));
    const NumberCheck c = RegisterNumber::check(
        nr->text(), loadedNr_, isCar() ? QStringLiteral("samochodu") : QStringLiteral("przyczepy"),
        [this] { return store_.NextFreeNr(); }, [this](const QString &n) { return store_.isNumberTaken(n); });
    nr->setText(c.text);
    for (const QString &w : c.warnings)
        ctx_.messages->warn(w);
    if (c.refocus)
        Form::refocus(nr);
}

void VehicleDialog::eNrRejExit()
{
    // Only a new vehicle is checked; an existing one may be given any registration.
    QLineEdit *rej = box(QStringLiteral("eNrRej"));
    // The database is asked only for a new vehicle with a non-empty registration.
    if (recordId_ != 0 || rej->text().isEmpty() || !store_.isRegistrationTaken(rej->text()))
        return;
    ctx_.messages->warn(isCar() ? QStringLiteral("Samochód o podanym numerze rejestracyjnym istnieje już w bazie.")
                                : QStringLiteral("Przyczepa o podanym numerze rejestracyjnym istnieje już w bazie."));
    rej->clear();
    Form::refocus(rej);
}

// Accepts any number that parses and is zero or more. For example, "-5" or "abc" becomes "0" with
// a warning, and focus goes back to the box.
void VehicleDialog::eLicznikExit()
{
    QLineEdit *licznik = box(QStringLiteral("eLicznik"));
    const auto v = fmt::parseNumber(licznik->text());
    if (v && *v >= 0)
        return;
    licznik->setText(QStringLiteral("0"));
    ctx_.messages->warn(MasterText::invalidValue);
    Form::refocus(licznik);
}

void VehicleDialog::eWplywyExit()
{
    AmountBox::check(box(QStringLiteral("eWplywy")), *ctx_.messages, AmountBox::Sign::Any);
}

void VehicleDialog::bUwagiClick()
{
    // Opened modally on the stack. uwagi_ changes only when that box is accepted, and the notes
    // reach the database only through record() after this dialog itself is accepted.
    TfUwagi notes(this);
    notes.setText(uwagi_);
    if (notes.exec() == QDialog::Accepted)
        uwagi_ = notes.text();
}

// The required field (VIN for a car, model for a trailer) blocks saving outright. Then each blank
// field in the question list is asked about in order. A "no" puts focus on that box and stops. For
// example, a car with empty eNr and eMarka is asked twice before accept.
void VehicleDialog::bZapiszClick()
{
    const QString required = isCar() ? QStringLiteral("eNrVIN") : QStringLiteral("eModel");
    if (box(required)->text().isEmpty()) {
        ctx_.messages->warn(isCar()
                                ? QStringLiteral("Nie podano numeru nadwozia samochodu.\rDane nie zostaną zapisane.")
                                : QStringLiteral("Nie podano modelu przyczepy.\rDane nie zostaną zapisane."));
        box(required)->setFocus();
        return;
    }
    QVector<std::pair<QString, QString>> questions;
    if (isCar())
        questions = {{"eNr", "Nie podano numeru katalogowego samochodu.\rCzy kontynuować?"},
                     {"eNrRej", "Nie podano numeru rejestracyjnego samochodu.\rCzy kontynuować?"},
                     {"eMarka", "Nie podano marki samochodu.\rCzy kontynuować?"},
                     {"eModel", "Nie podano modelu samochodu.\rCzy kontynuować?"}};
    else
        questions = {{"eNr", "Nie podano numeru katalogowego przyczepy.\rCzy kontynuować?"},
                     {"eNrRej", "Nie podano numeru rejestracyjnego przyczepy.\rCzy kontynuować?"}};
    for (const auto &[name, question] : questions) {
        if (!box(name)->text().isEmpty())
            continue;
        if (!ctx_.messages->ask(question, true)) {
            box(name)->setFocus();
            return;
        }
    }
    accept();
}
