/*
 * Drives the maintenance features hooked into the main window and the options dialog: closing the
 * program with its backup archive, restoring an archive from the options dialog, and the help item
 * that opens the manual. Each test builds a Wired set whose constructor installs the maintenance
 * hooks before starting the desk. Questions are answered through scripted messages, and results
 * are checked as files on disk or as the window's widgets. The help tests either capture the
 * system's way of opening a local file or starve it, to see both outcomes.
 */
#include "desk/DeskMaintenance.h"
#include "desk/TfMain.h"
#include "maintenance/HelpFile.h"
#include "maintenance/Restore.h"
#include "maintenance/RestoreFlow.h"
#include "settings/TfOpcje.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Records the pages the program asks the system to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Routing the file scheme to this object makes QDesktopServices::openUrl call open instead of
    // starting a real viewer; the destructor unregisters it so no later call reaches a destroyed
    // object.
    UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Members are built in declaration order, so p exists before either window takes its context.
struct Wired {
    TestProgram p;
    TfMain main{p.ctx()};
    TfOpcje settings{p.ctx()};
    Wired()
    {
        // Hooks are installed before startDesk so the desk starts with them already in place.
        installMaintenance(main, settings, p.ctx());
        main.startDesk();
    }
};

TEST(DeskMaintenance, ClosingTheProgramWritesTheDaysArchive)
{
    Wired w;
    // Both backup tests write this cfg in the program folder, with a pattern matching every file,
    // before any archive is made.
    QFile cfg(w.p.folders().programFolder + "drivanatodo.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("*.*\r\n");
    cfg.close();
    const QString archive = w.p.folders().databaseFolder + "Backups/DRIVANA_20250518.zip";

    // Answering No to the closing question keeps the window open and writes no archive; answering
    // Yes then closes it and the archive appears.
    w.p.messages().answer(false, "Czy zakończyć pracę programu ?");
    EXPECT_FALSE(w.main.close());
    EXPECT_FALSE(QFileInfo::exists(archive));
    w.p.messages().answer(true, "Czy zakończyć pracę programu ?");
    EXPECT_TRUE(w.main.close());
    EXPECT_TRUE(QFileInfo::exists(archive));
    EXPECT_TRUE(w.p.messages().allAnswered());
}

TEST(DeskMaintenance, RestoringDataReloadsTheDesk)
{
    Wired w;
    QFile cfg(w.p.folders().programFolder + "drivanatodo.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("*.*\n");
    cfg.close();
    w.p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_aktualny) VALUES (1, '00000001', 'Nowak Jan', 0, 1)");
    // The archive is taken while the client exists; deleting the client and restarting the desk
    // empties the client list, so only the restore can bring the client back.
    ASSERT_TRUE(backup::backupOnExit(w.p.ctx()));
    w.p.exec("DELETE FROM klient");
    w.main.startDesk();
    auto *clients = w.main.findChild<QComboBox *>("cbKlienci");
    ASSERT_EQ(clients->count(), 0);

    const QString archive = w.p.folders().databaseFolder + "Backups/DRIVANA_20250518.zip";
    // The restore action is replaced so the archive path comes from the lambda instead of a file
    // chooser.
    w.settings.setRestoreAction(
        [&](QWidget *parent) { return backup::restoreWithQuestions(w.p.ctx(), parent, [&] { return archive; }); });
    w.p.messages().answer(true);
    // openModal blocks in its own event loop, so the click is queued to run inside it; rejecting
    // the dialog when the restore left it open lets openModal return.
    QTimer::singleShot(0, &w.settings, [&] {
        w.settings.findChild<QPushButton *>("bPrzywroc")->click();
        if (w.settings.isVisible())
            w.settings.reject();
    });
    EXPECT_EQ(w.settings.openModal(), QDialog::Rejected);
    EXPECT_EQ(clients->count(), 1);
    EXPECT_EQ(clients->itemText(0), "Nowak Jan");
    // On a server the question says that every desk's data since the archive goes.
    QString question;
    for (const auto &shown : w.p.messages().shown)
        if (shown.question && shown.text.startsWith("Czy przywrócić dane"))
            question = shown.text;
    // Comparing with onServer checks both ways: the sentence must appear on a server and be absent
    // otherwise.
    EXPECT_EQ(question.contains("zostaną zastąpione dane wszystkich stanowisk biura, także wszystko, co zapisały one "
                                "od "),
              w.p.onServer())
        << question.toStdString();
}

TEST(DeskMaintenance, HelpOpensTheManualWhenItIsThere)
{
    Wired w;
    UrlRecorder urls;
    // Before the manual exists, triggering help opens nothing and shows no message.
    QAction *help = w.main.findChild<QAction *>("miPomoc");
    ASSERT_NE(help, nullptr);
    help->trigger();
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_TRUE(w.p.messages().shown.isEmpty());

    const QString page = help::helpFilePath(w.p.folders().programFolder);
    QDir().mkpath(QFileInfo(page).path());
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.close();
    // A read-only manual opens all the same, and so does one already open.
    QFile::setPermissions(page, QFile::ReadOwner);
    // Each trigger hands the page to the handler, so two triggers record it twice.
    help->trigger();
    help->trigger();
    EXPECT_EQ(urls.opened, QList<QUrl>({QUrl::fromLocalFile(page), QUrl::fromLocalFile(page)}));
    EXPECT_TRUE(w.p.messages().shown.isEmpty());
}

TEST(DeskMaintenance, HelpSaysWhenNoProgramCanShowTheManual)
{
    Wired w;
    const QString page = help::helpFilePath(w.p.folders().programFolder);
    QDir().mkpath(QFileInfo(page).path());
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // No handler of our own and no opener on the path: the system has nothing to show it with.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray(w.p.folders().workingFolder.toLocal8Bit()));
    w.main.findChild<QAction *>("miPomoc")->trigger();
    qputenv("PATH", path);
    // Exactly one message is shown, and its text is the one cannotOpenText builds for this page
    // path.
    EXPECT_EQ(w.p.messages().texts(), QStringList({help::cannotOpenText(page)}));
    EXPECT_TRUE(w.p.messages().texts().value(0).startsWith("Nie można otworzyć podręcznika..."));
    EXPECT_TRUE(w.p.messages().texts().value(0).contains(page));
}

} // namespace

#include "DeskMaintenanceTest.moc"
