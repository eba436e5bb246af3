// Turns an office database into the old desktop database's nine table files, for trying the
// import by hand: paradox_tables OFFICE.db FOLDER [--codepage 852|1250] [--plain-types]
//                 [--two-digit-years N] [--vehicle-out-twice] [--cancelled-fees N]
#include "office/ParadoxWriter.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

// Parses the command line into writer options and two plain arguments, the office database and the
// output folder, then hands them to paradoxwriter::writeTables, printing its error text and
// exiting with 1 on failure. An option that takes a value consumes the next argument only when one
// exists; otherwise the option word, like any unknown word, falls through and is counted as a
// plain argument.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QStringList plain;
    paradoxwriter::Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--codepage") && hasValue)
            options.codePage = args[++i].toInt();
        else if (a == QLatin1String("--plain-types"))
            options.variedTypes = false;
        else if (a == QLatin1String("--two-digit-years") && hasValue)
            options.twoDigitYearRentals = args[++i].toInt();
        else if (a == QLatin1String("--vehicle-out-twice"))
            options.vehicleOutTwice = true;
        else if (a == QLatin1String("--cancelled-fees") && hasValue)
            options.cancelledRentalFees = args[++i].toInt();
        else
            plain << a;
    }
    // A code page other than 852 or 1250 is rejected here, including a non-number, which toInt
    // turns into 0. So is any count of plain arguments other than two, which is where a value-less
    // option ends up failing.
    if (plain.size() != 2 || (options.codePage != 852 && options.codePage != 1250)) {
        std::fprintf(stderr, "usage: paradox_tables OFFICE.db FOLDER [--codepage 852|1250] [--plain-types] "
                             "[--two-digit-years N] [--vehicle-out-twice] [--cancelled-fees N]\n");
        return 1;
    }
    QString error;
    if (!paradoxwriter::writeTables(plain[0], plain[1], options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("Tables written to %s\n", qPrintable(plain[1]));
    return 0;
}
