#include "data/Money.h"

#include "data/Formats.h"

#include <cmath>

Money Money::fromDouble(double zloty)
{
    // Take the value through its shortest decimal form first so that 0.285 is 28.5 grosze,
    // not 28.4999..., then round half away from zero.
    const double g = std::round(QString::number(zloty * 100.0, 'g', 15).toDouble());
    return Money(qint64(g));
}

std::optional<Money> Money::parse(const QString &text)
{
    const auto v = fmt::parseNumber(text);
    if (!v || std::fabs(*v) > 1e13)
        return std::nullopt;
    return fromDouble(*v);
}

Money Money::fromSql(const QVariant &value)
{
    return value.isNull() ? Money() : Money(value.toLongLong());
}

QString Money::toString() const
{
    const qint64 a = grosze_ < 0 ? -grosze_ : grosze_;
    const QString digits = QStringLiteral("%1,%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
    return grosze_ < 0 ? QLatin1Char('-') + digits : digits;
}

QString Money::toGroupedString() const
{
    const qint64 a = grosze_ < 0 ? -grosze_ : grosze_;
    QString whole = QString::number(a / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QChar(0x00A0));
    const QString s = whole + QLatin1Char(',') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return grosze_ < 0 ? QLatin1Char('-') + s : s;
}

Money Money::times(double factor) const
{
    return fromDouble(toDouble() * factor);
}
