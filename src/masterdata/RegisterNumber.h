#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What happens to a number box when the operator leaves it.
struct NumberCheck {
    QString text;         // what the box shows afterwards
    QStringList warnings; // shown in this order
    bool refocus = false; // the focus goes back into the box
};

namespace RegisterNumber {

// A typed register number rewritten as eight digits; nothing when it does not read as a
// whole number of at most eight digits (a negative number does not read either).
std::optional<QString> normalise(const QString &typed);

// The check of a dialog's number box. loadedNr is the number the record was loaded with
// (empty for a new record); kindWord names the register in the message ("klienta",
// "samochodu", "przyczepy"). isTaken asks whether a current record holds the number.
NumberCheck check(const QString &typed, const QString &loadedNr, const QString &kindWord,
                  const std::function<QString()> &nextFree, const std::function<bool(const QString &)> &isTaken);

// The next free number after the highest stored one (empty when there is none).
QString after(const QVariant &highest);

} // namespace RegisterNumber

namespace MasterText {
inline const QString invalidValue = QStringLiteral("Niepoprawna wartość.");
// How the lists show a missing date.
inline const QString noDate = QStringLiteral("    -  -  ");
QString listDate(const QDate &d);
} // namespace MasterText
