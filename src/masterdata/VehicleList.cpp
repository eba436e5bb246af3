/*
 * A list window of current cars or trailers: a table filled in pages from VehicleStore, read-only
 * detail boxes for the current row, and the inherited button row. A change of current row calls
 * ShowDetails, which loads the full record and writes each value into a detail box found by object
 * name. Editing goes through editInDialog, which hands a VehicleDialog and this store to
 * storeFrom. The store's markNotCurrent sets a row's current flag to 0, and the list query reads
 * only rows with the flag at 1, so such rows leave the table on the next reread.
 */
#include "masterdata/VehicleList.h"

#include "masterdata/TfArchiwum.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "masterdata/FormHelpers.h"
#include "masterdata/RegisterNumber.h"
#include "masterdata/VehicleDialog.h"
#include "platform/Messages.h"
#include "platform/widgets/ColumnFitter.h"
#include "widgets/StoreDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Detail boxes in pairs, left and right.
const std::pair<const char *, const char *> carDetails[] = {
    {"eRocznik", "Rocznik:"},
    {"eLicznik", "Stan licznika:"},
    {"eNrDR", "Nr Dowodu Rejestracyjnego:"},
    {"eNrKP", "Nr Karty Pojazdu:"},
    {"eNrZK", "Nr Zielonej Karty:"},
    {"eWplywy", "Wpływy:"},
    {"eNrSilnika", "Nr silnika:"},
    {"eNrVIN", "Nr nadwozia:"},
    {"eOgumienie", "Ogumienie:"},
    {"eInne", "Data - pole dodatkowe:"},
    {"eOC", "Ważność OC:"},
    {"eAC", "Ważność AC:"},
    {"eBTP", "Ważność BTP:"},
    {"eZK", "Ważność Zielonej Karty:"},
};

// Trailer details fill the grid two per row. eDlugosc begins a new row under a heading, so the
// three dimensions sit together.
const std::pair<const char *, const char *> trailerDetails[] = {
    {"eMasa", "Masa całkowita:"},
    {"eLadownosc", "Ładowność:"},
    {"eDlugosc", "długość:"},
    {"eSzerokosc", "szerokość:"},
    {"eWysokosc", "wysokość:"},
    {"eOgumienie", "Ogumienie:"},
    {"eZawieszenie", "Zawieszenie:"},
    {"eOsie", "Liczba osi:"},
    {"eHamulec", "Hamulec:"},
    {"eNrZK", "Nr Zielonej Karty:"},
    {"eOC", "Ważność OC:"},
    {"eAC", "Ważnośc AC:"},
    {"eBTP", "Ważność BTP:"},
    {"eZK", "Ważność Zielonej Karty:"},
    {"eWplywy", "Wpływy:"},
    {"eNrDR", "Nr dowodu rejestr.:"},
    {"eInne", "Data - pole dodatkowe:"},
};

} // namespace

VehicleList::VehicleList(AppContext &ctx, VehicleStore::Kind kind, QWidget *parent)
        : RegisterListWindow(ctx, VehicleStore::listTitles(kind), parent), store_(*ctx.db, kind)
{
    setObjectName(isCar() ? QStringLiteral("TfAuta") : QStringLiteral("TfPrzyczepy"));
    setWindowTitle(isCar() ? QStringLiteral("Samochody") : QStringLiteral("Przyczepy"));
    resize(1040, 460);

    auto *top = new QVBoxLayout(this);
    auto *middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    grid_->setObjectName(isCar() ? QStringLiteral("dbAuta") : QStringLiteral("dbPrzyczepy"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Column 0 is the id from the list query. It stays in the model but is hidden from view.
    grid_->setColumnHidden(0, true);
    middle->addWidget(grid_, 2);
    // The width argument is ignored; every resize recomputes all widths from the viewport.
    ColumnFitter::install(grid_, [this](int) { layoutColumns(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowDetails(); });

    auto *details = new QGridLayout;
    middle->addLayout(details, 3);
    // i counts half-rows: each box goes to row i/2 and column i%2. For trailers, eMasa takes i=0
    // and eLadownosc i=1. At eDlugosc the heading goes to row 1 and i jumps from 2 to 4, so
    // eDlugosc lands at row 2, column 0.
    int i = 0;
    auto add = [&](const char *name, const char *label) {
        if (!isCar() && QLatin1String(name) == QLatin1String("eDlugosc"))
            details->addWidget(new QLabel(QStringLiteral("Wymiary skrzyni ładunkowej:"), this), i / 2, 0, 1, 4), i += 2;
        Form::place(details, i / 2, i % 2, QString::fromUtf8(label), Form::detail(this, QLatin1String(name)));
        ++i;
    };
    if (isCar())
        for (const auto &[name, label] : carDetails)
            add(name, label);
    else
        for (const auto &[name, label] : trailerDetails)
            add(name, label);
    // The stretch sits on the row after the last one used, so the spare height collects below the
    // boxes instead of spreading them apart.
    details->setRowStretch(i / 2 + 1, 1);

    // The callback opens the archive dialog for the given vehicle id, with the kind flag, modally
    // on the stack.
    addButtonRow(top, [this](int id) { TfArchiwumAP(ctx_, isCar(), id, this).exec(); });

    // Starting from empty boxes matters, because ShowDetails leaves them untouched when no row is
    // current.
    ClearDetails();
    reread();
}

void VehicleList::layoutColumns()
{
    // Car example: viewport 800 and eight digits measuring 60 px give a number column of 72. The
    // columns are then 72, 50 and 75, and the last gets max(40, 800 − 72 − 125) = 603. Trailer
    // example: viewport 800 gives 160 to each of columns 1–3 and 320 to the last.
    const int w = grid_->viewport()->width();
    if (isCar()) {
        // 50 pixels hold eight digits in a small font; a larger font still shows the number whole.
        const int nrWidth = std::max(50, grid_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
        grid_->setColumnWidth(1, nrWidth);
        grid_->setColumnWidth(2, 50);
        grid_->setColumnWidth(3, 75);
        grid_->setColumnWidth(4, std::max(40, w - nrWidth - 125));
    } else {
        for (int c = 1; c <= 3; ++c)
            grid_->setColumnWidth(c, w / 5);
        grid_->setColumnWidth(4, std::max(40, 2 * w / 5));
    }
}

void VehicleList::reread()
{
    model_->load(store_.listPages());
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 1));
    ShowDetails();
}

// Names with no box are skipped, so a detail name this kind did not create is ignored.
void VehicleList::setDetail(const char *name, const QString &text)
{
    if (auto *e = findChild<QLineEdit *>(QLatin1String(name)))
        e->setText(text);
}

void VehicleList::ShowDetails()
{
    // With no current id, or a record that cannot be loaded, every box keeps its previous text.
    const int id = currentId();
    if (id == 0)
        return;
    const auto r = store_.load(id);
    if (!r)
        return;
    // The suffix becomes the column for this kind; "oc" reads a_oc for a car and p_oc for a
    // trailer.
    const auto date = [&](const char *suffix) { return MasterText::listDate(r->date(store_.column(suffix))); };
    if (isCar()) {
        setDetail("eRocznik", r->text("a_rocznik"));
        setDetail("eLicznik", fmt::general(r->licznik));
        setDetail("eNrDR", r->text("a_nr_dr"));
        setDetail("eNrKP", r->text("a_nr_kp"));
        setDetail("eNrZK", r->text("a_nr_zk"));
        setDetail("eWplywy", r->wplywy.toGroupedString());
        setDetail("eNrSilnika", r->text("a_nr_silnika"));
        setDetail("eNrVIN", r->text("a_nr_vin"));
        setDetail("eOgumienie", r->text("a_ogumienie"));
    } else {
        setDetail("eMasa", r->text("p_masa_c"));
        setDetail("eLadownosc", r->text("p_ladownosc"));
        setDetail("eDlugosc", r->text("p_dlugosc"));
        setDetail("eSzerokosc", r->text("p_szerokosc"));
        setDetail("eWysokosc", r->text("p_wysokosc"));
        setDetail("eOgumienie", r->text("p_ogumienie"));
        setDetail("eZawieszenie", r->text("p_zawieszenie"));
        setDetail("eOsie", r->text("p_liczba_osi"));
        setDetail("eHamulec", r->hamulec ? QStringLiteral("posiada") : QStringLiteral("brak"));
        setDetail("eNrZK", r->text("p_nr_zk"));
        setDetail("eWplywy", r->wplywy.toString());
        setDetail("eNrDR", r->text("p_nr_dr"));
    }
    setDetail("eOC", date("oc"));
    setDetail("eAC", date("ac"));
    setDetail("eBTP", date("btp"));
    setDetail("eZK", date("zk"));
    setDetail("eInne", date("data"));
}

int VehicleList::editInDialog(int id)
{
    // The dialog lives on the stack. The result is whatever storeFrom returns for this dialog,
    // this store and the id.
    VehicleDialog dialog(ctx_, store_.kind(), this);
    return storeFrom(dialog, store_, id);
}

QString VehicleList::removeQuestion() const
{
    return isCar() ? QStringLiteral("Czy na pewno chcesz usunąć wskazany samochód?")
                   : QStringLiteral("Czy na pewno chcesz usunąć wskazaną przyczepę?");
}
