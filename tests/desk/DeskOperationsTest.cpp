/*
 * Exercises the rental desk end to end through its windows. It covers renting and returning a
 * vehicle from the main window, the checks in the rental and return dialogs, insurance expiry
 * questions, refusing a vehicle that is already out, and returning or cancelling the rental picked
 * in the grid. Every test starts from an Office fixture that fills the database, writes contract
 * and return templates, and prints through PdfPrinting so the printed text can be read back.
 * Dialogs are driven by whenModal callbacks that act once the named modal opens, and scripted
 * answers must be queued before the click that asks the question.
 */
#include "desk/RentalDesk.h"
#include "desk/TfMain.h"
#include "desk/TfWypozyczenie.h"
#include "desk/TfZwrot.h"
#include "platform/PdfText.h"
#include "platform/Printing.h"
#include "platform/widgets/DateBox.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text a view shows in a cell; empty for a blank one.
QString shown(const QTableView *grid, int row, int column)
{
    // Reads the display role through the model, so a cell with no data gives an empty string.
    return grid->model()->index(row, column).data().toString();
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // A fatal assertion in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Types the text and leaves the box with Tab, as far as the box's checks can tell.
void leave(QWidget *box, const QString &text = {})
{
    // Only line edits get text; any other widget just receives the focus-out.
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setText(text);
    // A focus-out with the Tab reason runs the same exit checks as pressing Tab, without needing
    // real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// A desk with one client, one car, one trailer (same id as the car), a rate and two fees.
struct Office {
    TestProgram p;
    PdfPrinting pdf{p.folders().workingFolder + "pdf"};
    std::unique_ptr<TfMain> main;

    Office()
    {
        // Printing is pointed at the PDF printer before the main window is made, so every job
        // lands in a file that pdfPages can read.
        p.ctx().printing = &pdf;
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) VALUES "
               "(1, '00000001', 'Nowak Jan', 'Transport \"Nowak\"', 0, 0, 0, 1)");
        p.exec("INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_wplywy, a_aktualny) "
               "VALUES (1, '00000001', 'A', 'Skoda', 'Fabia', 'WA 1234', 1000, 0, 1)");
        p.exec("INSERT INTO przyczep (p_id, p_nr, p_grupa, p_model, p_nr_rej, p_wplywy, p_aktualny) "
               "VALUES (1, '00000001', 'A', 'Neptun', 'WB 1', 0, 1)");
        // Read by the rental test's numbers, this rate charges 80,00 a day and a 300,00 deposit,
        // with a 100 km limit and 50 grosze per extra km.
        p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 30000, 100, 50, 1)");
        p.exec("INSERT INTO slownik VALUES (1, 'o', 'Mycie', '20,00', 1), (2, 'o', 'Fotelik', '15,50', 1)");
        p.exec("INSERT INTO LICZNIK VALUES ('SLOWNIK', 3)");
        // The templates carry bracketed placeholders that printing fills in; the tests then search
        // the PDF text for the filled sentences.
        const QByteArray contract = "{\\rtf1\\ansi Umowa nr [NR UMOWY] dla [DANE KLIENTA] ([FIRMA])\\par "
                                    "Pojazd [MARKA I TYP] [NR REJESTRACYJNY]\\par Do zaplaty [DO ZAPLATY], "
                                    "wplacono [WPLACONO]\\par Oplaty: [OPLATY DODATKOWE]}";
        const QByteArray protocol = "{\\rtf1\\ansi Zwrot [NR UMOWY] [DANE KLIENTA]\\par Za km [KWOTA ZA KM], "
                                    "do zwrotu [KWOTA DO ZWROTU], razem [NALEZNOSC LACZNA]}";
        // The A and P files get the same text, so car and trailer documents print alike.
        for (const char *name : {"umowaA.rtf", "umowaP.rtf"})
            writeFile(p.folders().databaseFolder + name, contract);
        for (const char *name : {"zwrotA.rtf", "zwrotP.rtf"})
            writeFile(p.folders().databaseFolder + name, protocol);
        // The main window is created only after the data and templates exist, so startDesk fills
        // its lists from them.
        main = std::make_unique<TfMain>(p.ctx());
        main->startDesk();
    }
    template <typename T> T *find(const char *name) { return main->findChild<T *>(name); }
    void chooseClientAndCar()
    {
        auto *clients = find<QComboBox>("cbKlienci");
        // Each pick is selected by data id, and its change handler is then called directly to act
        // as the user's choice.
        clients->setCurrentIndex(clients->findData(1));
        main->cbKlienciChange();
        auto *cars = find<QComboBox>("cbAuta");
        cars->setCurrentIndex(cars->findData(1));
        main->cbAutaChange();
    }
    qint64 balance() { return p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toLongLong(); }
    QString printedText(int job)
    {
        // An index past the printed jobs gives an empty text instead of failing.
        if (pdf.jobs().size() <= job)
            return {};
        return pdfPages(pdf.jobs()[job].path).join("\n");
    }
};

void pickFirstRate()
{
    // Queues a click on the choose button for the next TfStawka modal.
    whenModal("TfStawka", [](QWidget *w) { w->findChild<QPushButton *>("bWybierz")->click(); });
}

// Queues the whole print dialogue in order: Yes to printing, one copy in TfKopie, then Yes to
// starting.
void printOneCopy(ScriptedMessages &m, const QString &question)
{
    m.answer(true, question);
    whenModal("TfKopie", [](QWidget *w) { w->findChild<QPushButton *>("bDrukuj")->click(); });
    m.answer(true, "Czy rozpocząć drukowanie?");
}

} // namespace

TEST(DeskOperations, RentPrintReturnPrintFromTheMainWindow)
{
    Office o;
    o.chooseClientAndCar();
    EXPECT_EQ(o.find<QLabel>("lStatusAuta")->text(), "NA PLACU");

    // The rate picker and the rental dialog are queued before the button is clicked, in the order
    // they open.
    pickFirstRate();
    whenModal("TfWypozyczenie", [](QWidget *w) {
        auto *d = static_cast<TfWypozyczenie *>(w);
        // 4 days at 80,00 give 320,00, and with the 300,00 deposit the total is 620,00; ticking
        // Mycie at 20,00 then raises it to 640,00.
        leave(d->eIleDni, "4");
        EXPECT_EQ(d->eWgStawki->text(), "320,00");
        EXPECT_EQ(d->eNaleznosc->text(), "620,00");
        d->cblOplaty->item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(d->eNaleznosc->text(), "640,00");
        // Paying 520,00 against 640,00 leaves the client's balance at -120,00, which is the -12000
        // grosze checked below.
        leave(d->eWplata, "520");
        d->bZatwierdz->click();
    });
    printOneCopy(o.p.messages(), "Czy drukować umowę wypożyczenia?");
    o.find<QPushButton>("bWypozyczA")->click();

    EXPECT_TRUE(o.p.messages().allAnswered());
    EXPECT_EQ(o.balance(), -12000);
    EXPECT_EQ(o.p.value("SELECT w_naleznosc || '/' || w_wplata || '/' || w_data_do || '/' || w_nr_umowy FROM wypozycz")
                  .toString(),
              "64000/52000/2025-05-22/1");
    EXPECT_EQ(o.p.value("SELECT o_sl_id FROM oplaty").toInt(), 1);
    auto *grid = o.find<QTableView>("sgWypozyczenie");
    ASSERT_FALSE(shown(grid, 0, 2).isEmpty());
    EXPECT_EQ(shown(grid, 0, 2), "S");
    EXPECT_EQ(o.find<QComboBox>("cbAuta")->currentIndex(), -1); // the car panel is emptied
    const QString contract = o.printedText(0);
    // Placeholders are filled from the rental: contract number, client, company name with its
    // quotes kept, vehicle, and amounts with the currency suffix.
    EXPECT_TRUE(contract.contains("Umowa nr 1/05/2025 dla Nowak Jan (Transport \"Nowak\")")) << contract.toStdString();
    EXPECT_TRUE(contract.contains("Pojazd Skoda Fabia WA 1234"));
    EXPECT_TRUE(contract.contains(QString("Do zaplaty 640,00 zł, wplacono 520,00 zł")));
    EXPECT_TRUE(contract.contains("Oplaty: Mycie (20,00 zł)"));
    EXPECT_EQ(o.pdf.jobs()[0].title, "Umowa 1-05-2025");

    // Four days later, at the hour of renting: four days, 450 km against 400 allowed.
    o.p.clock().set(QDateTime(QDate(2025, 5, 22), QTime(9, 0)));
    // Both are called directly after moving the clock, so the desk sees the new time before the
    // return starts.
    o.main->Timer1Timer();
    o.main->LoadActiveRentals();
    whenModal("TfZwrot", [](QWidget *w) {
        auto *d = static_cast<TfZwrot *>(w);
        EXPECT_EQ(d->eIleDni->text(), "4");
        EXPECT_EQ(d->clbOplaty->item(0)->checkState(), Qt::Checked);
        // The reading starts at the renting one; a lower one is refused when the box is left.
        EXPECT_EQ(d->eLicznik->text(), "1000");
        leave(d->eLicznik, "900");
        EXPECT_EQ(d->eLicznik->text(), "1000");
        // 1450 minus 1000 is 450 km against 4 × 100 allowed; 50 km over at 0,50 gives 25,00.
        leave(d->eLicznik, "1450");
        EXPECT_EQ(d->eKmPonadLimit->text(), "25,00");
        EXPECT_EQ(d->lLimit->text(), "Limit dla wybranej stawki wynosi 100 km.\nPrzekroczono limit o 50 km.");
        // 320 + 20 + 25 = 365 due against 520 paid: 155 back.
        EXPECT_EQ(d->eDoZwrotu->text(), "155,00");
        EXPECT_EQ(d->eNaleznosc->text(), "0,00");
        d->bZatwierdz->click();
    });
    printOneCopy(o.p.messages(), "Czy drukować potwierdzenie zwrotu?");
    o.find<QPushButton>("bZwrot")->click();

    EXPECT_TRUE(o.p.messages().allAnswered());
    EXPECT_EQ(o.p.value("SELECT w_zwrocono || '/' || w_naleznosc || '/' || w_wplata FROM wypozycz").toString(),
              "1/36500/36500");
    EXPECT_EQ(o.p.value("SELECT w_licznik2 FROM wypozycz").toDouble(), 1450);
    EXPECT_EQ(o.balance(), 0);
    EXPECT_EQ(o.p.value("SELECT k_ilosc_trans FROM klient").toInt(), 1);
    EXPECT_EQ(o.p.value("SELECT a_licznik FROM auto").toDouble(), 1450);
    EXPECT_EQ(o.p.value("SELECT a_wplywy FROM auto").toLongLong(), 36500);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    const QString protocol = o.printedText(1);
    EXPECT_TRUE(protocol.contains("Zwrot 1/05/2025 Nowak Jan")) << protocol.toStdString();
    EXPECT_TRUE(protocol.contains("Za km 25,00 zł, do zwrotu 155,00 zł, razem 365,00 zł"));
    EXPECT_EQ(o.pdf.jobs()[1].title, "Zwrot 1-05-2025");
    // The refused reading of 900 produced exactly one message.
    EXPECT_EQ(o.p.messages().count("Stan licznika nie może być niższy niż w dniu wypożyczenia (1000 km)."), 1);
}

TEST(DeskOperations, RentalDialogChecksItsBoxes)
{
    Office o;
    o.p.exec("UPDATE klient SET k_rabat = 0.15");
    o.chooseClientAndCar();
    pickFirstRate();
    whenModal("TfWypozyczenie", [&o](QWidget *w) {
        auto *d = static_cast<TfWypozyczenie *>(w);
        // The client's discount of 0.15 is shown as a percentage.
        EXPECT_EQ(d->eRabat->text(), "15");
        // Each bad day count is refused with one message and reset to 1 day, which is 80,00 by the
        // rate.
        for (const char *bad : {"0", "abc", "-3"}) {
            o.p.messages().clear();
            leave(d->eIleDni, bad);
            EXPECT_EQ(d->eIleDni->text(), "1") << bad;
            EXPECT_EQ(d->eWgStawki->text(), "80,00") << bad;
            EXPECT_EQ(o.p.messages().count("Niepoprawna wartość."), 1) << bad;
        }
        leave(d->eIleDni, "4");
        EXPECT_EQ(d->eNaleznosc->text(), "572,00"); // 272 after the discount, plus 300 deposit
        // A negative deposit is turned into zero.
        leave(d->eKaucja, "-1");
        EXPECT_EQ(d->eKaucja->text(), "0,00");
        // Setting the return date and calling its exit handler recomputes the days from it, giving
        // two days here.
        d->deTermin->setDate(QDate(2025, 5, 20));
        d->deTerminExit();
        EXPECT_EQ(d->eIleDni->text(), "2");
        d->cblOplaty->item(0)->setCheckState(Qt::Checked);
        d->cblOplaty->item(1)->setCheckState(Qt::Checked);
        d->bZatwierdz->click();
        // FeesText joins each ticked fee with its amount, in list order, using exactly the
        // separator asserted here.
        EXPECT_EQ(d->FeesText(), "Mycie (20,00 zł),  Fotelik (15,50 zł)");
    });
    // No to printing means no PDF job is written, yet the rental and its discount of 15 are
    // stored.
    o.p.messages().answer(false, "Czy drukować umowę wypożyczenia?");
    o.find<QPushButton>("bWypozyczA")->click();
    EXPECT_EQ(o.p.value("SELECT w_rabat FROM wypozycz").toDouble(), 15);
    EXPECT_TRUE(o.pdf.jobs().isEmpty());
}

TEST(DeskOperations, ExpiryQuestionsAreAskedOnceForTheDaysInEffect)
{
    Office o;
    o.p.exec("UPDATE auto SET a_oc = '2025-05-20'"); // the day after tomorrow
    o.chooseClientAndCar();
    pickFirstRate();
    const QString expiring = "Ważność OC wygasa 20.05.2025\rCzy mimo to wypożyczyć pojazd?";
    whenModal("TfWypozyczenie", [&o, expiring](QWidget *w) {
        auto *d = static_cast<TfWypozyczenie *>(w);
        // Here the checks run on real focus changes, so the dialog is made active and focus is
        // moved between boxes, with events processed each time.
        QApplication::setActiveWindow(d);
        d->eIleDni->setFocus();
        d->eIleDni->setText("3");
        // Changing the days and leaving the box asks the expiry question once; Yes keeps the
        // dialog open.
        o.p.messages().answer(true, expiring);
        d->eKaucja->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(o.p.messages().allAnswered());
        // Passing through unchanged asks nothing and keeps a charge typed by hand.
        leave(d->eWgStawki, "200");
        d->eIleDni->setFocus();
        d->eKaucja->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(d->eWgStawki->text(), "200,00");
        // New days: asked again; No closes the dialog.
        d->eIleDni->setFocus();
        d->eIleDni->setText("4");
        // After this No nothing is stored and the balance stays at zero, as checked after the
        // click.
        o.p.messages().answer(false, expiring);
        d->eKaucja->setFocus();
        QApplication::processEvents();
    });
    o.find<QPushButton>("bWypozyczA")->click();
    // The last message shown carries the Ostrzeżenie caption and the error icon.
    ASSERT_EQ(o.p.messages().shown.last().caption, "Ostrzeżenie");
    EXPECT_EQ(o.p.messages().count(expiring), 2);
    EXPECT_EQ(o.p.messages().shown.last().icon, Messages::Icon::Error);
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 0);
    EXPECT_EQ(o.balance(), 0);
}

TEST(DeskOperations, ExpiredInsuranceIsAskedBeforeStoringAndYesGoesOn)
{
    Office o;
    o.p.exec("UPDATE auto SET a_ac = '2025-05-17'"); // expired yesterday
    o.chooseClientAndCar();
    pickFirstRate();
    whenModal("TfWypozyczenie", [](QWidget *w) {
        auto *d = static_cast<TfWypozyczenie *>(w);
        QApplication::setActiveWindow(d);
        // The calendar of the return day opens and closes: no exit, nothing asked.
        d->deTermin->setFocus();
        // A focus-out with the popup reason is what the date box gets while its calendar opens,
        // and it must not count as leaving the box.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(d->deTermin, &popup);
        // Straight to "Zatwierdź": one Yes and the rental is stored.
        d->bZatwierdz->click();
    });
    // The expired AC question is asked once, at confirmation; Yes stores the rental, and No then
    // declines printing.
    o.p.messages().answer(true, "Ważność AC wygasła.\rCzy mimo to wypożyczyć pojazd?");
    o.p.messages().answer(false, "Czy drukować umowę wypożyczenia?");
    o.find<QPushButton>("bWypozyczA")->click();
    EXPECT_TRUE(o.p.messages().allAnswered());
    EXPECT_EQ(o.p.messages().count("Ważność AC wygasła.\rCzy mimo to wypożyczyć pojazd?"), 1);
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 1);
}

TEST(DeskOperations, AVehicleThatIsOutIsNeverRentedAgain)
{
    Office o;
    o.p.exec("INSERT INTO wypozycz VALUES (1, 1, 1, 1, 1, 30000, '2025-05-17', '2025-05-20', '2025-05-17', 80000, "
             "50000, 0, 1000, 0, 0, '', '10:00:00', 1, '05/2025')");
    // The balance is set to match the stored open rental, so the end of the test can show it
    // unchanged.
    o.p.exec("UPDATE klient SET k_saldo = -30000");
    const QString refused = "Samochód Skoda Fabia (nr rejestr.: WA 1234) jest już wypożyczony.\rPrzed kolejnym "
                            "wypożyczeniem należy przyjąć jego zwrot lub anulować wypożyczenie.";
    o.main->LoadActiveRentals();
    o.find<QComboBox>("cbKlienci")->setCurrentIndex(0);
    // Chosen by its number, the car shows that it is out, as when chosen from the list.
    auto *number = o.find<QLineEdit>("eAutoNr");
    // Choosing the car by its number in eAutoNr must set the same status as choosing it in the
    // list.
    leave(number, "1");
    EXPECT_EQ(o.find<QLabel>("lStatusAuta")->text(), "WYPOŻYCZONY");
    o.find<QPushButton>("bWypozyczA")->click(); // the status stops it silently
    // With the status cleared, the database still refuses, before any dialog opens.
    o.find<QLabel>("lStatusAuta")->clear();
    o.find<QPushButton>("bWypozyczA")->click();
    EXPECT_EQ(o.p.messages().count(refused), 1);
    // And the store refuses inside the rental's own transaction.
    RentalEntry e;
    e.clientId = 1;
    e.vehicleId = 1;
    e.rateId = 1;
    e.start = QDate(2025, 5, 18);
    e.due = Money::fromGrosze(100);
    // Calling recordRental directly bypasses the desk's earlier checks; it returns 0, shows the
    // refusal a second time, and leaves the row count and balance as they were.
    EXPECT_EQ(RentalDesk(o.p.ctx()).recordRental(e, QDate(2025, 5, 18)), 0);
    EXPECT_EQ(o.p.messages().count(refused), 2);
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 1);
    EXPECT_EQ(o.balance(), -30000);
}

TEST(DeskOperations, MissingRatesOrTemplateStopBeforeThePicker)
{
    Office o;
    o.chooseClientAndCar();
    QFile::remove(o.p.folders().databaseFolder + "umowaA.rtf");
    // No picker is queued here: each click must stop with its message before any dialog opens, and
    // nothing is stored.
    o.find<QPushButton>("bWypozyczA")->click();
    EXPECT_TRUE(o.p.messages().saw("Nie została zapisana umowa wypożyczenia samochodu. \rAby ją zredagować uruchom "
                                   "Opcje > Umowa wypożyczenia samochodu."));
    o.p.exec("UPDATE stawka SET s_aktualny = 0");
    o.find<QPushButton>("bWypozyczA")->click();
    EXPECT_TRUE(o.p.messages().saw("Nie zdefiniowano stawek dla żadnej grupy pojazdów. \rAby określić ich wysokość "
                                   "uruchom Opcje > Stawki."));
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 0);
}

TEST(DeskOperations, ReturnAndCancelActOnTheSelectedRentalAndItsOwnClient)
{
    Office o;
    // A second client, no longer current, has the car out; the first has the trailer (same id).
    o.p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_aktualny) VALUES "
             "(2, '00000002', 'Kowalska Anna', -30000, 0)");
    o.p.exec("INSERT INTO wypozycz VALUES (1, 2, 1, 1, 1, 30000, '2025-05-17', '2025-05-20', '2025-05-17', 80000, "
             "50000, 0, 1000, 0, 0, '', '10:00:00', 1, '05/2025'), (2, 1, 1, 0, 1, 30000, '2025-05-17', '2025-05-20', "
             "'2025-05-17', 80000, 90000, 0, 0, 0, 0, '', '10:00:00', 2, '05/2025')");
    o.p.exec("UPDATE klient SET k_saldo = 10000 WHERE k_id = 1");
    o.main->LoadActiveRentals();
    auto *grid = o.find<QTableView>("sgWypozyczenie");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Row order is not fixed, so the car row is found by the S shown in column 2.
    const int carRow = shown(grid, 0, 2) == "S" ? 0 : 1;

    // The pick list shows the first client; the car's row belongs to the second, who is settled.
    grid->selectRow(carRow);
    EXPECT_EQ(o.find<QLineEdit>("eKlientNr")->text(), "00000002");
    EXPECT_EQ(o.find<QComboBox>("cbKlienci")->currentIndex(), -1);
    EXPECT_FALSE(o.p.messages().saw("Nie istnieje klient o podanym numerze."));
    // The list is set back to the first client, to show that the return still acts on the rental's
    // own client and not on the list's.
    o.find<QComboBox>("cbKlienci")->setCurrentIndex(0);
    whenModal("TfZwrot", [](QWidget *w) {
        auto *d = static_cast<TfZwrot *>(w);
        // The dialog names the rental being returned, above the day it was rented.
        EXPECT_EQ(d->lWypozyczenie->text(), "Umowa nr 1/05/2025, WA 1234, Kowalska Anna");
        EXPECT_TRUE(d->lCzas->text().startsWith("Wypożyczono dnia 17.05.2025")) << d->lCzas->text().toStdString();
        d->bZatwierdz->click();
    });
    printOneCopy(o.p.messages(), "Czy drukować potwierdzenie zwrotu?");
    grid->selectRow(carRow);
    o.find<QComboBox>("cbKlienci")->setCurrentIndex(0);
    o.find<QPushButton>("bZwrot")->click();
    EXPECT_EQ(o.p.value("SELECT w_zwrocono FROM wypozycz WHERE w_id = 1").toInt(), 1);
    EXPECT_EQ(o.p.value("SELECT w_zwrocono FROM wypozycz WHERE w_id = 2").toInt(), 0);
    EXPECT_TRUE(o.printedText(0).contains("Kowalska Anna")) << o.printedText(0).toStdString();
    // Client 1's balance is untouched by returning another client's rental.
    EXPECT_EQ(o.p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toLongLong(), 10000);

    // Cancelling the trailer gives its own client back exactly what that rental left: -100.00.
    o.main->LoadActiveRentals();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    grid->selectRow(0);
    // The question keeps its words and names the rental on a second line.
    const QString question = "Czy chcesz anulować wypożyczenie?\rUmowa nr 2/05/2025, WB 1, Nowak Jan";
    // No leaves both rows; after Yes one row is gone and client 1's balance goes from 100,00 to 0.
    o.p.messages().answer(false, question);
    o.find<QPushButton>("bAnulowanie")->click();
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 2);
    o.p.messages().answer(true, question);
    o.find<QPushButton>("bAnulowanie")->click();
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 1);
    EXPECT_EQ(o.p.value("SELECT k_saldo FROM klient WHERE k_id = 1").toLongLong(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(shown(grid, 0, 2).isEmpty());
}

TEST(DeskOperations, ChoosingAClientByNumberLeavesNoOtherClientsRentalChosen)
{
    Office o;
    o.p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_aktualny) VALUES "
             "(2, '00000002', 'Kowalska Anna', 0, 1), (3, '00000003', 'Wiśniewski Piotr', 0, 1)");
    // Kowalska has the car out, Nowak the trailer.
    o.p.exec("INSERT INTO wypozycz VALUES (1, 2, 1, 1, 1, 30000, '2025-05-17', '2025-05-20', '2025-05-17', 80000, "
             "50000, 0, 1000, 0, 0, '', '10:00:00', 1, '05/2025'), (2, 1, 1, 0, 1, 30000, '2025-05-17', '2025-05-20', "
             "'2025-05-17', 80000, 90000, 0, 0, 0, 0, '', '10:00:00', 2, '05/2025')");
    o.main->FillKlienci();
    o.main->LoadActiveRentals();
    auto *grid = o.find<QTableView>("sgWypozyczenie");
    auto *number = o.find<QLineEdit>("eKlientNr");
    const int carRow = shown(grid, 0, 2) == "S" ? 0 : 1;
    grid->selectRow(carRow);
    EXPECT_EQ(number->text(), "00000002");

    // Nowak by number: his only listed rental is chosen, as a click on it would.
    leave(number, "1");
    // With two rows, 1 - carRow is the other row: the trailer rental of Nowak.
    EXPECT_EQ(grid->currentIndex().row(), 1 - carRow);
    EXPECT_EQ(number->text(), "00000001");
    EXPECT_EQ(o.find<QComboBox>("cbKlienci")->currentData().toInt(), 1);

    // Wiśniewski has nothing listed: no rental stays chosen, so "Anulowanie" asks nothing and
    // deletes nothing (an unexpected question would fail the test).
    leave(number, "3");
    EXPECT_FALSE(grid->currentIndex().isValid());
    o.find<QPushButton>("bAnulowanie")->click();
    EXPECT_EQ(o.p.value("SELECT COUNT(*) FROM wypozycz").toInt(), 2);
    EXPECT_TRUE(o.p.messages().shown.isEmpty());
}

TEST(DeskOperations, ReturnProtocolDateCountsWholeDaysOnly)
{
    Office o;
    // A template holding only the termin placeholder isolates the printed return day.
    writeFile(o.p.folders().databaseFolder + "zwrotA.rtf", "{\\rtf1\\ansi Termin [TERMIN]}");
    o.p.exec("INSERT INTO wypozycz VALUES (1, 1, 1, 1, 1, 30000, '2025-05-16', '2025-05-18', '2025-05-16', 46000, "
             "46000, 0, 1000, 0, 0, '', '10:00:00', 1, '05/2025')");
    o.main->LoadActiveRentals();
    whenModal("TfZwrot", [](QWidget *w) {
        auto *d = static_cast<TfZwrot *>(w);
        leave(d->eIleDni, "2,5");
        // The reading is above the renting one, so leaving the box raises no message.
        leave(d->eLicznik, "1100");
        d->bZatwierdz->click();
    });
    printOneCopy(o.p.messages(), "Czy drukować potwierdzenie zwrotu?");
    o.find<QPushButton>("bZwrot")->click();
    EXPECT_TRUE(o.printedText(0).contains("Termin 20.05.2025")) << o.printedText(0).toStdString();
}

TEST(DeskOperations, ReturnDialogPaymentsAndDeposit)
{
    Office o;
    // Rented for 3 days at 100.00 with 500.00 deposit, nothing paid; back after 3 days.
    o.p.exec("UPDATE stawka SET s_kwota = 10000, s_limit = 0, s_km_ponad_limit = 0");
    o.p.exec("INSERT INTO wypozycz VALUES (1, 1, 1, 1, 1, 50000, '2025-05-15', '2025-05-18', '2025-05-15', 80000, "
             "0, 0, 1000, 0, 0, '', '10:00:00', 1, '05/2025')");
    // The dialog is built and initialised directly, without a modal, so its methods can be called
    // between steps.
    TfZwrot d(o.p.ctx());
    d.InitReturn(1);
    d.FormShow();
    EXPECT_EQ(d.eIleDni->text(), "3");
    EXPECT_EQ(d.lLimit->text(), "Nie określono limitu km dla wybranej stawki.");
    EXPECT_EQ(d.eNaleznosc->text(), "300,00");
    // A payment above what is due is capped at the due amount with the rest shown as change, and
    // text that is not a number counts as zero.
    const struct {
        const char *paid, *shownPaid, *back;
        qint64 totalPaid;
    } cases[] = {
        {"300", "300,00", "0,00", 30000},
        {"0", "0,00", "0,00", 0},
        {"450,5", "300,00", "150,50", 30000}, // change handed back
        {"xyz", "0,00", "0,00", 0},
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh settlement, so an earlier payment does not carry over.
        d.RecomputeSettlement();
        leave(d.eWplata, c.paid);
        EXPECT_EQ(d.eWplata->text(), QString(c.shownPaid)) << c.paid;
        EXPECT_EQ(d.eDoZwrotu->text(), QString(c.back)) << c.paid;
        EXPECT_EQ(d.totalPaid().grosze(), c.totalPaid) << c.paid;
    }
    // Giving back 300,00 of the 500,00 deposit keeps 200,00, so the total due is 300,00 + 200,00 =
    // 500,00.
    leave(d.eKaucja, "300");
    EXPECT_EQ(d.totalDue().grosze(), 50000); // 200.00 of the deposit kept
    EXPECT_EQ(d.totalPaid().grosze(), 0);

    // "Do zapłaty" lowered by hand is taken into the total paid when the operator next leaves
    // "Wpłata", even without changing it.
    d.show();
    QApplication::setActiveWindow(&d);
    // Focus moves through Naleznosc, then Wplata, then back, with events processed after each
    // move, so Wplata really gains and loses focus as it would with Tab.
    const auto passThroughWplata = [&d] {
        for (QLineEdit *box : {d.eNaleznosc, d.eWplata, d.eNaleznosc}) {
            box->setFocus();
            QApplication::processEvents();
        }
    };
    passThroughWplata();
    leave(d.eNaleznosc, "450");
    passThroughWplata();
    // With Do zapłaty lowered to 450,00 and Wpłata passed through, the total paid becomes 50,00.
    EXPECT_EQ(d.totalPaid().grosze(), 5000);
}

TEST(DeskOperations, TabWalksTheRentalDialogToConfirmWithoutATabInTheRoute)
{
    Office o;
    TfWypozyczenie d(o.p.ctx());
    d.InitRental(1, true, 1, 1, QDate(2025, 5, 18));
    d.show();
    QApplication::setActiveWindow(&d);
    d.deTermin->setFocus();
    QList<QWidget *> route;
    // At most 40 Tab presses are made; the loop stops at Zatwierdź, and route records each widget
    // passed on the way.
    for (int i = 0; i < 40 && QApplication::focusWidget() != d.bZatwierdz; ++i) {
        route << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), d.bZatwierdz);
    EXPECT_TRUE(route.contains(d.mTrasa));
    EXPECT_TRUE(route.contains(d.eWplata));
    // Tabbing through the route box must move focus on rather than type a tab into it.
    EXPECT_FALSE(d.mTrasa->toPlainText().contains('\t'));
    EXPECT_TRUE(o.p.messages().shown.isEmpty());
}
