/*
 * Builds the client register: a search bar, the grid of clients with read-only details of the
 * current one beside it, and RegisterListWindow's button row below. A search normalises both
 * search texts, keeps them, and reread loads the matching pages into the model and makes the first
 * row current. Each change of current row reads that client again from ClientStore to fill the
 * details. done is overridden so that every way of closing records the current id and ends
 * Accepted.
 */
#include "masterdata/TfKlienci.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "masterdata/FormHelpers.h"
#include "masterdata/TfArchiwum.h"
#include "masterdata/TfKlient.h"
#include "platform/Messages.h"
#include "widgets/StoreDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// ShowDetails finds these boxes by name, so a name changed here must change there too.
const std::pair<const char *, const char *> upperDetails[] = {
    {"eFirma", "Firma:"},
    {"eAdres", "Adres:"},
    {"eKod", "Kod:"},
    {"eMiasto", "Miejscowość:"},
    {"eTelefon", "Telefon:"},
    {"eNrPJ", "Prawo jazdy - numer:"},
    {"eOrganPJ", "Organ wydający:"},
    {"eNrDO", "Dowód osobisty - numer:"},
    {"eOrganDO", "Organ wydający:"},
};
const std::pair<const char *, const char *> lowerDetails[] = {
    {"eSaldo", "Saldo:"},
    {"eRabat", "Rabat:"},
    {"eIloscTrans", "Ilość transakcji:"},
    {"eOstWyp", "Ostatnie wypożyczenie:"},
};

} // namespace

TfKlienci::TfKlienci(AppContext &ctx, QWidget *parent)
        : RegisterListWindow(ctx, {QStringLiteral("ID"), QStringLiteral("Numer"), QStringLiteral("Nazwisko i imię")},
                             parent),
          store_(*ctx.db)
{
    setObjectName(QStringLiteral("TfKlienci"));
    setWindowTitle(QStringLiteral("Baza klientów"));
    resize(760, 480);

    auto *top = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    top->addLayout(search);
    QLineEdit *szFirma = Form::edit(this, QStringLiteral("eSzFirma"));
    QLineEdit *szNip = Form::edit(this, QStringLiteral("eSzNIP"));
    QPushButton *szukaj = Form::button(this, QStringLiteral("bSzukaj"), QStringLiteral("Szukaj"));
    search->addWidget(new QLabel(QStringLiteral("Firma:"), this));
    search->addWidget(szFirma, 2);
    search->addWidget(new QLabel(QStringLiteral("NIP:"), this));
    search->addWidget(szNip, 1);
    search->addWidget(szukaj);
    connect(szukaj, &QPushButton::clicked, this, &TfKlienci::bSzukajClick);
    connect(szFirma, &QLineEdit::returnPressed, this, &TfKlienci::bSzukajClick);
    connect(szNip, &QLineEdit::returnPressed, this, &TfKlienci::bSzukajClick);

    auto *middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    grid_->setObjectName(QStringLiteral("dbKlienci"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Rows are as tall as the font plus 6 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setColumnHidden(0, true);
    grid_->setColumnWidth(1, 91);
    grid_->setColumnWidth(2, 226);
    middle->addWidget(grid_, 1);
    // Every change of the current row reads the client again, so the details show what the store
    // holds now.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowDetails(); });
    // Enter on a row or a double click chooses that client and closes the list.
    for (auto signal : {&QAbstractItemView::activated, &QAbstractItemView::doubleClicked})
        connect(grid_, signal, this, [this] {
            // Only a shown window is closed by choosing a row.
            if (isVisible())
                accept();
        });

    auto *details = new QGridLayout;
    middle->addLayout(details, 1);
    int row = 0;
    for (const auto &[name, label] : upperDetails)
        Form::place(details, row++, 0, QString::fromUtf8(label), Form::detail(this, QLatin1String(name)));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    details->addWidget(line, row++, 0, 1, 2);
    for (const auto &[name, label] : lowerDetails)
        Form::place(details, row++, 0, QString::fromUtf8(label), Form::detail(this, QLatin1String(name)));
    details->setRowStretch(row, 1);

    // The archive button opens the given client's archive modally over this list.
    addButtonRow(top, [this](int id) { TfArchiwumKlient(ctx_, id, this).exec(); });

    // Cleared first because ShowDetails leaves the boxes untouched when the grid is empty or the
    // client cannot be read.
    ClearDetails();
    reread();
    szFirma->setFocus();
}

void TfKlienci::reread()
{
    model_->load(store_.searchPages(searchFirma_, searchNip_));
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 1));
    ShowDetails();
}

void TfKlienci::ShowDetails()
{
    // With no current row (id 0) or a client that cannot be read, the details keep whatever they
    // showed before.
    const int id = currentId();
    if (id == 0)
        return;
    const auto r = store_.load(id);
    if (!r)
        return;
    auto set = [this](const char *name, const QString &text) {
        findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    };
    set("eFirma", r->firma);
    set("eAdres", r->adres);
    set("eKod", r->kod);
    set("eMiasto", r->miasto);
    set("eTelefon", r->telefon);
    set("eNrPJ", r->nrPJ);
    set("eOrganPJ", r->organPJ);
    set("eNrDO", r->nrDO);
    set("eOrganDO", r->organDO);
    set("eSaldo", r->saldo.toString());
    set("eIloscTrans", QString::number(r->iloscTrans));
    set("eRabat", QString::number(qint64(std::nearbyint(r->rabat * 100.0))) + QStringLiteral(" %"));
    set("eOstWyp", fmt::date(r->ostWyp));
}

void TfKlienci::bSzukajClick()
{
    QLineEdit *firma = findChild<QLineEdit *>(QStringLiteral("eSzFirma"));
    QLineEdit *nip = findChild<QLineEdit *>(QStringLiteral("eSzNIP"));
    // The normalised texts are written back, so the boxes show what was searched, and kept in
    // members, so every reread after an add, edit or removal uses the same filter.
    firma->setText(ClientStore::searchCapitals(firma->text()));
    nip->setText(ClientStore::searchCapitals(nip->text()));
    searchFirma_ = firma->text();
    searchNip_ = nip->text();
    reread();
}

int TfKlienci::editInDialog(int id)
{
    TfKlient dialog(ctx_, this);
    return storeFrom(dialog, store_, id);
}

QString TfKlienci::removeQuestion() const
{
    return QStringLiteral("Czy na pewno chcesz usunąć wskazanego klienta?");
}

void TfKlienci::done(int)
{
    // The given result is ignored: Escape, the close button and a chosen row all end Accepted with
    // the current row's id.
    selectedId_ = currentId();
    QDialog::done(QDialog::Accepted);
}
