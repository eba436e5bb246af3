/*
 * Derives the three runtime folders from the executable's folder, each with forward slashes and a
 * trailing slash.
 */
#include "data/AppContext.h"

#include "data/Database.h"

#include <QDir>

namespace {
// For example, "C:\Prog" becomes "C:/Prog/"; "C:/Prog/" is unchanged.
QString withSlash(QString path)
{
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QString RuntimeFolders::databaseFile() const
{
    return databaseFolder + Database::fileName();
}

RuntimeFolders RuntimeFolders::forProgramFolder(const QString &programFolder)
{
    RuntimeFolders f;
    f.programFolder = withSlash(programFolder);
    f.databaseFolder = f.programFolder + QStringLiteral("Baza/");
    f.workingFolder = f.programFolder + QStringLiteral("tempDrivana/");
    f.sharedFolder = f.programFolder;
    return f;
}
