// The client lists read page by page show the same rows in the same order as a whole read.
#include "MasterDataFixture.h"
#include "masterdata/ArchiveStore.h"
#include "masterdata/ClientStore.h"
#include "masterdata/PickList.h"
#include "masterdata/RowsModel.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/VehicleStore.h"
#include "platform/widgets/GridMenu.h"
#include "platform/widgets/RowsAbove.h"
#include "platform/widgets/RowsTable.h"
#include "receivables/Receivables.h"
#include "reports/RentalLists.h"
#include "reservations/Reservations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Ids not in name order, Polish letters, a run of equal names longer than a page (so a page
// ends between two of them), clients no longer current between the rest, and a company only the
// highest ids have.
void fortyClients(Registers &r)
{
    const char *const names[] = {"Nowak Jan", "Żak Piotr",  "Łuczak Ewa", "Lis Jan",    "Zając Adam",
                                 "Ćwik Jan",  "Cyran Adam", "Śliwa Ola",  "Smith John", "Abacki Adam"};
    for (int i = 0; i < 40; ++i) {
        const int id = (i * 17) % 40 + 1; // every id from 1 to 40 once, out of order
        const QString name =
            i < 9 ? QString::fromUtf8("Nowak Jan") : QString::fromUtf8(names[i % 10]) + " " + QString::number(i);
        r.client(id, QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0')), name, i % 7 != 3, 0,
                 id > 34 ? QStringLiteral("Żagiel") : QString());
    }
}

QList<int> idsOf(const PickRows &rows)
{
    QList<int> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.idAt(i);
    return out;
}

QList<int> idsOf(const QAbstractItemModel &m, int idRole)
{
    QList<int> out;
    for (int row = 0; row < m.rowCount(); ++row)
        out << m.index(row, 0).data(idRole).toInt();
    return out;
}

// Cars and trailers, some no longer current, and rentals over them: runs of equal dates longer
// than a page, dates missing, open and returned rentals, settled and unsettled ones.
void rentalsOver(Registers &r)
{
    fortyClients(r);
    for (int id = 1; id <= 9; ++id) {
        r.car(id, QString::number(100 - id), QStringLiteral("WX %1").arg(id), id != 4);
        r.trailer(id, QString::number(200 - id), false, id != 6);
    }
    for (int i = 1; i <= 60; ++i) {
        const bool isCar = i % 5 != 0;
        const bool open = i > 52; // one open rental on each of eight vehicles
        const int vehicle = open ? i - 52 : (i % 3 == 0 ? 2 : 1);
        const bool noStart = i % 16 == 8 || i % 11 == 0;
        const QVariant from = noStart ? QVariant() : QVariant(QStringLiteral("2025-0%1-1%2").arg(1 + i % 4).arg(i % 3));
        const QVariant back =
            open || i % 13 == 0 ? QVariant() : QVariant(QStringLiteral("2025-06-0%1").arg(1 + (i * 7) % 4));
        const QVariant dueDay = i % 17 == 0 ? QVariant() : QVariant(QStringLiteral("2025-05-%1").arg(10 + i % 3));
        const int client = i % 8 + 1;
        r.p.exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, w_kaucja, w_data_od, w_data_do, "
                 "w_data_zwrotu, w_naleznosc, w_wplata, w_zwrocono) VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?)",
                 {(i * 37) % 61, client, vehicle, isCar ? 1 : 0, from, dueDay, back, 1000 * i,
                  i % 3 == 0 ? 0 : 1000 * i, open ? 0 : 1});
    }
}

// Reads every page, checking that each but the last is full.
report::Rows allPages(KeysetPages pages, int pageSize, const char *what)
{
    report::Rows rows;
    while (!pages.atEnd()) {
        const report::Rows page = pages.readRows();
        if (!pages.atEnd()) {
            EXPECT_EQ(page.size(), pageSize) << what;
        }
        rows += page;
    }
    return rows;
}

} // namespace

TEST(PagedLists, ClientPickListPagesMatchTheWholeList)
{
    Registers r;
    fortyClients(r);
    ClientStore store(r.p.db());
    const QList<int> whole = idsOf(store.pickList());
    ASSERT_EQ(whole.size(), 34); // the current ones
    const int page = 6;

    PickListModel m;
    m.setPages(store.pickPages(page));
    EXPECT_EQ(idsOf(m, Qt::UserRole), whole.mid(0, page)); // first page only
    ASSERT_TRUE(m.canFetchMore({}));
    m.fetchMore({});
    EXPECT_EQ(idsOf(m, Qt::UserRole), whole.mid(0, 2 * page)); // a middle page follows on
    while (m.canFetchMore({}))
        m.fetchMore({});
    EXPECT_EQ(idsOf(m, Qt::UserRole), whole); // to the last page, nothing twice or missing
    for (int row = 0; row < m.rowCount(); ++row)
        EXPECT_EQ(m.index(row).data().toString(), store.pickList().textAt(row)) << row;

    // Typing in a closed box and choosing a client from elsewhere reach rows not read yet.
    const PickRows all = store.pickList();
    QComboBox box;
    PickList::fill(&box, store.pickPages(page));
    const QModelIndexList hit = box.model()->match(box.model()->index(0, 0), Qt::DisplayRole, QString::fromUtf8("Żak"),
                                                   1, Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap));
    ASSERT_EQ(hit.size(), 1);
    EXPECT_TRUE(all.textAt(hit.first().row()).startsWith(QString::fromUtf8("Żak")));
    EXPECT_GT(hit.first().row(), whole.size() - page); // on the last page

    PickList::fill(&box, store.pickPages(page));
    PickList::selectId(&box, whole.last());
    EXPECT_EQ(PickList::selectedId(&box), whole.last());
    EXPECT_EQ(box.currentText(), all.textAt(whole.size() - 1));
    PickList::selectId(&box, 12); // no longer current: nothing chosen
    EXPECT_EQ(PickList::selectedId(&box), 0);
}

// Choosing a client not read yet opens the list where he stands; read on up to the first and down
// to the last, it holds the whole list.
TEST(PagedLists, ClientPickListOpenedAtAClientReadsBothWaysToTheWholeList)
{
    Registers r;
    fortyClients(r);
    ClientStore store(r.p.db());
    const QList<int> whole = idsOf(store.pickList());
    const int page = 6;
    const struct {
        const char *what;
        qsizetype at;
    } cases[] = {
        {"on the first page", 2},     {"first of the second page", page}, {"among equal names", 9},
        {"middle", whole.size() / 2}, {"last", whole.size() - 1},
    };
    for (const auto &c : cases) {
        PickListModel m;
        m.setPages(store.pickPages(page));
        const int row = m.rowOfId(whole[c.at]);
        ASSERT_GE(row, 0) << c.what;
        EXPECT_EQ(m.idAt(row), whole[c.at]) << c.what;
        // A window of the list around him: a page above unless the top is nearer.
        EXPECT_EQ(row, std::min<qsizetype>(c.at, page)) << c.what;
        EXPECT_EQ(idsOf(m, Qt::UserRole), whole.mid(c.at - row, m.rowCount())) << c.what;
        while (m.canFetchBefore())
            m.fetchBefore();
        while (m.canFetchMore({}))
            m.fetchMore({});
        EXPECT_EQ(idsOf(m, Qt::UserRole), whole) << c.what;
    }

    // In the box: chosen far down, the popup's top brings the entries above and keeps its place.
    QComboBox box;
    PickList::fill(&box, store.pickPages(20));
    PickList::selectId(&box, whole.last());
    ASSERT_EQ(PickList::selectedId(&box), whole.last());
    auto *m = static_cast<PickListModel *>(box.model());
    ASSERT_TRUE(m->canFetchBefore());
    const int above = int(whole.size()) - box.count();
    box.showPopup();
    QAbstractItemView *view = box.view();
    ASSERT_GT(view->indexAt(QPoint(1, 1)).row(), 0); // opened at him, not at the top
    view->scrollToTop();
    EXPECT_FALSE(m->canFetchBefore());
    EXPECT_EQ(idsOf(*m, Qt::UserRole), whole);
    EXPECT_EQ(view->indexAt(QPoint(1, 1)).row(), above);
    EXPECT_EQ(PickList::selectedId(&box), whole.last());
    box.hidePopup();

    // A search by text reaches the entries above too.
    PickList::fill(&box, store.pickPages(page));
    PickList::selectId(&box, whole.last());
    const QModelIndexList hit =
        box.model()->match(box.model()->index(0, 0), Qt::DisplayRole, QString::fromUtf8("Abacki"));
    ASSERT_EQ(hit.size(), 1);
    EXPECT_EQ(hit.first().row(), 0);
    EXPECT_EQ(idsOf(*box.model(), Qt::UserRole), whole);
}

TEST(PagedLists, ClientsWindowPagesMatchTheWholeSearch)
{
    Registers r;
    fortyClients(r);
    ClientStore store(r.p.db());
    const struct {
        const char *firma;
        int page;
    } cases[] = {
        {"", 6},       // every current client, by id
        {"", 34},      // one page exactly full, then an empty one
        {"żagiel", 2}, // a search whose rows all lie far down
        {"brak", 5},   // nothing found
    };
    for (const auto &c : cases) {
        QList<int> whole;
        QSqlQuery q = store.search(QString::fromUtf8(c.firma));
        while (q.next())
            whole << q.value(0).toInt();
        q.finish();

        RowsModel m({"id", "nr", "nazwa"});
        m.load(store.searchPages(QString::fromUtf8(c.firma), {}, c.page));
        EXPECT_EQ(idsOf(m, Qt::DisplayRole), whole.mid(0, c.page)) << c.firma << " " << c.page;
        while (m.canFetchMore({}))
            m.fetchMore({});
        EXPECT_EQ(idsOf(m, Qt::DisplayRole), whole) << c.firma << " " << c.page;

        // Opened at a row: a page above it (read upwards) and one below, not the pages before
        // it; read on up to the first row and down to the last, it holds the whole search.
        for (const qsizetype at : {qsizetype(0), whole.size() / 2, whole.size() - 1}) {
            if (whole.isEmpty())
                break;
            m.load(store.searchPages(QString::fromUtf8(c.firma), {}, c.page));
            const int row = m.rowOfId(whole[at]);
            ASSERT_GE(row, 0) << c.firma << " " << at;
            EXPECT_EQ(m.idAt(row), whole[at]) << c.firma << " " << at;
            EXPECT_LE(m.rowCount(), 2 * c.page + 1) << c.firma << " " << at;
            EXPECT_EQ(idsOf(m, Qt::DisplayRole), whole.mid(at - row, m.rowCount())) << c.firma << " " << at;
            RowsAbove::readWhole(&m);
            EXPECT_EQ(idsOf(m, Qt::DisplayRole), whole) << c.firma << " " << at;
            EXPECT_EQ(m.index(0, 2).data().toString(),
                      r.p.value("SELECT k_nazwa FROM klient WHERE k_id = ?", {whole.first()}).toString());
        }
    }
}

// "Dodaj" far down a long list: the window shows the new client current without reading the
// rows above him, reads them as the grid is scrolled to its top and its menu finds them.
TEST(PagedLists, ClientsWindowOpensAtAClientFarDown)
{
    Registers r;
    const int count = 1000; // several of the window's pages
    // Numbers and names of equal length, so that their order is the ids' order.
    r.p.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) "
                            "SELECT i, CAST(10000000 + i AS VARCHAR(8)), 'Klient ' || CAST(1000 + i AS VARCHAR(4)), "
                            "0, 0, 0, 1 FROM n")
                 .arg(count));
    r.counterAfter("KLIENT", count);
    TfKlienci w(r.p.ctx());
    w.show();
    auto *grid = w.findChild<QTableView *>("dbKlienci");
    const int page = grid->model()->rowCount();
    ASSERT_LT(page, count);

    whenModal([](QWidget *dialog) {
        for (auto [name, text] : {std::pair{"eNazwa", "Żuk Zenon"},
                                  {"eAdres", "Polna 1"},
                                  {"eMiasto", "Łódź"},
                                  {"ePesel", "80010112345"},
                                  {"eTelefon", "600 100 200"},
                                  {"eNrPJ", "AB123"},
                                  {"eNrDO", "ABC123456"}})
            dialog->findChild<QLineEdit *>(name)->setText(QString::fromUtf8(text));
        dialog->findChild<QPushButton *>("bZapisz")->click();
    });
    w.findChild<QPushButton *>("bDodaj")->click();
    QApplication::processEvents();
    EXPECT_EQ(r.p.messages().texts(), QStringList());
    const int added = r.p.value("SELECT k_id FROM klient WHERE k_nazwa = ?", {QString::fromUtf8("Żuk Zenon")}).toInt();
    ASSERT_GT(added, count);
    EXPECT_EQ(w.currentId(), added);
    EXPECT_EQ(w.findChild<QLineEdit *>("eMiasto")->text(), QString::fromUtf8("Łódź"));
    EXPECT_LE(grid->model()->rowCount(), page + 1); // a page above him, not the rows before it

    // Scrolled to its top, the grid reads a page above and keeps in view the row that was first.
    const int rows = grid->model()->rowCount();
    const int first = grid->model()->index(0, 0).data().toInt();
    grid->scrollToTop();
    EXPECT_EQ(grid->model()->rowCount(), rows + page);
    EXPECT_EQ(grid->model()->index(grid->indexAt(QPoint(1, 1)).row(), 0).data().toInt(), first);
    EXPECT_EQ(w.currentId(), added);

    // The grid's menu reads the rest, above too, and finds the first client.
    GridMenu *menu = GridMenu::install(grid, &r.p.messages(), nullptr, w.windowTitle());
    ASSERT_TRUE(menu->findNext("Klient 1001"));
    EXPECT_EQ(w.currentId(), 1);
    QList<int> ids;
    for (int i = 1; i <= count; ++i)
        ids << i;
    ids << added;
    EXPECT_EQ(idsOf(*grid->model(), Qt::DisplayRole), ids);
}

TEST(PagedLists, ReservationPickerPagesMatchTheWholeListAndItsSearch)
{
    Registers r;
    fortyClients(r);
    Reservations book(r.p.db());
    QList<ClientChoice> whole = book.clients();
    ASSERT_EQ(whole.size(), 34);
    const struct {
        const char *search;
        int page;
    } cases[] = {
        {"", 6},        {"nowak jan", 3}, // equal names over several pages
        {"ŻAGIEL", 2},                    // the company, in any letter case
        {"0000004", 4},                   // a number
        {"%", 5},                         // LIKE's wildcards are only characters
        {"_", 5},
    };
    for (const auto &c : cases) {
        const QString search = QString::fromUtf8(c.search);
        QList<ClientChoice> expected;
        for (const ClientChoice &choice : whole)
            if (choice.label.contains(search, Qt::CaseInsensitive))
                expected << choice;
        PickListModel m;
        m.setPages(book.clientPages(search, c.page));
        EXPECT_EQ(m.rowCount(), std::min<qsizetype>(c.page, expected.size())) << c.search;
        while (m.canFetchMore({}))
            m.fetchMore({});
        ASSERT_EQ(m.rowCount(), expected.size()) << c.search;
        for (int row = 0; row < m.rowCount(); ++row) {
            EXPECT_EQ(m.idAt(row), expected[row].id) << c.search << " " << row;
            EXPECT_EQ(m.index(row).data().toString(), expected[row].label) << c.search << " " << row;
        }
    }
}

// The car and trailer lists, the archives, the debtors and the open rentals: read page by page
// they hold the same rows in the same order, with the same values, as read whole.
TEST(PagedLists, RegisterAndRentalListsPagesMatchTheWholeRead)
{
    Registers r;
    rentalsOver(r);
    Database &db = r.p.db();
    const QDate today(2025, 5, 11);
    ArchiveStore archive(db);
    RentalLists lists(db);
    const struct {
        const char *what;
        std::function<report::Rows()> whole;
        std::function<KeysetPages(int pageSize)> pages;
    } cases[] = {
        {"car archive", [&] { return archive.vehicleRentals(true, 1); },
         [&](int n) { return archive.vehicleRentalPages(true, 1, n); }},
        {"trailer archive", [&] { return archive.vehicleRentals(false, 1); },
         [&](int n) { return archive.vehicleRentalPages(false, 1, n); }},
        {"client archive", [&] { return archive.clientRentals(1); },
         [&](int n) { return archive.clientRentalPages(1, n); }},
        {"vehicles out", [&] { return lists.vehiclesOut(false, today); },
         [&](int n) { return lists.vehiclesOutPages(false, today, n); }},
        {"overdue", [&] { return lists.vehiclesOut(true, today); },
         [&](int n) { return lists.vehiclesOutPages(true, today, n); }},
    };
    for (const auto &c : cases) {
        const report::Rows whole = c.whole();
        ASSERT_GE(whole.size(), 3) << c.what;
        for (int page : {1, 2, int(whole.size()), 50}) {
            EXPECT_EQ(allPages(c.pages(page), page, c.what), whole) << c.what << " " << page;
            EXPECT_EQ(c.pages(page).readRows(), whole.mid(0, page)) << c.what << " " << page;
        }
    }

    // The debtors, by their stored sort key, unsettled rentals summed.
    const QList<Debtor> debtors = Receivables(db).debtors();
    ASSERT_GE(debtors.size(), 5);
    for (int page : {1, 3, 50}) {
        const report::Rows rows = allPages(Receivables(db).debtorPages(page), page, "debtors");
        ASSERT_EQ(rows.size(), debtors.size()) << page;
        for (int i = 0; i < debtors.size(); ++i) {
            EXPECT_EQ(report::fieldValue(rows[i], "K_ID").toInt(), debtors[i].clientId) << page << " " << i;
            EXPECT_EQ(Money::fromSql(report::fieldValue(rows[i], "DO_ZAPLATY")), debtors[i].owed) << i;
        }
    }

    // The car and trailer lists: current vehicles by id, every cell alike.
    for (VehicleStore::Kind kind : {VehicleStore::Kind::Car, VehicleStore::Kind::Trailer}) {
        VehicleStore store(db, kind);
        RowsModel whole(VehicleStore::listTitles(kind)), paged(VehicleStore::listTitles(kind));
        QSqlQuery q = store.listRows();
        whole.load(q);
        ASSERT_EQ(whole.rowCount(), 8);
        paged.load(store.listPages(3));
        EXPECT_EQ(paged.rowCount(), 3);
        // Opened at a row far down: a page above it, the rows before that read as they are wanted.
        const int at = paged.rowOfId(whole.idAt(7));
        EXPECT_EQ(at, 3);
        EXPECT_EQ(paged.idAt(at), whole.idAt(7));
        EXPECT_EQ(paged.rowCount(), 4);
        RowsAbove::readWhole(&paged);
        ASSERT_EQ(paged.rowCount(), whole.rowCount());
        for (int row = 0; row < whole.rowCount(); ++row)
            for (int col = 0; col < whole.columnCount(); ++col)
                EXPECT_EQ(paged.index(row, col).data(), whole.index(row, col).data()) << row << " " << col;
    }
}

// A grid over pages reads the next page as it is scrolled to its end.
TEST(PagedLists, GridReadsThePagesAsItScrolls)
{
    Registers r;
    rentalsOver(r);
    const report::Rows whole = ArchiveStore(r.p.db()).vehicleRentals(true, 1);
    RowsTableModel model({{QStringLiteral("W_ID"), QString()}, {QStringLiteral("KLIENT"), QString()}});
    model.setPages(rowPages(ArchiveStore(r.p.db()).vehicleRentalPages(true, 1, 4)));
    EXPECT_EQ(model.rowCount(), 4);
    ASSERT_TRUE(model.canFetchMore());
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 8);
    while (model.canFetchMore())
        model.fetchMore();
    EXPECT_EQ(model.rows(), whole);
}
