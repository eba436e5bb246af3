/*
 * Drives the main desk window's report menu through its actions and answers each modal dialog with
 * a whenModal handler registered before the action that opens it. It checks that all report
 * entries are enabled, that the periodic report prints the chosen span and takings, and that a
 * client edited from the rentals list is stored. ReportsProgram seeds clients, cars and rentals
 * before TfMain is built, and the print question is scripted through p.messages() and checked as
 * answered afterwards.
 */
#include "desk/TfMain.h"
#include "platform/widgets/DateBox.h"
#include "reports/ReportsFixture.h"
#include "reports/TfWypozyczenia.h"
#include "support/Modal.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

TEST(DeskReports, ReportEntriesAreEnabled)
{
    TestProgram p;
    TfMain main(p.ctx());
    // Each action is looked up by objectName; ASSERT_NE stops before a missing one is
    // dereferenced, and the streamed name tells which entry failed.
    for (const char *name : {"miROkresowy", "miRKlient", "miRAuto", "miRPrzyczepa", "miRWypozyczenia", "miRPoTerminie",
                             "miRCennik", "miRZyskA", "miRZyskP", "miRDatyA", "miRDatyP"}) {
        QAction *a = main.findChild<QAction *>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    EXPECT_TRUE(main.bKlientArchiwum->isEnabled());
}

TEST(DeskReports, PeriodicReportFromTheMenuAsksTheSpan)
{
    ReportsProgram p;
    p.client(1, "Nowak Jan", "Transbud");
    p.car(1, "Skoda", "Octavia", "KR 1111");
    p.rental(1, 1, true, 1, "2025-05-01", "2025-05-03", "2025-05-03", 15000);
    TfMain main(p.ctx());
    // The handler must be registered before trigger() opens the dialog; it picks the span start
    // and confirms with bOK.
    whenModal("TfRapDaty", [](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Raport okresowy");
        EXPECT_EQ(w->size(), QSize(304, 175));
        EXPECT_EQ(w->findChild<DateBox *>("deDo")->date(), QDate(2025, 5, 18)); // today
        w->findChild<DateBox *>("deOd")->setDate(QDate(2025, 5, 1));
        w->findChild<QPushButton *>("bOK")->click();
    });
    p.messages().answer(true, kPrintQuestion);
    main.findChild<QAction *>("miROkresowy")->trigger();
    EXPECT_TRUE(p.messages().allAnswered());
    const QString text = ReportsProgram::folded(p.printedText());
    EXPECT_TRUE(text.contains("Raport wypożyczeń za okres od 01.05.2025 do 18.05.2025")) << text.toStdString();
    // The one rental's amount of 15000 in the fixture is printed as 150,00 zł.
    EXPECT_TRUE(text.contains("Wpływy: 150,00 zł"));
}

TEST(DeskReports, DoubleClickInTheRentalsListStoresTheEditedClient)
{
    ReportsProgram p;
    p.client(1, "Nowak Jan", "Transbud");
    p.car(1, "Skoda", "Octavia", "KR 1111");
    p.rental(1, 1, true, 1, "2025-05-10", "2025-05-20");
    TfMain main(p.ctx());
    whenModal("TfWypozyczenia", [](QWidget *w) {
        auto *list = qobject_cast<TfWypozyczenia *>(w);
        ASSERT_NE(list, nullptr);
        // Row 0 is the only rental, so the double click below opens the client of that rental.
        list->grid()->setCurrentIndex(list->grid()->model()->index(0, 1));
        // Registered inside the outer handler because the client dialog opens from within the
        // rentals dialog, on dbgWypozyczeniaDblClick.
        whenModal("TfKlient", [](QWidget *dialog) {
            EXPECT_EQ(dialog->findChild<QLineEdit *>("eNazwa")->text(), "Nowak Jan");
            dialog->findChild<QLineEdit *>("eFirma")->setText("Transbud \"Północ\"");
            for (const char *name : {"eAdres", "eMiasto", "ePesel", "eTelefon", "eNrPJ", "eNrDO"})
                dialog->findChild<QLineEdit *>(name)->setText("1");
            dialog->findChild<QPushButton *>("bZapisz")->click();
        });
        list->dbgWypozyczeniaDblClick();
        list->findChild<QPushButton *>("bZamknij")->click();
    });
    main.findChild<QAction *>("miRWypozyczenia")->trigger();
    // The company name with embedded quotes and Polish letters must come back from the table
    // exactly as typed.
    EXPECT_EQ(p.value("SELECT k_firma FROM klient WHERE k_id = 1").toString(), "Transbud \"Północ\"");
}
