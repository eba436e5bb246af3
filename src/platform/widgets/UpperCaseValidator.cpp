/*
 * Capitalises the whole text on every edit and accepts any input.
 */
#include "platform/widgets/UpperCaseValidator.h"

QValidator::State UpperCaseValidator::validate(QString &input, int &) const
{
    input = input.toUpper();
    return Acceptable;
}
