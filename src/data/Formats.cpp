/*
 * Converts numbers, dates, times and colours between the Polish text the office types and reads
 * and the values the database binds and stores. One Polish locale and one collator are built on
 * first use and shared; the grouping-free formatters copy the locale and switch grouping off only
 * in their copy.
 */
#include "data/Formats.h"

#include "data/Money.h"

#include <QColor>
#include <cmath>

namespace fmt {

const QLocale &polish()
{
    // DefaultNumberOptions keeps the group separator on, unlike the copies made in
    // withoutGrouping.
    static const QLocale locale = [] {
        QLocale l(QLocale::Polish, QLocale::Poland);
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return locale;
}

const QCollator &polishCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        // Numeric mode compares runs of digits as numbers, so a name ending in 2 sorts before one
        // ending in 10.
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

namespace {

// Round half away from zero to two decimals, as money is always shown.
double round2(double v)
{
    // Example: 12.125 scales to exactly 1212.5, which rounds to 1213, giving 12.13.
    return std::round(v * 100.0) / 100.0;
}

QString withoutGrouping(double value, char format, int precision)
{
    QLocale l = polish();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, format, precision);
}

} // namespace

QString fixed2(double value)
{
    double r = round2(value);
    // A negative value that rounds to zero, e.g. -0.004, yields -0.0, which compares equal to 0.0;
    // the assignment drops the sign.
    if (r == 0.0)
        r = 0.0; // no "-0,00"
    return withoutGrouping(r, 'f', 2);
}

QString grouped2(double value)
{
    // Groups of three from the first thousand on (the locale's own rule would leave 1234 ungrouped).
    return Money::fromDouble(value).toGroupedString();
}

QString general(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString s = withoutGrouping(value, 'g', 15);
    return s;
}

std::optional<double> parseNumber(const QString &text)
{
    QString t = text.trimmed();
    // Spaces, no-break spaces and narrow no-break spaces are all taken as grouping; then the comma
    // becomes a full stop for the C locale, so "1 234,5" reads as 1234.5, while "1.234,5" becomes
    // "1.234.5" and is refused.
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Overflow to infinity and NaN are refused.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> parseInteger(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString date(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString time(const QTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return d;
}

QVariant sqlDate(const QDate &d)
{
    // A null value of string type, so the bound parameter is NULL.
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant sqlTime(const QTime &t)
{
    return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant(QMetaType(QMetaType::QString));
}

QDate fromSqlDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Only the first ten characters are read, so a stored timestamp still gives its date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QTime fromSqlTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    QTime t = QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(v.toString(), QStringLiteral("HH:mm"));
    return t;
}

QString registerNumber(qint64 n)
{
    // Eight is a minimum width: 42 gives "00000042", a longer number is not cut.
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

int colorToInt(const QColor &c)
{
    // Example: red 255, green 128, blue 0 gives 255 + 128·256 = 33023.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor colorFromInt(int value)
{
    if (value < 0)
        return QColor(Qt::black); // a named system colour; shown as the text colour
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace fmt
