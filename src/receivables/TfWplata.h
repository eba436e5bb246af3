#pragma once

#include "data/Money.h"

#include <QDialog>
#include <functional>

class Messages;
class QLabel;
class QLineEdit;
class QPushButton;

// Takes the amount of a payment. "Zapłacono <F2>" (F2) closes with the amount typed,
// "Nie wpłacono <F10>" (F10) or the window's close button with nothing paid.
class TfWplata : public QDialog {
    Q_OBJECT
public:
    TfWplata(Messages &messages, QWidget *parent = nullptr);

    void setLabel(const QString &text);
    // Shows the amount with two decimals.
    void setAmount(Money amount);
    // The amount typed after "Zapłacono <F2>"; zero otherwise.
    Money amount() const { return amount_; }

    enum class Stored { Yes, TryAgain, No };
    // Stores the amount when "Zapłacono <F2>" is pressed, with the dialog still open: it closes
    // once stored or refused, and stays with the amount typed for another try.
    void setStore(std::function<Stored(Money)> store) { store_ = std::move(store); }

    void bZaplaconoClick();
    void bNieWplaconoClick();
    void reject() override;

    QLabel *lNaleznosc = nullptr;
    QLineEdit *eKwota = nullptr;
    QPushButton *bZaplacono = nullptr;
    QPushButton *bNieWplacono = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void eKwotaChange();

    Messages &messages_;
    Money amount_;
    std::function<Stored(Money)> store_;
};
