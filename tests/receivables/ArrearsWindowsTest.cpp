/*
 * Tests the arrears window, the payment dialog and the debtors list against an ArrearsOffice
 * database, with printing sent to PDF files whose text is read back. payWhenAsked registers a
 * modal handler that types an amount and confirms with F2. It must be called before the click that
 * opens the dialog, and inside the arrears window's handler when that window is itself modal. Grid
 * contents are compared through column().
 */
#include "platform/PdfText.h"
#include "platform/Printing.h"
#include "receivables/ReceivablesFixture.h"
#include "receivables/TfWplata.h"
#include "receivables/TfZaleglosci.h"
#include "receivables/TfZaleglosciLista.h"
#include "support/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Points the program's printing at a PDF folder, so each print becomes a job whose pages can be
// read.
struct WindowOffice : ArrearsOffice {
    PdfPrinting pdf{p.folders().workingFolder + "pdf"};
    explicit WindowOffice(qint64 balance = 0) : ArrearsOffice(balance) { p.ctx().printing = &pdf; }
};

// Types the amount into the payment dialog and confirms it with F2.
void payWhenAsked(const QString &amount, QString *preset = nullptr)
{
    // The lambda copies amount and the preset pointer, so the QString that preset points to must
    // outlive the dialog.
    whenModal("TfWplata", [=](QWidget *w) {
        auto *d = static_cast<TfWplata *>(w);
        if (preset)
            *preset = d->eKwota->text();
        // The field opens holding a preset; clearing it first makes the typed keys replace the
        // preset instead of adding to it.
        d->eKwota->clear();
        QTest::keyClicks(d->eKwota, amount);
        QTest::keyClick(d, Qt::Key_F2);
    });
}

// Reads display text through the model, in the model's row order.
QStringList column(const QTableView *grid, int col)
{
    QStringList out;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}

} // namespace

TEST(ArrearsWindow, PaymentSpreadBookedAndConfirmationPrinted)
{
    // Two unpaid rentals of 200 and 150, the second on a trailer, match the balance of -350.
    WindowOffice o(-35000);
    o.addRental(1, 20000, 0, 5);
    o.addRental(2, 15000, 0, 6, false);
    TfZaleglosci w(o.p.ctx(), 1);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Zaległe należności - 00000001 Nowak Jan");
    EXPECT_EQ(column(w.dbgZaleglosci, 1), QStringList({"1/05/2025", "2/05/2025"}));
    EXPECT_EQ(column(w.dbgZaleglosci, 2), QStringList({"s", "p"}));
    EXPECT_EQ(column(w.dbgZaleglosci, 6), QStringList({"200,00", "150,00"}));
    EXPECT_EQ(w.dbgZaleglosci->horizontalHeaderItem(6)->text(), "Do zapłaty");
    EXPECT_EQ(w.total(), Money::fromGrosze(35000));

    QString preset;
    // Paying 300 of 350 fills rows in order: 200 settles rental 1, 100 goes to rental 2, leaving
    // 50 owed and a balance of -50.
    payWhenAsked("300", &preset);
    o.p.messages().answer(true, "Czy drukować potwierdzenie wpłaty?");
    o.p.messages().answer(true, "Czy rozpocząć drukowanie?");
    w.bWplata->click();

    // The dialog opens preset to the window's total.
    EXPECT_EQ(preset, "350,00");
    EXPECT_TRUE(o.p.messages().allAnswered());
    EXPECT_EQ(o.balance(), -5000);
    EXPECT_EQ(o.paid(1), 20000);
    EXPECT_EQ(o.paid(2), 10000);
    EXPECT_EQ(column(w.dbgZaleglosci, 6), QStringList({"50,00"}));
    EXPECT_EQ(w.total(), Money::fromGrosze(5000));
    ASSERT_EQ(o.pdf.jobs().size(), 1);
    // The title joins the client number with the clock's date.
    EXPECT_EQ(o.pdf.jobs()[0].title, "Wpłata 00000001 18-05-2025");
    const QString printed = pdfPages(o.pdf.jobs()[0].path).join("\n");
    // The payer above the text, and a line to sign.
    EXPECT_LT(printed.indexOf("Wpłacający: 00000001 Nowak Jan"), printed.indexOf("Dnia 18.05.2025"));
    EXPECT_TRUE(printed.contains("Firma: Transport")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("podpis przyjmującego wpłatę")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Dnia 18.05.2025 do kasy wpłynęło 300,00zł.")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("umowa wypożyczenia nr 2/05/2025 - pozostało do zapłaty 50,00zł."));
    // A new office has neither logo nor letterhead: both are said, the page is printed anyway.
    EXPECT_TRUE(o.p.messages().texts().filter("logo firmy").size() == 1);
    EXPECT_TRUE(o.p.messages().texts().filter("nagłówka dokumentów").size() == 1);
}

TEST(ArrearsWindow, OverpaymentBooksOnlyTheTotalAndADeclinedPrintKeepsThePayment)
{
    WindowOffice o(-35000);
    o.addRental(1, 20000, 0, 5);
    o.addRental(2, 15000, 0, 6);
    TfZaleglosci w(o.p.ctx(), 1);
    w.show();
    // Against a total of 350,00, only 350 is booked and 50,50 is reported as change. Declining the
    // print still leaves the payment stored.
    payWhenAsked("400,50");
    o.p.messages().answer(false, "Czy drukować potwierdzenie wpłaty?");
    w.bWplata->click();
    EXPECT_TRUE(o.p.messages().saw("Pobrano za wysoką kwotę. \rDo zwrotu 50,50 zł."));
    EXPECT_TRUE(o.p.messages().saw("Wszystkie należności zostały uregulowane."));
    EXPECT_EQ(o.balance(), 0);
    EXPECT_EQ(o.paid(1) + o.paid(2), 35000);
    EXPECT_EQ(w.dbgZaleglosci->rowCount(), 0);
    EXPECT_TRUE(o.pdf.jobs().isEmpty());
}

TEST(ArrearsWindow, CancellingOutRowsOnlyReportSettled)
{
    WindowOffice o;
    // Rental 1 owes 100 and rental 2 was paid 100 on a due of 0, so the total is zero while both
    // rows are still listed.
    o.addRental(1, 10000, 0, 5);
    o.addRental(2, 0, 10000, 6);
    TfZaleglosci w(o.p.ctx(), 1);
    w.show();
    EXPECT_EQ(w.dbgZaleglosci->rowCount(), 2);
    w.bWplata->click(); // no dialog may open: a question or a modal would fail the test
    EXPECT_EQ(o.p.messages().texts(), QStringList({"Wszystkie należności zostały uregulowane."}));
    EXPECT_EQ(o.paid(1), 0);
}

TEST(ArrearsWindow, NetCreditIsHandedBackAndEveryRentalSettled)
{
    // The client is 50 in credit: rental 1 was paid 100 on a due of 0 and rental 2 owes 50, so the
    // total is -50.
    WindowOffice o(5000);
    o.addRental(1, 0, 10000, 5); // paid 100 above its due
    o.addRental(2, 5000, 0, 6);
    TfZaleglosci w(o.p.ctx(), 1);
    w.show();
    EXPECT_EQ(w.total(), Money::fromGrosze(-5000));
    // Typing 0 books the negative total: -100 on rental 1 and +50 on rental 2. This hands 50 back
    // and takes the balance from 50 to 0.
    payWhenAsked("0");
    o.p.messages().answer(false, "Czy drukować potwierdzenie wpłaty?");
    w.bWplata->click();
    EXPECT_TRUE(o.p.messages().saw("Pobrano za wysoką kwotę. \rDo zwrotu 50,00 zł."));
    EXPECT_EQ(o.paid(1), 0);
    EXPECT_EQ(o.paid(2), 5000);
    EXPECT_EQ(o.balance(), 0);
}

TEST(ArrearsWindow, SeveralCreditsOutweighingTheDebtsAreSettledWithTheBalance)
{
    // Two rentals paid above their due and one debt, 70 in credit: typing 0 hands the 70 back,
    // and every rental, the balance and the takings move by the same amounts.
    WindowOffice o(7000);
    o.addRental(1, 0, 5000, 3);
    o.addRental(2, 1000, 5000, 4, false);
    o.addRental(3, 2000, 0, 6);
    TfZaleglosci w(o.p.ctx(), 1);
    w.show();
    EXPECT_EQ(w.total(), Money::fromGrosze(-7000));
    payWhenAsked("0");
    o.p.messages().answer(false, "Czy drukować potwierdzenie wpłaty?");
    w.bWplata->click();
    EXPECT_TRUE(o.p.messages().saw("Pobrano za wysoką kwotę. \rDo zwrotu 70,00 zł."));
    EXPECT_EQ(o.paid(1), 0);
    EXPECT_EQ(o.paid(2), 1000);
    EXPECT_EQ(o.paid(3), 2000);
    EXPECT_EQ(o.balance(), 0);
    EXPECT_EQ(w.dbgZaleglosci->rowCount(), 0);
    // Rentals 1 and 3 are on the car, giving -50 and +20; rental 2 is on the trailer, giving -40.
    EXPECT_EQ(o.p.value("SELECT a_wplywy FROM auto WHERE a_id = 1").toLongLong(), -5000 + 2000);
    EXPECT_EQ(o.p.value("SELECT p_wplywy FROM przyczep WHERE p_id = 1").toLongLong(), -4000);
}

TEST(ArrearsWindow, PaymentDialogChecksTheAmount)
{
    ScriptedMessages m;
    TfWplata d(m);
    d.setAmount(Money::fromGrosze(35000));
    EXPECT_EQ(d.eKwota->text(), "350,00");
    // Each unparsable entry resets the field to 0,00 and raises a warning, which ScriptedMessages
    // records.
    for (const char *bad : {"abc", "-", "1,2,"}) {
        m.clear();
        d.eKwota->clear();
        QTest::keyClicks(d.eKwota, bad);
        EXPECT_EQ(d.eKwota->text(), "0,00") << bad;
        ASSERT_FALSE(m.shown.isEmpty()) << bad;
        EXPECT_EQ(m.shown.first().text, "Niepoprawna wartość.");
        EXPECT_EQ(m.shown.first().caption, "Ostrzeżenie");
    }
    m.clear();
    d.eKwota->clear(); // empty while typing is fine, but cannot be paid
    EXPECT_TRUE(m.shown.isEmpty());
    d.show();
    // Confirming an empty field keeps the dialog open and asks for an amount.
    d.bZaplacono->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(m.texts(), QStringList({"Nie podano kwoty wpłaty."}));
    // A dot is accepted as the decimal separator: 12.5 becomes 1250 grosze.
    QTest::keyClicks(d.eKwota, "12.5");
    QTest::keyClick(&d, Qt::Key_F2);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.amount(), Money::fromGrosze(1250));

    TfWplata none(m);
    none.setAmount(Money::fromGrosze(100));
    none.show();
    // F10 rejects the dialog, and amount() then gives zero Money, not the preset.
    QTest::keyClick(&none, Qt::Key_F10);
    EXPECT_EQ(none.result(), QDialog::Rejected);
    EXPECT_EQ(none.amount(), Money());
}

TEST(ArrearsWindow, DebtorsListOpensTheChosenClientAndReadsItselfAgain)
{
    WindowOffice o;
    o.addClient(2, "Żak Ewa", "Żuraw");
    o.addRental(1, 20000, 0, 5);
    o.addRental(2, 5000, 0, 5, true, 2);
    TfZaleglosciLista list(o.p.ctx());
    list.resize(700, 500);
    list.show();
    ASSERT_EQ(list.dbgLista->model()->rowCount(), 2);
    EXPECT_EQ(column(list.dbgLista, 2), QStringList({"Nowak Jan", "Żak Ewa"}));
    EXPECT_EQ(column(list.dbgLista, 4), QStringList({"200,00", "50,00"}));
    // Column 2 takes half of the viewport width left after 220 pixels.
    EXPECT_EQ(list.dbgLista->columnWidth(2), (list.dbgLista->viewport()->width() - 220) / 2);

    // Row 1 is Żak Ewa. Paying her 50 settles her only rental, so the list drops her once her
    // window closes.
    list.dbgLista->selectRow(1);
    whenModal("TfZaleglosci", [](QWidget *w) {
        auto *z = static_cast<TfZaleglosci *>(w);
        EXPECT_EQ(z->clientId(), 2);
        payWhenAsked("50");
        z->bWplata->click();
        z->bZamknij->click();
    });
    o.p.messages().answer(false, "Czy drukować potwierdzenie wpłaty?");
    list.bSzczegoly->click();
    EXPECT_EQ(column(list.dbgLista, 2), QStringList({"Nowak Jan"}));
    // Client 2 started at 0, so the 50 paid leaves her 50 in credit.
    EXPECT_EQ(o.balance(2), 5000);

    // A settled client opens nothing.
    o.p.exec("UPDATE wypozycz SET w_wplata = w_naleznosc");
    o.p.messages().clear();
    list.bSzczegoly->click();
    EXPECT_EQ(o.p.messages().texts(), QStringList({"Wszystkie należności zostały uregulowane."}));
    list.readList();
    list.bSzczegoly->click();
    EXPECT_TRUE(o.p.messages().saw("Nie wybrano klienta."));
}

TEST(ArrearsWindow, PaymentDialogStoresWhileOpenAndStaysForAnotherTry)
{
    ScriptedMessages m;
    // The store callback's reply decides whether the dialog closes and with which result. TryAgain
    // leaves it open with the result still Rejected.
    const struct {
        TfWplata::Stored answer;
        bool open;
        QDialog::DialogCode result;
    } cases[] = {
        {TfWplata::Stored::Yes, false, QDialog::Accepted},
        {TfWplata::Stored::TryAgain, true, QDialog::Rejected},
        {TfWplata::Stored::No, false, QDialog::Rejected},
    };
    for (const auto &c : cases) {
        TfWplata d(m);
        d.setAmount(Money::fromGrosze(35000));
        QList<Money> stored;
        d.setStore([&](Money amount) {
            stored << amount;
            return c.answer;
        });
        d.show();
        d.eKwota->clear();
        QTest::keyClicks(d.eKwota, "120,5");
        QTest::keyClick(&d, Qt::Key_F2);
        EXPECT_EQ(stored, QList<Money>({Money::fromGrosze(12050)}));
        EXPECT_EQ(d.isVisible(), c.open);
        EXPECT_EQ(d.result(), c.result);
        // What was typed stays for the next try.
        EXPECT_EQ(d.eKwota->text(), "120,5");
    }
}
