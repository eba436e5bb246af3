#pragma once

#include "data/Money.h"

#include <QString>
#include <functional>

class Messages;
class QLineEdit;

// The one amount box of the program: a line edit holding złoty with two decimals. What the
// operator typed is read exactly (comma or full stop), a good amount is rewritten "1234,50",
// anything else brings "Niepoprawna wartość.", the reset text and the focus back.
namespace AmountBox {

enum class Sign { NotNegative, Any };

// The amount shown in the box; 0 when it cannot be read.
Money value(const QLineEdit *box);
void setValue(QLineEdit *box, Money amount);
// Checks the box now; false when the text was refused and reset.
bool check(QLineEdit *box, Messages &messages, Sign sign = Sign::NotNegative,
           const QString &resetText = QStringLiteral("0,00"));
// Checks the box each time it is left, then runs `after` (for example a recomputation).
void install(QLineEdit *box, Messages &messages, Sign sign = Sign::NotNegative, std::function<void()> after = {});

} // namespace AmountBox
