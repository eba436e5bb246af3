/*
 * Amount boxes read through Money::parse. check either rewrites the box in its canonical form or
 * refuses it, and install repeats check each time focus leaves the box.
 */
#include "widgets/AmountBox.h"

#include "platform/Messages.h"
#include "platform/widgets/FocusExit.h"

#include <QLineEdit>

namespace AmountBox {

Money value(const QLineEdit *box)
{
    return Money::parse(box->text()).value_or(Money());
}

void setValue(QLineEdit *box, Money amount)
{
    box->setText(amount.toString());
}

bool check(QLineEdit *box, Messages &messages, Sign sign, const QString &resetText)
{
    const auto v = Money::parse(box->text());
    if (v && (sign == Sign::Any || *v >= Money())) {
        // The text is set only when its form differs from the canonical one.
        if (v->toString() != box->text())
            box->setText(v->toString());
        return true;
    }
    box->setText(resetText);
    messages.warn(QStringLiteral("Niepoprawna wartość."));
    // The box keeps the focus with its text selected, so the operator's next typing replaces the
    // reset text.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

void install(QLineEdit *box, Messages &messages, Sign sign, std::function<void()> after)
{
    FocusExit::install(box, [box, &messages, sign, after = std::move(after)] {
        // `after` runs even when check refused the text and reset the box.
        check(box, messages, sign);
        if (after)
            after();
    });
}

} // namespace AmountBox
