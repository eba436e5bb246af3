#pragma once

#include <QString>

// How the program was put on this computer. A package installs a marker file beside the program;
// without one the program runs from its own folder, which then holds the office's data as well.
// Whether a folder can be written decides nothing: root can write /usr, and a write-protected
// program folder on a stick must still say what it always said.
struct Installation {
    bool installed = false;
    QString sharedFolder;   // the manual, the default templates and drivanatodo.cfg; ends in '/'
    QString computerOffice; // the office every account of this computer shares; ends in '/'

    static QString markerName();
    // Reads the marker beside the program. Relative paths in it are taken from the program folder,
    // so a package unpacked anywhere finds its own shared files.
    static Installation forProgramFolder(const QString &programFolder);
    // The default templates a new database folder gets.
    QString templatesFolder() const;
};
