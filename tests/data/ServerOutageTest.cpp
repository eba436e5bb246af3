// A desk whose server stops and starts under it, on a throw-away server of the test's own.
#include "data/Database.h"
#include "desk/RentalDesk.h"
#include "desk/TfMain.h"
#include "desk/TfZwrot.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "receivables/Receivables.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Its own cluster (scripts/pg-cluster.sh), named to TestProgram for the test's lifetime.
class OwnServer {
public:
    // Both variables are saved first, so the destructor can restore them even when no server is
    // started. Without the PostgreSQL install folder or a valid temporary folder, available_ stays
    // false and the environment is left as it was.
    OwnServer()
    {
        for (const char *name : {"DRIVANA_TEST_ENGINE", "DRIVANA_TEST_PGHOST"})
            saved_ << qgetenv(name);
        if (!QFileInfo::exists(QStringLiteral("/usr/lib/postgresql")) || !dir_.isValid())
            return;
        // The variables are set whatever start returned; tests skip through available() before
        // using them.
        available_ = run("start");
        qputenv("DRIVANA_TEST_ENGINE", "postgres");
        qputenv("DRIVANA_TEST_PGHOST", dir_.path().toUtf8());
    }
    // The cluster is stopped only if it started. Then each variable is put back, and one that was
    // empty or unset before is unset.
    ~OwnServer()
    {
        if (available_)
            run("stop");
        int i = 0;
        for (const char *name : {"DRIVANA_TEST_ENGINE", "DRIVANA_TEST_PGHOST"}) {
            if (saved_[i].isEmpty())
                qunsetenv(name);
            else
                qputenv(name, saved_[i]);
            ++i;
        }
    }
    bool available() const { return available_; }
    QString folder() const { return dir_.path(); }
    // Runs the script with the command and the cluster folder, and returns true only on exit code
    // 0.
    bool run(const char *command)
    {
        return QProcess::execute(QStringLiteral(DRIVANA_SOURCE_DIR "/scripts/pg-cluster.sh"),
                                 {QLatin1String(command), dir_.path()}) == 0;
    }

private:
    QTemporaryDir dir_;
    QList<QByteArray> saved_;
    bool available_ = false;
};

Money zl(double v)
{
    return Money::fromDouble(v);
}

// An office with a client, a car and a rate, and the three operations of the desk.
struct Office {
    TestProgram p;
    // desk takes p's context, so p must stay declared before desk: members are constructed in
    // declaration order.
    RentalDesk desk{p.ctx()};
    Office()
    {
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) VALUES "
               "(1, '00000001', 'Nowak Jan', 0, 0, 0, 1)");
        p.exec("INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_wplywy, a_aktualny) "
               "VALUES (1, '00000001', 'A', 'Skoda', 'Fabia', 'WA 1', 1000, 0, 1)");
        p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 0, 0, 1)");
        // KLIENT starts at 2 because client 1 already exists, so a client added by a test gets the
        // next id.
        p.exec("INSERT INTO LICZNIK (TABELA, NEXTID) VALUES ('KLIENT', 2)");
    }
    // Rents car 1 to client 1 for two days: 460 due, 100 paid, 300 deposit. The tests treat the
    // result as the new rental's id, or 0 when nothing was recorded.
    int rent()
    {
        RentalEntry e;
        e.clientId = 1;
        e.vehicleId = 1;
        e.isCar = true;
        e.rateId = 1;
        e.days = 2;
        e.deposit = zl(300);
        e.due = zl(460);
        e.paid = zl(100);
        e.start = p.clock().today();
        e.time = QTime(10, 0);
        return desk.recordRental(e, p.clock().today());
    }
    bool giveBack()
    {
        // Returns the latest rental, with the odometer at 1200.
        const int id = p.value("SELECT MAX(w_id) FROM wypozycz").toInt();
        return desk.recordReturn({id, 1, 1, true, 1200, zl(460), zl(100), p.clock().today(), {}});
    }
    bool pay()
    {
        Receivables ledger(p.db());
        const QList<ArrearsRow> rows = ledger.arrearsOf(1);
        // Books 360, the 460 due less the 100 paid, spread over client 1's arrears.
        return ledger.book(1, rows, Receivables::spread(rows, zl(360), p.clock().today()));
    }
    QString state()
    {
        // One "id:returned:paid" part per rental, then "|" and client 1's balance. For example,
        // "1:1:46000|0" is one rental returned with 46000 paid and nothing owed.
        return p.joined("SELECT w_id || ':' || w_zwrocono || ':' || w_wplata FROM wypozycz ORDER BY w_id") + "|" +
               p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toString();
    }
};

// The next action of the desk: what the event loop does between two of the operator's actions.
void nextAction()
{
    // Runs pending events once, as happens between two operator actions.
    QCoreApplication::processEvents();
}

} // namespace

FILE_ONLY_SUITE(ServerOutage, "its tests start, stop and break servers of their own");

TEST(ServerOutage, ServerRestartedBetweenTwoActionsIsReconnectedWithoutAWord)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    Office o;
    QList<bool> states;
    // Records every change of connection state; the list stays empty if the loss is never noticed.
    o.p.db().setConnectionWatcher([&](bool connected) { states << connected; });
    ASSERT_EQ(o.rent(), 1);
    // Stopping and starting the server leaves the desk's old connection dead before its next
    // action.
    ASSERT_TRUE(server.run("stop"));
    ASSERT_TRUE(server.run("start"));
    nextAction();
    EXPECT_TRUE(o.giveBack());
    EXPECT_TRUE(o.p.messages().texts().isEmpty()) << o.p.messages().texts().join('|').toStdString();
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz WHERE w_zwrocono = 1").toInt(), 1);
    EXPECT_TRUE(states.isEmpty()); // never seen lost
}

TEST(ServerOutage, ServerStoppedInTheMiddleOfAnOperationStoresNothingAndTheRetryStoresItOnce)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    // The operations build on one another: the rental, then its return, then payment of what is
    // left.
    const struct {
        const char *name;
        std::function<bool(Office &)> run;
    } operations[] = {
        {"rental", [](Office &f) { return f.rent() != 0; }},
        {"return", &Office::giveBack},
        {"payment", &Office::pay},
    };
    // What each operation stores when nothing goes wrong.
    QStringList states;
    {
        // A separate office with no outage records states[0] before the first operation and
        // states[i + 1] after operation i. These are the states the outage run must reach.
        Office calm;
        states << calm.state();
        for (const auto &op : operations) {
            ASSERT_TRUE(op.run(calm)) << op.name;
            states << calm.state();
        }
    }
    Office o;
    int step = 0;
    for (const auto &op : operations) {
        SCOPED_TRACE(op.name);
        ASSERT_EQ(o.state(), states[step]);
        // The server stops as the operation's first write is about to be sent.
        bool stopped = false;
        // Only the first UPDATE or INSERT stops the server; the flag keeps later statements from
        // running stop again.
        o.p.db().setStatementHook([&](const QString &sql) {
            if (!stopped && (sql.startsWith("UPDATE") || sql.startsWith("INSERT"))) {
                stopped = true;
                server.run("stop");
            }
        });
        o.p.messages().clear();
        EXPECT_FALSE(op.run(o));
        // The hook is cleared at once so the retry below is not stopped.
        o.p.db().setStatementHook({});
        ASSERT_TRUE(stopped);
        ASSERT_EQ(o.p.messages().texts().size(), 1) << o.p.messages().texts().join('|').toStdString();
        EXPECT_TRUE(o.p.messages().texts()[0].startsWith("Utracono połączenie z serwerem bazy danych.\rOperacja nie "
                                                         "została zapisana."))
            << o.p.messages().texts()[0].toStdString();
        EXPECT_TRUE(o.p.db().connectionLost());

        // While the server is down the next action says the same once more, and only once.
        nextAction();
        o.p.messages().clear();
        // While the server is still down, the operation fails again with exactly one message: the
        // lost-connection text with its reason.
        EXPECT_FALSE(op.run(o));
        EXPECT_EQ(o.p.messages().texts(),
                  QStringList{Database::lostText("serwer bazy danych nie przyjmuje połączeń (jest zatrzymany)")});

        ASSERT_TRUE(server.run("start"));
        nextAction();
        o.p.messages().clear();
        // Before the retry, the state is still the one from before the operation, so no part of
        // the failed attempt was stored.
        EXPECT_EQ(o.state(), states[step]); // nothing of it was stored
        EXPECT_TRUE(op.run(o));
        EXPECT_FALSE(o.p.db().connectionLost());
        EXPECT_TRUE(o.p.messages().texts().isEmpty()) << o.p.messages().texts().join('|').toStdString();
        // ++step moves to the state expected after this operation.
        EXPECT_EQ(o.state(), states[++step]); // stored once
        nextAction();
    }
}

TEST(ServerOutage, ACommitWhoseAnswerIsLostIsLookedUpAndNotStoredTwice)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    Office o;
    ScriptedMessages other;
    // A second connection to the same server, used to see from outside when the rental has been
    // committed.
    const std::unique_ptr<Database> watcher = o.p.secondDesk(other);
    // The server stores the rental; its answer never reaches the desk.
    o.p.db().setCommitSentHook([&](int socket) {
        QElapsedTimer waited;
        waited.start();
        // Polls every 20 ms, for up to 10 seconds, until the watcher sees a rental row, meaning
        // the commit has been stored.
        while (!watcher->readValue("SELECT 1 FROM wypozycz").isValid() && waited.elapsed() < 10000)
            QThread::msleep(20);
        // The desk's end of the connection now reads as closed by the server.
        int pair[2];
        // pair[1] is closed so pair[0] reads end-of-file. dup2 puts that end onto the desk's
        // descriptor, and the spare pair[0] is then closed.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ::close(pair[1]);
        ::dup2(pair[0], socket);
        ::close(pair[0]);
    });
    // rent still returns 1 and says nothing, and only one row exists, so the desk looked up the
    // commit instead of writing the rental again.
    EXPECT_EQ(o.rent(), 1);
    o.p.db().setCommitSentHook({});
    EXPECT_TRUE(o.p.messages().texts().isEmpty()) << o.p.messages().texts().join('|').toStdString();
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 1);
}

TEST(ServerOutage, ACommitLeftInDoubtIsLookedUpBeforeTheRetryStoresAnything)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    Office o;
    ScriptedMessages other;
    std::unique_ptr<Database> watcher = o.p.secondDesk(other);
    // The server stores the rental, its answer is lost and the server stops before the desk can ask.
    o.p.db().setCommitSentHook([&](int socket) {
        QElapsedTimer waited;
        waited.start();
        while (!watcher->readValue("SELECT 1 FROM wypozycz").isValid() && waited.elapsed() < 10000)
            QThread::msleep(20);
        // The watcher is closed inside the hook, before the server is stopped.
        watcher.reset();
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ::close(pair[1]);
        ::dup2(pair[0], socket);
        ::close(pair[0]);
        server.run("stop");
    });
    // rent returns 0 with exactly one message, saying it is unknown whether the rental was stored.
    EXPECT_EQ(o.rent(), 0);
    o.p.db().setCommitSentHook({});
    ASSERT_EQ(o.p.messages().texts().size(), 1);
    EXPECT_TRUE(o.p.messages().texts()[0].contains("Nie wiadomo, czy została zapisana"))
        << o.p.messages().texts()[0].toStdString();

    // The operator confirms it again once the server is back: it was stored, so nothing more is.
    ASSERT_TRUE(server.run("start"));
    nextAction();
    o.p.messages().clear();
    // The retry returns 0 again, because the lookup finds the rental already stored. The message
    // says so, and the count stays at 1.
    EXPECT_EQ(o.rent(), 0);
    EXPECT_EQ(o.p.messages().texts(),
              QStringList{"Operacja przerwana utratą połączenia z serwerem została jednak zapisana.\rListy zostaną "
                          "odświeżone; sprawdź dane, zanim zapiszesz ją ponownie."});
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 1);
}

TEST(ServerOutage, APasswordFileOthersMayReadIsNamedWithTheFix)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    // The server asks this user for a password; the desk's password file is readable by all.
    {
        TestProgram admin;
        // The role is created in an inner scope, so that TestProgram is gone before the server
        // restarts.
        admin.exec("CREATE ROLE kasjer LOGIN PASSWORD 'tajne'");
    }
    QFile hba(server.folder() + "/data/pg_hba.conf");
    ASSERT_TRUE(hba.open(QIODevice::ReadOnly));
    // The rule goes first because pg_hba.conf lines are tried from the top and the first match
    // decides.
    const QByteArray rules = "local all kasjer scram-sha-256\n" + hba.readAll();
    hba.close();
    ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hba.write(rules);
    hba.close();
    // The restart makes the server read the changed rules.
    ASSERT_TRUE(server.run("stop") && server.run("start"));
    QTemporaryDir home;
    const QString passwords = home.filePath(".pgpass");
    QFile file(passwords);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*:*:*:kasjer:tajne\n");
    file.close();
    // Read for group and others, mode 644, which the desk must refuse to use.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    const QByteArray savedPassFile = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", passwords.toUtf8());
    DatabaseAddress address;
    address.engine = Engine::Postgres;
    address.host = server.folder();
    address.name = "postgres";
    address.user = "kasjer";
    ScriptedMessages said;
    QString error;
    EXPECT_FALSE(Database(said).open(address, &error));
    // The error gives the chmod 600 command for this very file.
    EXPECT_TRUE(error.contains("chmod 600 " + passwords)) << error.toStdString();
    // Readable by its owner alone, the same file lets the desk in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database desk(said);
    error.clear();
    // Login succeeds with mode 600, and open fails only because the postgres database has no
    // office tables.
    EXPECT_FALSE(desk.open(address, &error)); // let in, to a database that holds no office
    EXPECT_TRUE(error.contains("brakuje tabel")) << error.toStdString();
    // PGPASSFILE is restored, or unset if it was empty before.
    if (savedPassFile.isEmpty())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", savedPassFile);
}

TEST(ServerOutage, TheDeskKeepsWhatWasTypedForTheOperatorToConfirmAgain)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    Office o;
    TfMain desk(o.p.ctx());
    desk.resize(900, 700);
    desk.startDesk();
    auto *state = desk.findChild<QLabel *>("lSerwer");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(), "Serwer bazy danych: połączono");

    // The server stops as the new client is being stored.
    bool stopped = false;
    // The server is stopped at the first INSERT INTO klient only.
    o.p.db().setStatementHook([&](const QString &sql) {
        if (!stopped && sql.startsWith("INSERT INTO klient")) {
            stopped = true;
            server.run("stop");
        }
    });
    QString kept, shownMeanwhile;
    // Fills seven boxes of the client window and saves. The nested whenModal handles the window's
    // second appearance, after the loss has been told.
    whenModal("TfKlient", [&](QWidget *w) {
        const struct {
            const char *box, *text;
        } typed[] = {
            {"eNazwa", "Kowalska Anna"}, {"eAdres", "Polna 1"}, {"eMiasto", "Kraków"}, {"ePesel", "80010112345"},
            {"eTelefon", "600100200"},   {"eNrPJ", "PJ1"},      {"eNrDO", "DO1"}};
        for (const auto &t : typed)
            w->findChild<QLineEdit *>(t.box)->setText(QString::fromUtf8(t.text));
        w->findChild<QPushButton *>("bZapisz")->click();
        // The same window again, with everything typed, once the loss has been told.
        whenModal("TfKlient", [&](QWidget *again) {
            kept = again->findChild<QLineEdit *>("eNazwa")->text() + "|" +
                   again->findChild<QLineEdit *>("eMiasto")->text();
            // The status label is read while the server is down, before it is started again.
            shownMeanwhile = state->text();
            o.p.db().setStatementHook({});
            server.run("start");
            again->findChild<QPushButton *>("bZapisz")->click();
        });
    });
    // Returns after both windows have been handled; the second save stores the client once.
    desk.miKlientDodajClick();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(kept, "Kowalska Anna|Kraków");
    EXPECT_EQ(shownMeanwhile, "Serwer bazy danych: brak połączenia, trwa ponowne łączenie...");
    const QStringList said = o.p.messages().texts();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_TRUE(said[0].startsWith("Utracono połączenie z serwerem bazy danych.")) << said[0].toStdString();
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM klient WHERE k_nazwa = 'Kowalska Anna'").toInt(), 1);
    EXPECT_EQ(state->text(), "Serwer bazy danych: połączono");
}

TEST(ServerOutage, TheReturnDialogStaysWithWhatWasTypedUntilTheReturnIsStored)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    Office o;
    const int id = o.rent();
    ASSERT_NE(id, 0);
    // Back two days later with the whole deposit kept: 160.00 and 300.00 due, 100.00 paid at renting.
    o.p.clock().set(o.p.clock().now().addDays(2).addSecs(-3600));
    TfZwrot d(o.p.ctx());
    d.InitReturn(id, o.p.clock().today());
    d.show();
    d.eKaucja->setText("0");
    d.eKaucjaExit();
    // With no deposit kept, 160.00 rent plus 300.00 deposit less 100.00 paid gives 360,00.
    EXPECT_EQ(d.eNaleznosc->text(), "360,00");
    d.eLicznik->setText("1250");
    d.eLicznikExit();
    d.eWplata->setText("360");
    d.eWplataExit();

    bool stopped = false;
    o.p.db().setStatementHook([&](const QString &sql) {
        // The server is stopped at the first UPDATE klient only.
        if (!stopped && sql.startsWith("UPDATE klient")) {
            stopped = true;
            server.run("stop");
        }
    });
    // The save fails, and the dialog stays open with the odometer and payment as typed.
    d.bZatwierdz->click();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.eLicznik->text(), "1250");
    EXPECT_EQ(d.eWplata->text(), "360,00");

    o.p.db().setStatementHook({});
    ASSERT_TRUE(server.run("start"));
    nextAction();
    d.bZatwierdz->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The rental is returned, with 46000 grosze paid in all (100.00 at renting plus 360.00), and
    // the client owes nothing.
    EXPECT_EQ(o.state(), QString::number(id) + ":1:46000|0");
    EXPECT_DOUBLE_EQ(o.p.value("SELECT w_licznik2 FROM wypozycz").toDouble(), 1250);
}

TEST(ServerOutage, AnExitBackupWithoutTheServerNamesItsReason)
{
    OwnServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server installed";
    Office o;
    QFile config(o.p.folders().programFolder + "drivanatodo.cfg");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("*.*\n");
    config.close();
    ASSERT_TRUE(server.run("stop"));
    // With the server stopped, the exit backup fails and exactly one message gives the reason.
    EXPECT_FALSE(backup::backupOnExit(o.p.ctx()));
    const QStringList said = o.p.messages().texts();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_TRUE(said.last().startsWith(backup::Routine::failureText() +
                                       "\rNie udało się odczytać tabel z serwera bazy danych.\rNie można otworzyć bazy "
                                       "danych"))
        << said.join('|').toStdString();
    ASSERT_TRUE(server.run("start")); // for the test's own database to be dropped
}
