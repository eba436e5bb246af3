// The client lists read page by page show the same rows in the same order as a whole read.
#include "MasterDataFixture.h"
#include "masterdata/ClientStore.h"
#include "masterdata/PickList.h"
#include "masterdata/RowsModel.h"
#include "reservations/Reservations.h"

#include <QComboBox>
#include <QSqlQuery>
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
    PickList::selectId(&box, 12); // no longer current: read to the end, nothing chosen
    EXPECT_EQ(PickList::selectedId(&box), 0);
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

        // Going to a row far down reads the pages up to it.
        if (!whole.isEmpty()) {
            m.load(store.searchPages(QString::fromUtf8(c.firma), {}, c.page));
            EXPECT_EQ(m.rowOfId(whole.last()), whole.size() - 1) << c.firma;
            EXPECT_EQ(m.index(int(whole.size()) - 1, 2).data().toString(),
                      r.p.value("SELECT k_nazwa FROM klient WHERE k_id = ?", {whole.last()}).toString());
        }
    }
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
