// Fills a temporary database with 20,000 clients and times filling and dropping down the
// desk's client pick list.
#include "data/AppContext.h"
#include "data/Database.h"
#include "desk/TfMain.h"
#include "masterdata/TfKlienci.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

// Surnames, some starting with Polish letters such as Ż, Ł, Ć, Ś and Ź, so the order of the pick
// list depends on the collation used.
const char *const surnames[] = {
    "Nowak",      "Kowalski",  "Wiśniewski", "Wójcik",    "Kowalczyk", "Kamiński",    "Lewandowski", "Zieliński",
    "Szymański",  "Woźniak",   "Dąbrowski",  "Kozłowski", "Jankowski", "Mazur",       "Kwiatkowski", "Krawczyk",
    "Piotrowski", "Grabowski", "Nowakowski", "Pawłowski", "Michalski", "Nowicki",     "Adamczyk",    "Dudek",
    "Zając",      "Wieczorek", "Jabłoński",  "Król",      "Majewski",  "Olszewski",   "Jaworski",    "Wróbel",
    "Malinowski", "Pawlak",    "Witkowski",  "Walczak",   "Stępień",   "Górski",      "Rutkowski",   "Michalak",
    "Sikora",     "Ostrowski", "Baran",      "Duda",      "Szewczyk",  "Tomaszewski", "Pietrzak",    "Marciniak",
    "Wróblewski", "Żak",       "Łukasik",    "Ćwik",      "Śliwa",     "Źrebiec"};
const char *const names[] = {"Jan",       "Anna",      "Piotr",  "Katarzyna", "Andrzej", "Małgorzata",
                             "Krzysztof", "Agnieszka", "Tomasz", "Barbara",   "Paweł",   "Ewa",
                             "Michał",    "Łukasz",    "Żaneta", "Ścibor"};

struct Timing {
    double fill = 0, open = 0;
};

// Sorts a copy and takes index size/2; with 5 rounds that is the 3rd smallest time.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication app(argc, argv);
    // The number of clients comes from the first argument, or 20,000 by default; a non-number
    // gives 0.
    const int clients = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    QTemporaryDir dir;
    AppContext ctx;
    ctx.folders = RuntimeFolders::forProgramFolder(dir.path());
    QDir().mkpath(ctx.folders.databaseFolder);
    QString error;
    if (!Database::create(ctx.folders.databaseFile(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    DialogMessages messages;
    SystemClock clock;
    Database db(messages);
    if (!db.open(ctx.folders.databaseFile(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    db.SetCounterFolder(ctx.folders.databaseFolder);
    ctx.db = &db;
    ctx.messages = &messages;
    ctx.clock = &clock;

    QElapsedTimer t;
    t.start();
    {
        Transaction tx(db);
        QRandomGenerator rng(42);
        for (int i = 1; i <= clients; ++i) {
            // The name is a surname followed by a first name; with 54 × 16 = 864 combinations,
            // names repeat often among 20,000 clients.
            const QString name =
                QStringLiteral("%1 %2").arg(QString::fromUtf8(surnames[rng.bounded(int(std::size(surnames)))]),
                                            QString::fromUtf8(names[rng.bounded(int(std::size(names)))]));
            db.ExecuteSql(QStringLiteral("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_rabat, k_ilosc_trans, "
                                         "k_aktualny) VALUES (?, ?, ?, 0, 0, 0, 1)"),
                          {i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), name});
        }
        tx.commit();
    }
    std::printf("database with %d clients made in %lld ms\n", clients, qint64(t.elapsed()));

    // Runs the same query in three orders, Polish collation, plain text and id, so the cost of the
    // collation can be compared.
    for (const char *order : {"k_nazwa COLLATE PL", "k_nazwa", "k_id"}) {
        t.restart();
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT k_id, k_nazwa FROM klient WHERE k_aktualny = 1 ORDER BY ") +
                                   QLatin1String(order));
        int n = 0;
        // Only steps through the rows without reading values, so the time is mostly the query and
        // its ordering.
        while (q.next())
            ++n;
        std::printf("query ordered by %s: %.1f ms (%d rows)\n", order, t.nsecsElapsed() / 1e6, n);
    }

    // The index is built only when PICKLIST_INDEX is set, so by default every query above sorts
    // without it.
    if (qEnvironmentVariableIsSet("PICKLIST_INDEX")) {
        t.restart();
        db.ExecuteSql(QStringLiteral("CREATE INDEX klient_nazwa_pl ON klient (k_nazwa COLLATE PL)"));
        std::printf("index on k_nazwa COLLATE PL made in %.1f ms\n", t.nsecsElapsed() / 1e6);
        t.restart();
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT k_id, k_nazwa FROM klient WHERE k_aktualny = 1 "
                                                  "ORDER BY k_nazwa COLLATE PL"));
        int n = 0;
        while (q.next())
            ++n;
        std::printf("query ordered by k_nazwa COLLATE PL through the index: %.1f ms (%d rows)\n",
                    t.nsecsElapsed() / 1e6, n);
    }
    {
        // The other way: read the rows unordered and sort them in C++ with a Polish,
        // case-insensitive collator. Numeric mode puts "2" before "10".
        t.restart();
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT k_id, k_nazwa FROM klient WHERE k_aktualny = 1"));
        QVector<QString> texts;
        while (q.next())
            texts << q.value(1).toString();
        QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        // Builds each name's sort key once, so the sort compares ready keys instead of running the
        // collator on every comparison.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString &x : texts)
            keys.push_back(c.sortKey(x));
        // Sorts indexes into texts rather than the strings themselves; the order found is not
        // used, only the time is printed.
        std::vector<int> idx(texts.size());
        std::iota(idx.begin(), idx.end(), 0);
        std::sort(idx.begin(), idx.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
        std::printf("query + sort keys in C++: %.1f ms\n", t.nsecsElapsed() / 1e6);
    }

    // The desk is shown and its events handled before timing, so its first paint is not counted in
    // the rounds.
    TfMain desk(ctx);
    desk.resize(1000, 700);
    desk.show();
    QApplication::processEvents();

    std::vector<double> fills, opens;
    for (int round = 0; round < 5; ++round) {
        t.restart();
        // Each round refills the client pick list from scratch.
        desk.FillKlienci();
        fills.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        // shown is the time of showPopup alone; the value pushed to opens also includes the pass
        // of events that paints the popup.
        desk.cbKlienci->showPopup();
        const double shown = t.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        opens.push_back(t.nsecsElapsed() / 1e6);
        std::printf("  showPopup %.1f ms, painted %.1f ms\n", shown, opens.back());
        // Closes the popup and handles the events, so the next round starts with it closed.
        desk.cbKlienci->hidePopup();
        QApplication::processEvents();
    }
    t.restart();
    {
        // Opened as a child of the desk and destroyed at the end of the block; the time is printed
        // before that.
        TfKlienci list(ctx, &desk);
        list.show();
        QApplication::processEvents();
        std::printf("client list window with %d rows opened in %.1f ms\n",
                    list.findChild<QTableView *>(QStringLiteral("dbKlienci"))->model()->rowCount(),
                    t.nsecsElapsed() / 1e6);
    }
    // The first and last entries show the order the pick list ended up in.
    std::printf("entries in the pick list: %d (first \"%s\", last \"%s\")\n", desk.cbKlienci->count(),
                qPrintable(desk.cbKlienci->itemText(0)),
                qPrintable(desk.cbKlienci->itemText(desk.cbKlienci->count() - 1)));
    // The first round is printed apart from the median because it may differ from the later ones.
    std::printf("fill (query in Polish order + model): median %.1f ms, first %.1f ms\n", median(fills), fills[0]);
    std::printf("drop down: median %.1f ms, first %.1f ms\n", median(opens), opens[0]);
    return 0;
}
