#pragma once

#include "app/Installation.h"
#include "app/OfficeFolder.h"
#include "data/AppContext.h"

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Database;
class Messages;

struct StartupOptions {
    QString programFolder; // the executable's folder
    QString lockFilePath;  // the instance marker; by default in the system's temporary folder
    // The marker of an office on a server, where several desks may share one computer (a terminal
    // server, two operators' accounts): one copy per user, in the user's runtime folder.
    QString userLockFilePath;
    bool showSplash = true;
    bool driverAvailable = true; // whether the database engine could be loaded
    // Where the lines the start writes for the record go (a folder tightened); the error output
    // when not set.
    std::function<void(const QString &)> report;

    // An installed program works on an office folder rather than on its own folder.
    Installation installation;
    QString homeFolder; // ~/Drivana is this account's own office
    // The first-start window: given a proposal, what the user chose; nothing when he ended.
    std::function<std::optional<office::Request>(const office::Request &proposal)> askForOffice;
    // Reads an office's old tables into the newly made, open database; empty while the program
    // cannot. False when the import failed (and said so).
    std::function<bool(const QString &tablesFolder, Database &db, const RuntimeFolders &folders)> importTables;
    std::function<QString(const QString &path)> fileSystemType = office::fileSystemType;

    static StartupOptions forThisProgram();
};

// The start-up steps up to the splash: engine check, runtime folders, registry values, working
// folder, alias, database, id counters, the single-instance marker, the splash. When a step
// decides that the program must end, run() returns false and exitCode() tells how.
// whileSplashIsUp runs once the splash is on the screen (or at its place when there is no
// splash), so the desk can be filled while the splash is shown rather than after it.
class Startup {
public:
    Startup(Messages &messages, StartupOptions options);
    ~Startup();

    bool run(const std::function<void()> &whileSplashIsUp = {});
    int exitCode() const { return exitCode_; }

    const RuntimeFolders &folders() const { return folders_; }
    Database *database() const { return db_.get(); }
    std::unique_ptr<Database> takeDatabase() { return std::move(db_); }
    QString aliasFile() const { return folders_.programFolder + QStringLiteral("aliases.cfg"); }

    // The database folder or the first of its files that this user may not write; empty when
    // everything can be written.
    static QString unwritableDatabasePath(const QString &folder, const QString &databaseFile);
    static QString networkErrorText();
    // The user's setting that names the office folder of an installed program.
    static QString officeFolderKey();

private:
    bool checkEngine();
    bool findOffice(QString *folder);
    bool firstStart(QString *folder);
    bool importTables();
    bool bindDatabase();
    bool markInstance();
    void protectOfficeFolders();
    void showSplash(const std::function<void()> &whileSplashIsUp);

    Messages &messages_;
    StartupOptions options_;
    RuntimeFolders folders_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<QLockFile> lock_;
    int exitCode_ = 0;
    // A new office whose old tables are read in once the database is bound.
    QString tablesToImport_;
};
