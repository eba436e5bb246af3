// A reload of the desk's grid announces only the rows that changed, so only they are repainted.
#include "desk/RentalsGrid.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The vehicle and client ids follow the rental id, with the due date 20.05.2025 unless given. Rows
// therefore differ by id and model.
ActiveRentalRow rental(int id, const QDate &due = QDate(2025, 5, 20))
{
    ActiveRentalRow r;
    r.rentalId = id;
    r.vehicleId = id;
    r.clientId = 100 + id;
    r.model = QStringLiteral("Fiat Panda nr rejestr.: WX %1").arg(id);
    r.kind = QStringLiteral("S");
    r.dueDate = due;
    return r;
}

} // namespace

TEST(RentalsGrid, ReloadAnnouncesOnlyWhatChanged)
{
    const QDate today(2025, 5, 18);
    const QList<ActiveRentalRow> four = {rental(1), rental(2), rental(3), rental(4)};
    // Differs from four only in row 2's model.
    QList<ActiveRentalRow> thirdChanged = four;
    thirdChanged[2].model = QStringLiteral("Fiat Punto");
    // An empty list still shows one blank row. Emptying turns row 0 into that blank row (a change)
    // and removes the other 3. Filling a blank list changes row 0 instead of inserting a row.
    // Working date 21.05 is past every row's 20.05 due date, so all four rows are announced even
    // though their data is unchanged.
    const struct {
        const char *what;
        QList<ActiveRentalRow> before, rows;
        QDate workingDate;
        QList<std::pair<int, int>> changed; // first and last row of each announced change
        int inserted, removed;
    } cases[] = {
        {"the same rows", four, four, today, {}, 0, 0},
        {"one row changed", four, thirdChanged, today, {{2, 2}}, 0, 0},
        {"overdue from a later day", four, four, QDate(2025, 5, 21), {{0, 3}}, 0, 0},
        {"two more", four, four + QList<ActiveRentalRow>{rental(5), rental(6)}, today, {}, 2, 0},
        {"last two gone", four, four.mid(0, 2), today, {}, 0, 2},
        {"none left", four, {}, today, {{0, 0}}, 0, 3}, // the blank row stays
        {"from none to one", {}, four.mid(0, 1), today, {{0, 0}}, 0, 0},
    };
    for (const auto &c : cases) {
        RentalsModel m;
        m.setRows(c.before, today);
        // The spies are attached after the first setRows, so only the reload's signals are
        // counted.
        QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&m, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&m, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&m, &QAbstractItemModel::rowsRemoved);
        m.setRows(c.rows, c.workingDate);

        // A reload never resets the model; it only announces changes, inserts and removals.
        EXPECT_EQ(resets.count(), 0) << c.what;
        QList<std::pair<int, int>> changed;
        for (const QList<QVariant> &args : changes)
            changed.append({args[0].toModelIndex().row(), args[1].toModelIndex().row()});
        EXPECT_EQ(changed, c.changed) << c.what;
        const auto rowsOf = [](const QSignalSpy &spy) {
            int n = 0;
            for (const QList<QVariant> &args : spy)
                n += args[2].toInt() - args[1].toInt() + 1;
            return n;
        };
        EXPECT_EQ(rowsOf(inserts), c.inserted) << c.what;
        EXPECT_EQ(rowsOf(removals), c.removed) << c.what;
        // Whatever was announced, the model now shows exactly the new rows.
        ASSERT_EQ(m.rowCount(), std::max<qsizetype>(1, c.rows.size())) << c.what;
        for (int row = 0; row < c.rows.size(); ++row)
            EXPECT_EQ(*m.rowAt(row), c.rows[row]) << c.what << " " << row;
        EXPECT_EQ(m.isEmptyList(), c.rows.isEmpty()) << c.what;
    }
}
