#pragma once

#include <QString>

// The operator's manual: an HTML book the build puts into the program folder.
namespace help {

// programFolder + "Pomoc/index.html"
QString helpFilePath(const QString &programFolder);

// Opens the manual with the system's default viewer. Does nothing, and returns false, when the
// manual is not there.
bool openHelp(const QString &programFolder);

} // namespace help
