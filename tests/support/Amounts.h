#pragma once

#include "data/Money.h"
#include "settlement/Decimal.h"

#include <QString>

// Amounts and decimals written in a test as the operator types them ("12,50", "0,5"); a text
// that does not read is a fault of the test itself.
inline Money zl(const char *text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

inline Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromUtf8(text)).value();
}
