/*
 * Keeps the database aliases as sections of an INI file read through QSettings. Every method opens
 * the file anew, so nothing is cached between calls and a change made by another process is seen
 * on the next call. EnsureAlias combines exists, path and write to decide whether start-up may
 * continue, and repairs the alias when allowed.
 */
#include "data/Alias.h"

#include "platform/Messages.h"

#include <QSettings>

namespace {
// Appended to both refusals in EnsureAlias, after the '\r' that ends their first line.
const QString closing = QStringLiteral("Skontaktuj się z administratorem systemu lub zapoznaj "
                                       "się z dokumentacją oprogramowania (pliki *.txt)");
}

bool AliasConfig::exists(const QString &alias) const
{
    QSettings s(file_, QSettings::IniFormat);
    // An alias is present only as a top-level section of the file; a bare key of the same name
    // does not count.
    return s.childGroups().contains(alias);
}

QString AliasConfig::path(const QString &alias) const
{
    QSettings s(file_, QSettings::IniFormat);
    return s.value(alias + QStringLiteral("/PATH")).toString();
}

DatabaseAddress AliasConfig::server(const QString &alias) const
{
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(alias);
    DatabaseAddress a;
    // Matched regardless of case; a missing or different DRIVER leaves the default address, which
    // names the embedded engine.
    if (s.value(QStringLiteral("DRIVER")).toString().compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) != 0)
        return a;
    a.engine = Engine::Postgres;
    a.host = s.value(QStringLiteral("HOST")).toString();
    // A missing PORT falls back to 5432; a non-numeric value reads as 0.
    a.port = s.value(QStringLiteral("PORT"), 5432).toInt();
    a.name = s.value(QStringLiteral("DATABASE")).toString();
    a.user = s.value(QStringLiteral("USER")).toString();
    return a;
}

bool AliasConfig::write(const QString &alias, const QString &path)
{
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(alias);
    s.setValue(QStringLiteral("PATH"), path);
    // DRIVER is written only when absent, so a POSTGRESQL alias keeps its server when the folder
    // changes.
    if (s.value(QStringLiteral("DRIVER")).toString().isEmpty())
        s.setValue(QStringLiteral("DRIVER"), QStringLiteral("SQLITE"));
    s.endGroup();
    // sync() flushes now, so status() reflects a failed write rather than a deferred one.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool AliasConfig::EnsureAlias(bool checkOnly, bool update, bool strict, const QString &wanted, const QString &alias,
                              Messages &messages)
{
    const bool present = exists(alias);
    if (checkOnly && !present) {
        messages.error(QStringLiteral("Brak aliasu (\"%1\") w BDE.\r").arg(alias) + closing);
        return false;
    }
    bool differs = false;
    // Compared as plain strings, so "C:/Baza" and "C:/Baza/" differ.
    if (present && path(alias) != wanted) {
        if (strict) {
            messages.error(QStringLiteral("Alias (\"%1\") odwoluje się do innej lokalizacji bazy niż jest "
                                          "zainstalowany program.\r")
                               .arg(alias) +
                           closing);
            return false;
        }
        differs = true;
    }
    // With update false a differing path is accepted and true is still returned.
    if (update && (differs || !present))
        write(alias, wanted);
    return true;
}
