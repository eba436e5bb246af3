// The desk's client pick list follows the clients' changes without reading itself again.
#include "masterdata/ClientPickList.h"
#include "MasterDataFixture.h"
#include "masterdata/ClientStore.h"
#include "masterdata/PickList.h"

#include <QComboBox>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct PickOffice {
    Registers r;
    QComboBox box;
    ClientPickList picks{4};

    PickOffice()
    {
        const char *const names[] = {"Nowak Jan", "Żak Piotr",  "Łuczak Ewa", "Lis Jan",    "Zając Adam",
                                     "Ćwik Jan",  "Cyran Adam", "Śliwa Ola",  "Smith John", "Abacki Adam"};
        for (int id = 1; id <= 10; ++id)
            r.client(id, QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0')), QString::fromUtf8(names[id - 1]));
    }
    ClientStore store() { return ClientStore(r.p.db()); }
    QStringList shown() const
    {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out << box.itemText(i);
        return out;
    }
    // The whole list as read from the database, as far as the box has read it.
    QStringList whole()
    {
        const PickRows all = store().pickList();
        QStringList out;
        for (qsizetype i = 0; i < all.size() && i < box.count(); ++i)
            out << all.textAt(i);
        return out;
    }
    // A change made behind the store's back, which no marker tells of.
    void renameUnmarked(int id, const QString &name)
    {
        r.p.exec("UPDATE klient SET k_nazwa = ? WHERE k_id = ?", {name, id});
    }
    ClientRecord record(const QString &name)
    {
        ClientRecord c;
        c.nr = store().NextFreeNr();
        c.nazwa = name;
        return c;
    }
};

} // namespace

TEST(ClientPickList, ReadsAgainOnlyWhenAClientWasWritten)
{
    PickOffice o;
    EXPECT_EQ(o.store().changeMarker(), 0);
    o.picks.fill(&o.box, o.r.p.db());
    ASSERT_EQ(o.shown(), o.whole());
    ASSERT_EQ(o.box.count(), 4); // the first page
    const QStringList first = o.shown();

    // Nothing written through the store: the box is left as it is.
    o.renameUnmarked(10, "Aaron Zenon");
    o.picks.fill(&o.box, o.r.p.db());
    EXPECT_EQ(o.shown(), first);
    EXPECT_EQ(o.box.currentIndex(), -1);

    // Any desk's write of a client is seen at the next fill.
    ASSERT_NE(o.store().insert(o.record("Adamczyk Ola")), 0);
    EXPECT_EQ(o.store().changeMarker(), 1);
    o.picks.fill(&o.box, o.r.p.db());
    EXPECT_EQ(o.shown(), o.whole());
    EXPECT_TRUE(o.shown().contains("Adamczyk Ola"));
    EXPECT_TRUE(o.shown().contains("Aaron Zenon"));
}

TEST(ClientPickList, TakesThisDesksOwnWritesInPlace)
{
    PickOffice o;
    o.picks.fill(&o.box, o.r.p.db());
    // Not read again: the unmarked change stays unseen while the desk's own ones are placed.
    o.renameUnmarked(10, "Abacki Adam (stary)");
    const struct {
        const char *what;
        std::function<int(PickOffice &)> write;
        QStringList shown;
    } steps[] = {
        {"added among the rows read",
         [](PickOffice &p) { return p.store().insert(p.record("Ćwikła Ewa")); },
         {"Abacki Adam", "Cyran Adam", "Ćwik Jan", "Ćwikła Ewa", "Lis Jan"}},
        {"renamed, moving down within them",
         [](PickOffice &p) {
             auto c = p.store().load(7);
             c->nazwa = "Kowal Adam";
             return p.store().update(*c) ? 7 : 0;
         },
         {"Abacki Adam", "Ćwik Jan", "Ćwikła Ewa", "Kowal Adam", "Lis Jan"}},
        {"no longer current",
         [](PickOffice &p) { return p.store().markNotCurrent(6) ? 6 : 0; },
         {"Abacki Adam", "Ćwikła Ewa", "Kowal Adam", "Lis Jan"}},
        {"added beyond the rows read: comes with a later page",
         [](PickOffice &p) { return p.store().insert(p.record("Żurek Jan")); },
         {"Abacki Adam", "Ćwikła Ewa", "Kowal Adam", "Lis Jan"}},
    };
    for (const auto &s : steps) {
        const int id = s.write(o);
        ASSERT_NE(id, 0) << s.what;
        o.picks.clientWritten(&o.box, o.r.p.db(), id);
        EXPECT_EQ(o.shown(), s.shown) << s.what;
        EXPECT_EQ(o.box.currentIndex(), -1) << s.what;
    }
    // Read on to the end, the list holds every client once, in order.
    auto *model = static_cast<PickListModel *>(o.box.model());
    while (model->canFetchMore({}))
        model->fetchMore({});
    QStringList expected = o.whole();
    expected.replace(0, "Abacki Adam"); // the unmarked rename, still not read
    EXPECT_EQ(o.shown(), expected);
    EXPECT_TRUE(o.shown().contains("Żurek Jan"));
    EXPECT_EQ(o.shown().removeDuplicates(), 0);

    // Another desk wrote too: the desk's own write no longer tells the whole change, so the list
    // is read anew.
    ClientRecord other = o.record("Bąk Zofia");
    ASSERT_NE(o.store().insert(other), 0);
    const int mine = o.store().insert(o.record("Bach Ewa"));
    o.picks.clientWritten(&o.box, o.r.p.db(), mine);
    EXPECT_EQ(o.shown(), o.whole());
    EXPECT_EQ(o.shown().first(), "Abacki Adam (stary)");
}
