#include "app/Startup.h"

#include "app/TfWitamy.h"
#include "data/Alias.h"
#include "data/Database.h"
#include "data/Registry.h"
#include "desk/TfMain.h"
#include "maintenance/Leftovers.h"
#include "platform/FileAccess.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace {
const QString title = QStringLiteral("Drivana");
// Where the office can download what the program needs.
const QString makerDownloadPage = QStringLiteral("https://drivana.example/download.htm");
} // namespace

StartupOptions StartupOptions::forThisProgram()
{
    StartupOptions o;
    o.programFolder = QCoreApplication::applicationDirPath();
    o.lockFilePath = QDir::temp().filePath(title + QStringLiteral(".lock"));
    o.userLockFilePath = QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                             .filePath(title + QStringLiteral(".lock"));
    o.driverAvailable = QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
    o.installation = Installation::forProgramFolder(o.programFolder);
    o.homeFolder = QDir::homePath();
    return o;
}

Startup::Startup(Messages &messages, StartupOptions options) : messages_(messages), options_(std::move(options))
{}

Startup::~Startup() = default;

QString Startup::networkErrorText()
{
    return QStringLiteral("Błąd w ustawieniu sieci. Aplikacja zostanie zakończona. Proszę skontaktować się z "
                          "Administratorem systemu.");
}

bool Startup::run(const std::function<void()> &whileSplashIsUp)
{
    if (!checkEngine())
        return false;

    QString folder = options_.programFolder;
    if (options_.installation.installed && !findOffice(&folder))
        return false;
    folders_ = RuntimeFolders::forProgramFolder(folder);
    if (options_.installation.installed)
        folders_.sharedFolder = options_.installation.sharedFolder;
    QDir::setCurrent(folders_.programFolder);

    WriteToHKCU(title, QStringLiteral("Application"), title, messages_);
    WriteToHKCU(title, QStringLiteral("Version"), TfMain::versionText(), messages_);
    WriteToHKCU(title, QStringLiteral("Path"), folders_.programFolder, messages_);

    // The working folder receives the printed documents: the owner's alone.
    fileaccess::makePrivateFolder(folders_.workingFolder);

    AliasConfig alias(aliasFile());
    if (!alias.EnsureAlias(false, true, false, folders_.programFolder + QStringLiteral("Baza/"), title, messages_)) {
        exitCode_ = 1;
        return false;
    }
    QString bound = QDir::fromNativeSeparators(alias.path(title));
    if (!bound.endsWith(QLatin1Char('/')))
        bound += QLatin1Char('/');
    folders_.databaseFolder = bound;

    if (!bindDatabase())
        return false;
    db_->SetCounterFolder(folders_.databaseFolder);

    if (!markInstance())
        return false;
    protectOfficeFolders();
    // What backups and restores killed on the way left; a run going on in another copy of the
    // program on a shared folder keeps its files.
    backup::removeLeftovers(folders_.databaseFolder, folders_.databaseFolder + QStringLiteral("Backups"));
    if (!tablesToImport_.isEmpty() && !importTables())
        return false;
    if (options_.showSplash)
        showSplash(whileSplashIsUp);
    else if (whileSplashIsUp)
        whileSplashIsUp();
    return true;
}

QString Startup::officeFolderKey()
{
    return QStringLiteral("OfficeFolder");
}

bool Startup::findOffice(QString *folder)
{
    const Installation &installation = options_.installation;
    const QString named = QSettings(QStringLiteral("Welkor Software"), title).value(officeFolderKey()).toString();
    const office::Lookup found = office::find(installation, named, options_.homeFolder);
    exitCode_ = 1;
    switch (found.state) {
    case office::Lookup::State::Missing: messages_.error(office::missingText(found.folder)); return false;
    case office::Lookup::State::NotAnOffice:
        messages_.error(office::notAnOfficeText(found.folder) + QStringLiteral("\rAplikacja zostanie zakończona."));
        return false;
    case office::Lookup::State::NoneYet:
        if (!firstStart(folder))
            return false;
        break;
    case office::Lookup::State::Found: *folder = found.folder; break;
    }
    exitCode_ = 0;
    // What the program makes is private to the office's owner, or to its group where the office is
    // shared with one (as the computer's office is).
    fileaccess::restrictNewFiles(*folder);
    office::addMissingDefaults(*folder, installation);
    return true;
}

bool Startup::firstStart(QString *folder)
{
    const Installation &installation = options_.installation;
    office::Request proposal;
    proposal.newFolder = office::proposedNewFolder(installation, options_.homeFolder);
    while (options_.askForOffice) {
        const std::optional<office::Request> request = options_.askForOffice(proposal);
        if (!request) {
            exitCode_ = 0;
            return false;
        }
        proposal = *request;
        if (request->folder().trimmed().isEmpty()) {
            messages_.warn(QStringLiteral("Proszę podać folder biura."));
            continue;
        }
        const QString path = office::withSlash(QFileInfo(request->folder().trimmed()).absoluteFilePath());
        if (request->kind == office::Request::Kind::ExistingOffice) {
            if (!office::isOffice(path)) {
                messages_.warn(office::notAnOfficeText(path));
                continue;
            }
        } else {
            if (request->kind == office::Request::Kind::ImportTables &&
                (!options_.importTables || request->tablesFolder.trimmed().isEmpty())) {
                messages_.warn(QStringLiteral("Proszę podać folder z tabelami biura."));
                continue;
            }
            fileaccess::restrictNewFiles(path);
            QString error;
            if (!office::make(path, installation, &error)) {
                messages_.error(error);
                continue;
            }
        }
        *folder = path;
        // An import names its office only once its tables are in.
        if (request->kind == office::Request::Kind::ImportTables)
            tablesToImport_ = request->tablesFolder.trimmed();
        else
            QSettings(QStringLiteral("Welkor Software"), title).setValue(officeFolderKey(), path);
        return true;
    }
    return false;
}

bool Startup::importTables()
{
    if (options_.importTables(tablesToImport_, *db_, folders_)) {
        QSettings(QStringLiteral("Welkor Software"), title).setValue(officeFolderKey(), folders_.programFolder);
        return true;
    }
    // The office was made for this import only: without its tables it is taken away again, so
    // the next start asks anew rather than opening an empty office.
    db_.reset();
    lock_.reset();
    QDir(folders_.databaseFolder).removeRecursively();
    exitCode_ = 1;
    return false;
}

bool Startup::checkEngine()
{
    if (options_.driverAvailable)
        return true;
    messages_.warn(QStringLiteral("Za chwilę zostanie uruchomiona instalacja BDE koniecznego do uruchomienia programu. "
                                  "Po włożeniu do napędu CD-ROM płyty z instalatorem aplikacji proszę nacisnąć OK."));
    exitCode_ = 1;
#ifdef Q_OS_WIN
    for (char drive = 'C'; drive <= 'Z'; ++drive) {
        const QString setup = QStringLiteral("%1:/BDE/setup.exe").arg(QLatin1Char(drive));
        if (QFileInfo::exists(setup)) {
            QProcess::startDetached(setup, {});
            return false;
        }
    }
#endif
    if (messages_.ask(QStringLiteral("Brak instalatora BDE na dysku CD-ROM. Odpowiedni plik można pobrać ze strony "
                                     "internetowej producenta oprogramowania. Całkowity rozmiar instalatora wynosi: "
                                     "5.7 MB.\rCzy połączyć się ze stroną producenta w celu pobrania BDE?")))
        QDesktopServices::openUrl(QUrl(makerDownloadPage));
    return false;
}

bool Startup::bindDatabase()
{
    exitCode_ = 1;
    if (!QFileInfo(folders_.databaseFolder).isDir()) {
        messages_.error(networkErrorText());
        return false;
    }
    // A folder or file the program may not write would let it start and fail at the first save,
    // and leave a journal it cannot roll back after an interrupted write: refuse it now, untouched.
    const QString unwritable = unwritableDatabasePath(folders_.databaseFolder, folders_.databaseFile());
    if (!unwritable.isEmpty()) {
        messages_.error(QStringLiteral("Brak prawa zapisu do %1\rProgram nie może pracować na danych, których nie "
                                       "może zapisać. Proszę skontaktować się z Administratorem systemu.\r"
                                       "Aplikacja zostanie zakończona.")
                            .arg(QDir::toNativeSeparators(unwritable)));
        return false;
    }
    db_ = std::make_unique<Database>(messages_);
    QString error;
    const DatabaseAddress server = AliasConfig(aliasFile()).server(title);
    if (server.isServer()) {
        // The tables are on a database server; the folder keeps the templates and the rest.
        if (!server.isValid() || !db_->open(server, &error)) {
            messages_.error(
                networkErrorText() + QStringLiteral("\r") +
                (server.isValid() ? error : QStringLiteral("W aliasie brakuje nazwy bazy danych (DATABASE).")));
            db_.reset();
            return false;
        }
        exitCode_ = 0;
        return true;
    }
    if (options_.installation.installed) {
        const QString type = options_.fileSystemType(folders_.databaseFolder);
        if (office::isNetworkFileSystem(type)) {
            messages_.error(office::networkFileSystemText(folders_.programFolder, type));
            db_.reset();
            return false;
        }
    }
    if (!db_->open(folders_.databaseFile(), &error)) {
        messages_.error(error + QStringLiteral("\rAplikacja zostanie zakończona."));
        db_.reset();
        return false;
    }
    exitCode_ = 0;
    return true;
}

QString Startup::unwritableDatabasePath(const QString &folder, const QString &databaseFile)
{
    // The engine writes its journal beside the database, so the folder must take new files.
    if (!QFileInfo(folder).isWritable())
        return folder;
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QFileInfo file(databaseFile + suffix);
        if (file.exists() && !file.isWritable())
            return file.filePath();
    }
    return {};
}

void Startup::protectOfficeFolders()
{
    // Folders made by earlier versions, or by hand, may be open to every account on the computer.
    for (const QString &folder : {folders_.databaseFolder, folders_.workingFolder}) {
        if (!fileaccess::isOpenToOthers(folder) || !fileaccess::tightenFolder(folder))
            continue;
        const QString line = QStringLiteral("Folder %1 i jego pliki były dostępne dla wszystkich użytkowników "
                                            "komputera; teraz ma do nich dostęp tylko %2.")
                                 .arg(QDir::toNativeSeparators(folder), fileaccess::isGroupShared(folder)
                                                                            ? QStringLiteral("właściciel i jego grupa")
                                                                            : QStringLiteral("właściciel"));
        if (options_.report)
            options_.report(line);
        else
            QTextStream(stderr) << line << Qt::endl;
    }
}

bool Startup::markInstance()
{
    // A file office is one desk per machine; a server office one desk per user.
    const bool perUser = db_ && db_->engine() == Engine::Postgres && !options_.userLockFilePath.isEmpty();
    lock_ = std::make_unique<QLockFile>(perUser ? options_.userLockFilePath : options_.lockFilePath);
    // A marker left by a copy that crashed is taken over: its process no longer runs.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        messages_.warn(QStringLiteral("Program jest już uruchomiony."));
        lock_.reset();
        exitCode_ = 1;
        return false;
    }
    return true;
}

void Startup::showSplash(const std::function<void()> &whileSplashIsUp)
{
    TfWitamy splash;
    if (whileSplashIsUp) {
        // Painted before the work starts; its own timer runs meanwhile, so the splash closes
        // as soon as both the work and its 750 ms are over.
        splash.show();
        splash.repaint();
        QCoreApplication::processEvents();
        whileSplashIsUp();
    }
    splash.exec();
}
