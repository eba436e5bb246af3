#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

// An amount in złoty held exactly as whole grosze. Stored in the database as INTEGER grosze.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromGrosze(qint64 grosze) { return Money(grosze); }
    // Rounds half away from zero to whole grosze.
    static Money fromDouble(double zloty);
    // A typed amount: comma or full stop as the decimal separator. Nothing for bad input.
    static std::optional<Money> parse(const QString &text);
    // A stored value (INTEGER grosze); NULL reads as zero.
    static Money fromSql(const QVariant &value);

    constexpr qint64 grosze() const { return grosze_; }
    double toDouble() const { return double(grosze_) / 100.0; }
    QVariant toSql() const { return QVariant(qlonglong(grosze_)); }

    // "0.00" the Polish way: "1234,50".
    QString toString() const;
    // "#,##0.00" the Polish way: "1 234,50" with a non-breaking space.
    QString toGroupedString() const;

    constexpr bool isZero() const { return grosze_ == 0; }
    constexpr Money operator+(Money o) const { return Money(grosze_ + o.grosze_); }
    constexpr Money operator-(Money o) const { return Money(grosze_ - o.grosze_); }
    constexpr Money operator-() const { return Money(-grosze_); }
    Money &operator+=(Money o)
    {
        grosze_ += o.grosze_;
        return *this;
    }
    Money &operator-=(Money o)
    {
        grosze_ -= o.grosze_;
        return *this;
    }
    // Multiplies and rounds to grosze, half away from zero.
    Money times(double factor) const;
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 grosze) : grosze_(grosze) {}
    qint64 grosze_ = 0;
};
