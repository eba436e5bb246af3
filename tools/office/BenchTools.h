#pragma once

// Measuring for the benchmarks: medians of wall and CPU time, peak memory, and the raw side of
// each comparison, one SQLite connection reading rows into plain C++ values.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <tuple>
#include <utility>
#include <vector>

namespace bench {

inline double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// CPU time of this process's threads and of its children that have ended.
inline double processAndChildrenCpuMs()
{
    double ms = cpuMs();
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return ms + (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

inline long peakKb(int who = RUSAGE_SELF)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Medians of ROUNDS runs after one to warm up: wall time, and CPU time, which other programs
// on the machine disturb less.
struct Timing {
    double wall = 0, cpu = 0;
};

// A measurement to make: the work, how many rounds, and whose CPU time counts: the calling
// thread's, or with WHOLE_PROCESS every thread's and that of the child processes the work
// started (for work that runs a program of its own).
struct Measure {
    int rounds = 1;
    std::function<void()> work;
    bool wholeProcess = false;
};

inline Measure timeIt(int rounds, std::function<void()> work, bool wholeProcess = false)
{
    return {rounds, std::move(work), wholeProcess};
}

// Both measurements, their rounds in turn after one warm-up each, so that whatever else the
// machine does weighs on both alike.
inline std::pair<Timing, Timing> sideBySide(const Measure &a, const Measure &b)
{
    a.work();
    b.work();
    std::vector<double> walls[2], cpus[2];
    QElapsedTimer e;
    const Measure *m[2] = {&a, &b};
    for (int i = 0; i < std::max(a.rounds, b.rounds); ++i) {
        for (int k = 0; k < 2; ++k) {
            if (i >= m[k]->rounds)
                continue;
            const auto cpu = m[k]->wholeProcess ? processAndChildrenCpuMs : threadCpuMs;
            const double c0 = cpu();
            e.start();
            m[k]->work();
            walls[k].push_back(e.nsecsElapsed() / 1e6);
            cpus[k].push_back(cpu() - c0);
        }
    }
    return {{median(walls[0]), median(cpus[0])}, {median(walls[1]), median(cpus[1])}};
}

// One line of the table: an operation and its limit.
struct Line {
    Line(std::string operation, Timing o, Timing l, std::string limitText)
            : what(std::move(operation)), ours(o), limit(l), limitWhat(std::move(limitText))
    {}
    Line(std::string operation, const Measure &o, const Measure &l, std::string limitText)
            : what(std::move(operation)), limitWhat(std::move(limitText))
    {
        std::tie(ours, limit) = sideBySide(o, l);
    }
    std::string what;
    Timing ours, limit;
    std::string limitWhat;
};

// The raw side: one SQLite connection on the same file, rows read into plain C++ values.
class Raw {
public:
    explicit Raw(const QString &file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        exec("PRAGMA synchronous = FULL");
        exec("PRAGMA cache_size = -16384"); // the program's own connection keeps as many pages
    }
    ~Raw() { sqlite3_close(db_); }
    void exec(const char *sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // Reads every row of the statement: integers as integers, the rest as text.
    size_t read(const QString &sql, const std::vector<std::string> &binds = {})
    {
        sqlite3_stmt *s = nullptr;
        const QByteArray u = sql.toUtf8();
        sqlite3_prepare_v2(db_, u.constData(), -1, &s, nullptr);
        for (size_t i = 0; i < binds.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, binds[i].c_str(), -1, SQLITE_STATIC);
        rows_.clear();
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int n = sqlite3_column_count(s);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
                    ints_.push_back(sqlite3_column_int64(s, c));
                else if (const unsigned char *t = sqlite3_column_text(s, c))
                    rows_.emplace_back(reinterpret_cast<const char *>(t));
            }
        }
        sqlite3_finalize(s);
        const size_t n = rows_.size() + ints_.size();
        ints_.clear();
        return n;
    }
    void run(const char *sql, const std::vector<sqlite3_int64> &values)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_int64(s, int(i) + 1, values[i]);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    // Prepares the statement once and runs it for every list of values FILL gives to its binder.
    template <typename Fill> void runMany(const char *sql, Fill &&fill)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        fill([s](const std::vector<sqlite3_int64> &values) {
            for (size_t i = 0; i < values.size(); ++i)
                sqlite3_bind_int64(s, int(i) + 1, values[i]);
            sqlite3_step(s);
            sqlite3_reset(s);
        });
        sqlite3_finalize(s);
    }
    sqlite3_int64 value(const char *sql, const std::vector<sqlite3_int64> &values = {})
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_int64(s, int(i) + 1, values[i]);
        sqlite3_int64 v = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    }

private:
    sqlite3 *db_ = nullptr;
    std::vector<std::string> rows_;
    std::vector<sqlite3_int64> ints_;
};

} // namespace bench
