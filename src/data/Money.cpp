#include "data/Money.h"

#include "data/Formats.h"

#include <algorithm>
#include <cmath>

Money Money::fromDouble(double zloty)
{
    // Far from half a grosz the decimal form below cannot change how the value rounds (it moves
    // it by less than a millionth of a grosz), so most amounts skip it.
    const double x = zloty * 100.0;
    if (std::isfinite(x) && std::fabs(x) < 1e15 &&
        std::fabs(std::fabs(x - std::trunc(x)) - 0.5) > std::fabs(x) * 1e-13 + 1e-9)
        return Money(qint64(std::round(x)));
    // Take the value through its shortest decimal form first so that 0.285 is 28.5 grosze,
    // not 28.4999..., then round half away from zero.
    const double g = std::round(QString::number(zloty * 100.0, 'g', 15).toDouble());
    return Money(qint64(g));
}

std::optional<Money> Money::parse(const QString &text)
{
    // Read digit by digit, so that "0,285" is 29 grosze exactly and no binary fraction creeps in.
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 whole = 0;
    int wholeDigits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        if (++wholeDigits > 13)
            return std::nullopt;
        whole = whole * 10 + (t[i++].unicode() - '0');
    }
    qint64 cents = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < t.size() && (t[i] == QLatin1Char(',') || t[i] == QLatin1Char('.'))) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            const int digit = t[i++].unicode() - '0';
            if (fractionDigits < 2)
                cents = cents * 10 + digit;
            else if (fractionDigits == 2)
                roundUp = digit >= 5; // half away from zero: the third decimal decides
            ++fractionDigits;
        }
    }
    if (i != t.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    for (int d = std::min(fractionDigits, 2); d < 2; ++d)
        cents *= 10;
    const qint64 grosze = whole * 100 + cents + (roundUp ? 1 : 0);
    return Money(negative ? -grosze : grosze);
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
