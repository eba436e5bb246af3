#include "maintenance/HelpFile.h"

#include "platform/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace help {

QString helpFilePath(const QString &programFolder)
{
    return programFolder + QStringLiteral("Pomoc/index.html");
}

QString cannotOpenText(const QString &path)
{
    return QStringLiteral("Nie można otworzyć podręcznika...\r%1").arg(QDir::toNativeSeparators(path));
}

bool openHelp(const QString &programFolder, Messages &messages)
{
    const QString path = helpFilePath(programFolder);
    if (!QFileInfo(path).isFile())
        return false;
    // A browser holds no lock on the page, so a manual already open is simply shown again.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    // No browser or viewer is set up for the page: the key must not seem dead.
    messages.warn(cannotOpenText(path));
    return false;
}

} // namespace help
