#pragma once

#include <QString>

class Messages;

// The operator's manual: an HTML book the build puts into the program folder.
namespace help {

// programFolder + "Pomoc/index.html"
QString helpFilePath(const QString &programFolder);

// Opens the manual with the system's default viewer. Does nothing, and returns false, when the
// manual is not there; says so when no program on the computer would show it.
bool openHelp(const QString &programFolder, Messages &messages);

// "Nie można otworzyć podręcznika..." with the manual's path.
QString cannotOpenText(const QString &path);

} // namespace help
