/*
 * Parses the arguments of the table import, decides where the old tables go and hands the work to
 * paradoximport::importTo, printing its report. Options may stand anywhere among one or two plain
 * arguments: the first is the old folder, the second an optional target address. Without a target,
 * the server the alias file names for the program's title is used, otherwise the SQLite file in
 * the database folder. Every failure returns 1, success 0.
 */
#include "app/ImportCommand.h"

#include "data/Alias.h"
#include "data/AppContext.h"
#include "data/Database.h"
#include "maintenance/ParadoxImport.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int runImportCommand(const QStringList &arguments)
{
    QTextStream err(stderr);
    QStringList plain;
    paradoximport::Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--dry-run")) {
            options.dryRun = true;
        } else if (a == QLatin1String("--codepage") && i + 1 < arguments.size()) {
            options.codePage = arguments[++i].toInt();
            if (options.codePage != 852 && options.codePage != 1250) {
                err << "Strona kodowa może być 852 albo 1250." << Qt::endl;
                return 1;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            err << QStringLiteral("Nieznana opcja %1.").arg(a) << Qt::endl;
            return 1;
        } else {
            plain << a;
        }
    }
    if (plain.isEmpty() || plain.size() > 2) {
        err << "Użycie: drivana --import-tables STARY_FOLDER [BAZA] [--dry-run] [--codepage 852|1250]" << Qt::endl;
        return 1;
    }
    options.folder = plain[0];
    // The documents go into this program's database folder, wherever the tables go.
    const RuntimeFolders folders = RuntimeFolders::forProgramFolder(QCoreApplication::applicationDirPath());
    const QString title = Messages::applicationTitle();
    const AliasConfig alias(folders.programFolder + QStringLiteral("aliases.cfg"));
    options.programFolder = folders.programFolder;
    options.databaseFolder =
        alias.exists(title) ? QDir::fromNativeSeparators(alias.path(title)) : folders.databaseFolder;
    DatabaseAddress target;
    if (plain.size() == 2) {
        target = DatabaseAddress::parse(plain[1]);
    } else {
        target = alias.server(title);
        if (!target.isServer())
            target = DatabaseAddress::sqliteFile(QDir(options.databaseFolder).filePath(Database::fileName()));
    }
    // Checked after the target is chosen and before any import, so a dry run fails here as well.
    if (!QDir(options.databaseFolder).exists()) {
        err << QStringLiteral("Brak folderu bazy danych %1.").arg(options.databaseFolder) << Qt::endl;
        return 1;
    }
    const paradoximport::Outcome outcome = paradoximport::importTo(target, options);
    QTextStream(outcome.ok ? stdout : stderr) << outcome.report << Qt::endl;
    if (!outcome.reportFile.isEmpty())
        QTextStream(stdout) << QStringLiteral("Raport zapisano w %1").arg(outcome.reportFile) << Qt::endl;
    return outcome.ok ? 0 : 1;
}
