#include "app/DatabaseSetup.h"
#include "app/Program.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstring>

int main(int argc, char **argv)
{
    // The install step: drivana --init-database FOLDER makes a new database folder.
    if (argc == 3 && std::strcmp(argv[1], "--init-database") == 0) {
        QCoreApplication app(argc, argv);
        QString report;
        const int code = initialiseDatabaseFolder(QString::fromLocal8Bit(argv[2]), &report);
        QTextStream(code == 0 ? stdout : stderr) << report << Qt::endl;
        return code;
    }
    return runProgram(argc, argv);
}
