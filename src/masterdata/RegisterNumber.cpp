/*
 * Number-box rules for the register dialogs. normalise reads a typed number, and check turns it
 * into the box text and warnings, falling back to nextFree or the loaded number. after gives the
 * number past the highest one stored.
 */
#include "masterdata/RegisterNumber.h"

#include "data/Formats.h"

namespace RegisterNumber {

std::optional<QString> normalise(const QString &typed)
{
    const auto n = fmt::parseInteger(typed);
    // Example: 123 passes, while 100000000 and -5 are refused.
    if (!n || *n < 0 || *n > 99999999)
        return std::nullopt;
    return fmt::registerNumber(*n);
}

NumberCheck check(const QString &typed, const QString &loadedNr, const QString &kindWord,
                  const std::function<QString()> &nextFree, const std::function<bool(const QString &)> &isTaken)
{
    NumberCheck out;
    if (const auto nr = normalise(typed)) {
        out.text = *nr;
    } else {
        out.text = nextFree();
        out.warnings << MasterText::invalidValue;
        out.refocus = true;
    }
    // When editing, the number the record was loaded with never counts as taken.
    if (out.text == loadedNr || !isTaken(out.text))
        return out;
    if (!loadedNr.isEmpty()) {
        out.warnings << QStringLiteral("Podany numer istnieje już bazie. \rNumer nie zostanie zmieniony.");
        out.text = loadedNr;
    } else {
        const QString free = nextFree();
        out.warnings << QStringLiteral("Podany numer istnieje już bazie. \rNajwyższy wolny numer %1 to %2.\r"
                                       "Numer zostanie zmieniony.")
                            .arg(kindWord, free);
        out.text = free;
    }
    return out;
}

QString after(const QVariant &highest)
{
    if (highest.isNull() || highest.toString().isEmpty())
        return fmt::registerNumber(1);
    const auto n = fmt::parseInteger(highest.toString());
    // Example: a highest of 41 gives fmt::registerNumber(42). Text that does not parse starts
    // again at 1.
    return fmt::registerNumber(n ? *n + 1 : 1);
}

} // namespace RegisterNumber

namespace MasterText {

QString listDate(const QDate &d)
{
    return d.isValid() ? fmt::date(d) : noDate;
}

} // namespace MasterText
