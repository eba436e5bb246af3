#include "desk/DeskMaintenance.h"
#include "desk/TfMain.h"
#include "maintenance/HelpFile.h"
#include "maintenance/Restore.h"
#include "maintenance/RestoreFlow.h"
#include "maintenance/TfWczytajTabele.h"
#include "office/OfficeSeed.h"
#include "office/ParadoxWriter.h"
#include "settings/TfOpcje.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Records the pages the program asks the system to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

struct Wired {
    TestProgram p;
    TfMain main{p.ctx()};
    TfOpcje settings{p.ctx()};
    Wired()
    {
        installMaintenance(main, settings, p.ctx());
        main.startDesk();
    }
};

TEST(DeskMaintenance, ClosingTheProgramWritesTheDaysArchive)
{
    Wired w;
    QFile cfg(w.p.folders().programFolder + "drivanatodo.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("*.*\r\n");
    cfg.close();
    const QString archive = w.p.folders().databaseFolder + "Backups/DRIVANA_20250518.zip";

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
    ASSERT_TRUE(backup::backupOnExit(w.p.ctx()));
    w.p.exec("DELETE FROM klient");
    w.main.startDesk();
    auto *clients = w.main.findChild<QComboBox *>("cbKlienci");
    ASSERT_EQ(clients->count(), 0);

    const QString archive = w.p.folders().databaseFolder + "Backups/DRIVANA_20250518.zip";
    w.settings.setRestoreAction(
        [&](QWidget *parent) { return backup::restoreWithQuestions(w.p.ctx(), parent, [&] { return archive; }); });
    w.p.messages().answer(true);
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
    EXPECT_EQ(question.contains("zostaną zastąpione dane wszystkich stanowisk biura, także wszystko, co zapisały one "
                                "od "),
              w.p.onServer())
        << question.toStdString();
}

TEST(DeskMaintenance, OldTablesAreOfferedOnlyToAnEmptyOfficeAndReloadTheDesk)
{
    QTemporaryDir old;
    const QString office = old.filePath("stare.db"), tables = old.filePath("TABELE");
    ASSERT_TRUE(Database::create(office));
    ASSERT_TRUE(seedOffice(office, OfficeSize::forTests(), QDate(2025, 5, 18)).ok);
    QString error;
    ASSERT_TRUE(paradoxwriter::writeTables(office, tables, {}, &error)) << error.toStdString();

    Wired w;
    w.settings.setImportAction(
        [&](QWidget *parent) { return paradoximport::importWithWindow(w.p.ctx(), parent, [&] { return tables; }); });
    // An office with data is told why, and keeps its data.
    w.p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_aktualny) VALUES (1, '00000001', 'Nowak Jan', 0, 1)");
    w.settings.findChild<QPushButton *>("bWczytajTabele")->click();
    ASSERT_EQ(w.p.messages().shown.size(), 1);
    EXPECT_TRUE(w.p.messages().texts().value(0).startsWith("Dane z tabel Paradox można wczytać tylko do pustej bazy"));
    w.p.exec("DELETE FROM klient");
    w.main.startDesk();

    QString survey;
    int progress = 0;
    whenModal("TfWczytajTabele", [&](QWidget *window) {
        window->findChild<QPushButton *>("bWybierz")->click();
        survey = window->findChild<QPlainTextEdit *>("mOpis")->toPlainText();
        auto *load = window->findChild<QPushButton *>("bWczytaj");
        EXPECT_TRUE(load->isEnabled());
        load->click();
        progress = window->findChild<QProgressBar *>("pbPostep")->value();
        window->findChild<QPushButton *>("bZamknij")->click();
    });
    QTimer::singleShot(0, &w.settings, [&] {
        w.settings.findChild<QPushButton *>("bWczytajTabele")->click();
        if (w.settings.isVisible())
            w.settings.reject();
    });
    w.settings.openModal();
    EXPECT_TRUE(survey.contains("klient.db: 80 wierszy, strona kodowa 852")) << survey.toStdString();
    EXPECT_TRUE(survey.contains("Próba wczytania (nic nie zapisano)")) << survey.toStdString();
    EXPECT_EQ(progress, 100);
    EXPECT_TRUE(w.p.messages().texts().last().startsWith("Dane biura zostały wczytane."));
    // The desk shows the imported office.
    EXPECT_EQ(w.main.findChild<QComboBox *>("cbKlienci")->count(),
              w.p.value("SELECT COUNT(*) FROM klient WHERE k_aktualny = 1").toInt());
    EXPECT_GT(w.p.value("SELECT COUNT(*) FROM klient").toInt(), 0);
}

TEST(DeskMaintenance, HelpOpensTheManualWhenItIsThere)
{
    Wired w;
    UrlRecorder urls;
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
    EXPECT_EQ(w.p.messages().texts(), QStringList({help::cannotOpenText(page)}));
    EXPECT_TRUE(w.p.messages().texts().value(0).startsWith("Nie można otworzyć podręcznika..."));
    EXPECT_TRUE(w.p.messages().texts().value(0).contains(page));
}

} // namespace

#include "DeskMaintenanceTest.moc"
