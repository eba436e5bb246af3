// Times the desk's operations on a seeded office, each beside its limit measured in the same
// run: the same rows read through SQLite's C API; for a window, from the action to its first
// paint, those rows and a bare window of the same widgets holding them; for what repaints rows
// already shown, those rows put into a plain widget of the same kind and repainted; for the
// start, a bare Qt program opening the same file and painting a main window of the desk's
// widgets. Wall and CPU time; prints medians, ratios, and the peak memory of the program through
// a day beside the bare program's. What it writes to the office it takes out again.
//   desk_bench PROGRAM_FOLDER [ROUNDS]    (PROGRAM_FOLDER/Baza/drivana.db made by seed_office)
#include "app/DeskWindows.h"
#include "app/Desktop.h"
#include "app/Startup.h"
#include "bare/BareWindow.h"
#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "data/NumberWidening.h"
#include "desk/ActiveRentals.h"
#include "desk/RentalDesk.h"
#include "desk/RentalsGrid.h"
#include "desk/TfMain.h"
#include "documents/TfUmowa.h"
#include "documents/TfZmienne.h"
#include "masterdata/ArchiveStore.h"
#include "masterdata/ClientPickList.h"
#include "masterdata/ClientStore.h"
#include "masterdata/KeysetPages.h"
#include "masterdata/PickList.h"
#include "masterdata/TfArchiwum.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/VehicleList.h"
#include "masterdata/VehicleStore.h"
#include "office/BenchTools.h"
#include "office/OfficeWork.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "receivables/Receivables.h"
#include "receivables/TfZaleglosci.h"
#include "receivables/TfZaleglosciLista.h"
#include "reports/RentalLists.h"
#include "reports/TfWypozyczenia.h"
#include "reservations/Reservations.h"
#include "reservations/TfRezerwacje.h"
#include "settings/TfOpcje.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace bare;

using namespace bench;

// Notes when the splash is made: its first event (its timer, added as a child in its constructor)
// comes as its fixed 750 ms start.
class SplashWatch : public QObject {
public:
    explicit SplashWatch(const QElapsedTimer &wall) : wall_(wall) {}
    double made = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (made == 0 && watched->objectName() == QLatin1String("TfWitamy")) {
            made = wall_.nsecsElapsed() / 1e6;
            // Seen once; the program's own events then go unwatched.
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &wall_;
};

// A window opened by its action and painted once, against the window's statements read raw and
// a bare window of the same widgets holding their rows: both from the action to the first
// paint, in turn, round by round; closing is not counted.
Line windowLine(const std::string &name, int rounds, const std::function<QWidget *()> &open,
                const std::function<QHash<QString, QList<QStringList>>()> &rawRows, const std::string &limitText)
{
    Census census;
    {
        std::unique_ptr<QWidget> w(open());
        census = censusOf(w.get());
    }
    const std::function<QWidget *()> sides[2] = {open, [&] { return bareWindow(census, rawRows()); }};
    std::vector<double> walls[2], cpus[2];
    for (int i = 0; i <= rounds; ++i)
        for (int k = 0; k < 2; ++k) {
            const double c0 = threadCpuMs();
            QElapsedTimer e;
            e.start();
            std::unique_ptr<QWidget> w(sides[k]());
            showAndPaint(w.get());
            const double wall = e.nsecsElapsed() / 1e6, cpu = threadCpuMs() - c0;
            if (i > 0) { // the first round warms up
                walls[k].push_back(wall);
                cpus[k].push_back(cpu);
            }
        }
    return {name, Timing{median(walls[0]), median(cpus[0])}, Timing{median(walls[1]), median(cpus[1])}, limitText};
}

// The first page of the pages: the statement a window runs first, and its values.
QList<QStringList> firstPageRows(const RawRows &raw, KeysetPages pages)
{
    return raw.read(pages.statement(), pages.values());
}

// The program started on the office as its main() starts it: the splash shown, the desk built
// while it is up, the desk's messages held until it has closed. `whileUp` runs first and `built`
// last while the splash is up, for the start's parts.
struct BenchProgram {
    explicit BenchProgram(Messages &said) : messages(said) {}

    bool start(const QString &folder, const std::function<void()> &whileUp = {},
               const std::function<void()> &built = {})
    {
        StartupOptions options;
        options.programFolder = folder;
        options.lockFilePath =
            QDir::temp().filePath(QStringLiteral("drivana-bench-%1.lock").arg(QCoreApplication::applicationPid()));
        options.showSplash = true;
        startup = std::make_unique<Startup>(messages, options);
        const bool ok = startup->run([&] {
            if (whileUp)
                whileUp();
            ctx.folders = startup->folders();
            ctx.db = startup->database();
            ctx.messages = &messages;
            ctx.clock = &clock;
            messages.hold();
            windows.build(ctx, messages);
            if (built)
                built();
        });
        messages.release();
        return ok;
    }

    HeldMessages messages;
    SystemClock clock;
    AppContext ctx;
    DeskWindows windows;
    std::unique_ptr<Startup> startup;
};

// Child processes for the start-up: each prints "wall_ms cpu_ms peak_kb splash_ms" and ends; the
// program adds its parts: the Qt application made, the start before the splash, the desk built
// while the splash is up, and the main window shown after it.
int childProgram(int argc, char **argv, const QString &folder)
{
    QElapsedTimer wall;
    wall.start();
    QApplication app(argc, argv);
    const double appReady = wall.nsecsElapsed() / 1e6;
    SplashWatch splash(wall);
    app.installEventFilter(&splash);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    PrintedMessages printed;
    BenchProgram program(printed);
    double splashUp = 0, built = 0;
    // As the program starts; the splash's time is taken off below.
    if (!program.start(
            folder, [&] { splashUp = wall.nsecsElapsed() / 1e6; }, [&] { built = wall.nsecsElapsed() / 1e6; }))
        return 1;
    const double splashGone = wall.nsecsElapsed() / 1e6;
    showAndPaint(program.windows.main.get(), true);
    // The time the splash was on the screen is reported, to be left out of the start.
    const double shown = wall.nsecsElapsed() / 1e6;
    // The splash's time runs from its making, when its timer starts.
    const double splashMade = splash.made > 0 ? splash.made : splashUp;
    std::printf("%.2f %.2f %ld %.2f %.2f %.2f %.2f %.2f\n", shown, cpuMs(), peakKb(), splashGone - splashMade, appReady,
                splashMade - appReady, built - splashUp, shown - splashGone);
    std::fflush(stdout);
    std::_Exit(0); // the end of the process is not part of the start
}

// The process's peak and present resident memory in kB, as the kernel counts them.
std::pair<long, long> residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long peak = 0, now = 0;
    if (status.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmRSS:"))
                now = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    return {peak, now};
}

// Closes every window but the desk once it has been painted, as the operator would after a
// look: a dialog is cancelled (the rate chooser answered, so that the rent window opens), any
// other window closed.
class WindowCloser : public QObject {
public:
    explicit WindowCloser(const QWidget *desk) : desk_(desk) {}
    QStringList opened;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget *w = static_cast<QWidget *>(watched)->window();
            const Qt::WindowType type = w->windowType();
            if (w != desk_ && type != Qt::Popup && type != Qt::ToolTip && !w->property("benchClosing").toBool()) {
                w->setProperty("benchClosing", true);
                opened << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                     : w->objectName());
                QTimer::singleShot(0, w, [w] {
                    w->setProperty("benchClosing", false);
                    // The rate is chosen, once, so that the rent window opens after it.
                    auto *choice = w->findChild<QPushButton *>(QStringLiteral("bWybierz"));
                    if (w->objectName() == QLatin1String("TfStawka") && choice &&
                        !w->property("benchChosen").toBool()) {
                        w->setProperty("benchChosen", true);
                        choice->click();
                    } else if (auto *dialog = qobject_cast<QDialog *>(w))
                        dialog->reject();
                    else
                        w->close();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget *desk_;
};

// The day's messages: kept, and every question answered No but the one before renting a vehicle
// reserved later on, whose Yes only opens the rent window (every car of a seeded office is).
class DayMessages : public CollectedMessages {
public:
    bool ask(const QString &text, bool, Icon, const QString &) override
    {
        texts << text;
        return text.contains(QStringLiteral("Czy mimo to wypożyczyć?"));
    }
};

// The program through an operator's day, in a process of its own: started on the office as the
// start above, the desk shown, then every window the desk opens opened and closed in turn (with
// a client, a car and a trailer chosen; nothing deleted, cancelled or stored), the client pick
// list scrolled to its end, the rentals grid reloaded. Prints a line "step NAME peak_kb rss_kb
// sqlite_kb heap_kb" after each step.
//   --child-day FOLDER CLIENT CAR FREE_CAR
int childDay(int argc, char **argv, const QString &folder, int client, int car, int freeCarId)
{
    prepareDesktopEnvironment();
    QApplication app(argc, argv);
    setUpDesktop(app);
    DayMessages collected;
    BenchProgram program(collected);
    if (!program.start(folder))
        return 1;
    TfMain &desk = *program.windows.main;
    showAndPaint(&desk, true);
    // With the process's peak and present memory, what holds it: SQLite (its page caches above
    // all) and the heap's blocks in use.
    const auto note = [](const char *step) {
        const auto [peak, now] = residentKb();
        std::printf("step %s %ld %ld %lld %zu\n", step, peak, now, (long long)(sqlite3_memory_used() / 1024),
                    mallinfo2().uordblks / 1024);
    };
    note("start");

    WindowCloser closer(&desk);
    app.installEventFilter(&closer);
    // Until every window the step opened is closed again.
    const auto settle = [&desk] {
        QElapsedTimer guard;
        guard.start();
        for (;;) {
            QApplication::processEvents();
            const QWidgetList tops = QApplication::topLevelWidgets();
            const bool open = std::any_of(tops.begin(), tops.end(), [&desk](const QWidget *w) {
                return w != &desk && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
            });
            if (!open || guard.elapsed() > 10000)
                return;
        }
    };
    const auto choose = [&desk](QComboBox *box, int id, void (TfMain::*change)()) {
        PickList::selectId(box, id);
        (desk.*change)();
    };
    // A list window closed leaves the pick lists with nothing chosen: chosen again before each step.
    const auto chooseAll = [&] {
        choose(desk.cbKlienci, client, &TfMain::cbKlienciChange);
        choose(desk.cbAuta, car, &TfMain::cbAutaChange);
        desk.cbPrzyczepy->setCurrentIndex(0);
        desk.cbPrzyczepyChange();
        QApplication::processEvents();
    };
    chooseAll();
    note("client, car and trailer chosen");
    const std::pair<const char *, QAction *> entries[] = {
        {"clients list", desk.miKlientBaza},
        {"client's data", desk.miKlientEdytuj},
        {"new client", desk.miKlientDodaj},
        {"client archive", desk.miRKlient},
        {"arrears of the client", desk.miZaleglosci},
        {"debtors list", desk.miZaleglosciLista},
        {"car list", desk.miAutoBaza},
        {"car's data", desk.miAutoEdytuj},
        {"new car", desk.miAutoDodaj},
        {"car archive", desk.miRAuto},
        {"trailer list", desk.miPrzyczepaBaza},
        {"trailer's data", desk.miPrzyczepaEdytuj},
        {"new trailer", desk.miPrzyczepaDodaj},
        {"trailer archive", desk.miRPrzyczepa},
        {"vehicles out", desk.miRWypozyczenia},
        {"overdue", desk.miRPoTerminie},
        {"reservations of cars", desk.miRezerwacjeA},
        {"reservations of trailers", desk.miRezerwacjeP},
        {"periodic report's span", desk.miROkresowy},
        {"cars' profit's span", desk.miRZyskA},
        {"trailers' profit's span", desk.miRZyskP},
        {"price list's preview", desk.miRCennik},
        {"cars' dates' preview", desk.miRDatyA},
        {"trailers' dates' preview", desk.miRDatyP},
        {"settings", desk.miOpcje},
    };
    for (const auto &[step, entry] : entries) {
        chooseAll();
        if (entry->isEnabled())
            entry->trigger();
        settle();
        note(step);
    }
    // Renting the free car to the client, and taking back the first rental of the grid, each
    // cancelled in its window.
    chooseAll();
    choose(desk.cbAuta, freeCarId, &TfMain::cbAutaChange);
    desk.bWypozyczA->click();
    settle();
    note("renting a car");
    desk.LoadActiveRentals();
    desk.bZwrot->click();
    settle();
    note("taking a car back");
    desk.bZBazy->click();
    settle();
    note("client from the clients list");

    // The client pick list dropped down and scrolled to its last client.
    desk.cbKlienci->showPopup();
    QAbstractItemView *view = desk.cbKlienci->view();
    for (int page = 0; page < 100000 && desk.cbKlienci->model()->canFetchMore({}); ++page) {
        view->scrollToBottom();
        QApplication::processEvents();
    }
    view->scrollToBottom();
    QApplication::processEvents();
    desk.cbKlienci->hidePopup();
    QApplication::processEvents();
    const int picks = desk.cbKlienci->count();
    note("client pick list to its end");
    desk.bWypozyczone->click();
    QApplication::processEvents();
    note("rentals grid reloaded");
    std::fprintf(stderr, "the day: %d clients in the pick list; windows opened: %s\n", picks,
                 qPrintable(closer.opened.join(QStringLiteral(", "))));
    std::fflush(stdout);
    std::_Exit(0);
}

// The program's day (above) run once, with the steps that raised its peak most.
struct DayMemory {
    long peakKb = 0, startKb = 0;
    std::vector<std::pair<std::string, long>> raises; // step, kB it raised the peak by
};

DayMemory programDay(const QString &folder, const OfficeSubjects &subjects, int freeCarId)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child-day"), folder, QString::number(subjects.busyClient),
             QString::number(subjects.busyCar), QString::number(freeCarId)});
    p.waitForFinished(600000);
    DayMemory day;
    long before = 0;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("step "))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        const long peak = fields.value(fields.size() - 4).toLong();
        const std::string step = fields.mid(1, fields.size() - 5).join(' ').toStdString();
        if (step == "start")
            day.startKb = peak;
        else if (peak > before)
            day.raises.push_back({step, peak - before});
        before = peak;
        day.peakKb = std::max(day.peakKb, peak);
    }
    std::sort(day.raises.begin(), day.raises.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return day;
}

struct StartTimes {
    double wall = 0, cpu = 0;
    long peak = 0;
    std::vector<double> parts; // medians of the program's parts
};

// One start of the child; false when it failed. Its wall time is taken from outside, the process
// started and ended, without the splash's fixed time.
bool startOnce(const QString &mode, const QString &folder, const QString &plan, double *wall, QList<QByteArray> *fields)
{
    QProcess p;
    QElapsedTimer e;
    e.start();
    // The bare program is a program of its own, beside this one, loading only Qt and SQLite.
    if (mode == QLatin1String("--child-bare"))
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bare_desk"), {folder, plan});
    else
        p.start(QCoreApplication::applicationFilePath(), {mode, folder, plan});
    p.waitForFinished(120000);
    *fields = p.readAllStandardOutput().trimmed().split(' ');
    if (fields->size() < 4) {
        std::fprintf(stderr, "start-up %s failed (exit %d): %s\n", qPrintable(mode), p.exitCode(),
                     p.readAllStandardError().right(2000).constData());
        return false;
    }
    // As if the splash closed at once: the time it stood on the screen is left out, but the desk's
    // building done meanwhile (field 6) is counted, as the operator would wait for it.
    const double splash = fields->at(3).toDouble();
    const double building = fields->size() > 6 ? fields->at(6).toDouble() : 0.0;
    *wall = e.nsecsElapsed() / 1e6 - std::max(0.0, splash - building);
    return true;
}

// The program and the bare Qt program started in turn, so that whatever else the machine does
// weighs on both alike.
std::pair<StartTimes, StartTimes> startTimes(const QString &folder, const QString &plan, int rounds)
{
    struct Runs {
        QString mode;
        std::vector<double> walls, cpus;
        std::vector<std::vector<double>> parts = std::vector<std::vector<double>>(4);
        long peak = 0;
    } runs[] = {{QStringLiteral("--child-program")}, {QStringLiteral("--child-bare")}};
    for (int i = 0; i <= rounds; ++i) {
        for (Runs &r : runs) {
            double wall = 0;
            QList<QByteArray> fields;
            // A start that fails now and then (said on the error output) is tried once more
            // rather than leaving the whole line empty.
            if (!startOnce(r.mode, folder, plan, &wall, &fields) && !startOnce(r.mode, folder, plan, &wall, &fields))
                return {};
            if (i == 0)
                continue; // warm-up: file cache, fonts
            r.walls.push_back(wall);
            r.cpus.push_back(fields[1].toDouble());
            r.peak = std::max(r.peak, fields[2].toLong());
            for (qsizetype f = 4; f < fields.size() && f < 8; ++f)
                r.parts[size_t(f - 4)].push_back(fields[f].toDouble());
        }
    }
    StartTimes t[2];
    for (int k = 0; k < 2; ++k) {
        t[k] = {median(runs[k].walls), median(runs[k].cpus), runs[k].peak, {}};
        if (!runs[k].parts[0].empty())
            for (const auto &part : runs[k].parts)
                t[k].parts.push_back(median(part));
    }
    return {t[0], t[1]};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--child-program")
        return childProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 6 && std::string(argv[1]) == "--child-day")
        return childDay(argc, argv, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        std::atoi(argv[5]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: desk_bench PROGRAM_FOLDER [ROUNDS]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const QString file = folder + QStringLiteral("/Baza/drivana.db");

    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    std::vector<Line> lines;
    // BENCH_ONLY=TEXT keeps only the lines whose name holds the text ("office" for the office's
    // other work, "window" for the windows, "peak memory" for the program's day), for profiling one of them; BENCH_SKIP=TEXT leaves
    // those lines out (the office's reports and backup on a very large office).
    const QByteArray only = qgetenv("BENCH_ONLY"), skip = qgetenv("BENCH_SKIP");
    const auto wanted = [&only, &skip](const char *name) {
        return (only.isEmpty() || QByteArray(name).contains(only)) &&
               (skip.isEmpty() || !QByteArray(name).contains(skip));
    };

    PrintedMessages messages;
    SystemClock clock;
    Database db(messages);
    QString error;
    if (!db.open(file, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    db.SetCounterFolder(folder + QStringLiteral("/Baza/"));
    AppContext ctx;
    ctx.folders = RuntimeFolders::forProgramFolder(folder);
    ctx.db = &db;
    ctx.messages = &messages;
    ctx.clock = &clock;
    Raw raw(file);

    TfMain desk(ctx);
    desk.startDesk();
    desk.resize(1200, 740);
    showAndPaint(&desk);

    const QString carPickStatement =
        QStringLiteral("SELECT a_id, COALESCE(a_marka, '') || ' ' || COALESCE(a_model, '') || ' nr rejestr.:' || "
                       "COALESCE(a_nr_rej, '') FROM auto WHERE a_aktualny = 1");

    // The start: the program and a bare Qt program of the desk's widgets, each a new process, from
    // its start to the first paint of its main window. The bare one reads the statements the desk
    // shows at start through SQLite's C API.
    StartTimes program, bare;
    QTemporaryDir planFolder;
    const QString plan = planFolder.filePath(QStringLiteral("bare.json"));
    bare::writePlan(plan, bare::censusOf(&desk),
                    {{QStringLiteral("cbKlienci"), {ClientStore::pickListStatement() + QStringLiteral(" LIMIT 200")}},
                     {QStringLiteral("cbAuta"), {carPickStatement}},
                     {QStringLiteral("cbPrzyczepy"),
                      {QStringLiteral("SELECT p_id, COALESCE(p_model, '') || ' nr rejestr.:' || "
                                      "COALESCE(p_nr_rej, '') FROM przyczep WHERE p_aktualny = 1")}},
                     {QStringLiteral("sgWypozyczenie"), {ActiveRentals::statement(false)}}});
    if (wanted("start")) {
        std::tie(program, bare) = startTimes(folder, plan, std::max(rounds, 9));
        lines.push_back({"start to the desk's first paint, desk built",
                         {program.wall, program.cpu},
                         {bare.wall, bare.cpu},
                         "bare Qt program: same file, the desk's widgets and start statements raw"});
    }

    const QString rawWidening = QStringLiteral("SELECT k_nr FROM klient");
    // The lists read a page of this many rows at first, the rest as they are scrolled.
    const QString firstPage = QStringLiteral(" LIMIT 200");
    const RawRows rawRows(file);
    if (wanted("number widening"))
        lines.push_back({"number widening at start", timeIt(rounds, [&] { widenRegisterNumbers(db); }),
                         timeIt(rounds,
                                [&] {
                                    raw.read(rawWidening);
                                    raw.read(QStringLiteral("SELECT a_nr FROM auto"));
                                    raw.read(QStringLiteral("SELECT p_nr FROM przyczep"));
                                }),
                         "raw read of the three number columns"});
    // What shows rows on the screen is timed to their repaint, against the same rows read raw and
    // put into a plain widget of the same kind and size, repainted likewise.
    if (wanted("active rentals")) {
        BareTable grid(*desk.sgWypozyczenie);
        showAndPaint(&grid.view);
        const QString sql = ActiveRentals::statement(false);
        lines.push_back({"active rentals grid, with its repaint",
                         timeIt(rounds, [&] { untilPainted(desk.sgWypozyczenie, [&] { desk.LoadActiveRentals(); }); }),
                         timeIt(rounds, [&] { untilPainted(&grid.view, [&] { grid.setRows(rawRows.read(sql)); }); }),
                         "same rows raw in a plain table of its size and columns, repainted"});
        lines.push_back({"active rentals, their rows alone", timeIt(rounds, [&] { ActiveRentals::all(db); }),
                         timeIt(rounds, [&] { raw.read(sql); }), "same rows raw"});
    }
    // Choosing a client in the desk's pick list, two clients with open rentals in turn: his row for
    // the number and the panel's colour, his open rentals in the grid, its repaint.
    if (wanted("choosing a client")) {
        const QList<QStringList> chosen = rawRows.read(QStringLiteral(
            "SELECT w_k_id FROM wypozycz WHERE w_zwrocono = 0 GROUP BY w_k_id ORDER BY COUNT(*) DESC, w_k_id LIMIT 2"));
        if (chosen.size() == 2) {
            const int clients[2] = {chosen[0].value(0).toInt(), chosen[1].value(0).toInt()};
            int turn = 0;
            BareTable grid(*desk.sgWypozyczenie);
            showAndPaint(&grid.view);
            const QString sql = ActiveRentals::statement(true);
            lines.push_back({"choosing a client, his open rentals with the repaint",
                             timeIt(rounds,
                                    [&] {
                                        const int id = clients[turn++ % 2];
                                        untilPainted(desk.sgWypozyczenie, [&] {
                                            PickList::selectId(desk.cbKlienci, id);
                                            desk.cbKlienciChange();
                                        });
                                    }),
                             timeIt(rounds,
                                    [&] {
                                        const int id = clients[turn++ % 2];
                                        untilPainted(&grid.view, [&] {
                                            rawRows.read(QStringLiteral("SELECT * FROM klient WHERE k_id = ?"), {id});
                                            grid.setRows(rawRows.read(sql, {id, id}));
                                        });
                                    }),
                             "his row and his open rentals raw in a plain table of its size and columns, repainted"});
        }
    }
    if (wanted("client pick list")) {
        // Filled again with no client written anywhere: the change marker alone is read.
        lines.push_back({"client pick list, no client written", timeIt(rounds, [&] { desk.FillKlienci(); }),
                         timeIt(rounds,
                                [&] {
                                    raw.read(QStringLiteral("SELECT NEXTID FROM LICZNIK WHERE TABELA = ?"),
                                             {"KLIENT_ZMIANY"});
                                }),
                         "raw read of the change marker"});
        QComboBox box;
        box.resize(desk.cbKlienci->size());
        showAndPaint(&box);
        BareBox plain(*desk.cbKlienci);
        showAndPaint(&plain.box);
        lines.push_back({"client pick list read anew",
                         timeIt(rounds,
                                [&] {
                                    untilPainted(&box, [&] {
                                        ClientPickList picks;
                                        picks.fill(&box, db);
                                    });
                                }),
                         timeIt(rounds,
                                [&] {
                                    untilPainted(&plain.box, [&] {
                                        rawRows.read(QStringLiteral("SELECT NEXTID FROM LICZNIK WHERE TABELA = ?"),
                                                     {QStringLiteral("KLIENT_ZMIANY")});
                                        plain.setRows(rawRows.read(ClientStore::pickListStatement() + firstPage));
                                    });
                                }),
                         "marker and first page raw in a plain box, repainted"});
    }
    if (wanted("car pick list")) {
        BareBox plain(*desk.cbAuta);
        showAndPaint(&plain.box);
        lines.push_back(
            {"car pick list", timeIt(rounds, [&] { untilPainted(desk.cbAuta, [&] { desk.FillAuta(); }); }),
             timeIt(rounds, [&] { untilPainted(&plain.box, [&] { plain.setRows(rawRows.read(carPickStatement)); }); }),
             "same rows raw in a plain box, repainted"});
    }
    {
        TfKlienci list(ctx, &desk);
        showAndPaint(&list);
        QPushButton *search = list.findChild<QPushButton *>(QStringLiteral("bSzukaj"));
        QTableView *table = list.findChild<QTableView *>();
        if (wanted("clients list") && search && table) {
            BareTable plain(*table);
            showAndPaint(&plain.view);
            const KeysetPages pages = ClientStore(db).searchPages();
            lines.push_back(
                {"clients list, search clicked, with its repaint",
                 timeIt(rounds, [&] { untilPainted(table, [&] { search->click(); }); }),
                 timeIt(rounds,
                        [&] { untilPainted(&plain.view, [&] { plain.setRows(firstPageRows(rawRows, pages)); }); }),
                 "its first page raw in a plain table of its size and columns, repainted"});
        }
    }

    // Each window from the action that opens it to its first paint.
    const OfficeSubjects subjects = findSubjects(db);
    const QDate today = clock.today();
    using Rows = QHash<QString, QList<QStringList>>;
    const auto onePage = [&](KeysetPages pages) { return Rows{{QString(), firstPageRows(rawRows, std::move(pages))}}; };
    const struct {
        const char *name;
        std::function<QWidget *()> open;
        std::function<Rows()> rows;
        const char *limit;
    } windows[] = {
        {"clients list window", [&] { return new TfKlienci(ctx, &desk); },
         [&] { return onePage(ClientStore(db).searchPages()); }, "its first page raw, bare window"},
        {"car list window", [&] { return new TfAuta(ctx, &desk); },
         [&] {
             Rows r = onePage(VehicleStore(db, VehicleStore::Kind::Car).listPages());
             r.insert(QStringLiteral("details"), rawRows.read(QStringLiteral("SELECT * FROM auto WHERE a_id = ?"),
                                                              {r.value(QString()).value(0).value(0).toInt()}));
             return r;
         },
         "its first page and the row's details raw, bare window"},
        {"trailer list window", [&] { return new TfPrzyczepy(ctx, &desk); },
         [&] {
             Rows r = onePage(VehicleStore(db, VehicleStore::Kind::Trailer).listPages());
             r.insert(QStringLiteral("details"), rawRows.read(QStringLiteral("SELECT * FROM przyczep WHERE p_id = ?"),
                                                              {r.value(QString()).value(0).value(0).toInt()}));
             return r;
         },
         "its first page and the row's details raw, bare window"},
        {"debtors list window", [&] { return new TfZaleglosciLista(ctx, &desk); },
         [&] { return onePage(Receivables(db).debtorPages()); }, "its first page raw, bare window"},
        {"arrears window, busiest client", [&] { return new TfZaleglosci(ctx, subjects.busyClient, &desk); },
         [&] {
             return Rows{{QString(), rawRows.read(Receivables::arrearsStatement(), {subjects.busyClient})},
                         {QStringLiteral("total"),
                          rawRows.read(QStringLiteral("SELECT sum(w_naleznosc - w_wplata) FROM wypozycz WHERE "
                                                      "w_k_id = ? AND w_zwrocono = 1 AND w_wplata <> w_naleznosc"),
                                       {subjects.busyClient})}};
         },
         "all his arrears and their total raw, bare window"},
        {"vehicles out window", [&] { return new TfWypozyczenia(ctx, TfWypozyczenia::Out, &desk); },
         [&] { return onePage(RentalLists(db).vehiclesOutPages(false, today)); }, "its first page raw, bare window"},
        {"car archive window, busiest car", [&] { return new TfArchiwumAP(ctx, true, subjects.busyCar, &desk); },
         [&] { return onePage(ArchiveStore(db).vehicleRentalPages(true, subjects.busyCar)); },
         "its first page raw, bare window"},
        {"client archive window, busiest client", [&] { return new TfArchiwumKlient(ctx, subjects.busyClient, &desk); },
         [&] { return onePage(ArchiveStore(db).clientRentalPages(subjects.busyClient)); },
         "its first page raw, bare window"},
        {"reservation calendar window, cars", [&] { return new TfRezerwacje(ctx, true, subjects.week, &desk); },
         [&] {
             const QString from = fmt::sqlDate(subjects.week).toString();
             const QString to = fmt::sqlDate(subjects.week.addDays(6)).toString();
             return Rows{{QStringLiteral("vehicles"),
                          rawRows.read(QStringLiteral("SELECT a_id, a_marka, a_model, a_nr_rej FROM auto WHERE "
                                                      "a_aktualny = 1 ORDER BY a_nr, a_id"))},
                         {QString(), rawRows.read(Reservations::weekStatement(), {1, from, from, to, to})}};
         },
         "the vehicles and the week raw, bare window"},
    };
    for (const auto &w : windows)
        if (wanted(w.name))
            lines.push_back(windowLine(w.name, rounds, w.open, w.rows, w.limit));

    RentalDesk rentals(ctx);
    const std::string month = RentalDesk::monthText(today).toStdString();
    if (wanted("next contract number"))
        lines.push_back({"next contract number", timeIt(rounds * 20, [&] { rentals.nextContractNumber(today); }),
                         timeIt(rounds * 20, [&] { raw.read(RentalDesk::lastContractNumberStatement(), {month}); }),
                         "raw read through the index"});

    // Rent and return a car that is free, as the desk records them, and the same statements raw.
    const FreeCar free = freeCar(db);
    const int car = free.car;
    const int client = 2;
    const int rate = free.rate;
    // The program's own peak memory through a day, beside the bare Qt program's at its start.
    DayMemory day;
    if (wanted("peak memory")) {
        day = programDay(folder, subjects, car);
        if (bare.peak == 0) {
            double wall = 0;
            QList<QByteArray> fields;
            if (startOnce(QStringLiteral("--child-bare"), folder, plan, &wall, &fields))
                bare.peak = fields.value(2).toLong();
        }
    }
    if (wanted("rent and return")) {
        RentalTrail trail(db, client, car);
        lines.push_back(
            {"rent and return a car", timeIt(rounds, [&] { rentAndReturn(ctx, client, free, today); }),
             timeIt(rounds,
                    [&] {
                        const std::string m = month;
                        raw.exec("SAVEPOINT rent");
                        raw.value("SELECT 1 FROM wypozycz WHERE w_pojazd_id = ? AND w_czy_auto = 1 AND w_zwrocono = 0 "
                                  "LIMIT 1",
                                  {car});
                        raw.value("SELECT a_licznik FROM auto WHERE a_id = ?", {car});
                        raw.read(RentalDesk::lastContractNumberStatement(), {m});
                        raw.exec("SAVEPOINT id");
                        const sqlite3_int64 id = raw.value("SELECT NEXTID FROM LICZNIK WHERE TABELA = 'WYPOZYCZ'");
                        raw.run("UPDATE LICZNIK SET NEXTID = NEXTID + 1 WHERE TABELA = 'WYPOZYCZ'", {});
                        raw.exec("RELEASE id");
                        raw.run("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, w_kaucja, "
                                "w_naleznosc, w_wplata, w_licznik1, w_licznik2, w_zwrocono, w_nr_umowy) "
                                "VALUES (?, ?, ?, 1, ?, 50000, 74000, 74000, 0, 0, 0, ?)",
                                {id, client, car, rate, 1});
                        raw.run("UPDATE klient SET k_saldo = coalesce(k_saldo, 0) - ? WHERE k_id = ?", {0, client});
                        raw.run("DELETE FROM oplaty WHERE o_w_id = ?", {id});
                        raw.exec("RELEASE rent");
                        raw.exec("SAVEPOINT back");
                        raw.run("UPDATE klient SET k_saldo = coalesce(k_saldo, 0) + coalesce((SELECT w_naleznosc - "
                                "w_wplata FROM wypozycz WHERE w_id = ?), 0) - ?, k_ilosc_trans = "
                                "coalesce(k_ilosc_trans, 0) + 1 WHERE k_id = ?",
                                {id, 0, client});
                        raw.run("UPDATE wypozycz SET w_licznik2 = 0, w_naleznosc = 24000, w_wplata = 24000, "
                                "w_zwrocono = 1 WHERE w_id = ?",
                                {id});
                        raw.run("DELETE FROM oplaty WHERE o_w_id = ?", {id});
                        raw.run("UPDATE auto SET a_licznik = max(coalesce(a_licznik, 0), ?), a_wplywy = "
                                "coalesce(a_wplywy, 0) + ? WHERE a_id = ?",
                                {0, 24000, car});
                        raw.exec("RELEASE back");
                    }),
             "the statements it needs, raw"});
        if (!trail.restore())
            std::fprintf(stderr, "the rentals made could not be taken out of the office again\n");
    }

    // The office's other work: reports, payments, reservations, the archive and the backup.
    QTemporaryDir scratch;
    PdfPrinting pdf(scratch.path());
    ctx.printing = &pdf;
    if (wanted("office")) {
        for (Line &l : officeWork(ctx, raw, subjects, rounds, scratch.path()))
            lines.push_back(std::move(l));
    }

    const long peak = peakKb() / 1024;
    std::printf("\n%-44s %10s %10s %7s %10s %10s %7s  %s\n", "operation", "wall ms", "limit ms", "ratio", "CPU ms",
                "limit ms", "ratio", "limit");
    for (const Line &l : lines)
        std::printf("%-44s %10.2f %10.2f %6.2fx %10.2f %10.2f %6.2fx  %s\n", l.what.c_str(), l.ours.wall, l.limit.wall,
                    l.limit.wall > 0 ? l.ours.wall / l.limit.wall : 0.0, l.ours.cpu, l.limit.cpu,
                    l.limit.cpu > 0 ? l.ours.cpu / l.limit.cpu : 0.0, l.limitWhat.c_str());
    std::printf("\npeak memory:");
    if (day.peakKb > 0)
        std::printf(" the program through a day %ld MB (at its start %ld MB; bare Qt %ld MB),", day.peakKb / 1024,
                    day.startKb / 1024, bare.peak / 1024);
    if (program.peak > 0)
        std::printf(" program start %ld MB (bare Qt %ld MB),", program.peak / 1024, bare.peak / 1024);
    std::printf(" this benchmark %ld MB\n", peak);
    if (!day.raises.empty()) {
        std::printf("the day's steps that raised the program's peak most:");
        for (size_t i = 0; i < day.raises.size() && i < 5; ++i)
            std::printf("%s %s +%.1f MB", i > 0 ? "," : "", day.raises[i].first.c_str(), day.raises[i].second / 1024.0);
        std::printf("\n");
    }
    if (program.parts.size() == 4)
        std::printf("program start-up parts (wall ms): Qt application %.1f, until the splash is made %.1f, desk built "
                    "while the splash is up %.1f, main window shown after it %.1f\n",
                    program.parts[0], program.parts[1], program.parts[2], program.parts[3]);
    std::printf("medians of %d rounds; start-up in a new process each round (at least 9), the program and the bare "
                "one in turn, its wall time without the splash's fixed 750 ms from the splash's making\n",
                rounds);
    return 0;
}
