#include "app/DatabaseSetup.h"

#include "data/Database.h"
#include "data/Settings.h"
#include "platform/FileAccess.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The settings window proposes two copies of every document; store that, so the print dialog
// of a new office proposes the same before the settings were ever saved.
bool writeDefaultSettings(const QString &folder, QString *error)
{
    CollectedMessages messages;
    Database db(messages);
    if (!db.open(folder + QLatin1Char('/') + Database::fileName(), error))
        return false;
    db.SetCounterFolder(folder);
    SettingsDictionary settings(db);
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
        const DocumentKind kind = DocumentKind(k);
        ok =
            settings.replaceGroup(SettingsDictionary::group(kind),
                                  {{SettingsDictionary::prefix(kind) + QStringLiteral("ILEEGZ"), QStringLiteral("2")}});
    }
    if (!ok)
        *error = messages.said();
    db.close();
    return ok;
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
    // The office's personal data: the folder is the owner's (and his group's where the office
    // folder is shared with one), and so is every file in it.
    if (!fileaccess::makePrivateFolder(staging)) {
        *report = QStringLiteral("Nie można utworzyć folderu %1.").arg(staging);
        return 1;
    }
    QString error;
    if (!Database::create(staging + QLatin1Char('/') + Database::fileName(), &error)) {
        *report = QStringLiteral("Nie można utworzyć bazy danych: %1").arg(error);
        QDir(staging).removeRecursively();
        return 1;
    }
    if (!writeDefaultSettings(staging, &error)) {
        *report = QStringLiteral("Nie można zapisać ustawień nowej bazy danych: %1").arg(error);
        QDir(staging).removeRecursively();
        return 1;
    }
    // Default documents shipped with the program.
    const QDir defaults(templatesFolder);
    for (const QString &name : defaults.entryList(QDir::Files)) {
        const QString target = staging + QLatin1Char('/') + name;
        QFile::copy(defaults.filePath(name), target);
        fileaccess::protectFile(target);
    }
    if (!QDir().rename(staging, dir.absolutePath())) {
        *report = QStringLiteral("Nie można utworzyć folderu %1.").arg(dir.absolutePath());
        QDir(staging).removeRecursively();
        return 1;
    }
    *report = QStringLiteral("Utworzono folder bazy danych %1.").arg(dir.absolutePath());
    return 0;
}
