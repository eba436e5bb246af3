/*
 * Takes a payment amount in a small fixed-size dialog. setAmount proposes a value and the operator
 * may edit it; F2 or its button parses the text and either accepts at once or passes the amount to
 * the store callback, whose answer closes the dialog or keeps it open. Each edit is checked as it
 * is made. F10, its button, and the Escape key or close button that Qt routes to reject() clear
 * the amount before closing.
 */
#include "receivables/TfWplata.h"

#include "platform/Messages.h"
#include "platform/widgets/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfWplata::TfWplata(Messages &messages, QWidget *parent) : QDialog(parent), messages_(messages)
{
    setObjectName(QStringLiteral("TfWplata"));
    setWindowTitle(QStringLiteral("Wpłata"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    lNaleznosc = named(new QLabel(QStringLiteral("Należność:"), this), "lNaleznosc");
    eKwota = named(new QLineEdit(this), "eKwota");
    QFont f = eKwota->font();
    f.setPixelSize(13);
    eKwota->setFont(f);
    eKwota->setAlignment(Qt::AlignRight);
    eKwota->setMinimumWidth(160);
    row->addWidget(lNaleznosc);
    row->addWidget(eKwota, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    bZaplacono = named(new QPushButton(QStringLiteral("Zapłacono <F2>"), this), "bZaplacono");
    bNieWplacono = named(new QPushButton(QStringLiteral("Nie wpłacono <F10>"), this), "bNieWplacono");
    // Neither button becomes the default when focused, so Enter in the amount box presses neither
    // of them.
    bZaplacono->setAutoDefault(false);
    bNieWplacono->setAutoDefault(false);
    buttons->addWidget(bZaplacono);
    buttons->addWidget(bNieWplacono);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bZaplacono, &QPushButton::clicked, this, &TfWplata::bZaplaconoClick);
    connect(bNieWplacono, &QPushButton::clicked, this, &TfWplata::bNieWplaconoClick);
    // textEdited fires only on the operator's edits, not on setText, so setAmount and the reset to
    // 0,00 do not run the check again.
    connect(eKwota, &QLineEdit::textEdited, this, &TfWplata::eKwotaChange);
}

void TfWplata::setLabel(const QString &text)
{
    lNaleznosc->setText(text);
}

void TfWplata::setAmount(Money amount)
{
    amount_ = amount;
    eKwota->setText(amount.toString());
}

void TfWplata::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    eKwota->setFocus();
}

// F2 and F10 act only without modifiers; every other key, Escape included, goes to QDialog's
// handling.
void TfWplata::keyPressEvent(QKeyEvent *event)
{
    // The amount box passes the function keys on to the dialog.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier)
        return bZaplaconoClick();
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier)
        return bNieWplaconoClick();
    QDialog::keyPressEvent(event);
}

void TfWplata::eKwotaChange()
{
    const QString text = eKwota->text();
    if (text.isEmpty())
        return; // the operator is still typing
    // Text that Money::parse refuses, or any amount below zero, is replaced by 0,00 after the
    // warning.
    const auto typed = Money::parse(text);
    if (!typed || *typed < Money()) {
        messages_.show(Messages::Icon::Warning, QStringLiteral("Niepoprawna wartość."), QStringLiteral("Ostrzeżenie"));
        eKwota->setText(QStringLiteral("0,00"));
    }
}

void TfWplata::bZaplaconoClick()
{
    // A typed amount below zero never stays in the box; a negative amount proposed for a client
    // whose credits outweigh his debts is taken as it is.
    const auto typed = Money::parse(eKwota->text());
    // An empty or unreadable box leaves the dialog open with focus back in the box.
    if (!typed) {
        messages_.warn(QStringLiteral("Nie podano kwoty wpłaty."));
        eKwota->setFocus();
        return;
    }
    amount_ = *typed;
    if (!store_)
        return accept();
    // Yes accepts. No closes through the base reject, bypassing the override, so amount() still
    // returns the typed amount. TryAgain keeps the dialog open with the amount as typed.
    switch (store_(amount_)) {
    case Stored::Yes: accept(); break;
    case Stored::No: QDialog::reject(); break;
    case Stored::TryAgain: eKwota->setFocus(); break;
    }
}

void TfWplata::bNieWplaconoClick()
{
    reject();
}

void TfWplata::reject()
{
    // Whichever way the dialog is left without paying, nothing was paid.
    amount_ = Money();
    QDialog::reject();
}
