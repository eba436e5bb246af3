// The bare Qt program the desk's start is measured against: it opens the office's file through
// SQLite's C API, reads the statements the desk shows at start, and paints a main window of the
// desk's widgets holding their rows; Qt Widgets and SQLite are all it loads. Prints
// "wall_ms cpu_ms peak_kb 0" and ends.
//   bare_desk PROGRAM_FOLDER PLAN    (PLAN written by desk_bench from the desk it built)
#include "bare/BareWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QElapsedTimer wall;
    wall.start();
    if (argc != 3)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bare::Plan plan = bare::readPlan(QString::fromLocal8Bit(argv[2]));
    QHash<QString, QList<QStringList>> rows;
    {
        const bare::RawRows raw(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Baza/drivana.db"));
        for (const auto &[name, read] : plan.reads)
            rows.insert(name, raw.read(read.sql, read.values));
    }
    std::unique_ptr<QWidget> window(bare::bareWindow(plan.census, rows, true));
    bare::showAndPaint(window.get(), true);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double cpu = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    std::printf("%.2f %.2f %ld 0\n", wall.nsecsElapsed() / 1e6, cpu, u.ru_maxrss);
    std::fflush(stdout);
    std::_Exit(0); // the end of the process is not part of the start
}
