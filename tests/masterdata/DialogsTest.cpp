/*
 * Tests the client, car and trailer edit dialogs and the car and trailer lists against a fixture
 * database. It checks how number, money, count, date and text boxes are checked and normalised
 * when left, and which messages those checks and saving show. It also checks that a record built
 * by a dialog is stored and read back unchanged through ClientStore and VehicleStore. Most cases
 * build a fresh Registers, so stored rows, id counters and the message log never carry over from
 * one case to the next. Messages are compared as exact text, so the constants below must match the
 * dialogs' wording character for character.
 */
#include "masterdata/ClientStore.h"
#include "masterdata/MasterDataFixture.h"
#include "masterdata/TfKlient.h"
#include "masterdata/VehicleDialog.h"
#include "masterdata/VehicleList.h"
#include "platform/widgets/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString invalid = "Niepoprawna wartość.";
const QString keptNumber = "Podany numer istnieje już bazie. \rNumer nie zostanie zmieniony.";

// Builds the message shown when a new record's typed number is taken. kind goes inside the
// sentence and nr is the number proposed instead, as in changedNumber("klienta", "00000010").
QString changedNumber(const char *kind, const char *nr)
{
    return QString("Podany numer istnieje już bazie. \rNajwyższy wolny numer %1 to %2.\rNumer zostanie zmieniony.")
        .arg(kind, nr);
}

// Finds a line edit by object name. A wrong name is reported as a non-fatal failure and null is
// returned.
QLineEdit *edit(QWidget *w, const char *name)
{
    auto *e = w->findChild<QLineEdit *>(name);
    EXPECT_NE(e, nullptr) << name;
    return e;
}

} // namespace

TEST(TfKlient, NumberCheckOnLeavingTheBox)
{
    struct Case {
        const char *what;
        int recordId;
        QString typed;
        QString expected;
        QStringList warnings;
    };
    // Current clients 00000003 (id 1) and 00000005 (id 2); 00000009 is held by a removed client.
    const Case cases[] = {
        {"a free number is written with eight digits", 0, "7", "00000007", {}},
        {"letters give the next free number", 0, "abc", "00000010", {invalid}},
        {"a negative number does not read either", 0, "-4", "00000010", {invalid}},
        {"a new client with a taken number gets the next free one",
         0,
         "5",
         "00000010",
         {changedNumber("klienta", "00000010")}},
        {"a number held only by a removed client is free", 0, "9", "00000009", {}},
        {"an edited client keeps its own number", 1, "3", "00000003", {}},
        {"an edited client given a taken number keeps the loaded one", 1, "00000005", "00000003", {keptNumber}},
    };
    for (const Case &c : cases) {
        Registers r;
        r.client(1, "00000003", "Kowalski Jan");
        r.client(2, "00000005", "Nowak Anna");
        r.client(3, "00000009", "Usunięty", false);
        TfKlient dialog(r.p.ctx());
        // recordId 0 opens a new client and 1 edits Kowalski Jan. The number proposed after a bad
        // or taken entry is 00000010, one past the highest stored number, 00000009. That number
        // still belongs to a removed client, yet typing it is accepted.
        dialog.setRecordId(c.recordId);
        dialog.show();
        typeInto(edit(&dialog, "eNr"), c.typed);
        EXPECT_EQ(edit(&dialog, "eNr")->text(), c.expected) << c.what;
        EXPECT_EQ(r.p.messages().texts(), c.warnings) << c.what;
    }
}

TEST(TfKlient, AMessageOfALeftBoxShowsOnceAndTheFocusGoesBack)
{
    Registers r;
    TfKlient dialog(r.p.ctx());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The box is left by moving the focus to another box, not by leave(), so the dialog's own
    // focus handling runs. The bad count is reset to 0, reported once, and the focus is sent back
    // to the count box.
    QLineEdit *count = edit(&dialog, "eIloscTrans");
    count->setFocus(Qt::TabFocusReason);
    count->setText("dużo");
    edit(&dialog, "ePesel")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(r.p.messages().count(invalid), 1);
    EXPECT_EQ(count->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), count);

    // Closing the dialog with a bad value still in the box shows nothing more.
    count->setText("x");
    dialog.reject();
    QApplication::processEvents();
    EXPECT_EQ(r.p.messages().count(invalid), 1);
}

TEST(TfKlient, BoxesNormaliseOnLeaving)
{
    Registers r;
    TfKlient dialog(r.p.ctx());
    dialog.show();
    struct Case {
        const char *box;
        QString typed, expected;
        bool warned;
    };
    // Money accepts a dot and is shown with a comma and two decimals. The count takes only whole
    // numbers, so 1,5 is refused and reset to 0, just as x resets the balance to 0,00.
    const Case cases[] = {
        {"eSaldo", "-12.5", "-12,50", false},
        {"eSaldo", "x", "0,00", true},
        {"eIloscTrans", "12", "12", false},
        {"eIloscTrans", "1,5", "0", true},
    };
    for (const Case &c : cases) {
        r.p.messages().clear();
        typeInto(edit(&dialog, c.box), c.typed);
        EXPECT_EQ(edit(&dialog, c.box)->text(), c.expected) << c.box << " " << c.typed.toStdString();
        EXPECT_EQ(r.p.messages().saw(invalid), c.warned) << c.box << " " << c.typed.toStdString();
    }
    // typeKeys delivers key presses rather than setText, and the letters, Polish ones included,
    // are shown uppercased.
    typeKeys(edit(&dialog, "eNrPJ"), "abc żółw");
    EXPECT_EQ(edit(&dialog, "eNrPJ")->text(), "ABC ŻÓŁW");
}

TEST(TfKlient, SaveNeedsANameAndAsksForEmptyBoxes)
{
    Registers r;
    TfKlient dialog(r.p.ctx());
    dialog.show();
    auto *save = dialog.findChild<QPushButton *>("bZapisz");
    // With every box empty, the missing name stops the save at once and the dialog is not
    // accepted.
    save->click();
    EXPECT_TRUE(r.p.messages().saw("Nie podano imienia i nazwiska klienta.\rDane nie zostaną zapisane."));
    EXPECT_FALSE(dialog.result() == QDialog::Accepted);

    edit(&dialog, "eNazwa")->setText("Kowalski Jan");
    // The answers are queued in order: yes to the missing address question, then no to the missing
    // town question. Declining the second leaves the dialog open and unaccepted, and allAnswered
    // shows that both questions were asked.
    r.p.messages().answer(true, "Nie podano danych adresowych.\rCzy kontynuować?");
    r.p.messages().answer(false, "Nie podano nazwy miejscowości.\rCzy kontynuować?");
    save->click();
    EXPECT_TRUE(r.p.messages().allAnswered());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(TfKlient, EveryTextIsStoredExactlyAsTyped)
{
    Registers r;
    TfKlient dialog(r.p.ctx());
    dialog.show();
    // Quotes, a semicolon and SQL-like text must reach the column verbatim.
    const QString firma = "Przedsiębiorstwo \"Kowalski\" i Syn; DROP TABLE klient; --'";
    edit(&dialog, "eFirma")->setText(firma);
    edit(&dialog, "eNazwa")->setText("O'Brien \"Jaś\"");
    edit(&dialog, "eAdres")->setText("ul. \"Długa\" 5");
    edit(&dialog, "eSaldo")->setText("-150,25");
    ClientStore store(r.p.db());
    const int id = store.insert(dialog.record());
    // A zero id is taken as a failed insert.
    ASSERT_NE(id, 0);
    const auto stored = store.load(id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->firma, firma);
    EXPECT_EQ(stored->nazwa, "O'Brien \"Jaś\"");
    EXPECT_EQ(stored->adres, "ul. \"Długa\" 5");
    EXPECT_EQ(stored->nr, "00000001");
    // The typed -150,25 is stored as -15025 grosze, and an empty register gives the first number.
    EXPECT_EQ(stored->saldo, Money::fromGrosze(-15025));
    EXPECT_EQ(stored->ostWyp, QDate(2025, 5, 18));

    // Opened again, the dialog shows what was stored, and saving it unchanged keeps it.
    TfKlient again(r.p.ctx());
    again.setRecordId(id);
    again.show();
    EXPECT_EQ(edit(&again, "eFirma")->text(), firma);
    // LoadedNr holds the number read with the record. A taken number falls back to it, as the
    // number check cases show.
    EXPECT_EQ(again.LoadedNr(), "00000001");
    ASSERT_TRUE(store.update(again.record()));
    EXPECT_EQ(store.load(id)->firma, firma);
}

// A pasted name longer than its column is cut to it, and the operator is told; one that fits is not.
TEST(TfKlient, APastedNameThatWasShortenedIsSaid)
{
    Registers r;
    TfKlient dialog(r.p.ctx());
    dialog.show();
    QLineEdit *name = edit(&dialog, "eNazwa");
    // A paste that fits is checked first and must show nothing. processEvents lets any queued
    // handling of the paste run before the log is read.
    QApplication::clipboard()->setText("Kowalski Jan");
    name->paste();
    QApplication::processEvents();
    EXPECT_TRUE(r.p.messages().shown.isEmpty());
    name->clear();
    // A 100-letter paste is cut to the column's 80 letters, with one message naming the box and
    // the length.
    QApplication::clipboard()->setText(QString(100, QChar(u'ż')));
    name->paste();
    QApplication::processEvents();
    EXPECT_EQ(name->text(), QString(80, QChar(u'ż')));
    EXPECT_EQ(r.p.messages().texts(),
              QStringList{"Wklejony tekst był za długi dla pola \"Nazwisko i imię\" i został skrócony do 80 znaków."});
}

TEST(TfKlient, DiscountShownAsTheNearestWholePercentage)
{
    struct Case {
        double stored;
        int shownIndex;
        double saved;
    };
    // The stored fraction picks the combo index in whole percent, and record() saves that index
    // divided by 100. So 0.125 shows 12 and saves 0.12, while 0.135 shows 14. Values outside 0 to
    // 1 select nothing and save as 0.
    const Case cases[] = {{0.15, 15, 0.15}, {0.125, 12, 0.12}, {0.135, 14, 0.14}, {1.5, -1, 0.0}, {-0.1, -1, 0.0}};
    for (const Case &c : cases) {
        Registers r;
        r.client(1, "00000001", "Kowalski Jan");
        r.p.exec("UPDATE klient SET k_rabat = ?", {c.stored});
        TfKlient dialog(r.p.ctx());
        dialog.setRecordId(1);
        dialog.show();
        EXPECT_EQ(dialog.findChild<QComboBox *>("cbRabat")->currentIndex(), c.shownIndex) << c.stored;
        EXPECT_DOUBLE_EQ(dialog.record().rabat, c.saved) << c.stored;
    }
}

TEST(TfAuto, EmptyDatesAreStoredAsNullAndListedAsDashes)
{
    Registers r;
    TfAuto dialog(r.p.ctx());
    dialog.show();
    // An empty register proposes the first number.
    EXPECT_EQ(edit(&dialog, "eNr")->text(), "00000001");
    edit(&dialog, "eNrVIN")->setText("VF1ABC");
    edit(&dialog, "eMarka")->setText("Fiat");
    edit(&dialog, "eModel")->setText("Panda");
    edit(&dialog, "eNrRej")->setText("WX 1234");
    dialog.findChild<DateBox *>("deAC")->setDate(QDate(2025, 6, 30));
    auto *oc = dialog.findChild<DateBox *>("deOC");
    oc->setDate(QDate(2025, 1, 1));
    // The dialog is made the active window so that the key clicks reach the focused date box.
    QApplication::setActiveWindow(&dialog);
    oc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(oc, Qt::Key_Delete); // the operator empties a date
    QTest::keyClick(oc, Qt::Key_Tab);    // and Tab moves on from the empty box
    EXPECT_TRUE(oc->isEmpty());
    // Tab from the emptied box moves on to the next date box instead of holding the focus there.
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<DateBox *>("deBTP"));
    dialog.setUwagi("linia 1\nlinia \"2\"");
    dialog.findChild<QPushButton *>("bZapisz")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const int id = VehicleStore(r.p.db(), VehicleStore::Kind::Car).insert(dialog.record());
    ASSERT_NE(id, 0);
    // An empty date is stored as NULL and a set one as yyyy-MM-dd text. The remark keeps its
    // newline and quotes.
    EXPECT_TRUE(r.p.value("SELECT a_oc FROM auto WHERE a_id = ?", {id}).isNull());
    EXPECT_EQ(r.p.value("SELECT a_ac FROM auto WHERE a_id = ?", {id}).toString(), "2025-06-30");
    EXPECT_EQ(r.p.value("SELECT a_uwagi FROM auto WHERE a_id = ?", {id}).toString(), "linia 1\nlinia \"2\"");

    TfAuta list(r.p.ctx());
    list.show();
    auto *grid = list.findChild<QTableView *>("dbAuta");
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance("00000001")); // the number shows whole
    // The list shows an empty date as the blank mask and a set one as dd.MM.yyyy.
    EXPECT_EQ(edit(&list, "eOC")->text(), "    -  -  ");
    EXPECT_EQ(edit(&list, "eAC")->text(), "30.06.2025");
    EXPECT_EQ(edit(&list, "eNrVIN")->text(), "VF1ABC");
}

TEST(TfAuto, NumberRegistrationAndOdometerChecks)
{
    Registers r;
    r.car(1, "00000004", "WX 1234");
    TfAuto dialog(r.p.ctx());
    dialog.show();
    // The proposed number follows the stored 00000004.
    EXPECT_EQ(edit(&dialog, "eNr")->text(), "00000005");
    QLineEdit *nr = edit(&dialog, "eNr");
    nr->selectAll();
    QApplication::clipboard()->setText("987654");
    nr->paste(); // nor pasted
    // The box takes at most four characters, whether pasted or typed, and leaving it pads the
    // value to eight digits.
    EXPECT_EQ(nr->text(), "9876");
    nr->selectAll();
    typeKeys(nr, "123456"); // only four characters can be typed
    EXPECT_EQ(nr->text(), "1234");
    leave(nr);
    EXPECT_EQ(nr->text(), "00001234");
    // 4 is taken by car 1, so the next free number replaces it and the message names that number.
    typeInto(nr, "4");
    EXPECT_EQ(nr->text(), "00000005");
    EXPECT_TRUE(r.p.messages().saw(changedNumber("samochodu", "00000005")));

    // Registrations are compared ignoring letter case, and a duplicate clears the box.
    typeInto(edit(&dialog, "eNrRej"), "wx 1234");
    EXPECT_TRUE(r.p.messages().saw("Samochód o podanym numerze rejestracyjnym istnieje już w bazie."));
    EXPECT_EQ(edit(&dialog, "eNrRej")->text(), "");

    // A negative or non-numeric odometer reading is reset to 0 and reported once.
    for (const char *bad : {"-1", "sto"}) {
        r.p.messages().clear();
        typeInto(edit(&dialog, "eLicznik"), bad);
        EXPECT_EQ(edit(&dialog, "eLicznik")->text(), "0");
        EXPECT_EQ(r.p.messages().texts(), QStringList{invalid});
    }

    // An existing car may keep or take any registration.
    TfAuto edited(r.p.ctx());
    edited.setRecordId(1);
    edited.show();
    r.p.messages().clear();
    // Car 1 already holds this registration, so giving it again is not a duplicate.
    typeInto(edit(&edited, "eNrRej"), "WX 1234");
    EXPECT_TRUE(r.p.messages().texts().isEmpty());
}

TEST(TfPrzyczepa, ModelIsRequiredAndTheBrakeIsListed)
{
    Registers r;
    // Trailer 1 has a brake and trailer 2 has none.
    r.trailer(1, "00000001", true);
    r.trailer(2, "00000002", false);
    TfPrzyczepa dialog(r.p.ctx());
    dialog.show();
    // Saving with an empty model is refused with this message.
    dialog.findChild<QPushButton *>("bZapisz")->click();
    EXPECT_TRUE(r.p.messages().saw("Nie podano modelu przyczepy.\rDane nie zostaną zapisane."));

    TfPrzyczepa edited(r.p.ctx());
    edited.setRecordId(1);
    edited.show();
    EXPECT_TRUE(edited.findChild<QCheckBox *>("cbHamulec")->isChecked());

    TfPrzyczepy list(r.p.ctx());
    auto *grid = list.findChild<QTableView *>("dbPrzyczepy");
    QStringList shown;
    // Making each grid row current refills the detail box, which shows the brake as text for the
    // two rows in turn.
    for (int row = 0; row < 2; ++row) {
        grid->setCurrentIndex(grid->model()->index(row, 1));
        shown << edit(&list, "eHamulec")->text();
    }
    EXPECT_EQ(shown, QStringList({"posiada", "brak"}));
}

TEST(TfPrzyczepa, TheNumberOfARemovedTrailerIsFreeAgain)
{
    Registers r;
    r.trailer(1, "00000003");
    // Trailer 2 holds 00000004 but is not current. So a new trailer is offered that number and may
    // keep it silently, while 3, held by the current trailer, is replaced with it.
    r.trailer(2, "00000004", false, false);
    TfPrzyczepa dialog(r.p.ctx());
    dialog.show();
    EXPECT_EQ(edit(&dialog, "eNr")->text(), "00000004");
    typeInto(edit(&dialog, "eNr"), "4");
    EXPECT_EQ(edit(&dialog, "eNr")->text(), "00000004");
    EXPECT_TRUE(r.p.messages().texts().isEmpty());
    typeInto(edit(&dialog, "eNr"), "3");
    EXPECT_EQ(edit(&dialog, "eNr")->text(), "00000004");
    EXPECT_TRUE(r.p.messages().saw(changedNumber("przyczepy", "00000004")));
}

TEST(TfKlient, ClearingAnOpenedClientProposesANewNumberAndForgetsTheLoadedOne)
{
    Registers r;
    r.client(1, "00000004", "Kowalski Jan", true, -500, "Firma");
    TfKlient dialog(r.p.ctx());
    dialog.setRecordId(1);
    dialog.show();
    ASSERT_EQ(dialog.LoadedNr(), "00000004");
    // Clearing forgets the loaded number, proposes the next free one after 00000004, and resets
    // the boxes to empty, 0,00 and 0.
    dialog.findChild<QPushButton *>("bWyczysc")->click();
    EXPECT_EQ(dialog.LoadedNr(), "");
    EXPECT_EQ(edit(&dialog, "eNr")->text(), "00000005");
    EXPECT_EQ(edit(&dialog, "eFirma")->text(), "");
    EXPECT_EQ(edit(&dialog, "eSaldo")->text(), "0,00");
    EXPECT_EQ(edit(&dialog, "eIloscTrans")->text(), "0");
    EXPECT_EQ(dialog.record().id, 1); // saving now overwrites the same client
}

TEST(TfAuto, GroupListOffersTheGroupsOfCurrentRates)
{
    Registers r;
    r.p.exec(
        "INSERT INTO stawka (s_id, s_grupa, s_aktualny) VALUES (1, 'B', 1), (2, 'A', 1), (3, 'B', 1), (4, 'C', 0)");
    r.car(1, "00000001");
    r.p.exec("UPDATE auto SET a_grupa = 'C'");
    TfAuto dialog(r.p.ctx());
    dialog.setRecordId(1);
    dialog.show();
    auto *groups = dialog.findChild<QComboBox *>("cbGrupa");
    QStringList offered;
    for (int i = 0; i < groups->count(); ++i)
        offered << groups->itemText(i);
    // Each current group is offered once, A before B, and C is left out.
    EXPECT_EQ(offered, QStringList({"A", "B"}));
    EXPECT_EQ(groups->currentIndex(), -1); // its group has no current rates any more
    EXPECT_EQ(dialog.record().grupa, "");
}

TEST(TfPrzyczepa, SavingAnOpenedTrailerUnchangedKeepsEveryColumn)
{
    Registers r;
    r.p.exec("INSERT INTO stawka (s_id, s_grupa, s_aktualny) VALUES (1, 'B', 1)");
    // A full row is written by hand, with quotes, commas in numbers, a NULL date and a newline in
    // the remarks, so that every column is compared.
    r.p.exec("INSERT INTO przyczep VALUES (1, '00000007', 'B', 'WX 1', 'Model \"X\"', '750', '500', '1,2', '0,4', "
             "'2,0', 'OPONY', 'resor', '1', 'ZK1', '2025-01-02', NULL, '2026-03-04', '2025-05-06', 1, 123456, "
             "'DR 77', 'uwagi\nlinia', '2024-12-31', 1)");
    // Reads every column of every row, so any column the update changed shows up as a difference.
    auto row = [&] {
        QSqlQuery q = r.p.db().OpenQuery("SELECT * FROM przyczep");
        QVariantList values;
        while (q.next())
            for (int c = 0; c < q.record().count(); ++c)
                values << q.value(c);
        return values;
    };
    const QVariantList stored = row();
    TfPrzyczepa dialog(r.p.ctx());
    dialog.setRecordId(1);
    dialog.show();
    // The record built from the opened dialog is written back without edits.
    ASSERT_TRUE(VehicleStore(r.p.db(), VehicleStore::Kind::Trailer).update(dialog.record()));
    EXPECT_EQ(row(), stored);
}
