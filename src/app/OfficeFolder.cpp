/*
 * Locates, recognises and makes office folders, and words the messages about them. A folder counts
 * as an office when it holds a Baza subfolder. withSlash brings every path to '/' separators with
 * one trailing slash, so callers can append names directly. find tries a named folder, then the
 * computer's office, then the home folder's own. make creates the database through
 * initialiseDatabaseFolder and adds the default config file.
 */
#include "app/OfficeFolder.h"

#include "app/DatabaseSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace office {

QString withSlash(const QString &folder)
{
    // cleanPath drops doubled separators, "." and ".." and any trailing slash, so "C:\Biura\A\"
    // becomes "C:/Biura/A" and then "C:/Biura/A/".
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool isOffice(const QString &folder)
{
    // False when Baza is missing or is a file rather than a folder.
    return QFileInfo(withSlash(folder) + QStringLiteral("Baza")).isDir();
}

Lookup find(const Installation &installation, const QString &namedFolder, const QString &homeFolder)
{
    // A named folder never falls back to the defaults. It is Missing when no such folder exists
    // and NotAnOffice when it has no Baza.
    if (!namedFolder.isEmpty()) {
        const QString folder = withSlash(namedFolder);
        if (!QFileInfo(folder).isDir())
            return {Lookup::State::Missing, folder};
        return {isOffice(folder) ? Lookup::State::Found : Lookup::State::NotAnOffice, folder};
    }
    // The computer's office wins over the home one; an empty computerOffice is skipped. With no
    // match the default Lookup is NoneYet with an empty folder.
    for (const QString &candidate : {installation.computerOffice, homeFolder + QStringLiteral("/Drivana")}) {
        if (!candidate.isEmpty() && isOffice(candidate))
            return {Lookup::State::Found, withSlash(candidate)};
    }
    return {};
}

QString proposedNewFolder(const Installation &installation, const QString &homeFolder)
{
    const QFileInfo computer(installation.computerOffice);
    // The computer's office is proposed only when it already exists and this account can write it.
    if (!installation.computerOffice.isEmpty() && computer.isDir() && computer.isWritable())
        return withSlash(installation.computerOffice);
    return withSlash(homeFolder + QStringLiteral("/Drivana"));
}

void addMissingDefaults(const QString &folder, const Installation &installation)
{
    const QString name = QStringLiteral("drivanatodo.cfg");
    const QString target = withSlash(folder) + name;
    // An existing file is never overwritten, and nothing is copied unless the source is a regular
    // file. sharedFolder is joined without a separator.
    if (!QFileInfo::exists(target) && QFileInfo(installation.sharedFolder + name).isFile()) {
        QFile::copy(installation.sharedFolder + name, target);
        // QFile::copy carries over the source's permissions, which may be read-only; write access
        // for the owner is added.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
}

bool make(const QString &folder, const Installation &installation, QString *error)
{
    const QString path = withSlash(folder);
    // Refuses a folder that is already an office, so its data is not initialised over.
    if (isOffice(path)) {
        *error = alreadyAnOfficeText(path);
        return false;
    }
    // Recorded before mkpath, so a failure removes the folder only when this call created it.
    const bool existed = QFileInfo::exists(path);
    if (!QDir().mkpath(path)) {
        *error = QStringLiteral("Nie można utworzyć folderu %1.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QString report;
    // A nonzero result is a failure, and report holds its text.
    if (initialiseDatabaseFolder(path + QStringLiteral("Baza"), &report, installation.templatesFolder()) != 0) {
        *error = report;
        if (!existed)
            QDir(path).removeRecursively();
        return false;
    }
    addMissingDefaults(path, installation);
    return true;
}

bool isNetworkFileSystem(const QString &type)
{
    const QString t = type.toLower();
    // The comparison ignores case: "nfs4", "smbfs" and "smb3" match, but "cifs" matches only
    // exactly.
    return t.startsWith(QLatin1String("nfs")) || t == QLatin1String("cifs") || t.startsWith(QLatin1String("smb"));
}

QString fileSystemType(const QString &path)
{
    return QString::fromLatin1(QStorageInfo(path).fileSystemType());
}

QString missingText(const QString &folder)
{
    return QStringLiteral("Nie znaleziono folderu biura %1.\rJeśli leży na dysku sieciowym, proszę sprawdzić, czy dysk "
                          "jest podłączony. Proszę skontaktować się z Administratorem systemu.\r"
                          "Aplikacja zostanie zakończona.")
        .arg(QDir::toNativeSeparators(folder));
}

QString notAnOfficeText(const QString &folder)
{
    return QStringLiteral("Folder %1 nie jest folderem biura programu Drivana: nie ma w nim folderu bazy danych "
                          "\"Baza\".")
        .arg(QDir::toNativeSeparators(folder));
}

QString alreadyAnOfficeText(const QString &folder)
{
    return QStringLiteral("W folderze %1 jest już biuro programu Drivana. Aby na nim pracować, proszę wybrać "
                          "istniejące biuro.")
        .arg(QDir::toNativeSeparators(folder));
}

QString networkFileSystemText(const QString &folder, const QString &type)
{
    // Both values are filled in one pass, so a '%' inside the folder path is not taken as a
    // placeholder for the type.
    return QStringLiteral("Biuro %1 leży na dysku sieciowym (%2). Baza danych w pliku nie może pracować na dysku "
                          "sieciowym, bo blokady zapisu nie są tam pewne i dane mogłyby zostać uszkodzone.\r"
                          "Kilka stanowisk pracuje na jednym biurze przez serwer bazy danych PostgreSQL. Proszę "
                          "skontaktować się z Administratorem systemu.\rAplikacja zostanie zakończona.")
        .arg(QDir::toNativeSeparators(folder), type);
}

} // namespace office
