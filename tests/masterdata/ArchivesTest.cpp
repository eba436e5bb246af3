/*
 * Tests the client and vehicle rental archives: the store's queries behind them, the car and
 * trailer variants of one dialog, their printed reports, double-click navigation between the two
 * archives and the register lists' archive buttons. The fixture seeds two clients, a car and a
 * trailer that share id 5, and four rentals, one of them still out.
 */
#include "masterdata/ArchiveStore.h"
#include "masterdata/TfArchiwum.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/VehicleList.h"
#include "platform/widgets/RowsTable.h"
#include "reports/ReportsFixture.h"
#include "support/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace {

struct Archives : ReportsProgram {
    Archives()
    {
        client(1, "Nowak Jan", "Transbud");
        client(2, "Kowalska Ewa", "Ewex");
        car(5, "Skoda", "Octavia", "KR 5555");
        trailer(5, "Neptun N7", "KR 5P");
        // The last argument is the rental's amount in grosze.
        rental(1, 1, true, 5, "2025-03-01", "2025-03-05", "2025-03-05", 30000);
        rental(2, 1, false, 5, "2025-04-01", "2025-04-03", "2025-04-03", 5000);
        rental(3, 1, true, 5, "2025-05-10", "2025-05-20"); // still out
        rental(4, 2, true, 5, "2025-02-01", "2025-02-02", "2025-02-02", 12345);
    }
};

QStringList values(const report::Rows &rows, const char *field)
{
    QStringList out;
    for (const auto &r : rows)
        out << report::fieldValue(r, field).toString();
    return out;
}

} // namespace

TEST(Archives, OpenRentalListedForTheClientNotForTheVehicle)
{
    Archives a;
    // Renting writes the first day into the return column; a rental still out shows no return.
    a.exec("UPDATE wypozycz SET w_data_zwrotu = w_data_od WHERE w_id = 3");
    ArchiveStore store(a.db());
    const report::Rows client = store.clientRentals(1);
    // A client's rentals come newest start date first, open ones included.
    EXPECT_EQ(values(client, "W_DATA_OD"), QStringList({"2025-05-10", "2025-04-01", "2025-03-01"}));
    EXPECT_EQ(values(client, "W_DATA_ZWROTU"), QStringList({"", "2025-04-03", "2025-03-05"}));
    EXPECT_EQ(values(client, "TYP"), QStringList({"s", "p", "s"}));
    EXPECT_EQ(values(client, "MODEL"), QStringList({"Skoda Octavia", "Neptun N7 ", "Skoda Octavia"}));
    // The car's archive: returned rentals only, latest return first, with each client.
    const report::Rows car = store.vehicleRentals(true, 5);
    // The open rental is left out of the car's archive.
    EXPECT_EQ(values(car, "W_DATA_ZWROTU"), QStringList({"2025-03-05", "2025-02-02"}));
    EXPECT_EQ(values(car, "KLIENT"), QStringList({"Nowak Jan, Transbud", "Kowalska Ewa, Ewex"}));
    // The trailer with id 5 shows only its own rental, kept apart from the car with the same id.
    EXPECT_EQ(values(store.vehicleRentals(false, 5), "K_ID"), QStringList({"1"}));
}

TEST(Archives, TrailerVariantHidesTheMakeAndPrintsItsTakings)
{
    Archives a;
    TfArchiwumAP car(a.ctx(), true, 5);
    EXPECT_EQ(car.windowTitle(), "Archiwum samochodu");
    EXPECT_FALSE(car.findChild<QLineEdit *>("eMarka")->isHidden());
    EXPECT_EQ(car.findChild<QLineEdit *>("eMarka")->text(), "Skoda");

    TfArchiwumAP trailer(a.ctx(), false, 5);
    EXPECT_EQ(trailer.windowTitle(), "Archiwum przyczepy");
    EXPECT_TRUE(trailer.findChild<QLineEdit *>("eMarka")->isHidden());
    EXPECT_TRUE(trailer.findChild<QLabel *>("lMarka")->isHidden());
    EXPECT_EQ(trailer.findChild<QLabel *>("lNr")->text(), "Numer przyczepy:");
    EXPECT_EQ(trailer.findChild<QLineEdit *>("eNrRej")->text(), "KR 5P");

    // Answering yes to the print question sends the report to the captured PDF jobs.
    a.messages().answer(true, kPrintQuestion);
    car.bRaportClick();
    ASSERT_EQ(a.pdf.jobs().size(), 1);
    EXPECT_EQ(a.pdf.jobs().first().title, "Drivana - Archiwum pojazdu");
    const QString text = ReportsProgram::folded(a.printedText());
    EXPECT_TRUE(text.contains("Archiwum samochodu")) << text.toStdString();
    // Only the returned car rentals count: 30000 plus 12345 grosze make 42345, printed as 423,45
    // zł.
    EXPECT_TRUE(text.contains("Wpływy: 423,45 zł")) << text.toStdString();
    EXPECT_TRUE(text.contains("Marka i model samochodu: Skoda Octavia")) << text.toStdString();
}

TEST(Archives, DoubleClickCrossesToTheOtherArchiveAndBack)
{
    Archives a;
    TfArchiwumKlient client(a.ctx(), 1);
    client.show();
    EXPECT_EQ(client.findChild<QLineEdit *>("eKlient")->text(), "Nowak Jan");
    QTableView *grid = client.grid();
    // By the start-date order above, row 1 is rental 2, the trailer's.
    grid->setCurrentIndex(grid->model()->index(1, 1)); // the trailer row
    bool opened = false;
    // The handler runs when the vehicle archive opens as a modal dialog, and it nests a second
    // handler for the client archive opened from there.
    whenModal("TfArchiwumAP", [&](QWidget *w) {
        auto *vehicle = qobject_cast<TfArchiwumAP *>(w);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_FALSE(vehicle->IsCar());
        EXPECT_EQ(vehicle->RecordId(), 5);
        // The client archive is hidden while the vehicle archive it opened is shown.
        EXPECT_FALSE(client.isVisible());
        // And from the vehicle to the client of its row.
        vehicle->grid()->setCurrentIndex(vehicle->grid()->model()->index(0, 1));
        whenModal("TfArchiwumKlient", [&](QWidget *c) {
            opened = true;
            EXPECT_EQ(qobject_cast<TfArchiwumKlient *>(c)->RecordId(), 1);
            c->findChild<QPushButton *>("bZamknij")->click();
        });
        vehicle->dbgWypozyczeniaDblClick();
    });
    client.dbgWypozyczeniaDblClick();
    EXPECT_TRUE(opened);
    // After the round trip the client archive ends accepted.
    EXPECT_EQ(client.result(), QDialog::Accepted);
}

TEST(Archives, LongReportRepeatsItsHeadersAndNumbersThePages)
{
    Archives a;
    // Ninety returned car rentals for client 2, one a day from 2024-01-01, are enough for at least
    // three pages.
    for (int i = 0; i < 90; ++i)
        a.rental(100 + i, 2, true, 5, QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate),
                 QDate(2024, 1, 2).addDays(i).toString(Qt::ISODate), QDate(2024, 1, 2).addDays(i).toString(Qt::ISODate),
                 1000);
    TfArchiwumKlient client(a.ctx(), 2);
    a.messages().answer(true, kPrintQuestion);
    client.bRaportClick();
    const QStringList pages = a.printed();
    ASSERT_GE(pages.size(), 3);
    int lines = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = ReportsProgram::folded(pages[i]);
        EXPECT_TRUE(page.contains("Archiwum klienta")) << i;
        EXPECT_TRUE(page.contains("Nr pojazdu Typ Model pojazdu")) << page.toStdString();
        EXPECT_TRUE(page.contains(QString("Strona %1 z %2").arg(i + 1).arg(pages.size()))) << page.toStdString();
        // The transaction count is printed on the first page only.
        EXPECT_EQ(page.contains("Ilość transakcji:"), i == 0) << i;
        // Counts the lines carrying a start and a return date in 2024; a total of 90 means each
        // added rental is printed exactly once across all the pages.
        lines += int(page.count(QRegularExpression("\\d\\d\\.\\d\\d\\.2024 \\d\\d\\.\\d\\d\\.2024")));
    }
    EXPECT_EQ(lines, 90);
}

TEST(Archives, TheRegisterListsOpenTheArchiveOfTheCurrentRow)
{
    Archives a;
    TfKlienci clients(a.ctx());
    // The archive button opens the archive of the row that is current in the list.
    clients.selectId(2);
    int opened = 0;
    whenModal("TfArchiwumKlient", [&](QWidget *w) {
        opened = qobject_cast<TfArchiwumKlient *>(w)->RecordId();
        w->findChild<QPushButton *>("bZamknij")->click();
    });
    clients.findChild<QPushButton *>("bArchiwum")->click();
    EXPECT_EQ(opened, 2);

    TfPrzyczepy trailers(a.ctx());
    // The value -1 marks a car archive opened from the trailer list, which would fail the check
    // below.
    whenModal("TfArchiwumAP", [&](QWidget *w) {
        auto *archive = qobject_cast<TfArchiwumAP *>(w);
        opened = archive->IsCar() ? -1 : archive->RecordId();
        w->findChild<QPushButton *>("bZamknij")->click();
    });
    trailers.findChild<QPushButton *>("bArchiwum")->click();
    EXPECT_EQ(opened, 5);
}
