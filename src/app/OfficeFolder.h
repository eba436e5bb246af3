#pragma once

#include "app/Installation.h"

#include <QString>

// The office folder of an installed program: it holds what the program folder holds when the
// program runs from its own folder (Baza/, aliases.cfg, drivanatodo.cfg, tempDrivana/).
namespace office {

// What the first start asks for when no office is found.
struct Request {
    enum class Kind { NewOffice, ExistingOffice, ImportTables };
    Kind kind = Kind::NewOffice;
    QString newFolder;      // the office to make (also for an import)
    QString existingFolder; // the office to open
    QString tablesFolder;   // the old program's tables to read into the new office

    // The office folder the choice works on.
    QString folder() const { return kind == Kind::ExistingOffice ? existingFolder : newFolder; }
};

// Where the office was looked for and what was found.
struct Lookup {
    enum class State { Found, Missing, NotAnOffice, NoneYet };
    State state = State::NoneYet;
    QString folder; // ends in '/'
};

// The folder named in the user's settings, else the computer's office, else ~/Drivana. A named
// folder is taken as it is: when it is missing (an unmounted share) or holds no office, the
// caller says so rather than making a new office in its place.
Lookup find(const Installation &installation, const QString &namedFolder, const QString &homeFolder);

// The folder a new office is proposed in: the computer's office when this account may make it
// there, else ~/Drivana.
QString proposedNewFolder(const Installation &installation, const QString &homeFolder);

bool isOffice(const QString &folder);
QString withSlash(const QString &folder);

// Makes a new, empty office: the database folder as --init-database makes it, and the default
// drivanatodo.cfg. False with *error when it cannot, leaving nothing half-made it added.
bool make(const QString &folder, const Installation &installation, QString *error);
// Puts the default drivanatodo.cfg into an office that has none.
void addMissingDefaults(const QString &folder, const Installation &installation);

// SQLite's locks cannot be trusted on these file systems.
bool isNetworkFileSystem(const QString &type);
QString fileSystemType(const QString &path);

QString missingText(const QString &folder);
QString notAnOfficeText(const QString &folder);
QString alreadyAnOfficeText(const QString &folder);
QString networkFileSystemText(const QString &folder, const QString &type);

} // namespace office
