#pragma once

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

// Numbers and dates as the office sees them (Polish: decimal comma, grouping with a
// non-breaking space, dd.mm.yyyy) and as the database stores them (ISO dates, HH:MM:SS times).
namespace fmt {

const QLocale &polish();
// Polish alphabetical order, ignoring letter case; for lists sorted by name.
const QCollator &polishCollator();

// "0.00": two decimals, no grouping ("1234,50").
QString fixed2(double value);
// "#,##0.00": two decimals, groups of three separated by a non-breaking space ("1 234,50").
QString grouped2(double value);
// The general number format: up to 15 significant digits, no grouping, no trailing zeros ("50,4").
QString general(double value);

// A typed number: a comma or a full stop as the decimal separator, surrounding blanks and
// grouping spaces ignored. Empty or anything else gives nothing.
std::optional<double> parseNumber(const QString &text);
// A typed whole number (no decimals); used for counts, days and register numbers.
std::optional<qint64> parseInteger(const QString &text);

// "dd.mm.yyyy"; an invalid date gives an empty text.
QString date(const QDate &d);
// "hh:mm:ss".
QString time(const QTime &t);
// Reads "dd.mm.yyyy" (also d.m.yyyy); an invalid text gives an invalid date.
QDate parseDate(const QString &text);

// Values bound into statements: a date as ISO text or NULL, a time as HH:MM:SS.
QVariant sqlDate(const QDate &d);
QVariant sqlTime(const QTime &t);
QDate fromSqlDate(const QVariant &v);
QTime fromSqlTime(const QVariant &v);

// Register numbers of clients, cars and trailers: eight digits with leading zeros.
QString registerNumber(qint64 n);

// Colours stored as integers with red in the lowest byte.
int colorToInt(const QColor &c);
QColor colorFromInt(int value);

} // namespace fmt
