#include "maintenance/HelpFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace help {

QString helpFilePath(const QString &programFolder)
{
    return programFolder + QStringLiteral("Pomoc/index.html");
}

bool openHelp(const QString &programFolder)
{
    const QString path = helpFilePath(programFolder);
    if (!QFileInfo(path).isFile())
        return false;
    // A browser holds no lock on the page, so a manual already open is simply shown again.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace help
