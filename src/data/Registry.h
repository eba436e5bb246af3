#pragma once

#include <QString>
#include <QVariant>

class Messages;

// Writes one value under the current user's settings of "Welkor Software" / subkey.
// Text, whole numbers and booleans keep their type; floating values and date-times are stored
// as their 8-byte form. Any other type is refused with "Błąd: WriteToHKCU".
bool WriteToHKCU(const QString &subkey, const QString &valueName, const QVariant &value, Messages &messages);
