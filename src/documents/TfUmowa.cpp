/*
 * Builds the fixed-size work editor: one rich-text editor filling the widget edge to edge, whose
 * document callers fill and read through editor() or document().
 */
#include "documents/TfUmowa.h"

#include <QTextEdit>
#include <QVBoxLayout>

TfUmowa::TfUmowa(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfUmowa"));
    setFixedSize(644, 464);
    reUmowa_ = new QTextEdit(this);
    reUmowa_->setObjectName(QStringLiteral("reUmowa"));
    reUmowa_->setAcceptRichText(true);
    reUmowa_->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reUmowa_);
}

QTextDocument *TfUmowa::document() const
{
    return reUmowa_->document();
}
