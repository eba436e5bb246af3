#pragma once

#include "data/Money.h"

#include <QString>
#include <compare>
#include <optional>

// An exact decimal with six places, for what may hold a fraction but is no amount of money: days
// of a return, odometer readings, the daily kilometre limit, a discount in per cent.
class Decimal {
public:
    static constexpr qint64 Scale = 1000000;

    constexpr Decimal() = default;
    static constexpr Decimal whole(qint64 n) { return Decimal(n * Scale); }
    static constexpr Decimal fromUnits(qint64 units) { return Decimal(units); }
    // Through the value's shortest decimal form, so that a stored 0.15 or 50.4 stays exact.
    static Decimal fromDouble(double value);
    // A typed number as the boxes accept it ("2,5", "2.5"); nothing for bad input.
    static std::optional<Decimal> parse(const QString &text);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return double(units_) / double(Scale); }
    // The general number format of the program: "2,5", "1050,4", "0".
    QString toString() const;

    // The smallest whole number not below the value.
    qint64 ceil() const;
    // Rounded to six places, half away from zero.
    Decimal times(Decimal other) const;
    // The amount times this factor, rounded to grosze half away from zero.
    Money of(Money amount) const;
    // This many per cent of the amount, rounded to grosze half away from zero.
    Money percentOf(Money amount) const;

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Decimal operator+(Decimal o) const { return Decimal(units_ + o.units_); }
    constexpr Decimal operator-(Decimal o) const { return Decimal(units_ - o.units_); }
    constexpr auto operator<=>(const Decimal &) const = default;

private:
    constexpr explicit Decimal(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};
