/*
 * Drives the program's start sequence against throwaway program folders and checks what it
 * creates, what it refuses and what it says. ProgramFolder gives each test a temporary folder, by
 * default with Baza already initialised, and options that keep the instance marker inside that
 * folder and the splash off. Startup is built over scripted messages, and run() either succeeds or
 * ends with an exit code and the messages it showed. Helpers rewrite the alias file, run a step as
 * an unprivileged user, read file modes as octal text and give per-user marker paths. The server
 * tests run only when TestProgram reports a test server.
 */
#include "app/Startup.h"
#include "app/DatabaseSetup.h"
#include "data/Alias.h"
#include "data/Database.h"
#include "data/NextId.h"
#include "data/Registry.h"
#include "data/Settings.h"
#include "platform/Messages.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMessages.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program folder, optionally with an initialised Baza/.
struct ProgramFolder {
    // The folder and everything in it are removed when the ProgramFolder is destroyed, so each
    // test starts with nothing left by another.
    QTemporaryDir dir;
    explicit ProgramFolder(bool withDatabase = true)
    {
        if (withDatabase) {
            QString report;
            // A failed initialisation is recorded but does not stop construction; the report text
            // is printed with the failure.
            EXPECT_EQ(initialiseDatabaseFolder(dir.filePath("Baza"), &report), 0) << report.toStdString();
        }
    }
    // The path ends with a slash, so callers append names directly, as in path() + "Baza/".
    QString path() const { return dir.path() + "/"; }
    StartupOptions options() const
    {
        StartupOptions o;
        o.programFolder = dir.path();
        // The instance marker is kept inside the temporary folder, so starts made over different
        // ProgramFolders do not see each other's marker.
        o.lockFilePath = dir.filePath("instance.lock");
        o.showSplash = false;
        return o;
    }
};

} // namespace

TEST(Startup, FirstStartCreatesTheAliasAndOpensTheDatabase)
{
    ProgramFolder f;
    ScriptedMessages m;
    Startup s(m, f.options());
    ASSERT_TRUE(s.run());
    EXPECT_TRUE(m.shown.isEmpty());
    // The alias carries a trailing slash and the folder's exact letter case.
    EXPECT_EQ(AliasConfig(s.aliasFile()).path("Drivana"), f.path() + "Baza/");
    EXPECT_EQ(s.folders().databaseFolder, f.path() + "Baza/");
    EXPECT_TRUE(QDir(f.path() + "tempDrivana").exists());
    EXPECT_EQ(NextId(*s.database(), "KLIENT"), 1); // counters are set
    // The start records the program's name, its version and its folder in the user's settings,
    // under the names given here.
    QSettings reg("Welkor Software", "Drivana");
    EXPECT_EQ(reg.value("Application").toString(), "Drivana");
    EXPECT_EQ(reg.value("Version").toString(), "18.05.25");
    EXPECT_EQ(reg.value("Path").toString(), f.path());
}

TEST(Startup, AnAliasPointingElsewhereIsRepointedSilently)
{
    ProgramFolder f;
    AliasConfig alias(f.path() + "aliases.cfg");
    alias.write("Drivana", f.path() + "baza/"); // differs only in letter case
    ScriptedMessages m;
    Startup s(m, f.options());
    ASSERT_TRUE(s.run());
    EXPECT_TRUE(m.shown.isEmpty());
    // The alias is repointed without any message, and the stored path is rewritten to the
    // installed folder's spelling.
    EXPECT_EQ(alias.path("Drivana"), f.path() + "Baza/");
}

TEST(Startup, AliasCheckOnlyAndStrictModesEndTheProgram)
{
    QTemporaryDir d;
    AliasConfig alias(d.filePath("aliases.cfg"));
    ScriptedMessages m;
    // With no alias at all and these flags, EnsureAlias returns false and shows the missing-alias
    // message instead of writing an alias.
    EXPECT_FALSE(alias.EnsureAlias(true, true, false, "/x/Baza/", "Drivana", m));
    EXPECT_TRUE(m.saw("Brak aliasu (\"Drivana\") w BDE.\rSkontaktuj się z administratorem systemu lub zapoznaj "
                      "się z dokumentacją oprogramowania (pliki *.txt)"));
    alias.write("Drivana", "/y/Baza/");
    // With an alias pointing to another folder and these flags, it refuses, shows the
    // other-location message and leaves the stored path as it was.
    EXPECT_FALSE(alias.EnsureAlias(false, true, true, "/x/Baza/", "Drivana", m));
    EXPECT_TRUE(
        m.saw("Alias (\"Drivana\") odwoluje się do innej lokalizacji bazy niż jest zainstalowany program.\r"
              "Skontaktuj się z administratorem systemu lub zapoznaj się z dokumentacją oprogramowania (pliki *.txt)"));
    EXPECT_EQ(alias.path("Drivana"), "/y/Baza/");
    EXPECT_TRUE(alias.EnsureAlias(false, false, false, "/x/Baza/", "Drivana", m)); // no update: left alone
    EXPECT_EQ(alias.path("Drivana"), "/y/Baza/");
}

TEST(Startup, WithoutBazaTheProgramEndsAndCreatesNoDatabase)
{
    // Only the program folder exists; Baza is not initialised.
    ProgramFolder f(false);
    ScriptedMessages m;
    Startup s(m, f.options());
    EXPECT_FALSE(s.run());
    EXPECT_NE(s.exitCode(), 0);
    ASSERT_EQ(m.shown.size(), 1);
    // A missing database folder is reported with the network error text as an error. The check
    // below shows the start does not create the folder to fill the gap.
    EXPECT_EQ(m.shown[0].text, Startup::networkErrorText());
    EXPECT_EQ(m.shown[0].icon, Messages::Icon::Error);
    EXPECT_FALSE(QDir(f.path() + "Baza").exists());
}

TEST(Startup, ADamagedDatabaseIsNamedAndLeftAlone)
{
    ProgramFolder f;
    const QString file = f.path() + "Baza/drivana.db";
    QFile::remove(file);
    {
        // The inner scope closes the file, so its bytes are on disk before they are read back as
        // the reference.
        QFile junk(file);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a database at all, just some text that fills more than a header would need......");
    }
    // This is a snapshot of the damaged file; it is compared at the end to show the start neither
    // repaired nor replaced it.
    const QByteArray before = [&] {
        QFile r(file);
        r.open(QIODevice::ReadOnly);
        return r.readAll();
    }();
    ScriptedMessages m;
    Startup s(m, f.options());
    EXPECT_FALSE(s.run());
    EXPECT_NE(s.exitCode(), 0);
    ASSERT_EQ(m.shown.size(), 1);
    EXPECT_TRUE(m.shown[0].text.contains(file)) << m.shown[0].text.toStdString();
    QFile r(file);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), before);
}

TEST(Startup, ASecondCopyIsRefusedButAStaleMarkerIsNot)
{
    ProgramFolder f;
    ScriptedMessages m1, m2;
    auto first = std::make_unique<Startup>(m1, f.options());
    // The first copy holds its marker for as long as the object lives.
    ASSERT_TRUE(first->run());
    Startup second(m2, f.options());
    EXPECT_FALSE(second.run());
    EXPECT_TRUE(m2.saw("Program jest już uruchomiony."));
    // Destroying the first Startup releases its marker, so the file written next is the only
    // marker a later start finds.
    first.reset();

    // A marker left by a copy that crashed: its process is gone.
    {
        QFile stale(f.options().lockFilePath);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(2147480000) + "\ndrivana\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    ScriptedMessages m3;
    Startup third(m3, f.options());
    // The third start runs and says nothing, even though a marker file is present.
    EXPECT_TRUE(third.run());
    EXPECT_TRUE(m3.shown.isEmpty());
}

TEST(Startup, MissingEngineEndsBeforeAnythingElse)
{
    ProgramFolder f;
    StartupOptions o = f.options();
    // The database driver is reported as absent, so the start takes its earliest exit.
    o.driverAvailable = false;
    ScriptedMessages m;
    // The scripted answer to the one question the start asks is false.
    m.answer(false);
    Startup s(m, o);
    EXPECT_FALSE(s.run());
    ASSERT_EQ(m.shown.size(), 2);
    EXPECT_TRUE(m.shown[0].text.startsWith("Za chwilę zostanie uruchomiona instalacja BDE"));
    EXPECT_TRUE(m.shown[1].question);
    // No alias file is written, which shows the start stopped before its alias step.
    EXPECT_FALSE(QFile::exists(f.path() + "aliases.cfg"));
}

// The desk is filled at the splash step, with the database bound and the splash on the screen;
// what the filling says waits until the program lets it out after the splash, in its order, and
// a question lets the waiting messages out first.
TEST(Startup, TheDeskIsFilledWhileTheSplashIsUpAndSpeaksAfterIt)
{
    ProgramFolder f;
    ScriptedMessages m;
    // HeldMessages sits between Startup and the scripted messages. Once hold() is called, it keeps
    // what is said until it lets it out.
    HeldMessages held(m);
    StartupOptions o = f.options();
    // The splash must be shown here, because the callback checks that it is up.
    o.showSplash = true;
    Startup s(held, o);
    bool splashUp = false;
    // The callback given to run is the desk-filling step. It sees the splash and the bound
    // database, then starts holding before it speaks.
    ASSERT_TRUE(s.run([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            splashUp = splashUp || (w->objectName() == "TfWitamy" && w->isVisible());
        ASSERT_NE(s.database(), nullptr);
        held.hold();
        held.inform("Pierwszy");
        held.warn("Drugi");
    }));
    EXPECT_TRUE(splashUp);
    // run returned without letting the held messages out.
    EXPECT_TRUE(m.shown.isEmpty());
    held.inform("Trzeci");
    m.answer(true, "Pytanie?");
    // The question lets the held notices out ahead of itself, so the final order matches the order
    // in which they were spoken.
    EXPECT_TRUE(held.ask("Pytanie?"));
    held.inform("Czwarty");
    EXPECT_EQ(m.texts(), QStringList({"Pierwszy", "Drugi", "Trzeci", "Pytanie?", "Czwarty"}));
    // The warning keeps its icon while it is held.
    EXPECT_EQ(m.shown[1].icon, Messages::Icon::Warning);
}

TEST(DatabaseSetup, MakesANewFolderOnceAndNeverOverwrites)
{
    QTemporaryDir d;
    QString report;
    ASSERT_EQ(initialiseDatabaseFolder(d.filePath("Baza"), &report), 0);
    ScriptedMessages m;
    Database db(m);
    // The new folder holds a database file that opens directly, without a Startup.
    ASSERT_TRUE(db.open(d.filePath("Baza/drivana.db")));
    // A new office prints two copies of each document, as its settings window proposes.
    for (const char *name : {"UMA_ILEEGZ", "UMP_ILEEGZ", "ZWA_ILEEGZ", "ZWP_ILEEGZ"})
        EXPECT_EQ(SettingsDictionary(db).read(QLatin1String(name)).value_or("<brak>"), "2") << name;
    ASSERT_TRUE(db.ExecuteSql("INSERT INTO klient (k_id, k_nazwa) VALUES (1, 'Nowak Jan')"));
    db.close();
    // A second initialisation of the same folder still returns 0 and, as the count shows, keeps
    // the row added in between.
    EXPECT_EQ(initialiseDatabaseFolder(d.filePath("Baza"), &report), 0);
    ASSERT_TRUE(db.open(d.filePath("Baza/drivana.db")));
    EXPECT_EQ(db.readValue("SELECT COUNT(*) FROM klient").toInt(), 1);
}

namespace {
// The owner's, the group's and the others' rights as "0750" (Qt adds the current user's as well).
QString modeOf(const QString &path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    const auto digit = [p](QFileDevice::Permission r, QFileDevice::Permission w, QFileDevice::Permission x) {
        return QString::number((p.testFlag(r) ? 4 : 0) + (p.testFlag(w) ? 2 : 0) + (p.testFlag(x) ? 1 : 0));
    };
    // Each digit sums 4, 2 and 1 for read, write and execute. For example, rwx for the owner, r-x
    // for the group and nothing for others gives 0750.
    return "0" + digit(QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner) +
           digit(QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup) +
           digit(QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther);
}
} // namespace

TEST(OfficeFiles, ANewOfficeIsTheOwnersOrItsSharedGroupsAlone)
{
    const struct {
        const char *office; // the folder the database folder is made in
        const char *folder;
        const char *file;
    } cases[] = {
        {"0755", "0700", "0600"}, {"0700", "0700", "0600"}, {"0775", "0770", "0660"}, {"2770", "0770", "0660"}};
    for (const auto &c : cases) {
        QTemporaryDir d;
        // The mode text is read as octal, so "2770" becomes the set-group-id bit plus rwxrwx---.
        ASSERT_EQ(chmod(QFile::encodeName(d.path()).constData(), mode_t(QByteArray(c.office).toUInt(nullptr, 8))), 0);
        QString report;
        ASSERT_EQ(initialiseDatabaseFolder(d.filePath("Baza"), &report), 0) << report.toStdString();
        EXPECT_EQ(modeOf(d.filePath("Baza")), c.folder) << c.office;
        EXPECT_EQ(modeOf(d.filePath("Baza/drivana.db")), c.file) << c.office;
        EXPECT_EQ(modeOf(d.filePath("Baza/umowaA.rtf")), c.file) << c.office;
        // The copy of a database keeps it so.
        EXPECT_TRUE(Database::create(d.filePath("Baza/kopia.db")));
        EXPECT_EQ(modeOf(d.filePath("Baza/kopia.db")), c.file) << c.office;
    }
}

TEST(Startup, AFolderOpenToEveryoneIsTightenedOnceAndSaidInALine)
{
    ProgramFolder f;
    const QString baza = f.path() + "Baza";
    QFile::setPermissions(baza, QFileDevice::Permissions(0x7555));                 // drwxr-xr-x
    QFile::setPermissions(baza + "/drivana.db", QFileDevice::Permissions(0x6444)); // -rw-r--r--
    QStringList lines;
    StartupOptions o = f.options();
    // Collects each line the start passes to report.
    o.report = [&lines](const QString &line) { lines << line; };
    ScriptedMessages m;
    {
        // The block ends this Startup and releases its marker, so the second start below can run.
        Startup s(m, o);
        ASSERT_TRUE(s.run());
    }
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QDir::toNativeSeparators(baza))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("tylko właściciel.")) << lines[0].toStdString();
    // The folder, the database and the temp folder are all left to the owner alone.
    EXPECT_EQ(modeOf(baza), "0700");
    EXPECT_EQ(modeOf(baza + "/drivana.db"), "0600");
    EXPECT_EQ(modeOf(f.path() + "tempDrivana"), "0700");
    // Once is enough: the next start finds nothing to say.
    Startup again(m, o);
    ASSERT_TRUE(again.run());
    EXPECT_EQ(lines.size(), 1);
    EXPECT_TRUE(m.shown.isEmpty());
}

TEST(Registry, WritesByTypeAndRefusesOthers)
{
    ScriptedMessages m;
    // A string, an integer and a double are each accepted. A string list is refused with an error
    // message, and nothing is stored under its name.
    EXPECT_TRUE(WriteToHKCU("DrivanaTest", "Text", QString("abc"), m));
    EXPECT_TRUE(WriteToHKCU("DrivanaTest", "Number", 42, m));
    EXPECT_TRUE(WriteToHKCU("DrivanaTest", "Real", 1.5, m));
    EXPECT_FALSE(WriteToHKCU("DrivanaTest", "List", QStringList{"a"}, m));
    EXPECT_TRUE(m.saw("Błąd: WriteToHKCU"));
    QSettings s("Welkor Software", "DrivanaTest");
    EXPECT_EQ(s.value("Text").toString(), "abc");
    EXPECT_EQ(s.value("Number").toInt(), 42);
    // The double is read back as eight bytes, not as text such as "1.5".
    EXPECT_EQ(s.value("Real").toByteArray().size(), 8);
    EXPECT_FALSE(s.contains("List"));
}

namespace {

// Runs the step as a user without special rights: root may write anywhere, so under root the
// step runs in a child process that gave its rights up. Returns the step's result.
int asOrdinaryUser(const std::function<int()> &step)
{
    // Without root rights, the step runs in this process and its result is returned directly.
    if (geteuid() != 0)
        return step();
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed before the user, because after setuid gives up root the process
        // could no longer change its group. Exit code 99 marks a failure to drop rights, kept
        // apart from the step's own results.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        // _exit ends the child without running exit handlers or the parent's test cleanup a second
        // time.
        _exit(step());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 98 stands for a child that did not exit normally, such as one killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that is missing or unreadable reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Startup, ADatabaseThatCannotBeWrittenIsNamedAndLeftUntouched)
{
    // The check runs once with the folder made read-only and once with only the database file
    // read-only.
    for (const char *locked : {"Baza", "Baza/drivana.db"}) {
        ProgramFolder f;
        const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                       QFile::ExeOther;
        const QString target = f.path() + locked;
        // Opening every right first lets the unprivileged child reach the folders at all, whatever
        // mode the temporary folder was created with.
        for (const QString &path : {f.path(), f.path() + "Baza", f.path() + "Baza/drivana.db"})
            QFile::setPermissions(path, all);
        const QByteArray before = contents(f.path() + "Baza/drivana.db");
        // Write rights are taken from the target alone. Read and search rights stay, so the start
        // can still find and read it.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::ExeOther);
        const int result = asOrdinaryUser([&] {
            ScriptedMessages m;
            Startup s(m, f.options());
            // Inside the child, 0 means the start refused with exit code 1 and named the locked
            // path. 1 means a wrong outcome, and 2 a missing or different message.
            if (s.run() || s.exitCode() != 1)
                return 1;
            const QString shown = m.texts().join("|");
            return shown.contains("Brak prawa zapisu do " + QDir::toNativeSeparators(target)) ? 0 : 2;
        });
        EXPECT_EQ(result, 0) << locked;
        // Rights are restored before the checks, so this process can read the file and the
        // temporary folder can be removed.
        QFile::setPermissions(target, all);
        EXPECT_EQ(contents(f.path() + "Baza/drivana.db"), before) << locked;
        // No journal file is left beside the database either.
        EXPECT_FALSE(QFile::exists(f.path() + "Baza/drivana.db-journal")) << locked;
    }
}

namespace {

void pointAliasAt(const QString &aliasFile, const DatabaseAddress &server)
{
    // QSettings writes the group when it goes out of scope at the end of this function, so the
    // file is complete when the function returns.
    QSettings s(aliasFile, QSettings::IniFormat);
    s.beginGroup("Drivana");
    s.setValue("DRIVER", "POSTGRESQL");
    s.setValue("HOST", server.host);
    s.setValue("PORT", server.port);
    s.setValue("DATABASE", server.name);
    s.setValue("USER", server.user);
}

} // namespace

TEST(Startup, AServerThatCannotBeReachedEndsWithTheNetworkErrorAndItsReason)
{
    ProgramFolder f;
    const QString file = f.path() + "Baza/drivana.db";
    const QByteArray before = [&] {
        QFile r(file);
        r.open(QIODevice::ReadOnly);
        return r.readAll();
    }();
    DatabaseAddress nowhere = DatabaseAddress::parse("postgresql://drivana@localhost:1/biuro");
    // A host written as a path names a folder rather than a machine, as the socket-folder case in
    // the parse test shows. This folder holds no server.
    nowhere.host = f.path() + "no-server-here";
    ScriptedMessages m;
    Startup s(m, f.options());
    // The alias is rewritten after the Startup is built and still takes effect, so the start reads
    // it during run.
    pointAliasAt(f.path() + "aliases.cfg", nowhere);
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.exitCode(), 1);
    ASSERT_EQ(m.shown.size(), 1);
    const QString text = m.shown[0].text;
    // The network error text comes first, then, after a carriage return, a reason that names the
    // database.
    EXPECT_TRUE(text.startsWith(Startup::networkErrorText() + "\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("biuro")) << text.toStdString();
    // No database object remains after the failed connection.
    EXPECT_EQ(s.database(), nullptr);
    // The alias keeps the server; the file of the embedded engine is left as it was.
    EXPECT_TRUE(AliasConfig(s.aliasFile()).server("Drivana").isServer());
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST(DatabaseAddress, ReadsServerAddressesAndFiles)
{
    const struct {
        QString text;
        bool server;
        QString host, name, user, file;
        int port;
    } cases[] = {
        {"postgresql://biuro@serwer:5433/drivana", true, "serwer", "drivana", "biuro", "", 5433},
        {"postgresql://drivana@/firma?host=/tmp/pg", true, "/tmp/pg", "firma", "drivana", "", 5432},
        {"/dane/Baza/drivana.db", false, "", "", "", "/dane/Baza/drivana.db", 5432},
    };
    for (const auto &c : cases) {
        // The cases trace three forms. A port defaults to 5432 when none is given. A host query
        // parameter supplies a socket folder when no host precedes the slash. A plain path is a
        // file with no server parts.
        const DatabaseAddress a = DatabaseAddress::parse(c.text);
        EXPECT_EQ(a.isServer(), c.server) << c.text.toStdString();
        EXPECT_EQ(a.host, c.host) << c.text.toStdString();
        EXPECT_EQ(a.name, c.name) << c.text.toStdString();
        EXPECT_EQ(a.user, c.user) << c.text.toStdString();
        EXPECT_EQ(a.file, c.file) << c.text.toStdString();
        EXPECT_EQ(a.port, c.port) << c.text.toStdString();
    }
}

// Runs only on a server (the "server." run): the desk opens the tables the alias names there.
TEST(ServerStartup, TheAliasNamesTheServerAndAWrongUserIsANetworkError)
{
    if (!TestProgram::serverTests())
        GTEST_SKIP() << "needs the test server";
    TestProgram office;
    ProgramFolder f;
    {
        ScriptedMessages m;
        Startup s(m, f.options());
        pointAliasAt(f.path() + "aliases.cfg", office.address());
        ASSERT_TRUE(s.run()) << m.texts().join('|').toStdString();
        ASSERT_NE(s.database(), nullptr);
        EXPECT_EQ(s.database()->engine(), Engine::Postgres);
        // The desk takes KLIENT number 1 from the server, and the counter row reads 2 afterwards,
        // so taking a number advances the counter.
        EXPECT_EQ(NextId(*s.database(), "KLIENT"), 1);
        EXPECT_TRUE(m.shown.isEmpty());
    }
    EXPECT_EQ(office.value("SELECT NEXTID FROM LICZNIK WHERE TABELA = 'KLIENT'").toInt(), 2);

    DatabaseAddress stranger = office.address();
    // The server is the same but the user name is unknown. The start fails with the network error
    // text, and the reason names that user.
    stranger.user = "nieznany";
    ScriptedMessages m;
    Startup s(m, f.options());
    pointAliasAt(f.path() + "aliases.cfg", stranger);
    EXPECT_FALSE(s.run());
    ASSERT_EQ(m.shown.size(), 1);
    EXPECT_TRUE(m.shown[0].text.startsWith(Startup::networkErrorText() + "\r"));
    EXPECT_TRUE(m.shown[0].text.contains("nieznany")) << m.shown[0].text.toStdString();
}

namespace {

// The options of one user's start on the same computer: the machine's marker is shared, the
// user's runtime folder is the user's own.
StartupOptions asUser(const ProgramFolder &f, const QTemporaryDir &runtime)
{
    StartupOptions o = f.options();
    // Only the per-user marker differs between users. The machine marker path from options() stays
    // shared through the same ProgramFolder.
    o.userLockFilePath = runtime.filePath("Drivana.lock");
    return o;
}

} // namespace

TEST(Startup, OnAFileOfficeOneCopyRunsPerMachineWhoeverTheUser)
{
    ProgramFolder f;
    QTemporaryDir userA, userB;
    ScriptedMessages m1, m2;
    Startup first(m1, asUser(f, userA));
    ASSERT_TRUE(first.run());
    Startup second(m2, asUser(f, userB));
    // With a file database, the shared machine marker refuses the second user, even though each
    // user has a runtime folder of their own.
    EXPECT_FALSE(second.run());
    EXPECT_TRUE(m2.saw("Program jest już uruchomiony."));
}

TEST(ServerStartup, OnAServerOfficeOneCopyRunsPerUser)
{
    if (!TestProgram::serverTests())
        GTEST_SKIP() << "needs the test server";
    TestProgram office;
    ProgramFolder f;
    pointAliasAt(f.path() + "aliases.cfg", office.address());
    QTemporaryDir userA, userB;
    ScriptedMessages m1, m2, m3;
    Startup first(m1, asUser(f, userA));
    ASSERT_TRUE(first.run()) << m1.texts().join('|').toStdString();
    // A second operator's account on the same computer (or a terminal server) gets a desk too.
    Startup second(m2, asUser(f, userB));
    EXPECT_TRUE(second.run()) << m2.texts().join('|').toStdString();
    // The first operator still runs one copy.
    Startup again(m3, asUser(f, userA));
    EXPECT_FALSE(again.run());
    EXPECT_TRUE(m3.saw("Program jest już uruchomiony."));
}
