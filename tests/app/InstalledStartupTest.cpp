/*
 * Tests starting an installed package unpacked under a temporary root. They cover how the marker
 * beside the program sets the shared and computer-office paths, and the order the office folder is
 * looked for in: settings, then the computer's office, then the home one. They also check how
 * refused choices in the first-start window bring it back, and what a new office receives.
 * InstalledProgram scripts that window with queued answers, records each proposal and stubs the
 * file-system type and the table import. Each test runs Startup and then checks messages, folders,
 * the stored setting and files on disk.
 */
#include "app/DatabaseSetup.h"
#include "app/Installation.h"
#include "app/OfficeChoiceDialog.h"
#include "app/OfficeFolder.h"
#include "app/Startup.h"
#include "data/Alias.h"
#include "data/Database.h"
#include "data/NextId.h"
#include "platform/Messages.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QVector>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file fails the comparison instead
    // of the helper.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &text)
{
    // Parent folders are made first because QFile does not create them. A failed ASSERT here only
    // leaves this helper.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QString officeSetting()
{
    // Reads the office folder from the same settings Startup stores it in, which is what the next
    // start would use.
    return QSettings("Welkor Software", "Drivana").value(Startup::officeFolderKey()).toString();
}

// A package unpacked into a temporary root: the program folder with its marker, the shared
// files (a template of its own, so the test sees where a new office took it from), the
// computer's office folder (absent unless a test makes it) and a home folder.
struct InstalledProgram {
    QTemporaryDir root;
    ScriptedMessages messages;
    // Consumed front to back by askForOffice; nullopt stands for the operator closing the window.
    QVector<std::optional<office::Request>> answers; // what the first-start window is answered
    QVector<office::Request> proposals;              // what it was shown
    // Reported for every folder asked about; the default is a local type, so no office is refused
    // as networked.
    QString fileSystem = QStringLiteral("ext4");
    // Left empty unless a test sets it.
    std::function<bool(const QString &, Database &, const RuntimeFolders &)> importTables;

    InstalledProgram()
    {
        // Shared is relative to the program folder: two levels up from usr/lib/drivana/ reaches
        // usr/share, matching shared(). ComputerOffice is written absolute.
        write(program() + Installation::markerName(),
              "[Paths]\nShared=../../share/drivana\nComputerOffice=" + computerOffice().toUtf8() + "\n");
        write(shared() + "drivanatodo.cfg", "Baza\\*.db\n");
        // Each template's text names itself, so a copy found in an office shows it came from this
        // package.
        for (const char *name : {"umowaA.rtf", "umowaP.rtf", "zwrotA.rtf", "zwrotP.rtf"})
            write(shared() + "szablony/" + name, QByteArray("{\\rtf1 z pakietu ") + name + "}");
        QDir().mkpath(home());
        // Settings outlive a single test, so the stored office is cleared here. Otherwise an
        // office named by an earlier test would be found first.
        QSettings("Welkor Software", "Drivana").remove(Startup::officeFolderKey());
    }
    QString program() const { return root.path() + "/usr/lib/drivana/"; }
    QString shared() const { return root.path() + "/usr/share/drivana/"; }
    QString computerOffice() const { return root.path() + "/var/lib/drivana/biuro/"; }
    QString home() const { return root.path() + "/home/jan"; }
    QString homeOffice() const { return home() + "/Drivana/"; }

    StartupOptions options()
    {
        StartupOptions o;
        o.programFolder = program();
        o.lockFilePath = root.filePath("instance.lock");
        o.showSplash = false;
        o.installation = Installation::forProgramFolder(program());
        o.homeFolder = home();
        // Every call is recorded before it is answered. A call with no answer queued fails the
        // test and returns nullopt, which ends startup as if the window were closed.
        o.askForOffice = [this](const office::Request &proposal) -> std::optional<office::Request> {
            proposals << proposal;
            if (answers.isEmpty()) {
                ADD_FAILURE() << "the first-start window was not expected";
                return std::nullopt;
            }
            return answers.takeFirst();
        };
        // Copied now, so a test must set importTables before calling options().
        o.importTables = importTables;
        o.fileSystemType = [this](const QString &) { return fileSystem; };
        return o;
    }

    static office::Request request(office::Request::Kind kind, const QString &folder, const QString &tables = {})
    {
        office::Request r;
        r.kind = kind;
        (kind == office::Request::Kind::ExistingOffice ? r.existingFolder : r.newFolder) = folder;
        r.tablesFolder = tables;
        return r;
    }
};

void makeOffice(const QString &folder)
{
    QString report;
    // A database folder named Baza is what makes a folder count as an office here. A nonzero
    // status fails with the report text.
    ASSERT_EQ(initialiseDatabaseFolder(folder + "Baza", &report), 0) << report.toStdString();
}

} // namespace

TEST(Installation, TheMarkerBesideTheProgramDecidesAndItsPathsAreTakenFromThere)
{
    InstalledProgram p;
    const Installation installed = Installation::forProgramFolder(p.program());
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.sharedFolder, p.shared());
    EXPECT_EQ(installed.computerOffice, p.computerOffice());
    // Templates come from the shared folder when the marker is present.
    EXPECT_EQ(installed.templatesFolder(), p.shared() + "szablony");
    // Without the marker the program runs from its own folder, whatever may be written there.
    QFile::remove(p.program() + Installation::markerName());
    const Installation portable = Installation::forProgramFolder(p.program());
    EXPECT_FALSE(portable.installed);
    // Without the marker the templates come from the built-in resources.
    EXPECT_EQ(portable.templatesFolder(), ":/defaults");
}

TEST(InstalledStartup, WithNoOfficeTheFirstStartMakesANewOneThatTheNextStartOpens)
{
    InstalledProgram p;
    p.answers << p.request(office::Request::Kind::NewOffice, p.homeOffice());
    {
        // Startup lives only inside this block, so the files checked after it are what it left
        // behind.
        Startup s(p.messages, p.options());
        ASSERT_TRUE(s.run()) << p.messages.texts().join("|").toStdString();
        EXPECT_TRUE(p.messages.shown.isEmpty());
        // No computer office yet: the new one is proposed in the home folder.
        ASSERT_EQ(p.proposals.size(), 1);
        EXPECT_EQ(p.proposals[0].newFolder, p.homeOffice());
        EXPECT_EQ(s.folders().programFolder, p.homeOffice());
        EXPECT_EQ(s.folders().databaseFolder, p.homeOffice() + "Baza/");
        EXPECT_EQ(s.folders().workingFolder, p.homeOffice() + "tempDrivana/");
        EXPECT_EQ(s.folders().sharedFolder, p.shared());
        EXPECT_EQ(AliasConfig(s.aliasFile()).path("Drivana"), p.homeOffice() + "Baza/");
        // Taking the next id here gives 1; the second start gets 2, so it opened the same database
        // rather than a new one.
        EXPECT_EQ(NextId(*s.database(), "KLIENT"), 1);
    }
    // A new office gets the package's template in its Baza folder and the package's
    // drivanatodo.cfg in its own folder.
    EXPECT_EQ(contents(p.homeOffice() + "Baza/umowaA.rtf"), "{\\rtf1 z pakietu umowaA.rtf}");
    EXPECT_EQ(contents(p.homeOffice() + "drivanatodo.cfg"), "Baza\\*.db\n");
    EXPECT_EQ(officeSetting(), p.homeOffice());
    // Nothing of the office is put beside the program.
    EXPECT_EQ(QDir(p.program()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{Installation::markerName()});

    ScriptedMessages again;
    Startup next(again, p.options());
    ASSERT_TRUE(next.run());
    // Still one proposal: the second start found the stored office and never showed the window.
    EXPECT_EQ(p.proposals.size(), 1);
    EXPECT_EQ(next.folders().programFolder, p.homeOffice());
    EXPECT_EQ(NextId(*next.database(), "KLIENT"), 2);
}

TEST(InstalledStartup, AnExistingOfficeIsChosenAfterAFolderThatIsNotOneIsRefused)
{
    InstalledProgram p;
    const QString existing = p.root.path() + "/dane/biuro/";
    const QString empty = p.root.path() + "/dane/pusty/";
    makeOffice(existing);
    QDir().mkpath(empty);
    // Three answers: an empty folder given as an existing office, an office given as a new one,
    // then that office as existing. The first two are refused.
    p.answers << p.request(office::Request::Kind::ExistingOffice, empty)
              << p.request(office::Request::Kind::NewOffice, existing)
              << p.request(office::Request::Kind::ExistingOffice, existing);
    Startup s(p.messages, p.options());
    ASSERT_TRUE(s.run());
    // One message for each refusal, in the order given.
    EXPECT_EQ(p.messages.texts(), QStringList({office::notAnOfficeText(empty), office::alreadyAnOfficeText(existing)}));
    // Each time the window comes back as the user left it.
    ASSERT_EQ(p.proposals.size(), 3);
    // The second showing carries the operator's refused choice, kind and folder, rather than a
    // fresh proposal.
    EXPECT_EQ(p.proposals[1].existingFolder, empty);
    EXPECT_EQ(p.proposals[1].kind, office::Request::Kind::ExistingOffice);
    EXPECT_EQ(s.folders().programFolder, existing);
    EXPECT_EQ(officeSetting(), existing);
    // A refused folder is left without a database.
    EXPECT_FALSE(QFileInfo::exists(empty + "Baza"));
    EXPECT_TRUE(QFileInfo(existing + "drivanatodo.cfg").isFile()); // an office without one gets it
    EXPECT_FALSE(QFileInfo::exists(p.homeOffice()));
}

TEST(InstalledStartup, EndingTheFirstStartWindowEndsTheProgramAndMakesNothing)
{
    InstalledProgram p;
    p.answers << std::nullopt;
    Startup s(p.messages, p.options());
    // Ending the window is a normal end: run fails with exit code 0, no message, no office and no
    // stored setting.
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.exitCode(), 0);
    EXPECT_TRUE(p.messages.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(p.homeOffice()));
    EXPECT_TRUE(officeSetting().isEmpty());
}

// The office named in the settings comes first, then the computer's office, then ~/Drivana.
TEST(InstalledStartup, TheOfficeIsTheNamedOneElseTheComputersElseTheHomeOne)
{
    InstalledProgram p;
    const QString named = p.root.path() + "/udzial/biuro/";
    // Each step adds an office of higher rank while the lower ones stay, so each start must pick
    // the newest, higher one.
    makeOffice(p.homeOffice());
    {
        Startup s(p.messages, p.options());
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.folders().programFolder, p.homeOffice());
    }
    makeOffice(p.computerOffice());
    {
        Startup s(p.messages, p.options());
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.folders().programFolder, p.computerOffice());
    }
    makeOffice(named);
    QSettings("Welkor Software", "Drivana").setValue(Startup::officeFolderKey(), named);
    {
        Startup s(p.messages, p.options());
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.folders().programFolder, named);
    }
    EXPECT_TRUE(p.messages.shown.isEmpty());
    // None of these starts showed the first-start window.
    EXPECT_TRUE(p.proposals.isEmpty());
}

// An unmounted share leaves its folder missing, or an empty mount point: either is named and the
// program ends, never offering a new office in its place.
TEST(InstalledStartup, ANamedFolderThatIsMissingOrNoOfficeEndsTheProgram)
{
    InstalledProgram p;
    makeOffice(p.homeOffice());
    const QString share = p.root.path() + "/mnt/biuro/";
    // The setting names a share that was never created, standing for an unmounted one.
    QSettings("Welkor Software", "Drivana").setValue(Startup::officeFolderKey(), share);
    {
        Startup s(p.messages, p.options());
        EXPECT_FALSE(s.run());
        // Exit code 1, where ending the window gives 0, and the message is shown as an error.
        EXPECT_EQ(s.exitCode(), 1);
        EXPECT_EQ(p.messages.texts(), QStringList{office::missingText(share)});
        EXPECT_TRUE(office::missingText(share).contains(share));
        EXPECT_EQ(p.messages.shown[0].icon, Messages::Icon::Error);
    }
    EXPECT_FALSE(QFileInfo::exists(share));
    // Now the folder exists but is empty, like a bare mount point.
    QDir().mkpath(share);
    p.messages.clear();
    {
        Startup s(p.messages, p.options());
        EXPECT_FALSE(s.run());
        // The refusal adds "Aplikacja zostanie zakończona." after a carriage return.
        EXPECT_EQ(p.messages.texts(), QStringList{office::notAnOfficeText(share) + "\rAplikacja zostanie zakończona."});
    }
    // Nothing is written into the empty mount point, and no new office is proposed.
    EXPECT_EQ(QDir(share).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(p.proposals.isEmpty());
}

TEST(InstalledStartup, AFileOfficeOnANetworkFileSystemIsRefused)
{
    const struct {
        const char *type;
        bool refused;
    } cases[] = {{"nfs", true},   {"nfs4", true},   {"cifs", true},   {"smb3", true},
                 {"ext4", false}, {"btrfs", false}, {"tmpfs", false}, {"vfat", false}};
    for (const auto &c : cases) {
        InstalledProgram p;
        makeOffice(p.homeOffice());
        p.fileSystem = c.type;
        Startup s(p.messages, p.options());
        // A fresh InstalledProgram for each case, so messages and settings from one case never
        // reach the next.
        EXPECT_EQ(s.run(), !c.refused) << c.type;
        if (c.refused) {
            EXPECT_EQ(p.messages.texts(), QStringList{office::networkFileSystemText(p.homeOffice(), c.type)});
            EXPECT_TRUE(p.messages.texts().join("").contains("PostgreSQL"));
            // A refused office leaves no database open.
            EXPECT_EQ(s.database(), nullptr);
        } else {
            EXPECT_TRUE(p.messages.shown.isEmpty()) << c.type;
        }
    }
}

TEST(InstalledStartup, TheComputersOfficeIsMadeWritableForItsGroup)
{
    InstalledProgram p;
    // As the package leaves it: the group's, which hands itself on to what is made in it.
    ASSERT_TRUE(QDir().mkpath(p.computerOffice()));
    // Mode 02775 sets the setgid bit, so entries made inside take the folder's group, and gives
    // the group write access.
    ASSERT_EQ(::chmod(QFile::encodeName(p.computerOffice()).constData(), 02775), 0);
    // Umask 077 strips group and other rights from everything created. Group write found
    // afterwards must therefore come from Startup setting it itself. The old mask is restored
    // after the block.
    const mode_t before = ::umask(077);
    p.answers << p.request(office::Request::Kind::NewOffice, p.computerOffice());
    {
        Startup s(p.messages, p.options());
        ASSERT_TRUE(s.run());
        ASSERT_EQ(p.proposals.size(), 1);
        // The computer's office already exists and this account may write there, so it is proposed
        // instead of the home folder.
        EXPECT_EQ(p.proposals[0].newFolder, p.computerOffice()); // this account may make it there
    }
    ::umask(before);
    // Each checked path must be writable by the group and neither readable nor writable by others.
    for (const char *path : {"Baza", "Baza/drivana.db", "Baza/umowaA.rtf", "tempDrivana", "aliases.cfg"}) {
        const QFile::Permissions rights = QFile::permissions(p.computerOffice() + path);
        EXPECT_TRUE(rights & QFile::WriteGroup) << path;
        EXPECT_FALSE(rights & (QFile::ReadOther | QFile::WriteOther)) << path;
    }
}

TEST(InstalledStartup, ImportedTablesGoIntoANewOfficeThatIsTakenAwayWhenTheyFail)
{
    // Run once with an import that succeeds and once with one that fails.
    for (const bool succeeds : {true, false}) {
        InstalledProgram p;
        QString tablesSeen;
        // Checks that the import runs against the new office's folders, and adds a row so a
        // success is a real write.
        p.importTables = [&](const QString &tables, Database &db, const RuntimeFolders &folders) {
            tablesSeen = tables;
            EXPECT_EQ(folders.programFolder, p.homeOffice());
            return succeeds && db.ExecuteSql("INSERT INTO klient (k_id, k_nazwa) VALUES (1, 'Nowak Jan')");
        };
        // The first answer has no tables folder and is refused with a message; the second names
        // one.
        p.answers << p.request(office::Request::Kind::ImportTables, p.homeOffice(), "")
                  << p.request(office::Request::Kind::ImportTables, p.homeOffice(), "/stare/DANE");
        Startup s(p.messages, p.options());
        EXPECT_EQ(s.run(), succeeds);
        EXPECT_EQ(p.messages.texts(), QStringList{"Proszę podać folder z tabelami biura."});
        EXPECT_EQ(tablesSeen, "/stare/DANE");
        // After a failed import the new office is taken away again and no office folder is stored.
        EXPECT_EQ(office::isOffice(p.homeOffice()), succeeds);
        EXPECT_EQ(officeSetting(), succeeds ? p.homeOffice() : QString());
    }
}

TEST(OfficeChoiceDialog, HandsBackWhatWasChosen)
{
    office::Request proposal;
    proposal.newFolder = "/home/jan/Drivana/";
    // The second argument false means the program cannot import.
    OfficeChoiceDialog w(proposal, false);
    auto *existing = w.findChild<QRadioButton *>("rbExistingOffice");
    auto *import = w.findChild<QRadioButton *>("rbImportTables");
    ASSERT_TRUE(existing && import);
    EXPECT_TRUE(w.findChild<QRadioButton *>("rbNewOffice")->isChecked());
    EXPECT_EQ(w.findChild<QLineEdit *>("eNewFolder")->text(), "/home/jan/Drivana/");
    EXPECT_FALSE(import->isEnabled()); // the program cannot import

    existing->setChecked(true);
    w.findChild<QLineEdit *>("eExistingFolder")->setText("  /srv/biuro  ");
    w.findChild<QPushButton *>("bNext")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.request().kind, office::Request::Kind::ExistingOffice);
    // Surrounding spaces typed in the folder box are dropped.
    EXPECT_EQ(w.request().folder(), "/srv/biuro");

    OfficeChoiceDialog withImport(proposal, true);
    auto *importing = withImport.findChild<QRadioButton *>("rbImportTables");
    ASSERT_TRUE(importing->isEnabled());
    importing->setChecked(true);
    withImport.findChild<QLineEdit *>("eTablesFolder")->setText("/mnt/stary/DANE");
    EXPECT_EQ(withImport.request().kind, office::Request::Kind::ImportTables);
    // For an import, folder() gives the new office folder and the tables folder is kept apart.
    EXPECT_EQ(withImport.request().folder(), "/home/jan/Drivana/");
    EXPECT_EQ(withImport.request().tablesFolder, "/mnt/stary/DANE");
    // Clicking bEnd rejects the dialog.
    withImport.findChild<QPushButton *>("bEnd")->click();
    EXPECT_EQ(withImport.result(), QDialog::Rejected);
}
