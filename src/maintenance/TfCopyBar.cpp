/*
 * A progress window that maps any 64-bit count onto a fixed 0 to 1000 bar, painting at once rather
 * than waiting for the event loop.
 */
#include "maintenance/TfCopyBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfCopyBar::TfCopyBar(QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfCopyBar"));
    setWindowTitle(QStringLiteral("Postęp procesu"));
    Label1 = new QLabel(QStringLiteral("Proszę czekać ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    // The bar counts in thousandths, so that byte counts beyond an int still fit.
    Bar->setRange(0, 1000);
    Bar->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Bar);
    setFixedSize(360, 90);
}

void TfCopyBar::begin(const QString &text, qint64 maximum)
{
    // At least 1, so setValue never divides by zero; a maximum of 0 shows an empty bar.
    maximum_ = std::max<qint64>(1, maximum);
    Label1->setText(text);
    Bar->setValue(0);
    show();
    raise();
    repaint();
}

void TfCopyBar::setValue(qint64 value)
{
    // Example: maximum 5,000,000,000 and value 2,500,000,000 give 500; repainting only when the
    // thousandth changes keeps frequent calls cheap.
    const int v = int(std::clamp<qint64>(value, 0, maximum_) * 1000 / maximum_);
    if (v != Bar->value()) {
        Bar->setValue(v);
        repaint();
    }
}

void TfCopyBar::end()
{
    hide();
}
