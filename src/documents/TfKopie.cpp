/*
 * Asks for a number of copies in a fixed-size dialog centred on the primary screen. Each edit of
 * the field runs checkCopies, which warns and puts back "1" when the text is not a positive int.
 * ask wraps the whole exchange: it proposes a number, runs the dialog modally and reads the copies
 * back.
 */
#include "documents/TfKopie.h"

#include "data/Formats.h"
#include "platform/Messages.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <limits>

namespace {
// Accepts only whole numbers from 1 up to int's maximum: "5" gives 5, while "0", "-2" or a value
// above int's maximum give nothing.
std::optional<int> copiesOf(const QString &text)
{
    const auto n = fmt::parseInteger(text);
    if (!n || *n <= 0 || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}
} // namespace

TfKopie::TfKopie(Messages &messages, QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
          messages_(messages)
{
    setObjectName(QStringLiteral("TfKopie"));
    setWindowTitle(QStringLiteral("Drukowanie"));

    auto *label = new QLabel(QStringLiteral("Podaj liczbę kopii"), this);
    eIleEgz_ = new QLineEdit(QStringLiteral("1"), this);
    eIleEgz_->setObjectName(QStringLiteral("eIleEgz"));
    label->setBuddy(eIleEgz_);
    auto *print = new QPushButton(QStringLiteral("Drukuj"), this);
    print->setObjectName(QStringLiteral("bDrukuj"));
    print->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel->setObjectName(QStringLiteral("bAnuluj"));

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(eIleEgz_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(eIleEgz_, &QLineEdit::textChanged, this, &TfKopie::checkCopies);
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Sizes the dialog before centring, so rect() already has its final size.
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TfKopie::checkCopies()
{
    // Putting "1" back changes the text again; that change needs no second look.
    if (checking_ || copiesOf(eIleEgz_->text()))
        return;
    // setText below emits textChanged and re-enters this method; the flag makes that inner call
    // return at once.
    checking_ = true;
    messages_.warn(QStringLiteral("Niewłaściwa wartość."));
    eIleEgz_->setText(QStringLiteral("1"));
    eIleEgz_->selectAll();
    checking_ = false;
}

void TfKopie::setCopies(int copies)
{
    // The field starts at "1", so a proposal of 1 changes nothing, while a proposal of 0 changes
    // the text and brings the warning and the reset to 1.
    eIleEgz_->setText(QString::number(copies));
}

int TfKopie::copies() const
{
    // Falls back to 1 for text that fails the check.
    return copiesOf(eIleEgz_->text()).value_or(1);
}

std::optional<int> TfKopie::ask(Messages &messages, int proposed, QWidget *parent)
{
    TfKopie dialog(messages, parent);
    dialog.setCopies(proposed);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.copies();
}
