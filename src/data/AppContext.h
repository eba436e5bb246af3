#pragma once

#include "data/Settings.h"

#include <QString>

class Clock;
class Database;
class Messages;
class Printing;

// The three runtime folders, each ending in a slash.
struct RuntimeFolders {
    QString programFolder;  // folder of the executable
    QString databaseFolder; // where the alias points: tables, templates, letterhead, Backups/
    QString workingFolder;  // program folder + "tempDrivana/"
    QString sharedFolder;   // what ships with the program (the manual): the program folder, or the
                            // installed program's shared folder

    QString databaseFile() const;
    static RuntimeFolders forProgramFolder(const QString &programFolder);
};

// What every window needs, handed over explicitly instead of through globals.
struct AppContext {
    RuntimeFolders folders;
    Database *db = nullptr;
    Messages *messages = nullptr;
    Clock *clock = nullptr;
    Printing *printing = nullptr;
    // Formatting of the four printed documents, loaded at start-up and after the settings are saved.
    DocumentFormats documentFormats{};
};
