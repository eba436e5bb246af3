/*
 * Checks the client and vehicle stores against a database filled through the Registers fixture. It
 * covers three things: the next free number each register proposes, the client search by
 * company-or-name and tax number, and the order of the client pick list. Rows are added with
 * helpers whose boolean argument marks a row not current. Each case builds its own Registers, so
 * rows never carry over between cases.
 */
#include "masterdata/ClientStore.h"
#include "masterdata/MasterDataFixture.h"
#include "masterdata/VehicleStore.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Reads the first column of every result row as an int, in the order the query returns them; the
// tests compare ordered lists, so a search's order counts too.
QList<int> ids(QSqlQuery q)
{
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

} // namespace

// Clients and cars count every number ever given; trailers only the current ones, so the
// number of a trailer marked not current comes back.
TEST(Registers, NumberProposalAfterTheHighestRow)
{
    // Each case fills a fresh register with rows, then asks one store for its next number; `what`
    // names the case in a failure message.
    struct Case {
        const char *what;
        std::function<void(Registers &)> rows;
        std::function<QString(Registers &)> proposal;
        QString expected;
    };
    auto clients = [](Registers &r) { return ClientStore(r.p.db()).NextFreeNr(); };
    auto cars = [](Registers &r) { return VehicleStore(r.p.db(), VehicleStore::Kind::Car).NextFreeNr(); };
    auto trailers = [](Registers &r) { return VehicleStore(r.p.db(), VehicleStore::Kind::Trailer).NextFreeNr(); };
    const Case cases[] = {
        {"no clients", [](Registers &) {}, clients, "00000001"},
        {"highest client not current",
         [](Registers &r) {
             r.client(1, "00000003", "A");
             // Client 9 is not current but still counts: the highest given is 9, so the proposal
             // is 9 + 1, padded to eight digits as "00000010".
             r.client(2, "00000009", "B", false);
         },
         clients, "00000010"},
        {"highest car not current",
         [](Registers &r) {
             r.car(1, "00000003");
             r.car(2, "00000012", {}, false);
         },
         cars, "00000013"},
        {"no trailers", [](Registers &) {}, trailers, "00000001"},
        {"every trailer not current", [](Registers &r) { r.trailer(1, "00000004", false, false); }, trailers,
         "00000001"},
        {"highest trailer not current",
         [](Registers &r) {
             r.trailer(1, "00000003");
             // Trailer 9 is not current and so is ignored: the highest current is 3, giving
             // "00000004".
             r.trailer(2, "00000009", false, false);
         },
         trailers, "00000004"},
    };
    for (const Case &c : cases) {
        Registers r;
        c.rows(r);
        EXPECT_EQ(c.proposal(r), c.expected) << c.what;
    }
}

TEST(Registers, ClientSearchForms)
{
    Registers r;
    r.client(1, "00000001", "Kowalski Jan", true, 0, "Auto-Trans", "123-45-67");
    r.client(2, "00000002", "Nowak Anna", true, 0, "Żagiel sp. z o.o.", "999");
    r.client(3, "00000003", "Transportowa Ewa", true, 0, "", "123-00");
    // Client 4 would match both "trans" and "123", but it is not current, so it is in no expected
    // list.
    r.client(4, "00000004", "Trans Usunięty", false, 0, "Trans", "123");
    struct Case {
        QString firma, nip;
        QList<int> expected;
    };
    const Case cases[] = {
        {"", "", {1, 2, 3}},   // both empty: every current client
        {"trans", "", {1, 3}}, // company or name, letters a-z in either case
        {"", "123", {1, 3}},   // a part of the tax number
        {"TRANS", "45", {1}},  // both boxes
        {"żagiel", "", {2}},   // Polish letters in either case too
        {"ŻAGIEL", "", {2}},   {"brak", "", {}},
    };
    ClientStore store(r.p.db());
    for (const Case &c : cases)
        EXPECT_EQ(ids(store.search(c.firma, c.nip)), c.expected) << c.firma.toStdString() << "/" << c.nip.toStdString();
}

TEST(Registers, PickListsFollowPolishOrderAndListCurrentRowsOnly)
{
    Registers r;
    r.client(1, "00000001", "Żak Piotr");
    r.client(2, "00000002", "Zając Adam");
    r.client(3, "00000003", "Łuczak Ewa");
    r.client(4, "00000004", "Lis Jan");
    // Not current, so it is left out even though "Abacki" would sort first.
    r.client(5, "00000005", "Abacki Usunięty", false);
    QStringList names;
    const PickRows rows = ClientStore(r.p.db()).pickList();
    for (qsizetype i = 0; i < rows.size(); ++i)
        names << rows.textAt(i);
    // Ł sorts right after L and Ż right after Z; plain code-point order would put both after Z.
    EXPECT_EQ(names, QStringList({"Lis Jan", "Łuczak Ewa", "Zając Adam", "Żak Piotr"}));
}
