#include "app/DatabaseSetup.h"

#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {
QFileDevice::Permissions newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QFileDevice::Permissions result = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (!(mask & S_IRGRP))
        result |= QFile::ReadGroup;
    if (!(mask & S_IWGRP))
        result |= QFile::WriteGroup;
    if (!(mask & S_IROTH))
        result |= QFile::ReadOther;
    return result;
}
} // namespace

int initialiseDatabaseFolder(const QString &folder, QString *report, const QString &templatesFolder)
{
    QDir dir(folder);
    if (dir.exists()) {
        *report =
            QStringLiteral("Folder bazy danych %1 już istnieje; pozostawiono go bez zmian.").arg(dir.absolutePath());
        return 0;
    }
    // Build the new folder beside its final place and move it in only when complete, so an
    // interrupted build never leaves a half-made database folder behind.
    const QString staging = dir.absolutePath() + QStringLiteral(".new");
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        *report = QStringLiteral("Nie można utworzyć folderu %1.").arg(staging);
        return 1;
    }
    QString error;
    if (!Database::create(staging + QLatin1Char('/') + Database::fileName(), &error)) {
        *report = QStringLiteral("Nie można utworzyć bazy danych: %1").arg(error);
        QDir(staging).removeRecursively();
        return 1;
    }
    // The engine makes its file writable by its owner only; an office shared by a group needs the
    // group to write them (its journal takes the database file's permissions).
    const QFileDevice::Permissions writable = newFilePermissions();
    QFile::setPermissions(staging + QLatin1Char('/') + Database::fileName(), writable);
    // Default documents shipped with the program, writable as any new file of this user is (an
    // office shared by a group stays writable by the group).
    const QDir defaults(templatesFolder);
    for (const QString &name : defaults.entryList(QDir::Files)) {
        const QString target = staging + QLatin1Char('/') + name;
        QFile::copy(defaults.filePath(name), target);
        QFile::setPermissions(target, writable);
    }
    if (!QDir().rename(staging, dir.absolutePath())) {
        *report = QStringLiteral("Nie można utworzyć folderu %1.").arg(dir.absolutePath());
        QDir(staging).removeRecursively();
        return 1;
    }
    *report = QStringLiteral("Utworzono folder bazy danych %1.").arg(dir.absolutePath());
    return 0;
}
