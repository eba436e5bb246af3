// Fills a new, empty database folder with a made-up office for benchmarks and for trying the
// program out:
//   drivana --init-database FOLDER && seed_office FOLDER [--demo] [--clients N] [--rentals N] ...
#include "office/OfficeSeed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Prints the reason, if one is given, and then the usage text to stderr. It returns 2 so that main
// can return it directly, which keeps it apart from the 1 of a failed seeding.
int usage(const QString &why)
{
    QTextStream err(stderr);
    if (!why.isEmpty())
        err << why << Qt::endl;
    err << "Użycie: seed_office FOLDER_BAZY [--demo] [--clients N (2000-200000)] [--rentals N (do 2000000)]\n"
           "                   [--cars N] [--trailers N] [--open N] [--reservations N] [--today RRRR-MM-DD]\n"
           "FOLDER_BAZY to nowy folder bazy danych utworzony przez: drivana --init-database FOLDER_BAZY"
        << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // The folder must come first. No arguments, or a first argument starting with "--", gives the
    // bare usage text.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return usage({});
    const QString folder = args.takeFirst();

    OfficeSize size;
    // "--demo" takes no value, so it is removed before the pairwise loop. Because its sizes are
    // set first, later options override them in any order: "F --clients 5000 --demo" yields the
    // demo sizes with 5000 clients.
    if (args.contains(QStringLiteral("--demo"))) {
        size = OfficeSize::demo();
        args.removeAll(QStringLiteral("--demo"));
    }
    QDate today = QDate::currentDate();
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        // Every remaining option needs exactly one value after it, so an option left last with
        // nothing after it is refused.
        if (args.isEmpty())
            return usage(QStringLiteral("Brak wartości dla %1.").arg(option));
        const QString value = args.takeFirst();
        if (option == QLatin1String("--today")) {
            today = QDate::fromString(value, Qt::ISODate);
            if (!today.isValid())
                return usage(QStringLiteral("Niepoprawna data: %1").arg(value));
            continue;
        }
        bool ok = false;
        const int n = value.toInt(&ok);
        // Every other option takes a whole number that is not negative. "abc" and "-3" both end
        // here.
        if (!ok || n < 0)
            return usage(QStringLiteral("Niepoprawna liczba: %1").arg(value));
        if (option == QLatin1String("--clients"))
            size.clients = n;
        else if (option == QLatin1String("--rentals"))
            size.closedRentals = n;
        else if (option == QLatin1String("--cars"))
            size.cars = n;
        else if (option == QLatin1String("--trailers"))
            size.trailers = n;
        else if (option == QLatin1String("--open"))
            size.openRentals = n;
        else if (option == QLatin1String("--reservations"))
            size.reservations = n;
        else
            return usage(QStringLiteral("Nieznana opcja: %1").arg(option));
    }
    // The limits are checked after all options, so they also hold for the default and demo sizes.
    // The open-rental and reservation counts are checked only for being non-negative.
    if (size.clients < 2000 || size.clients > 200000)
        return usage(QStringLiteral("Liczba klientów musi wynosić od 2000 do 200000."));
    if (size.closedRentals < 1000 || size.closedRentals > 2000000)
        return usage(QStringLiteral("Liczba wypożyczeń musi wynosić od 1000 do 2000000."));
    if (size.cars < 2 || size.cars > 5000 || size.trailers < 1 || size.trailers > 5000)
        return usage(QStringLiteral("Liczba samochodów musi wynosić od 2 do 5000, przyczep od 1 do 5000."));

    QElapsedTimer timer;
    timer.start();
    // The database file is drivana.db inside the given folder.
    const SeedResult r = seedOffice(QDir(folder).filePath(QStringLiteral("drivana.db")), size, today);
    // The message goes to stdout on success and to stderr on failure.
    QTextStream(r.ok ? stdout : stderr) << r.message << Qt::endl;
    if (!r.ok)
        return 1;
    // The ids are padded to eight digits (42 becomes 00000042), and the elapsed milliseconds are
    // shown as seconds (1534 becomes 1.534).
    QTextStream(stdout) << "Klient z wieloma wypożyczeniami: numer "
                        << QStringLiteral("%1").arg(r.busyClientId, 8, 10, QLatin1Char('0'))
                        << ", samochód z wieloma wypożyczeniami: numer "
                        << QStringLiteral("%1").arg(r.busyCarId, 8, 10, QLatin1Char('0'))
                        << ". Czas: " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
    return 0;
}
