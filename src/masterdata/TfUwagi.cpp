/*
 * Edits one free-text note in a modal box with Zapisz and Anuluj buttons. The caller sets the
 * text, runs exec and reads text() back only when the result is Accepted. Zapisz maps to accept
 * and Anuluj to reject, so the result code is the only sign of which was pressed.
 */
#include "masterdata/TfUwagi.h"

#include "masterdata/FormHelpers.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfUwagi::TfUwagi(QWidget *parent) : QDialog(parent), memo_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TfUwagi"));
    setWindowTitle(QStringLiteral("Uwagi"));
    resize(420, 300);
    memo_->setObjectName(QStringLiteral("mUwagi"));
    memo_->setTabChangesFocus(true); // Tab moves on; the notes never hold a tab
    auto *top = new QVBoxLayout(this);
    // Stretch factor 1 gives the memo all spare height, so the buttons keep their size when the
    // box is resized.
    top->addWidget(memo_, 1);
    auto *buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QPushButton *save = Form::button(this, QStringLiteral("bZapisz"), QStringLiteral("Zapisz"));
    QPushButton *cancel = Form::button(this, QStringLiteral("bAnuluj"), QStringLiteral("Anuluj"));
    buttons->addWidget(save, 1);
    buttons->addWidget(cancel, 1);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfUwagi::setText(const QString &text)
{
    memo_->clear();
    memo_->setPlainText(text);
}

QString TfUwagi::text() const
{
    return memo_->toPlainText();
}
