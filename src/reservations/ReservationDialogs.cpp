#include "reservations/ReservationDialogs.h"

#include "data/AppContext.h"
#include "platform/Messages.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/OptionalDateEdit.h"
#include "reservations/Reservations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QDateEdit *dateBox(QWidget *parent, const char *name, const QDate &date)
{
    auto *box = named(new QDateEdit(date, parent), name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return box;
}

} // namespace

TfRezerwacjeKlient::TfRezerwacjeKlient(AppContext &ctx, QWidget *parent) : QDialog(parent), messages_(*ctx.messages)
{
    setObjectName(QStringLiteral("TfRezerwacjeKlient"));
    setWindowTitle(QStringLiteral("Wybór klienta"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nazwisko i imię klienta, firma:"), this));
    cbKlienci = named(new QComboBox(this), "cbKlienci");
    cbKlienci->setEditable(false);
    cbKlienci->setMinimumWidth(380);
    cbKlienci->setMaxVisibleItems(20);
    // Measuring tens of thousands of entries for the box's width would take most of a second.
    cbKlienci->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbKlienci->setMinimumContentsLength(40);
    QStringList labels;
    for (const ClientChoice &c : Reservations(*ctx.db).clients()) {
        labels << c.label;
        ids_ << c.id;
    }
    cbKlienci->setModel(new QStringListModel(labels, cbKlienci));
    cbKlienci->setCurrentIndex(-1);
    layout->addWidget(cbKlienci);
    bZatwierdz = named(new QPushButton(QStringLiteral("Zatwierdź"), this), "bZatwierdz");
    bAnuluj = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    layout->addLayout(buttonRow(bZatwierdz, bAnuluj));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(bZatwierdz, &QPushButton::clicked, this, &TfRezerwacjeKlient::bZatwierdzClick);
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

int TfRezerwacjeKlient::clientId() const
{
    const int row = cbKlienci->currentIndex();
    return row < 0 || row >= ids_.size() ? 0 : ids_[row];
}

void TfRezerwacjeKlient::bZatwierdzClick()
{
    if (clientId() == 0) {
        messages_.warn(QStringLiteral("Nie wybrano klienta."));
        return;
    }
    accept();
}

TfRezerwacjeDaty::TfRezerwacjeDaty(const QDate &preset, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfRezerwacjeDaty"));
    setWindowTitle(QStringLiteral("Termin rezerwacji"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    deOD = dateBox(this, "deOD", preset);
    cbODRano = named(new QCheckBox(QStringLiteral("rano"), this), "cbODRano");
    deDo = dateBox(this, "deDo", preset);
    cbDORano = named(new QCheckBox(QStringLiteral("rano"), this), "cbDORano");
    addFormRow(grid, addFormRow(grid, 0, QStringLiteral("OD:"), deOD, cbODRano), QStringLiteral("DO:"), deDo, cbDORano);
    layout->addLayout(grid);
    bZatwierdz = named(new QPushButton(QStringLiteral("Zatwierdź"), this), "bZatwierdz");
    bAnuluj = named(new QPushButton(QStringLiteral("Anuluj"), this), "bAnuluj");
    layout->addLayout(buttonRow(bZatwierdz, bAnuluj));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(deDo, &QDateEdit::dateChanged, this, &TfRezerwacjeDaty::deDoChange);
    connect(bZatwierdz, &QPushButton::clicked, this, &QDialog::accept);
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TfRezerwacjeDaty::deDoChange()
{
    if (deDo->date() < deOD->date())
        deDo->setDate(deOD->date());
}

TfRezerwacjeInit::TfRezerwacjeInit(AppContext &ctx, QWidget *parent) : QDialog(parent), messages_(*ctx.messages)
{
    setObjectName(QStringLiteral("TfRezerwacjeInit"));
    setWindowTitle(QStringLiteral("Rezerwacje"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Podaj datę początkową:"), this));
    deDzis = named(new OptionalDateEdit(*ctx.clock, this), "deDzis");
    deDzis->setCalendarPopup(true);
    deDzis->clear();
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
    return deDzis->value();
}

void TfRezerwacjeInit::bOKClick()
{
    if (!date().isValid()) {
        messages_.warn(QStringLiteral("Nie wybrano daty."));
        return;
    }
    accept();
}
