/*
 * Fills an existing, empty database file of the program with a made-up rental office: rates and
 * fees, clients, cars and trailers, their rentals with charged fees, reservations and the id
 * counters, all in one transaction. seedOffice checks the size and that the main tables are empty,
 * then builds vehicles and rentals in memory from a QRandomGenerator seeded with SEED, so the same
 * seed, size and date give the same draws. Client balances and vehicle takings are derived from
 * the finished rental list, so rows are written only after those passes. Every statement goes
 * through the Writer, which binds its arguments by position.
 */
#include "office/OfficeSeed.h"

#include "data/SortKey.h"
#include "office/SeedData.h"
#include "office/SeedWriter.h"

#include <QHash>
#include <QRandomGenerator>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <tuple>
#include <vector>

// A small office for the test suites. The busy car gets min(200, 900 / 4 = 225) = 200 rentals and
// the busy client min(60, 900 / 10 = 90) = 60.
OfficeSize OfficeSize::forTests()
{
    OfficeSize s;
    s.clients = 80;
    s.cars = 8;
    s.trailers = 3;
    s.closedRentals = 900;
    s.openRentals = 6;
    s.reservations = 200;
    s.years = 2;
    s.busyClientRentals = 60;
    s.busyCarRentals = 200;
    return s;
}

// The demo office: the busy car gets min(1000, 12000 / 4) = 1000 rentals and the busy client
// min(300, 12000 / 10) = 300.
OfficeSize OfficeSize::demo()
{
    OfficeSize s;
    s.clients = 2000;
    s.cars = 40;
    s.trailers = 15;
    s.closedRentals = 12000;
    s.openRentals = 25;
    s.reservations = 3000;
    s.years = 3;
    s.busyClientRentals = 300;
    s.busyCarRentals = 1000;
    return s;
}

namespace {

using namespace seed;

// One rental kept in memory until ids, contract numbers and the derived totals are known. Open
// rentals have closed false and their returned date equal to the start. feeA and feeB hold slownik
// ids.
struct Rental {
    int id = 0;
    int client = 0;
    int vehicle = 0;
    bool isCar = true;
    int rate = 0;
    qint64 deposit = 0;
    QDate from, due, returned;
    qint64 owed = 0, paid = 0;
    double discount = 0;
    double km1 = 0, km2 = 0;
    bool closed = true;
    int hour = 9, minute = 0;
    int contract = 0;
    int feeA = 0, feeB = 0; // fee ids, 0 for none
};

// Cars and trailers number their ids separately, so isCar is needed with id to tell one vehicle
// from another. The odometer advances with each car rental, and takings is recomputed later from
// paid returned rentals.
struct Vehicle {
    int id;
    bool isCar;
    const char *group;
    bool current = true;
    double odometer = 0;
    qint64 takings = 0;
};

// Returns the amount less PERCENT, rounded to the nearest whole with halves away from zero: 12345
// at 10 gives 11110.5, which becomes 11111.
qint64 percentOf(qint64 amount, double percent)
{
    return qint64(std::llround(double(amount) * (100.0 - percent) / 100.0));
}

} // namespace

// On any failure it returns ok false with a message in Polish for the user. A failure after BEGIN
// returns without COMMIT, and the connection is closed by the Closer.
SeedResult seedOffice(const QString &databaseFile, const OfficeSize &size, const QDate &today, quint32 seed)
{
    SeedResult result;
    // Stores the reason in result and hands result back, so each early return is a single line.
    auto fail = [&](const QString &why) {
        result.message = why;
        return result;
    };
    // With at least 2 cars and 1 trailer there are at least 2 vehicles besides the busy car, so
    // the division by others below is defined. Client 1 must exist to serve as the busy client.
    if (size.clients < 2 || size.cars < 2 || size.trailers < 1 || size.closedRentals < 10 || size.years < 1)
        return fail(QStringLiteral("Za mała wypożyczalnia: potrzeba co najmniej 2 klientów, 2 samochodów, 1 przyczepy "
                                   "i 10 wypożyczeń."));

    sqlite3 *handle = nullptr;
    // The file is opened read-write without SQLITE_OPEN_CREATE, so it must already exist. The
    // error text is read before the handle is closed.
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString why = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
        sqlite3_close(handle);
        return fail(QStringLiteral("Nie można otworzyć bazy danych %1: %2").arg(databaseFile, why));
    }
    // Waits up to 5 seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(handle, 5000);
    // Closes the handle on every return path, including the failure paths after BEGIN that leave
    // the transaction uncommitted.
    struct Closer {
        sqlite3 *h;
        ~Closer() { sqlite3_close(h); }
    } closer{handle};
    Writer w(handle);

    // A negative count means the query failed, taken here as a missing table. Any existing row
    // stops the seeding, so data is never mixed into a used office.
    for (const char *table : {"klient", "auto", "przyczep", "wypozycz", "rezerw", "stawka"}) {
        const qint64 n = w.count(QByteArray("SELECT count(*) FROM ") + table);
        if (n < 0)
            return fail(QStringLiteral("%1 nie jest bazą danych programu (brak tabeli %2).")
                            .arg(databaseFile, QLatin1String(table)));
        if (n > 0)
            return fail(QStringLiteral("Baza danych %1 zawiera już dane wypożyczalni (tabela %2). Przykładowa "
                                       "wypożyczalnia trafia tylko do nowej, pustej bazy.")
                            .arg(databaseFile, QLatin1String(table)));
    }

    QRandomGenerator rng(seed);
    // Syncing is turned off for speed, and all inserts share one transaction that COMMIT ends.
    w.exec("PRAGMA synchronous = OFF");
    if (!w.exec("BEGIN"))
        return fail(w.error);

    // Rates and fees.
    sqlite3_stmt *insRate = w.prepare("INSERT INTO stawka VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < int(std::size(rates)); ++i) {
        const Rate &r = rates[i];
        w.run(insRate, r.id, r.group, r.period, r.amount, r.deposit, double(r.limit), r.overLimit, i < currentRates);
    }
    // Takes the larger of the counter table's next id and the highest existing sl_id plus one, and
    // never less than 1, so the new fees do not collide with slownik rows already present.
    qint64 slownikNext = std::max<qint64>(1, w.count("SELECT NEXTID FROM LICZNIK WHERE TABELA = 'SLOWNIK'"));
    slownikNext = std::max(slownikNext, w.count("SELECT IFNULL(MAX(sl_id), 0) + 1 FROM slownik"));
    sqlite3_stmt *insFee = w.prepare("INSERT INTO slownik VALUES (?, 'o', ?, ?, 1)");
    // Fee ids are consecutive from slownikNext, which lets feeAmount index fees by feeId -
    // feeIds[0]. The stored text puts a comma before two digits: an amount of 1205 is written as
    // "12,05".
    int feeIds[std::size(fees)];
    for (int i = 0; i < int(std::size(fees)); ++i) {
        feeIds[i] = int(slownikNext++);
        w.run(insFee, feeIds[i], fees[i].title,
              QStringLiteral("%1,%2").arg(fees[i].amount / 100).arg(fees[i].amount % 100, 2, 10, QLatin1Char('0')));
    }
    // An id of 0 stands for no fee and adds nothing.
    auto feeAmount = [&](int feeId) { return feeId == 0 ? 0 : fees[feeId - feeIds[0]].amount; };

    // Vehicles: every 25th car and 20th trailer has left the fleet.
    std::vector<Vehicle> vehicles;
    // The model index (i * 7) mod count is repeated when the car rows are written, so the group
    // used for rates matches the car's model. Cars 25, 50, … and trailers 20, 40, … are no longer
    // current. Odd trailers are P1 and even ones P2.
    for (int i = 1; i <= size.cars; ++i)
        vehicles.push_back({i, true, carModels[(i * 7) % std::size(carModels)].group, i % 25 != 0});
    for (int i = 1; i <= size.trailers; ++i)
        vehicles.push_back({i, false, i % 2 ? "P1" : "P2", i % 20 != 0});
    for (Vehicle &v : vehicles)
        v.odometer = v.isCar ? 5000 + rng.bounded(60000) : 0;
    // Only the first currentRates entries of rates are offered for new rentals.
    auto ratesOf = [&](const char *group) {
        std::vector<const Rate *> out;
        for (int i = 0; i < currentRates; ++i)
            if (qstrcmp(rates[i].group, group) == 0)
                out.push_back(&rates[i]);
        return out;
    };

    // Clients: the discount first, as the rentals use it.
    std::vector<double> discount(size_t(size.clients) + 1, 0.0);
    std::vector<bool> currentClient(size_t(size.clients) + 1, true);
    for (int c = 1; c <= size.clients; ++c) {
        const int d = rng.bounded(20);
        discount[c] = d == 0 ? 0.10 : d == 1 ? 0.05 : 0.0;
        currentClient[c] = c == 1 || rng.bounded(50) != 0;
    }
    // Client 1 and vehicles[0], which is car 1, are the busy ones.
    result.busyClientId = 1;
    result.busyCarId = 1;

    // Rentals: each vehicle's rentals follow one another without overlapping; the busy car
    // has its share, the rest is spread evenly. The open ones come last, after every return.
    const int days = size.years * 365;
    const QDate first = today.addDays(-days);
    // A vehicle has at most one open rental, so openCount is capped by the vehicle count.
    const int openCount = std::min<int>(size.openRentals, int(vehicles.size()));
    std::vector<bool> hasOpen(vehicles.size(), false);
    {
        int given = 0;
        // Steps through the vehicles with stride 7919 for at most vehicles.size() tries. Only
        // current vehicles that have no open rental yet get one.
        for (size_t i = 0; given < openCount && i < vehicles.size(); i += 1) {
            const size_t v = (i * 7919) % vehicles.size(); // spread over cars and trailers
            if (vehicles[v].current && !hasOpen[v]) {
                hasOpen[v] = true;
                ++given;
            }
        }
    }
    // Caps the busy car at a quarter of the closed rentals.
    const int busyCar = std::min(size.busyCarRentals, size.closedRentals / 4);
    const int others = int(vehicles.size()) - 1;
    std::vector<Rental> rentals;
    rentals.reserve(size_t(size.closedRentals + openCount));
    const auto pickClient = [&](bool mustBeCurrent) {
        for (;;) {
            const int c = 1 + rng.bounded(size.clients);
            if (!mustBeCurrent || currentClient[c])
                return c;
        }
    };
    for (size_t vi = 0; vi < vehicles.size(); ++vi) {
        Vehicle &v = vehicles[vi];
        // The busy car takes busyCar rentals, and the rest are split evenly. The remainder goes
        // one each to vehicles 1 through remainder. In forTests there are 11 vehicles and 700 left
        // over, so each of the 10 others gets 70.
        const int n = vi == 0 ? busyCar
                              : (size.closedRentals - busyCar) / others +
                                    (int(vi) <= (size.closedRentals - busyCar) % others ? 1 : 0);
        // The open rental starts 0 to 19 days before today. The closed rentals of such a vehicle
        // are packed into the span before that date, so they end before it.
        const QDate openFrom = today.addDays(-rng.bounded(20));
        const int span = hasOpen[vi] ? int(first.daysTo(openFrom)) : days - 1;
        const std::vector<const Rate *> offered = ratesOf(v.group);
        for (int i = 0; i < n; ++i) {
            Rental r;
            r.vehicle = v.id;
            r.isCar = v.isCar;
            // The span is cut into n slots, and slot i runs from i*span/n to (i+1)*span/n. Capping
            // the length at the slot's width keeps each return on or before the next rental's
            // start. When n exceeds span a slot can be 0 days wide, which gives a same-day return.
            const int startDay = int(qint64(i) * span / n);
            const int nextDay = int(qint64(i + 1) * span / n);
            const int length = std::min(1 + rng.bounded(10), nextDay - startDay);
            r.from = first.addDays(startDay);
            r.returned = r.from.addDays(std::max(0, length));
            // The due date lies one day either side of the real length, but is never earlier than
            // one day after the start.
            r.due = r.from.addDays(std::max(1, length + rng.bounded(3) - 1));
            r.client = pickClient(false);
            r.hour = 8 + rng.bounded(10);
            r.minute = rng.bounded(60);
            // When two rentals of the vehicle start the same day, the later one moves an hour on.
            // At hour 23 it moves a minute on instead, so the sort by date and time keeps them in
            // order.
            if (!rentals.empty() && rentals.back().vehicle == v.id && rentals.back().isCar == v.isCar &&
                rentals.back().from == r.from) {
                // Returned and rented again the same day: the second rental comes later.
                r.hour = std::min(rentals.back().hour + 1, 23);
                r.minute = r.hour > rentals.back().hour ? r.minute : std::min(rentals.back().minute + 1, 59);
            }
            // Rentals that start more than five years before today's year on a group beginning
            // with 'A' take rates[10] instead of a current rate.
            const Rate *rate = (r.from.year() < today.year() - 5 && v.group[0] == 'A')
                                   ? &rates[10]
                                   : offered[rng.bounded(int(offered.size()))];
            r.rate = rate->id;
            r.deposit = rate->deposit;
            r.discount = discount[r.client] * 100.0;
            // At least one day is billed. Kilometres beyond limit × days are charged at overLimit
            // each: with a limit of 200 over 2 days, 500 km leaves 100 km over.
            const int billed = std::max(1, length);
            qint64 due = rate->amount * billed;
            if (v.isCar) {
                const int km = billed * (40 + rng.bounded(300));
                r.km1 = v.odometer;
                r.km2 = v.odometer + km;
                v.odometer = r.km2;
                if (rate->limit > 0 && km > rate->limit * billed)
                    due += (km - rate->limit * billed) * rate->overLimit;
            }
            // One rental in 5 gets a random fee, and one in 15 a second fee. The second fee
            // differs from the first whenever the first is a fee, and becomes the first fee id
            // when there is no first fee.
            if (rng.bounded(5) == 0)
                r.feeA = feeIds[rng.bounded(int(std::size(fees)))];
            if (rng.bounded(15) == 0)
                r.feeB = r.feeA == feeIds[0] ? feeIds[1] : feeIds[0];
            // The discount applies to the charge only, not to the fees. One rental in 40 is
            // underpaid, with half of those paying nothing and half paying half.
            r.owed = percentOf(due, r.discount) + feeAmount(r.feeA) + feeAmount(r.feeB);
            r.paid = rng.bounded(40) == 0 ? (rng.bounded(2) ? 0 : r.owed / 2) : r.owed;
            v.takings += r.paid;
            rentals.push_back(r);
        }
        // Open rentals go only to current clients. Their km2 is written as 0 and their km1 is the
        // odometer after the vehicle's closed rentals.
        if (hasOpen[vi]) {
            Rental r;
            r.vehicle = v.id;
            r.isCar = v.isCar;
            r.closed = false;
            r.client = pickClient(true);
            r.from = openFrom;
            r.returned = openFrom;
            r.due = openFrom.addDays(1 + rng.bounded(14)); // some already overdue
            r.hour = 8 + rng.bounded(10);
            r.minute = rng.bounded(60);
            const Rate *rate = offered[rng.bounded(int(offered.size()))];
            r.rate = rate->id;
            r.deposit = rate->deposit;
            r.discount = discount[r.client] * 100.0;
            // Due when renting: the charge less the discount, and the deposit.
            r.owed = percentOf(rate->amount * r.from.daysTo(r.due), r.discount) + r.deposit;
            r.paid = rng.bounded(4) == 0 ? 0 : r.owed;
            r.km1 = v.odometer;
            rentals.push_back(r);
        }
    }
    // The busy client: a thousand of the returned rentals, a tenth of them left unpaid.
    {
        // Takes min(busyClientRentals, closedRentals / 10) closed rentals, stepping with stride
        // 104729 for at most one pass. Every tenth one taken (the 1st, 11th, …) is paid only a
        // quarter. Only client and paid change here, which is why the totals are computed
        // afterwards.
        int given = 0;
        const int want = std::min(size.busyClientRentals, size.closedRentals / 10);
        for (size_t i = 0; given < want && i < rentals.size(); i += 1) {
            Rental &r = rentals[(i * 104729) % rentals.size()];
            if (!r.closed || r.client == 1)
                continue;
            r.client = 1;
            if (given % 10 == 0)
                r.paid = r.owed / 4;
            ++given;
        }
    }
    // Ids and contract numbers in the order the rentals were made.
    std::stable_sort(rentals.begin(), rentals.end(), [](const Rental &a, const Rental &b) {
        return std::tie(a.from, a.hour, a.minute) < std::tie(b.from, b.hour, b.minute);
    });
    QHash<int, int> contractsOfMonth;
    for (size_t i = 0; i < rentals.size(); ++i) {
        rentals[i].id = int(i) + 1;
        rentals[i].contract = ++contractsOfMonth[rentals[i].from.year() * 12 + rentals[i].from.month()];
    }

    // Client totals follow from the rentals. Takings follow the paid amounts of returned
    // rentals, so they are added up again after the busy client's changes.
    std::vector<qint64> balance(size_t(size.clients) + 1, 0), returnedCount(size_t(size.clients) + 1, 0);
    std::vector<QDate> lastRental(size_t(size.clients) + 1);
    // Takings are summed again because the busy client pass lowered some paid amounts.
    for (Vehicle &v : vehicles)
        v.takings = 0;
    QHash<qint64, Vehicle *> vehicleOf;
    // The key id*2+isCar keeps car 3 (key 7) apart from trailer 3 (key 6).
    for (Vehicle &v : vehicles)
        vehicleOf.insert(qint64(v.id) * 2 + (v.isCar ? 1 : 0), &v);
    for (const Rental &r : rentals) {
        balance[r.client] += r.paid - r.owed;
        if (r.closed) {
            ++returnedCount[r.client];
            vehicleOf.value(qint64(r.vehicle) * 2 + (r.isCar ? 1 : 0))->takings += r.paid;
        }
        if (!lastRental[r.client].isValid() || r.from > lastRental[r.client])
            lastRental[r.client] = r.from;
    }

    sqlite3_stmt *insClient = w.prepare(
        "INSERT INTO klient (k_id, k_nr, k_firma, k_nazwa, k_adres, k_kod, k_miasto, k_nip, k_telefon, k_nr_pj, "
        "k_organ_pj, k_nr_do, k_organ_do, k_saldo, k_ost_wyp, k_ilosc_trans, k_rabat, k_pesel, k_aktualny, "
        "k_nazwa_klucz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insClient)
        return fail(w.error);
    // The client details draw from the same generator after the rentals, so any change in how many
    // numbers the rental code draws changes every client's details too. Female names take the
    // female form of a surname from the male list. Three clients in 10 are companies, and form 4
    // puts "P.H.U." with the surname.
    for (int c = 1; c <= size.clients; ++c) {
        const bool female = rng.bounded(2) == 0;
        const QString surname = QString::fromUtf8(pick(rng, maleSurnames));
        const QString name = (female ? femaleForm(surname) : surname) + QLatin1Char(' ') +
                             QString::fromUtf8(female ? pick(rng, femaleNames) : pick(rng, maleNames));
        const bool company = rng.bounded(10) < 3;
        const QString town = QString::fromUtf8(pick(rng, towns));
        QString firma, nip;
        if (company) {
            const int form = rng.bounded(int(std::size(companyForms)));
            const QString stem =
                QString::fromUtf8(pick(rng, companyStems)) + QString::fromUtf8(pick(rng, companyTails));
            firma = form == 4 ? QStringLiteral("P.H.U. %1 %2").arg(stem, surname)
                              : QStringLiteral("%1 %2").arg(stem, QString::fromUtf8(companyForms[form]));
            nip = QStringLiteral("%1-%2-%3-%4").arg(digits(rng, 3), digits(rng, 3), digits(rng, 2), digits(rng, 2));
        }
        const QString address =
            QStringLiteral("ul. %1 %2").arg(QString::fromUtf8(pick(rng, streets))).arg(1 + rng.bounded(120)) +
            (rng.bounded(2) ? QStringLiteral("/%1").arg(1 + rng.bounded(40)) : QString());
        const QString postal = digits(rng, 2) + QLatin1Char('-') + digits(rng, 3);
        const QString phone =
            QStringLiteral("%1 %2 %3").arg(500 + rng.bounded(300)).arg(digits(rng, 3), digits(rng, 3));
        const QString authority = QStringLiteral("Prezydent Miasta %1").arg(town);
        const QString pesel = digits(rng, 11);
        if (!w.run(insClient, c, nr8(c), firma, name, address, postal, town, nip, phone,
                   digits(rng, 5) + QLatin1Char('/') + digits(rng, 2) + QLatin1Char('/') + digits(rng, 4), authority,
                   letters(rng, 3) + digits(rng, 6), authority, balance[c], lastRental[c], returnedCount[c],
                   discount[c], pesel, bool(currentClient[c]), SortKey::polish(name)))
            return fail(w.error);
    }

    // These inserts list no columns, so the argument order of the runs below must follow the
    // tables' column order.
    sqlite3_stmt *insCar = w.prepare(
        "INSERT INTO auto VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)");
    sqlite3_stmt *insTrailer = w.prepare(
        "INSERT INTO przyczep VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insCar || !insTrailer)
        return fail(w.error);
    // Insurance and inspection dates around today, some of them due soon.
    const auto validUntil = [&] { return today.addDays(-20 + rng.bounded(365)); };
    for (const Vehicle &v : vehicles) {
        if (v.isCar) {
            // The same (id * 7) index as when the vehicles were made, so make and model agree with
            // the group.
            const CarModel &m = carModels[(v.id * 7) % std::size(carModels)];
            const double km = v.odometer;
            // The last change point lies up to 9000 km below the odometer, and three service
            // entries share it.
            const QString oilAt = QString::number(qint64(km) - rng.bounded(9000));
            if (!w.run(insCar, v.id, m.group, nr8(v.id), m.make, m.model, QString::number(2012 + rng.bounded(13)),
                       plate(rng), QStringLiteral("WVW") + letters(rng, 4) + digits(rng, 10), digits(rng, 8),
                       letters(rng, 2) + digits(rng, 7), letters(rng, 2) + digits(rng, 7),
                       QStringLiteral("PL/") + digits(rng, 8), km, "Castrol 5W30", oilAt, "15000", "Shell Spirax",
                       oilAt, "60000", "Borygo", oilAt, "60000", QString::number(qint64(km) - rng.bounded(50000)),
                       validUntil(), validUntil(), validUntil(), validUntil(), v.takings, "", nullptr,
                       "Dębica 195/65 R15", v.current))
                return fail(w.error);
        } else {
            if (!w.run(insTrailer, v.id, nr8(v.id), v.group, plate(rng), trailerModels[v.id % std::size(trailerModels)],
                       "750 kg", "550 kg", "120 cm", "40 cm", "200 cm", "155/70 R13", "resory", "1",
                       QStringLiteral("PL/") + digits(rng, 8), validUntil(), validUntil(), validUntil(), validUntil(),
                       v.id % 3 == 0, v.takings, letters(rng, 2) + digits(rng, 7), "", nullptr, v.current))
                return fail(w.error);
        }
    }

    // The route as the desk types it: the towns with the addresses of pick-up and delivery, the
    // purpose, the driver and often a remark; a few rentals leave it empty. About 250 bytes on
    // average, which with the rest of the rental gives the office's database its real size.
    static const char *const purposes[] = {"przeprowadzka",
                                           "wyjazd służbowy",
                                           "transport mebli",
                                           "wakacje z rodziną",
                                           "dostawa towaru",
                                           "targi branżowe",
                                           "auto zastępcze po kolizji",
                                           "remont mieszkania",
                                           "wesele",
                                           "transport materiałów budowlanych"};
    static const char *const remarks[] = {
        "Klient prosi o fotelik dla dziecka i nawigację. Zwrot po godzinie 18:00 uzgodniony telefonicznie.",
        "Wyjazd za granicę uzgodniony, zielona karta wydana. Kaucja pobrana gotówką, pokwitowanie nr w teczce.",
        "Pojazd wydany z pełnym bakiem, zwrot z pełnym. Drobna rysa na tylnym zderzaku odnotowana przy wydaniu.",
        "Faktura na firmę, płatność przelewem w terminie 7 dni. Kontakt z działem księgowości klienta.",
        "Klient stały, rabat zgodnie z umową ramową. Możliwe przedłużenie o dwa dni po wcześniejszym telefonie.",
        "Drugi kierowca dopisany do umowy, prawo jazdy okazane. Hak holowniczy sprawdzony przy wydaniu."};
    // A generator of its own keeps the route text from shifting the main generator, which the
    // reservations still use after the rentals are written.
    QRandomGenerator routeRng(seed + 1);
    const auto place = [&] {
        return QStringLiteral("%1, ul. %2 %3")
            .arg(QString::fromUtf8(pick(routeRng, towns)), QString::fromUtf8(pick(routeRng, streets)))
            .arg(1 + routeRng.bounded(120));
    };
    // One rental in 20 gets an empty route. The others get 3 to 5 places joined by dashes, the
    // purpose and driver, and in 5 cases out of 6 a remark.
    const auto route = [&]() -> QString {
        if (routeRng.bounded(20) == 0)
            return {};
        QString text = place();
        for (int stop = 2 + int(routeRng.bounded(3)); stop > 0; --stop)
            text += QStringLiteral(" - ") + place();
        text += QStringLiteral("; cel: %1; kierowca: %2 %3, tel. %4 %5 %6")
                    .arg(QString::fromUtf8(pick(routeRng, purposes)), QString::fromUtf8(pick(routeRng, maleNames)),
                         QString::fromUtf8(pick(routeRng, maleSurnames)))
                    .arg(500 + routeRng.bounded(300))
                    .arg(digits(routeRng, 3), digits(routeRng, 3));
        if (routeRng.bounded(6) != 0)
            text += QStringLiteral(". Uwagi: ") + QString::fromUtf8(pick(routeRng, remarks));
        return text;
    };
    sqlite3_stmt *insRental =
        w.prepare("INSERT INTO wypozycz VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *insRentalFee = w.prepare("INSERT INTO oplaty VALUES (?, ?)");
    if (!insRental || !insRentalFee)
        return fail(w.error);
    // Rentals go in id order. An open rental's km2 is written as 0, the time as HH:MM:00 and the
    // month as MM/yyyy. Each fee becomes one oplaty row.
    for (const Rental &r : rentals) {
        if (!w.run(
                insRental, r.id, r.client, r.vehicle, r.isCar, r.rate, r.deposit, r.from, r.due, r.returned, r.owed,
                r.paid, r.discount, r.km1, r.closed ? r.km2 : 0.0, r.closed, route(),
                QStringLiteral("%1:%2:00").arg(r.hour, 2, 10, QLatin1Char('0')).arg(r.minute, 2, 10, QLatin1Char('0')),
                r.contract, r.from.toString(QStringLiteral("MM/yyyy"))))
            return fail(w.error);
        for (int fee : {r.feeA, r.feeB})
            if (fee != 0 && !w.run(insRentalFee, fee, r.id))
                return fail(w.error);
    }

    // Reservations: most of them past (taken up or called off), the current ones ahead of
    // each vehicle's open rental, one after another.
    sqlite3_stmt *insReservation = w.prepare("INSERT INTO rezerw VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insReservation)
        return fail(w.error);
    // An open rental is due at most 14 days after a start no later than today, so a current
    // reservation starting from today+20 never meets it. Each current reservation starts 0 to 9
    // days after the previous one's end plus one, so one vehicle's reservations never overlap.
    std::vector<QDate> nextFree(vehicles.size(), today.addDays(20));
    for (int i = 0; i < size.reservations; ++i) {
        const size_t vi = size_t(rng.bounded(int(vehicles.size())));
        const Vehicle &v = vehicles[vi];
        // Only current vehicles get current reservations, one in 20 of their draws. The rest start
        // anywhere from the first day up to yesterday.
        const bool current = v.current && rng.bounded(20) == 0;
        const QDate from = current ? nextFree[vi].addDays(rng.bounded(10)) : first.addDays(rng.bounded(days));
        const QDate to = from.addDays(rng.bounded(7));
        if (current)
            nextFree[vi] = to.addDays(1);
        if (!w.run(insReservation, pickClient(current), v.isCar, v.id, from, to, rng.bounded(2) == 0,
                   rng.bounded(2) == 0, current))
            return fail(w.error);
    }

    // The id counters continue after the rows made here.
    sqlite3_stmt *setCounter = w.prepare("INSERT OR REPLACE INTO LICZNIK (TABELA, NEXTID) VALUES (?, ?)");
    // Each counter is set to one past the highest id written. SLOWNIK already points past the
    // fees.
    const std::pair<const char *, qint64> counters[] = {{"KLIENT", size.clients + 1},
                                                        {"AUTO", size.cars + 1},
                                                        {"PRZYCZEPA", size.trailers + 1},
                                                        {"WYPOZYCZ", qint64(rentals.size()) + 1},
                                                        {"STAWKA", qint64(std::size(rates)) + 1},
                                                        {"SLOWNIK", slownikNext}};
    // A failed prepare shows up here as a null setCounter and ends the seeding with the writer's
    // error.
    for (const auto &[name, next] : counters)
        if (!setCounter || !w.run(setCounter, name, next))
            return fail(w.error);

    // ANALYZE runs after the commit so the query planner sees statistics for the filled tables.
    // Its result is not checked.
    if (!w.exec("COMMIT"))
        return fail(w.error);
    w.exec("ANALYZE");

    result.ok = true;
    // The rental count includes the open rentals.
    result.message = QStringLiteral("Zapisano wypożyczalnię: %1 klientów, %2 samochodów, %3 przyczep, %4 wypożyczeń "
                                    "(%5 otwartych), %6 rezerwacji.")
                         .arg(size.clients)
                         .arg(size.cars)
                         .arg(size.trailers)
                         .arg(rentals.size())
                         .arg(openCount)
                         .arg(size.reservations);
    return result;
}
