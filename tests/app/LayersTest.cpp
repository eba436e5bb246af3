#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

// The folders of src/ form layers that point one way: a file may include its own folder and the
// folders below it, never one above. A new folder must be given its place here.
TEST(Layers, IncludesPointDownOnly)
{
    const QMap<QString, int> rank = {
        {"platform", 0},    {"data", 1},     {"widgets", 2}, {"settlement", 2},  {"documents", 3},
        {"masterdata", 4},  {"settings", 5}, {"reports", 5}, {"receivables", 5}, {"reservations", 5},
        {"maintenance", 5}, {"desk", 6},     {"app", 7},
    };
    const QString src = QStringLiteral(DRIVANA_SOURCE_DIR "/src/");
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([A-Za-z0-9_]+)/"),
                                     QRegularExpression::MultilineOption);
    QStringList wrong;
    int files = 0;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString folder = path.mid(src.size()).section(QLatin1Char('/'), 0, 0);
        if (!rank.contains(folder)) {
            wrong << path + ": folder " + folder + " has no layer";
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target == folder)
                continue;
            if (!rank.contains(target) || rank[target] >= rank[folder])
                wrong << path.mid(src.size()) + " includes " + target + "/";
        }
    }
    EXPECT_GT(files, 50);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

// The engines' client libraries are reached through the data layer alone: nothing else of the
// program names their headers, in whatever spelling. (The seeded office and the benchmarks write
// and time those libraries directly and are not part of the program.)
TEST(Layers, ClientLibrariesOnlyInTheDataLayer)
{
    const QRegularExpression client(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]*/)?(sqlite3|libpq-fe)\\.h[>\"]"),
                                    QRegularExpression::MultilineOption);
    // The pattern itself, on the spellings it must catch and one it must not.
    for (const char *line : {"#include <sqlite3.h>", "#  include \"libpq-fe.h\"", "#include <postgresql/libpq-fe.h>"})
        EXPECT_TRUE(client.match(QLatin1String(line)).hasMatch()) << line;
    EXPECT_FALSE(client.match(QStringLiteral("#include \"data/Database.h\"")).hasMatch());

    QStringList wrong;
    const QString src = QStringLiteral(DRIVANA_SOURCE_DIR "/src/");
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(src + QStringLiteral("data/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        if (client.match(QString::fromUtf8(f.readAll())).hasMatch())
            wrong << path.mid(src.size());
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}
