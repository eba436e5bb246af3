/*
 * Dispatches on the command line before any window exists. Exactly "--version" prints the version,
 * "--init-database FOLDER" makes a new database folder, and "--copy-database FROM TO" copies one
 * database into another. Each of these returns its own exit code; anything else starts the
 * interactive program. The two database commands build a QCoreApplication first, because the
 * program folder and the templates folder are found from the executable's path.
 */
#include "app/DatabaseSetup.h"
#include "app/Installation.h"
#include "app/Program.h"
#include "desk/TfMain.h"
#include "maintenance/DatabaseCopy.h"
#include "platform/FileAccess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>

int main(int argc, char **argv)
{
    // The argument counts must match exactly: "--version" followed by anything else falls through
    // to the normal start.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        QTextStream(stdout) << "Drivana " << TfMain::versionText() << Qt::endl;
        return 0;
    }
    // The install step: drivana --init-database FOLDER makes a new database folder.
    if (argc == 3 && std::strcmp(argv[1], "--init-database") == 0) {
        QCoreApplication app(argc, argv);
        // Given the relative folder "office" run from "/srv", absolutePath() yields "/srv", the
        // folder that will contain the new one.
        fileaccess::restrictNewFiles(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
        const Installation installation = Installation::forProgramFolder(QCoreApplication::applicationDirPath());
        QString report;
        const int code =
            initialiseDatabaseFolder(QString::fromLocal8Bit(argv[2]), &report, installation.templatesFolder());
        // Zero means success; the report then goes to stdout, and otherwise to stderr with the
        // same code as the exit status.
        QTextStream(code == 0 ? stdout : stderr) << report << Qt::endl;
        return code;
    }
    // Moving an office: drivana --copy-database FROM TO, each a database file or a server address
    // "postgresql://user@host:port/database".
    if (argc == 4 && std::strcmp(argv[1], "--copy-database") == 0) {
        QCoreApplication app(argc, argv);
        fileaccess::restrictNewFiles(QCoreApplication::applicationDirPath());
        QString report;
        const bool ok = DatabaseCopy::copy(DatabaseAddress::parse(QString::fromLocal8Bit(argv[2])),
                                           DatabaseAddress::parse(QString::fromLocal8Bit(argv[3])), &report);
        // The report separates its lines with '\r', as the program's messages do; the terminal
        // gets real line ends instead.
        QTextStream(ok ? stdout : stderr) << report.replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
        return ok ? 0 : 1;
    }
    // No arguments, or any other combination.
    return runProgram(argc, argv);
}
