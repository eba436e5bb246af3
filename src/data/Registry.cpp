#include "data/Registry.h"

#include "platform/Messages.h"

#include <QDateTime>
#include <QSettings>
#include <cstring>

namespace {

QByteArray eightBytes(double v)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

// Days since 30.12.1899 with the time as the fraction, the usual office form of a date-time.
double officeDateTime(const QDateTime &dt)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return double(epoch.msecsTo(dt)) / 86400000.0;
}

} // namespace

bool WriteToHKCU(const QString &subkey, const QString &valueName, const QVariant &value, Messages &messages)
{
    QVariant stored;
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Bool: stored = value; break;
    case QMetaType::Double:
    case QMetaType::Float: stored = eightBytes(value.toDouble()); break;
    case QMetaType::QDateTime: stored = eightBytes(officeDateTime(value.toDateTime())); break;
    case QMetaType::QDate: stored = eightBytes(officeDateTime(QDateTime(value.toDate(), QTime(0, 0)))); break;
    default: messages.warn(QStringLiteral("Błąd: WriteToHKCU")); return false;
    }
    QSettings s(QStringLiteral("Welkor Software"), subkey);
    // The start-up writes the same values every time; rewriting the file (and waiting for the
    // disk) is needed only when one of them changed.
    if (s.contains(valueName) && s.value(valueName) == stored)
        return true;
    s.setValue(valueName, stored);
    s.sync();
    return s.status() == QSettings::NoError;
}
