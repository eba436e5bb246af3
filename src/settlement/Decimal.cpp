#include "settlement/Decimal.h"

#include "data/Formats.h"

#include <cmath>

namespace {

// Wide enough for the product of two six-place values.
__extension__ typedef __int128 Wide;

// n / d rounded half away from zero; d > 0.
qint64 divideRounded(Wide n, Wide d)
{
    const Wide q = (n < 0 ? -n : n);
    const Wide r = (q + d / 2) / d;
    return qint64(n < 0 ? -r : r);
}

} // namespace

Decimal Decimal::fromDouble(double value)
{
    return Decimal(qint64(std::round(QString::number(value * double(Scale), 'g', 15).toDouble())));
}

std::optional<Decimal> Decimal::parse(const QString &text)
{
    const auto v = fmt::parseNumber(text);
    // Beyond this a box holds no sensible day, reading or percentage, and six places would overflow.
    if (!v || std::fabs(*v) > 1e12)
        return std::nullopt;
    return fromDouble(*v);
}

QString Decimal::toString() const
{
    return fmt::general(toDouble());
}

qint64 Decimal::ceil() const
{
    const qint64 w = units_ / Scale;
    return units_ > 0 && units_ % Scale != 0 ? w + 1 : w;
}

Decimal Decimal::times(Decimal other) const
{
    return Decimal(divideRounded(Wide(units_) * other.units_, Scale));
}

Money Decimal::of(Money amount) const
{
    return Money::fromGrosze(divideRounded(Wide(amount.grosze()) * units_, Scale));
}

Money Decimal::percentOf(Money amount) const
{
    return Money::fromGrosze(divideRounded(Wide(amount.grosze()) * units_, Wide(Scale) * 100));
}
