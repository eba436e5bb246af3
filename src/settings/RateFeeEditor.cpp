/*
 * Keeps the rate and fee lists in memory from loading until saving. Load fills each list from the
 * current stored rows. Submit and remove change the list and record deletions. Save turns the row
 * markers into UPDATE, INSERT and deactivating statements. A row change takes two steps: begin
 * stores the row index, then submit writes into that row and clears it; remove and load also clear
 * it. Amounts are kept as normalized shown texts, so duplicates are found by comparing texts.
 */
#include "settings/RateFeeEditor.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "data/Money.h"
#include "data/NextId.h"
#include "data/Settings.h"

#include <QSqlQuery>

namespace {

// The group may differ only in letter case, and every other text must be equal; comparing amounts
// as texts works only because both sides are already in their normalized form.
bool isDuplicateRate(const RateEntry &a, const RateEntry &b)
{
    return a.group.compare(b.group, Qt::CaseInsensitive) == 0 && a.period == b.period && a.price == b.price &&
           a.deposit == b.deposit && a.limit == b.limit && a.overLimit == b.overLimit;
}

bool isDuplicateFee(const FeeEntry &a, const FeeEntry &b)
{
    return a.title.compare(b.title, Qt::CaseInsensitive) == 0 && a.amount == b.amount;
}

// A stored amount in its shown form; a text that does not read as money is shown as stored.
QString shownAmount(const QString &stored)
{
    const auto m = Money::parse(stored);
    return m ? m->toString() : stored;
}

} // namespace

std::optional<QString> RateFeeEditor::normalizedMoney(const QString &text)
{
    const auto m = Money::parse(text);
    // Text that does not parse and any value below Money() are refused; a value equal to Money()
    // passes.
    if (!m || *m < Money())
        return std::nullopt;
    return m->toString();
}

std::optional<QString> RateFeeEditor::normalizedLimit(const QString &text)
{
    const auto v = fmt::parseNumber(text);
    // Only negatives and unparseable text are refused; fmt::general rewrites the value, so a typed
    // limit and a loaded limit take one form.
    if (!v || *v < 0.0)
        return std::nullopt;
    return fmt::general(*v);
}

QString RateFeeEditor::rateMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Incomplete: return QStringLiteral("Dane nie są kompletne.\rOperacja zostanie przerwana.");
    case Outcome::Invalid: return QStringLiteral("Niepoprawna wartość.");
    case Outcome::Duplicate: return QStringLiteral("Tak określona stawka została już wprowadzona.");
    // Accepted outcomes have no message and fall through to the empty string.
    case Outcome::Added:
    case Outcome::Changed: break;
    }
    return {};
}

QString RateFeeEditor::feeMessage(Outcome outcome)
{
    // Only the duplicate wording differs for fees; every other outcome reuses the rate texts.
    if (outcome == Outcome::Duplicate)
        return QStringLiteral("Tak określona opłata została już wprowadzona.");
    return rateMessage(outcome);
}

void RateFeeEditor::loadRates(Database &db)
{
    // Clearing the deleted rows and the pending change as well means a reload drops every unsaved
    // edit.
    rates_.clear();
    deletedRates_.clear();
    changingRate_.reset();
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("SELECT s_id, s_grupa, s_okres, s_kwota, s_kaucja, s_limit, s_km_ponad_limit FROM stawka "
                       "WHERE s_aktualny = 1 ORDER BY ") +
        db.dialect().storedOrder());
    // Each loaded row keeps its s_id as a positive marker, meaning stored and unchanged, and its
    // money and limit are put into the shown form so that they compare equal to normalized typed
    // entries.
    while (q.next()) {
        RateLine line;
        line.marker = q.value(0).toInt();
        line.entry = {q.value(1).toString(),
                      q.value(2).toString(),
                      Money::fromSql(q.value(3)).toString(),
                      Money::fromSql(q.value(4)).toString(),
                      fmt::general(q.value(5).toDouble()),
                      Money::fromSql(q.value(6)).toString()};
        rates_.append(line);
    }
}

void RateFeeEditor::loadFees(Database &db)
{
    fees_.clear();
    deletedFees_.clear();
    changingFee_.reset();
    const QList<FeeRow> stored = SettingsDictionary(db).currentFees();
    for (const FeeRow &f : stored)
        fees_.append({f.id, {f.title, shownAmount(f.amountText)}});
}

std::optional<RateEntry> RateFeeEditor::beginRateChange(int row)
{
    // An index outside the list, such as the grid's placeholder row, returns nothing and leaves a
    // change already in progress as it was.
    if (row < 0 || row >= rates_.size())
        return std::nullopt;
    changingRate_ = row;
    return rates_[row].entry;
}

std::optional<FeeEntry> RateFeeEditor::beginFeeChange(int row)
{
    if (row < 0 || row >= fees_.size())
        return std::nullopt;
    changingFee_ = row;
    return fees_[row].entry;
}

RateFeeEditor::Outcome RateFeeEditor::submitRate(const RateEntry &typed)
{
    // The period is the only field allowed to stay empty.
    if (typed.group.isEmpty() || typed.price.isEmpty() || typed.deposit.isEmpty() || typed.limit.isEmpty() ||
        typed.overLimit.isEmpty())
        return Outcome::Incomplete;
    const auto price = normalizedMoney(typed.price);
    const auto deposit = normalizedMoney(typed.deposit);
    const auto limit = normalizedLimit(typed.limit);
    const auto overLimit = normalizedMoney(typed.overLimit);
    if (!price || !deposit || !limit || !overLimit)
        return Outcome::Invalid;
    const RateEntry entry{typed.group, typed.period, *price, *deposit, *limit, *overLimit};

    // Every row of the group counts, not only the first one found.
    for (const RateLine &line : rates_)
        if (isDuplicateRate(line.entry, entry))
            return Outcome::Duplicate;

    // A stale index falls through to adding. A stored marker turns negative to mean UPDATE: 7
    // becomes -7 and stays -7 if the row changes again, while a 0 row stays 0 and is still
    // inserted. The duplicate loop also compares the row being changed, so submitting it with no
    // difference returns Duplicate.
    if (changingRate_ && *changingRate_ < rates_.size()) {
        RateLine &line = rates_[*changingRate_];
        if (line.marker > 0)
            line.marker = -line.marker;
        line.entry = entry;
        changingRate_.reset();
        return Outcome::Changed;
    }
    // New rows always go to the end with marker 0; RatesTab relies on this to select the last row.
    rates_.append({0, entry});
    changingRate_.reset();
    return Outcome::Added;
}

RateFeeEditor::Outcome RateFeeEditor::submitFee(const FeeEntry &typed)
{
    if (typed.title.isEmpty() || typed.amount.isEmpty())
        return Outcome::Incomplete;
    const auto amount = normalizedMoney(typed.amount);
    if (!amount)
        return Outcome::Invalid;
    const FeeEntry entry{typed.title, *amount};

    for (const FeeLine &line : fees_)
        if (isDuplicateFee(line.entry, entry))
            return Outcome::Duplicate;

    if (changingFee_ && *changingFee_ < fees_.size()) {
        FeeLine &line = fees_[*changingFee_];
        if (line.marker > 0)
            line.marker = -line.marker;
        line.entry = entry;
        changingFee_.reset();
        return Outcome::Changed;
    }
    fees_.append({0, entry});
    changingFee_.reset();
    return Outcome::Added;
}

void RateFeeEditor::removeRate(int row)
{
    if (row < 0 || row >= rates_.size())
        return;
    // The marker is recorded whatever its sign. Rows after this one shift down by one, so a
    // pending change index would be stale and is dropped.
    deletedRates_.append(rates_.takeAt(row).marker);
    changingRate_.reset();
}

void RateFeeEditor::removeFee(int row)
{
    if (row < 0 || row >= fees_.size())
        return;
    deletedFees_.append(fees_.takeAt(row).marker);
    changingFee_.reset();
}

bool RateFeeEditor::saveRates(Database &db) const
{
    // Positive markers cost no statement. A negative marker updates id -marker, and 0 inserts a
    // row under a fresh id.
    for (const RateLine &line : rates_) {
        if (line.marker > 0)
            continue;
        const RateEntry &e = line.entry;
        const auto price = Money::parse(e.price);
        const auto deposit = Money::parse(e.deposit);
        const auto limit = fmt::parseNumber(e.limit);
        const auto overLimit = Money::parse(e.overLimit);
        if (!price || !deposit || !limit || !overLimit)
            return false; // cannot happen: entries are checked when added
        if (line.marker < 0) {
            if (!db.ExecuteSql(
                    QStringLiteral("UPDATE stawka SET s_grupa = ?, s_okres = ?, s_kwota = ?, "
                                   "s_kaucja = ?, s_limit = ?, s_km_ponad_limit = ? WHERE s_id = ?"),
                    {e.group, e.period, price->toSql(), deposit->toSql(), *limit, overLimit->toSql(), -line.marker}))
                return false;
        } else {
            // NextId returning 0 counts as a failure and stops the save.
            const int id = NextId(db, QStringLiteral("STAWKA"));
            if (id == 0)
                return false;
            if (!db.ExecuteSql(QStringLiteral("INSERT INTO stawka (s_id, s_grupa, s_okres, s_kwota, s_kaucja, "
                                              "s_limit, s_km_ponad_limit, s_aktualny) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                               {id, e.group, e.period, price->toSql(), deposit->toSql(), *limit, overLimit->toSql()}))
                return false;
        }
    }
    // Deleted rows stay in the table with s_aktualny = 0, which keeps them out of loadRates. This
    // runs after the writes, and because nothing here changes the lists, the markers remain as
    // they were until a reload.
    for (int marker : deletedRates_) {
        if (marker == 0)
            continue; // never stored
        if (!db.ExecuteSql(QStringLiteral("UPDATE stawka SET s_aktualny = 0 WHERE s_id = ?"), {qAbs(marker)}))
            return false;
    }
    return true;
}

bool RateFeeEditor::saveFees(Database &db) const
{
    // Fee statements go through SettingsDictionary, with ids from the SLOWNIK counter; the marker
    // handling matches saveRates.
    SettingsDictionary dictionary(db);
    for (const FeeLine &line : fees_) {
        if (line.marker > 0)
            continue;
        if (line.marker < 0) {
            if (!dictionary.updateFee(-line.marker, line.entry.title, line.entry.amount))
                return false;
        } else {
            const int id = NextId(db, QStringLiteral("SLOWNIK"));
            if (id == 0 || !dictionary.insertFee(id, line.entry.title, line.entry.amount))
                return false;
        }
    }
    for (int marker : deletedFees_) {
        if (marker != 0 && !dictionary.deactivateFee(qAbs(marker)))
            return false;
    }
    return true;
}
