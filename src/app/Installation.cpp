/*
 * Reads the marker file beside the program into an Installation. Without the marker, installed
 * stays false and both folders stay empty, so templates come from the built-in resources.
 */
#include "app/Installation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// An empty path stays empty, meaning no folder. Otherwise the path is resolved against base,
// cleaned, and given a trailing slash: "share" under /opt/d becomes "/opt/d/share/".
QString folderPath(const QDir &base, const QString &path)
{
    if (path.isEmpty())
        return {};
    QString result = QDir::cleanPath(base.absoluteFilePath(path));
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}
} // namespace

QString Installation::markerName()
{
    return QStringLiteral("drivana-installed.ini");
}

Installation Installation::forProgramFolder(const QString &programFolder)
{
    Installation result;
    const QDir dir(programFolder);
    const QString marker = dir.filePath(markerName());
    if (!QFileInfo(marker).isFile())
        return result;
    const QSettings values(marker, QSettings::IniFormat);
    result.installed = true;
    result.sharedFolder = folderPath(dir, values.value(QStringLiteral("Paths/Shared")).toString());
    result.computerOffice = folderPath(dir, values.value(QStringLiteral("Paths/ComputerOffice")).toString());
    return result;
}

QString Installation::templatesFolder() const
{
    const QString shipped = sharedFolder + QStringLiteral("szablony");
    // The installed check matters because when the program is not installed sharedFolder is empty
    // and "szablony" would be a relative path.
    if (installed && QFileInfo(shipped).isDir())
        return shipped;
    return QStringLiteral(":/defaults");
}
