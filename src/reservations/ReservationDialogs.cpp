/*
 * Three modal dialogs of the reservation desk: picking the client, picking the first and last day
 * with their "rano" marks, and picking the day the week view starts from. Each exposes its widgets
 * as public members and checks its input only on the confirm button. Invalid input brings a
 * warning through Messages and leaves the dialog open; valid input calls accept(). The client
 * picker fills its combo box from Reservations::clientPages through PickList and fills it again on
 * every change of the search text. It keeps the chosen client across those refills where it can.
 */
#include "reservations/ReservationDialogs.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "masterdata/PickList.h"
#include "platform/Messages.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Named.h"
#include "reservations/Reservations.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first, which pushes both buttons to the right edge.
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

DateBox *dateBox(AppContext &ctx, QWidget *parent, const char *name, const QDate &date)
{
    // The optional kind of date box can be left empty, which the confirm handlers check for.
    auto *box = named(DateBox::optional(*ctx.clock, *ctx.messages, parent), name);
    box->setDate(date);
    return box;
}

} // namespace

TfRezerwacjeKlient::TfRezerwacjeKlient(AppContext &ctx, QWidget *parent, int proposed)
        : QDialog(parent), messages_(*ctx.messages), db_(*ctx.db)
{
    setObjectName(QStringLiteral("TfRezerwacjeKlient"));
    setWindowTitle(QStringLiteral("Wybór klienta"));
    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Szukaj (numer lub nazwisko):"), this));
    eSzukaj = named(new QLineEdit(this), "eSzukaj");
    eSzukaj->setClearButtonEnabled(true);
    searchRow->addWidget(eSzukaj, 1);
    layout->addLayout(searchRow);
    layout->addWidget(new QLabel(QStringLiteral("Nazwisko i imię klienta, firma:"), this));
    cbKlienci = named(new QComboBox(this), "cbKlienci");
    cbKlienci->setEditable(false);
    cbKlienci->setMinimumWidth(380);
    cbKlienci->setMaxVisibleItems(20);
    // Measuring tens of thousands of entries for the box's width would take most of a second.
    cbKlienci->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under the adjust policy above, the box's width comes from 40 characters rather than from the
    // entries.
    cbKlienci->setMinimumContentsLength(40);
    // The first fill has no search text, so all current clients are listed.
    PickList::fill(cbKlienci, Reservations(db_).clientPages());
    cbKlienci->setMaxVisibleItems(20);
    // The proposed client is chosen only after the fill, since choosing works on the listed
    // entries.
    choose(proposed);
    layout->addWidget(cbKlienci);
    bZatwierdz = named(new QPushButton(QStringLiteral("Zatwierdź"), this), "bZatwierdz");
    bAnuluj = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    layout->addLayout(buttonRow(bZatwierdz, bAnuluj));
    // A fixed size constraint holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Every change of the text, each keystroke included, reads the client list again.
    connect(eSzukaj, &QLineEdit::textChanged, this, &TfRezerwacjeKlient::search);
    connect(bZatwierdz, &QPushButton::clicked, this, &TfRezerwacjeKlient::bZatwierdzClick);
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

int TfRezerwacjeKlient::clientId() const
{
    return PickList::selectedId(cbKlienci);
}

void TfRezerwacjeKlient::choose(int clientId)
{
    PickList::selectId(cbKlienci, clientId);
}

void TfRezerwacjeKlient::search(const QString &text)
{
    // The choice is read before the refill, which replaces every entry.
    const int chosen = clientId();
    PickList::fill(cbKlienci, Reservations(db_).clientPages(text.trimmed()));
    // The chosen client stays chosen while he is listed; a search that leaves one client
    // chooses him; otherwise nothing is chosen, so that no client is taken by chance.
    const QAbstractItemModel *listed = cbKlienci->model();
    // A single row is taken only when no further page can be fetched, so that it is the whole
    // result and not just the first page.
    if (listed->rowCount() == 1 && !listed->canFetchMore({}))
        cbKlienci->setCurrentIndex(0);
    else
        choose(chosen);
}

void TfRezerwacjeKlient::bZatwierdzClick()
{
    // 0 means no entry is chosen. The warning leaves the dialog open.
    if (clientId() == 0) {
        messages_.warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    accept();
}

TfRezerwacjeDaty::TfRezerwacjeDaty(AppContext &ctx, const QDate &preset, QWidget *parent)
        : QDialog(parent), messages_(*ctx.messages)
{
    setObjectName(QStringLiteral("TfRezerwacjeDaty"));
    setWindowTitle(QStringLiteral("Termin rezerwacji"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    deOD = dateBox(ctx, this, "deOD", preset);
    cbODRano = named(new QCheckBox(QStringLiteral("rano"), this), "cbODRano");
    deDo = dateBox(ctx, this, "deDo", preset);
    cbDORano = named(new QCheckBox(QStringLiteral("rano"), this), "cbDORano");
    // The inner call puts "OD:" on row 0 and returns the next row, where "DO:" goes. Each date box
    // has its "rano" box beside it.
    addFormRow(grid, addFormRow(grid, 0, QStringLiteral("OD:"), deOD, cbODRano), QStringLiteral("DO:"), deDo, cbDORano);
    layout->addLayout(grid);
    bZatwierdz = named(new QPushButton(QStringLiteral("Zatwierdź"), this), "bZatwierdz");
    bAnuluj = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    layout->addLayout(buttonRow(bZatwierdz, bAnuluj));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Only changes of the last day are watched. A later change of the first day does not move the
    // last.
    connect(deDo, &DateBox::dateChanged, this, &TfRezerwacjeDaty::deDoChange);
    connect(bZatwierdz, &QPushButton::clicked, this, &TfRezerwacjeDaty::bZatwierdzClick);
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TfRezerwacjeDaty::deDoChange()
{
    // An empty last day is left alone. A last day before the first is pulled up to it: first day
    // 10, last set to 8, and the last becomes 10.
    if (deDo->date().isValid() && deDo->date() < deOD->date())
        deDo->setDate(deOD->date());
}

void TfRezerwacjeDaty::bZatwierdzClick()
{
    // Both days must be filled. The "rano" marks and the order of the days are not checked here.
    if (deOD->isEmpty() || deDo->isEmpty()) {
        messages_.warn(QStringLiteral("Nie wybrano daty."));
        return;
    }
    accept();
}

TfRezerwacjeInit::TfRezerwacjeInit(AppContext &ctx, QWidget *parent) : QDialog(parent), messages_(*ctx.messages)
{
    setObjectName(QStringLiteral("TfRezerwacjeInit"));
    setWindowTitle(QStringLiteral("Rezerwacje"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Podaj datę początkową:"), this));
    // No preset is given, so the box opens as DateBox::optional leaves it.
    deDzis = named(DateBox::optional(*ctx.clock, *ctx.messages, this), "deDzis");
    row->addWidget(deDzis);
    layout->addLayout(row);
    bOK = named(new QPushButton(QStringLiteral("OK"), this), "bOK");
    bAnuluj = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    layout->addLayout(buttonRow(bOK, bAnuluj));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(bOK, &QPushButton::clicked, this, &TfRezerwacjeInit::bOKClick);
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

QDate TfRezerwacjeInit::date() const
{
    return deDzis->date();
}

void TfRezerwacjeInit::bOKClick()
{
    // An empty box gives an invalid date, so this also catches a day that was never entered.
    if (!date().isValid()) {
        messages_.warn(QStringLiteral("Nie wybrano daty."));
        return;
    }
    accept();
}
