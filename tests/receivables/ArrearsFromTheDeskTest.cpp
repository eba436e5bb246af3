/*
 * Runs the desk flow end to end. A car is rented to client 1 for two days with nothing paid and
 * returned two days later with nothing paid. The resulting debt is then paid from the arrears
 * window that the desk's menu action opens. Each modal dialog is answered by a handler registered
 * with whenModal before the click that opens it, and each question gets a scripted reply
 * beforehand.
 */
#include "desk/TfMain.h"
#include "desk/TfWypozyczenie.h"
#include "desk/TfZwrot.h"
#include "platform/PdfText.h"
#include "platform/Printing.h"
#include "receivables/TfWplata.h"
#include "receivables/TfZaleglosci.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

void leave(QLineEdit *box, const QString &text)
{
    // Setting the text does not emit editingFinished, so the signal is emitted by hand to run
    // whatever the dialog does when the field is left.
    box->setText(text);
    Q_EMIT box->editingFinished();
}

} // namespace

TEST(ArrearsFromTheDesk, RentReturnUnpaidThenPayTheRest)
{
    TestProgram p;
    PdfPrinting pdf(p.folders().workingFolder + "pdf");
    p.ctx().printing = &pdf;
    p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) VALUES "
           "(1, '00000001', 'Nowak Jan', 'Trans', 0, 0, 0, 1)");
    p.exec("INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_wplywy, a_aktualny) "
           "VALUES (1, '00000001', 'A', 'Skoda', 'Fabia', 'WA 1234', 1000, 0, 1)");
    p.exec("INSERT INTO stawka VALUES (1, 'A', 'doba', 8000, 0, 100, 50, 1)");
    for (const char *name : {"umowaA.rtf", "zwrotA.rtf"}) {
        QFile f(p.folders().databaseFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Umowa [NR UMOWY]}");
    }
    TfMain main(p.ctx());
    main.startDesk();
    auto *clients = main.findChild<QComboBox *>("cbKlienci");
    auto *cars = main.findChild<QComboBox *>("cbAuta");
    QAction *arrears = main.findChild<QAction *>("miZaleglosci");
    ASSERT_TRUE(arrears && arrears->isEnabled());
    // With no client chosen, the action only reports that none was chosen.
    arrears->trigger();
    EXPECT_TRUE(p.messages().saw("Nie wybrano klienta."));

    clients->setCurrentIndex(clients->findData(1));
    main.cbKlienciChange();
    cars->setCurrentIndex(cars->findData(1));
    main.cbAutaChange();
    whenModal("TfStawka", [](QWidget *w) { w->findChild<QPushButton *>("bWybierz")->click(); });
    whenModal("TfWypozyczenie", [](QWidget *w) {
        auto *d = static_cast<TfWypozyczenie *>(w);
        leave(d->eIleDni, "2");
        leave(d->eWplata, "0");
        d->bZatwierdz->click();
    });
    // The reply is scripted before the click because the question is asked while the click is
    // still being handled; false declines printing.
    p.messages().answer(false, "Czy drukować umowę wypożyczenia?");
    main.findChild<QPushButton *>("bWypozyczA")->click();

    // The return is taken with the clock at 20.05.2025 9:00, the date the payment confirmation
    // later prints.
    p.clock().set(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
    main.Timer1Timer();
    main.LoadActiveRentals();
    whenModal("TfZwrot", [](QWidget *w) {
        auto *d = static_cast<TfZwrot *>(w);
        leave(d->eLicznik, "1100");
        leave(d->eWplata, "0");
        d->bZatwierdz->click();
    });
    p.messages().answer(false, "Czy drukować potwierdzenie zwrotu?");
    main.findChild<QPushButton *>("bZwrot")->click();
    ASSERT_TRUE(p.messages().allAnswered());
    // The debt is read back from the stored balance, so the later checks hold whatever the rate
    // and counter reading came to.
    const qint64 owed = -p.value("SELECT k_saldo FROM klient").toLongLong();
    ASSERT_GT(owed, 0);
    clients->setCurrentIndex(clients->findData(1)); // the return leaves the desk empty
    main.cbKlienciChange();

    // The payment handler is registered inside the arrears window's handler, just before bWplata
    // is clicked. The window is then closed so that trigger() can return.
    whenModal("TfZaleglosci", [owed](QWidget *w) {
        auto *z = static_cast<TfZaleglosci *>(w);
        EXPECT_EQ(z->dbgZaleglosci->rowCount(), 1);
        EXPECT_EQ(z->total(), Money::fromGrosze(owed));
        whenModal("TfWplata", [](QWidget *d) { static_cast<TfWplata *>(d)->bZaplacono->click(); });
        z->bWplata->click();
        z->bZamknij->click();
    });
    p.messages().answer(true, "Czy drukować potwierdzenie wpłaty?");
    p.messages().answer(true, "Czy rozpocząć drukowanie?");
    arrears->trigger();

    EXPECT_TRUE(p.messages().allAnswered()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(p.value("SELECT k_saldo FROM klient").toLongLong(), 0);
    // Zero here means the rental's paid amount now equals its due.
    EXPECT_EQ(p.value("SELECT w_wplata - w_naleznosc FROM wypozycz").toLongLong(), 0);
    ASSERT_EQ(pdf.jobs().size(), 1);
    const QString printed = pdfPages(pdf.jobs()[0].path).join("\n");
    EXPECT_TRUE(printed.contains("Dnia 20.05.2025 do kasy wpłynęło " + Money::fromGrosze(owed).toString() + "zł."))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("umowa wypożyczenia nr 1/05/2025 - uregulowano należność."));
    // The desk's client panel follows the new balance.
    p.messages().clear();
    arrears->trigger();
    EXPECT_EQ(p.messages().texts(), QStringList({"Wszystkie należności zostały uregulowane."}));
}
