#pragma once

#include <QList>
#include <QString>
#include <optional>

class Database;

// The texts of one rate as the entry fields and the grid hold them.
struct RateEntry {
    QString group;
    QString period;
    QString price;     // per day, "0,00"
    QString deposit;   // "0,00"
    QString limit;     // km per day, "300" or "250,5"
    QString overLimit; // per km over the limit, "0,00"

    bool operator==(const RateEntry &) const = default;
};

struct FeeEntry {
    QString title;
    QString amount; // "0,00"

    bool operator==(const FeeEntry &) const = default;
};

// A grid row and its marker: a positive id is a stored row left as it is, a negative id a
// stored row changed here, 0 a row not stored yet.
struct RateLine {
    int marker = 0;
    RateEntry entry;
};

struct FeeLine {
    int marker = 0;
    FeeEntry entry;
};

// The price list being edited in the settings window: the current rates and fees, the
// changes made to them and the rows deleted, kept in memory until they are saved.
class RateFeeEditor {
public:
    enum class Outcome { Added, Changed, Incomplete, Invalid, Duplicate };

    // Fills the list from the table; forgets changes, deleted rows and a change in progress.
    void loadRates(Database &db);
    void loadFees(Database &db);

    const QList<RateLine> &rates() const { return rates_; }
    const QList<FeeLine> &fees() const { return fees_; }
    const QList<int> &deletedRates() const { return deletedRates_; }
    const QList<int> &deletedFees() const { return deletedFees_; }

    // Starts changing a row: the entry to put into the fields, or nothing for a row that
    // does not exist.
    std::optional<RateEntry> beginRateChange(int row);
    std::optional<FeeEntry> beginFeeChange(int row);
    // The row being changed, if any.
    std::optional<int> changingRate() const { return changingRate_; }
    std::optional<int> changingFee() const { return changingFee_; }
    void endRateChange() { changingRate_.reset(); }
    void endFeeChange() { changingFee_.reset(); }

    // Adds the entry, or writes it into the row being changed. Money and the limit are
    // taken in their shown form ("12" becomes "12,00").
    Outcome submitRate(const RateEntry &entry);
    Outcome submitFee(const FeeEntry &entry);

    // Removes a row and remembers its marker; ends a change in progress.
    void removeRate(int row);
    void removeFee(int row);

    // Writes what changed. Runs inside the caller's transaction and stops at the first
    // refused statement (already reported); returns false then. The lists are left as they
    // are, so a failed save can be repeated.
    bool saveRates(Database &db) const;
    bool saveFees(Database &db) const;

    // The shown form of a typed amount ("12" -> "12,00", "3.5" -> "3,50"); nothing for a
    // negative amount or a text that is not a number.
    static std::optional<QString> normalizedMoney(const QString &text);
    // The shown form of a typed kilometre limit ("300", "250,5"); nothing when negative or
    // not a number.
    static std::optional<QString> normalizedLimit(const QString &text);

    // The message for a refused entry; empty for an accepted one.
    static QString rateMessage(Outcome outcome);
    static QString feeMessage(Outcome outcome);

private:
    QList<RateLine> rates_;
    QList<FeeLine> fees_;
    QList<int> deletedRates_;
    QList<int> deletedFees_;
    std::optional<int> changingRate_;
    std::optional<int> changingFee_;
};
