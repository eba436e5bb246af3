// The desk on a database server beside the same desk on the embedded file: the seeded office in
// PROGRAM_FOLDER/Baza/drivana.db and its copy on a server (drivana --copy-database). Each desk
// operation is timed on both; the lists also beside the same rows read from the server through
// libpq alone. Prints medians and ratios.
//   server_bench PROGRAM_FOLDER postgresql://user@/database?host=/socket/folder [ROUNDS]
// scripts/bench-server.sh makes the server, the copy and runs this.
#include "data/AppContext.h"
#include "data/Database.h"
#include "data/NumberWidening.h"
#include "desk/ActiveRentals.h"
#include "desk/RentalDesk.h"
#include "desk/TfMain.h"
#include "masterdata/ClientStore.h"
#include "masterdata/TfKlienci.h"
#include "office/BenchTools.h"
#include "office/OfficeWork.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "receivables/Receivables.h"
#include "reservations/Reservations.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace bench;

// The server read through libpq alone: every value of every row into plain C++ values.
class RawServer {
public:
    // Port is the only value written without quotes. A failed connection is only reported, so
    // later reads print libpq's error and count nothing.
    explicit RawServer(const DatabaseAddress &a)
    {
        const std::string conninfo = QStringLiteral("host='%1' port=%2 dbname='%3' user='%4'")
                                         .arg(a.host)
                                         .arg(a.port)
                                         .arg(a.name, a.user)
                                         .toStdString();
        conn_ = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn_) != CONNECTION_OK)
            std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn_));
    }
    // PQfinish frees the connection object even when connecting failed.
    ~RawServer() { PQfinish(conn_); }
    // Copies every field of the last result as a string with its length and returns how many it
    // copied. For 100 rows of 4 columns it returns 400. A failed query is reported and yields no
    // rows.
    size_t read(const QString &sql)
    {
        const QByteArray u = sql.toUtf8();
        PGresult *r = PQexec(conn_, u.constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
        // Cleared on each call, so the copies of only one result are held at a time.
        values_.clear();
        const int rows = PQntuples(r), cols = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < cols; ++c)
                values_.emplace_back(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c)));
        PQclear(r);
        return values_.size();
    }

private:
    PGconn *conn_ = nullptr;
    std::vector<std::string> values_;
};

// One desk on one engine: its database, context and main window.
struct Desk {
    PrintedMessages messages;
    SystemClock clock;
    // Built from messages, which must be declared before it.
    Database db{messages};
    AppContext ctx;
    std::unique_ptr<TfMain> main;

    // The context holds addresses of this Desk's own members, so each Desk stays where it was
    // declared.
    bool open(const QString &folder, const DatabaseAddress &address)
    {
        QString error;
        if (!db.open(address, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        ctx.folders = RuntimeFolders::forProgramFolder(folder);
        // Both desks get the same program folder and so the same counter folder.
        db.SetCounterFolder(ctx.folders.databaseFolder);
        ctx.db = &db;
        ctx.messages = &messages;
        ctx.clock = &clock;
        main = std::make_unique<TfMain>(ctx);
        main->startDesk();
        main->resize(1200, 740);
        main->show();
        // The window is started, sized, shown and its events processed before any timing, so the
        // first measured operation excludes the window's first layout.
        QApplication::processEvents();
        return true;
    }
};

struct ServerLine {
    std::string what;
    // raw stays empty, and is not printed, when an operation has no plain SQL.
    Timing sqlite, server, raw;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: server_bench PROGRAM_FOLDER postgresql://user@/database?host=/socket [ROUNDS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const DatabaseAddress server = DatabaseAddress::parse(QString::fromLocal8Bit(argv[2]));
    // The default is 7 rounds. An unreadable or smaller value becomes 1, because atoi gives 0.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;

    Desk file, shared;
    if (!file.open(folder, DatabaseAddress::sqliteFile(folder + QStringLiteral("/Baza/drivana.db"))) ||
        !shared.open(folder, server))
        return 1;
    RawServer raw(server);

    std::vector<ServerLine> lines;
    auto both = [&](const char *what, const std::function<void(Desk &)> &work, const QString &rawSql = {},
                    int times = 1) {
        // times repeats quick operations. With 7 rounds and times 20, the next contract number
        // runs 140 times per engine.
        const int n = rounds * times;
        // Both engines in turn, round by round; the server beside libpq the same way.
        ServerLine l{what, {}, {}, {}};
        std::tie(l.sqlite, l.server) = sideBySide(timeIt(n, [&] { work(file); }), timeIt(n, [&] { work(shared); }));
        if (!rawSql.isEmpty())
            l.raw = sideBySide(timeIt(n, [&] { raw.read(rawSql); }), timeIt(0, [] {})).first;
        lines.push_back(l);
    };

    both("number widening at start", [](Desk &d) { widenRegisterNumbers(d.db); });
    both(
        "active rentals grid", [](Desk &d) { d.main->LoadActiveRentals(); }, ActiveRentals::statement(false));
    both(
        "client pick list", [](Desk &d) { d.main->FillKlienci(); }, ClientStore::pickListStatement());
    both(
        "car pick list", [](Desk &d) { d.main->FillAuta(); },
        QStringLiteral("SELECT a_id, a_marka, a_model, a_nr_rej FROM auto WHERE a_aktualny = 1"));
    {
        // The list window of each desk made once; its search brings every current client.
        TfKlienci onFile(file.ctx, file.main.get()), onServer(shared.ctx, shared.main.get());
        // Made and shown outside the timing, so only the search itself is measured.
        onFile.show();
        onServer.show();
        both(
            "clients list (all clients)",
            [&](Desk &d) {
                (&d == &file ? onFile : onServer).findChild<QPushButton *>(QStringLiteral("bSzukaj"))->click();
                QApplication::processEvents();
            },
            QStringLiteral("SELECT k_id, k_nr, k_nazwa FROM klient WHERE k_aktualny = 1 ORDER BY k_id"));
    }
    // Unlike the search above, this measures making and showing a new list window each time.
    both("clients list window opened", [](Desk &d) {
        TfKlienci list(d.ctx, d.main.get());
        list.show();
        QApplication::processEvents();
    });
    // The file desk's date is used for both engines, so both work on the same day.
    const QDate today = file.clock.today();
    both(
        "next contract number", [&](Desk &d) { RentalDesk(d.ctx).nextContractNumber(today); }, {}, 20);
    both("reservation week (cars)", [&](Desk &d) { Reservations(d.db).week(true, today); });

    // The busiest client is looked up once, in the file, and its number is used on the server too,
    // whose database is a copy.
    const int busyClient = file.db
                               .readValue(QStringLiteral("SELECT w_k_id FROM wypozycz GROUP BY w_k_id "
                                                         "ORDER BY COUNT(*) DESC LIMIT 1"))
                               .toInt();
    both("arrears of the busiest client", [&](Desk &d) { Receivables(d.db).arrearsOf(busyClient); });
    // Each run books a payment, so both databases change while the benchmark runs.
    both("a payment of 0,01 zł", [&](Desk &d) {
        Receivables r(d.db);
        const QList<ArrearsRow> rows = r.arrearsOf(busyClient);
        r.book(busyClient, rows, Receivables::spread(rows, Money::fromGrosze(1), today));
    });

    // A free car is looked up on each run, in that desk's own database.
    both("rent and return a car", [&](Desk &d) { rentAndReturn(d.ctx, 2, freeCar(d.db), today); });

    // Each ratio is the server time divided by the other column, so 2.00 ms against 5.00 ms prints
    // as 2.50x. A zero SQLite time prints 0.00x, and the libpq columns appear only where plain SQL
    // was timed.
    std::printf("\n%-32s %10s %10s %7s %10s %7s\n", "operation", "SQLite ms", "server ms", "ratio", "libpq ms",
                "ratio");
    for (const ServerLine &l : lines) {
        std::printf("%-32s %10.2f %10.2f %6.2fx", l.what.c_str(), l.sqlite.wall, l.server.wall,
                    l.sqlite.wall > 0 ? l.server.wall / l.sqlite.wall : 0.0);
        if (l.raw.wall > 0)
            std::printf(" %10.2f %6.2fx", l.raw.wall, l.server.wall / l.raw.wall);
        std::printf("\n");
    }
    std::printf("\nmedians of %d rounds (wall time); the server is local, on a Unix socket\n", rounds);
    return 0;
}
