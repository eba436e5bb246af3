// Times the import of an office's old table files against pxlib reading the same files alone, and
// the import into a PostgreSQL server beside the import into SQLite, each as a process of its own
// so its peak memory is its own.
// Usage: import_bench [--clients N] [--rentals N] [--rounds N] [--server postgresql://...] [--tables DIR]
// The office is seeded at the given size (the default office without options), its tables written
// in code page 852; with --tables they are written to DIR once and read from there in later runs
// (for profiling a single import: import_bench --import DIR target.db documents-folder). With --server each round needs an empty database there: the address names a
// database that the benchmark empties (drops the office's tables) before each round.
#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/ParadoxImport.h"
#include "office/OfficeSeed.h"
#include "office/ParadoxWriter.h"
#include "platform/Messages.h"
#include "platform/paradox/ParadoxTable.h"

#include "platform/paradox/Pxlib.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace {

// pxlib alone: every record of every table and every field's value, memos' leaders only (the
// library cannot read the memo files).
// The child's own high-water mark. A child's rusage would also count the benchmark's pages it
// shared between its fork and its exec.
long ownPeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

int readAlone(const QString &folder)
{
    qint64 values = 0;
    for (const paradoximport::TableSpec &spec : paradoximport::tables()) {
        FILE *fp = std::fopen(QFile::encodeName(QDir(folder).filePath(QLatin1String(spec.file))).constData(), "rb");
        pxdoc_t *px = PX_new();
        if (!fp || PX_open_fp(px, fp) < 0)
            return 1;
        const int fields = PX_get_num_fields(px);
        pxfield_t *f = PX_get_fields(px);
        std::vector<char> rec(size_t(PX_get_recordsize(px)));
        for (int r = 0; r < PX_get_num_records(px); ++r) {
            PX_get_record(px, r, rec.data());
            char *at = rec.data();
            for (int i = 0; i < fields; ++i, at += f[i - 1].px_flen) {
                long l;
                double d;
                short s;
                char b;
                char *text = nullptr;
                switch (f[i].px_ftype) {
                case pxfAlpha:
                    if (PX_get_data_alpha(px, at, f[i].px_flen, &text) > 0 && text)
                        px->free(px, text);
                    break;
                case pxfLong:
                case pxfAutoInc:
                case pxfDate:
                case pxfTime: PX_get_data_long(px, at, f[i].px_flen, &l); break;
                case pxfShort: PX_get_data_short(px, at, f[i].px_flen, &s); break;
                case pxfNumber:
                case pxfCurrency:
                case pxfTimestamp: PX_get_data_double(px, at, f[i].px_flen, &d); break;
                case pxfLogical: PX_get_data_byte(px, at, f[i].px_flen, &b); break;
                case pxfBCD:
                    if (PX_get_data_bcd(px, reinterpret_cast<unsigned char *>(at), f[i].px_fdc, &text) > 0 && text)
                        px->free(px, text);
                    break;
                default: break;
                }
                ++values;
            }
        }
        PX_close(px);
        PX_delete(px);
        std::fclose(fp);
    }
    std::printf("%ld\n", ownPeakKb());
    return values > 0 ? 0 : 1;
}

int importChild(const QString &folder, const QString &target, const QString &documents)
{
    paradoximport::Options o;
    o.folder = folder;
    o.databaseFolder = documents;
    const auto outcome = paradoximport::importTo(DatabaseAddress::parse(target), o);
    if (!outcome.ok)
        std::fprintf(stderr, "%s\n", qPrintable(outcome.report));
    std::printf("%ld\n", ownPeakKb());
    return outcome.ok ? 0 : 1;
}

double cpuNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What SQLite alone needs for the same rows once they are written: the imported file's indexes
// made again and its statistics gathered, through the C API, then rolled back. The import cannot
// be quicker than this while the lists keep their indexes. Prints "wall cpu" of that part.
int indexesAlone(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    auto exec = [db](const QString &sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // The same page cache as the program's connection.
    bool ok = exec(QStringLiteral("PRAGMA cache_size = -16384")) && exec(QStringLiteral("BEGIN"));
    QStringList made = Schema::indexStatements();
    for (const Schema::Guard &g : Schema::guards())
        made << g.statement;
    QStringList names = Schema::indexNames();
    for (const Schema::Guard &g : Schema::guards())
        names << g.name;
    for (const QString &name : std::as_const(names))
        ok = ok && exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
    QElapsedTimer t;
    t.start();
    const double cpu = cpuNowMs();
    for (const QString &statement : std::as_const(made))
        ok = ok && exec(statement);
    ok = ok && exec(QStringLiteral("ANALYZE"));
    std::printf("%.1f %.1f\n", double(t.nsecsElapsed()) / 1e6, cpuNowMs() - cpu);
    exec(QStringLiteral("ROLLBACK"));
    sqlite3_close(db);
    std::printf("%ld\n", ownPeakKb());
    return ok ? 0 : 1;
}

struct Run {
    double ms = 0;
    double cpuMs = 0; // user and system time: what the run itself cost on a machine others share
    long peakKb = 0;
};

double cpuMsOf(const rusage &u)
{
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec)) /
           1e3;
}

Run child(const QStringList &args)
{
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    const bool finished = p.waitForFinished(-1);
    Run r;
    r.ms = double(t.nsecsElapsed()) / 1e6;
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    r.cpuMs = cpuMsOf(u) - cpuMsOf(before);
    const QList<QByteArray> said = p.readAllStandardOutput().trimmed().split('\n');
    r.peakKb = said.constLast().toLong();
    // A child that times a part of its own work says so on the line before.
    if (const QList<QByteArray> part = said.value(said.size() - 2).split(' '); part.size() == 2) {
        r.ms = part[0].toDouble();
        r.cpuMs = part[1].toDouble();
    }
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(args.join(' ')));
        std::exit(1);
    }
    return r;
}

bool emptyServer(const QString &address)
{
    CollectedMessages said;
    Database db(said);
    if (!db.open(DatabaseAddress::parse(address)))
        return QFileInfo::exists(address) || Database::create(DatabaseAddress::parse(address));
    // The office's tables and the bookkeeping the start-up step adds: a new office needs a database
    // that holds none of them.
    QStringList tables = Schema::tableNames();
    tables << QLatin1String(Schema::versionTable()) << QLatin1String(Schema::operationKeysTable());
    for (const QString &t : std::as_const(tables))
        db.ExecuteSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));
    db.close();
    return Database::create(DatabaseAddress::parse(address));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--read-alone"))
        return readAlone(args.value(1));
    if (args.value(0) == QLatin1String("--indexes-alone"))
        return indexesAlone(args.value(1));
    if (args.value(0) == QLatin1String("--import"))
        return importChild(args.value(1), args.value(2), args.value(3));

    OfficeSize size;
    int rounds = 3;
    QString server;
    QString kept;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--clients"))
            size.clients = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rentals"))
            size.closedRentals = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--server"))
            server = args[i + 1];
        else if (args[i] == QLatin1String("--tables"))
            kept = args[i + 1];
    }
    size.busyCarRentals = std::min(size.busyCarRentals, size.closedRentals / 4);
    size.busyClientRentals = std::min(size.busyClientRentals, size.closedRentals / 4);
    QTemporaryDir dir;
    const QString office = dir.filePath("biuro.db");
    const QString tables = kept.isEmpty() ? dir.filePath("STARE") : kept;
    if (!QFileInfo::exists(QDir(tables).filePath(QStringLiteral("wypozycz.db")))) {
        std::printf("Seeding %d clients, %d rentals...\n", size.clients, size.closedRentals);
        if (!Database::create(office) || !seedOffice(office, size, QDate(2025, 5, 18)).ok)
            return 1;
        QString error;
        if (!paradoxwriter::writeTables(office, tables, {}, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QFile::remove(office);
    }
    std::vector<double> alone, sqlite, pg, aloneCpu, sqliteCpu, pgCpu, floor, floorCpu;
    long alonePeak = 0, sqlitePeak = 0, pgPeak = 0;
    for (int r = 0; r < rounds; ++r) {
        const Run a = child({"--read-alone", tables});
        alone.push_back(a.ms);
        aloneCpu.push_back(a.cpuMs);
        alonePeak = std::max(alonePeak, a.peakKb);
        const QString target = dir.filePath(QStringLiteral("nowa-%1.db").arg(r));
        QDir().mkpath(dir.filePath("Baza"));
        const Run s = child({"--import", tables, target, dir.filePath("Baza")});
        sqlite.push_back(s.ms);
        sqliteCpu.push_back(s.cpuMs);
        sqlitePeak = std::max(sqlitePeak, s.peakKb);
        const Run f = child({"--indexes-alone", target});
        floor.push_back(f.ms);
        floorCpu.push_back(f.cpuMs);
        QFile::remove(target);
        if (!server.isEmpty()) {
            if (!emptyServer(server)) {
                std::fprintf(stderr, "cannot prepare %s\n", qPrintable(server));
                return 1;
            }
            const Run p = child({"--import", tables, server, dir.filePath("Baza")});
            pg.push_back(p.ms);
            pgCpu.push_back(p.cpuMs);
            pgPeak = std::max(pgPeak, p.peakKb);
        }
    }
    std::printf("%-34s %10s %8s %10s %8s %10s\n", "run (median of rounds)", "wall ms", "ratio", "cpu ms", "ratio",
                "peak MB");
    std::printf("%-34s %10.0f %8s %10.0f %8s %10.1f\n", "pxlib reading alone", median(alone), "", median(aloneCpu), "",
                alonePeak / 1024.0);
    std::printf("%-34s %10.0f %7.2fx %10.0f %7.2fx %10.1f\n", "import into SQLite", median(sqlite),
                median(sqlite) / median(alone), median(sqliteCpu), median(sqliteCpu) / median(aloneCpu),
                sqlitePeak / 1024.0);
    std::printf("%-34s %10.0f %7.2fx %10.0f %7.2fx   (SQLite's C API alone, ratios to pxlib)\n",
                "  of it, indexes and statistics", median(floor), median(floor) / median(alone), median(floorCpu),
                median(floorCpu) / median(aloneCpu));
    if (!pg.empty())
        std::printf("%-34s %10.0f %7.2fx %10.0f %7.2fx %10.1f   (ratios to SQLite; the server's own time not in "
                    "cpu ms)\n",
                    "import into PostgreSQL", median(pg), median(pg) / median(sqlite), median(pgCpu),
                    median(pgCpu) / median(sqliteCpu), pgPeak / 1024.0);
    return 0;
}
