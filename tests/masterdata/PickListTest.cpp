#include "masterdata/PickList.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

PickRows rowsOf(std::initializer_list<PickItem> items)
{
    PickRows rows;
    for (const PickItem &i : items)
        rows.append(i.id, i.text);
    return rows;
}

} // namespace

// A refill with the same entries leaves the model alone; any change of a text, an id or the
// order replaces them. Either way nothing is chosen afterwards, and Polish texts come back whole.
TEST(PickList, RefillsOnlyWhenTheEntriesChanged)
{
    QComboBox box;
    PickList::fill(&box, rowsOf({{7, "Żak Piotr"}, {3, "Łuczak Ewa"}}));
    QSignalSpy resets(box.model(), &QAbstractItemModel::modelReset);
    PickList::selectId(&box, 3);
    EXPECT_EQ(box.currentText(), "Łuczak Ewa");

    PickList::fill(&box, rowsOf({{7, "Żak Piotr"}, {3, "Łuczak Ewa"}}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(PickList::selectedId(&box), 0);

    const PickRows changed[] = {
        rowsOf({{7, "Żak Piotr"}, {3, "Łuczak Ewa-Nowak"}}),
        rowsOf({{7, "Żak Piotr"}, {4, "Łuczak Ewa-Nowak"}}),
        rowsOf({{4, "Łuczak Ewa-Nowak"}, {7, "Żak Piotr"}}),
        rowsOf({{4, "Łuczak Ewa-Nowak"}}),
    };
    int expected = 0;
    for (const PickRows &rows : changed) {
        PickList::fill(&box, rows);
        EXPECT_EQ(resets.count(), ++expected);
    }
    PickList::selectId(&box, 4);
    EXPECT_EQ(box.currentText(), "Łuczak Ewa-Nowak");
}
