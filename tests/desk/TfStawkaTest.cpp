/*
 * Tests the rate picker: RatePicker chooses which rate rows to list for a vehicle group, and the
 * TfStawka dialog shows them in its "dbStawki" grid, switches to every current rate on
 * "bWszystkie" and hands the chosen row out through chosenRate(). Each dialog test seeds the
 * stawka table through a TestProgram and runs the dialog modally through runPicker. The steps
 * drive it from inside its event loop. Afterwards the test checks the result code, the chosen rate
 * and the messages the program recorded.
 */
#include "desk/TfStawka.h"
#include "desk/RatePicker.h"
#include "support/TestProgram.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Columns in order are id, group, period, amount and deposit in grosze, km limit, price per km in
// grosze and a current flag, so row 3 is read back as 9000 and 50000 grosze, 200 km and 45 grosze.
// Row 4 is not current and must never be listed. Row 5's group differs from OSOBOWE only where a
// SQL LIKE wildcard would match.
void storeRates(TestProgram &p)
{
    p.exec("INSERT INTO stawka VALUES (1, 'VAN', 'doba', 15000, 100000, 300, 80, 1)");
    p.exec("INSERT INTO stawka VALUES (2, 'OSOBOWE', '1-3 dni', 10000, 50000, 250.5, 50, 1)");
    p.exec("INSERT INTO stawka VALUES (3, 'OSOBOWE', '4-7 dni', 9000, 50000, 200, 45, 1)");
    p.exec("INSERT INTO stawka VALUES (4, 'OSOBOWE', 'stara', 1, 1, 1, 1, 0)");
    p.exec("INSERT INTO stawka VALUES (5, 'O_OBOWE', '', 1, 1, 1, 1, 1)");
}

// Reduces chosen rates to their ids so whole lists, order included, can be compared.
QList<int> ids(const QList<ChosenRate> &rates)
{
    QList<int> out;
    for (const ChosenRate &r : rates)
        out << r.id;
    return out;
}

// Reads the hidden id in column 0 of each grid row in display order, so checks see what the grid's
// model holds right now.
QList<int> shownIds(TfStawka &d)
{
    QList<int> out;
    const QAbstractItemModel *m = d.findChild<QTableView *>("dbStawki")->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toInt();
    return out;
}

// Runs the picker modally with the steps inside its event loop; cancels it if they leave it open.
int runPicker(TfStawka &d, const std::function<void()> &steps)
{
    // A zero-delay timer fires only once exec() has started its loop, so the steps act on the
    // shown dialog. The by-reference captures stay valid because exec() does not return before the
    // lambda has run.
    QTimer::singleShot(0, &d, [&] {
        steps();
        if (d.isVisible())
            d.reject();
    });
    return d.exec();
}

} // namespace

TEST(RatePicker, ListsTheGroupOrFallsBackToEveryCurrentRate)
{
    TestProgram p;
    storeRates(p);
    RatePicker picker(p.db());
    EXPECT_EQ(ids(picker.initialRates("OSOBOWE")), (QList<int>{2, 3}));
    // The group match ignores case: the lower-case name finds the same two rows.
    EXPECT_EQ(ids(picker.initialRates("osobowe")), (QList<int>{2, 3}));
    EXPECT_EQ(ids(picker.initialRates("O_OBOWE")), QList<int>{5}); // no wildcards in a group
    // An unknown group lists every current rate, here in id order, and non-current row 4 stays
    // out.
    EXPECT_EQ(ids(picker.initialRates("PRZYCZEPA")), (QList<int>{1, 2, 3, 5}));
    EXPECT_EQ(ids(picker.initialRates("")), (QList<int>{5, 2, 3, 1})); // ordered by group
}

TEST(TfStawka, ShowsTheGroupsRatesAndHandsOverTheChosenRow)
{
    TestProgram p;
    storeRates(p);
    {
        TfStawka d(p.ctx(), "OSOBOWE", nullptr);
        EXPECT_EQ(d.windowTitle(), "Stawki za wypożyczenie");
        const int result = runPicker(d, [&] {
            auto *grid = d.findChild<QTableView *>("dbStawki");
            EXPECT_EQ(shownIds(d), (QList<int>{2, 3}));
            EXPECT_TRUE(grid->isColumnHidden(0));
            QStringList titles, row;
            // Column 0 is the hidden id, so titles and values are read from columns 1 to 6.
            for (int c = 1; c < 7; ++c) {
                titles << grid->model()->headerData(c, Qt::Horizontal).toString();
                row << grid->model()->index(0, c).data().toString();
            }
            EXPECT_EQ(titles, (QStringList{"Grupa pojazdów", "Czas", "Kwota za dobę", "Limit km",
                                           "Opłata za km ponad limit", "Kaucja"}));
            // Grosze are shown as złoty with a comma: 10000 gives "100,00", 50 gives "0,50" and
            // 50000 gives "500,00". The limit 250.5 keeps its single decimal. The display order
            // puts the limit and per-km price before the deposit.
            EXPECT_EQ(row, (QStringList{"OSOBOWE", "1-3 dni", "100,00", "250,5", "0,50", "500,00"}));
            EXPECT_EQ(grid->columnWidth(1), 150);
            EXPECT_EQ(grid->columnWidth(6), 80);

            // "Pokaż wszystkie stawki", then the third row
            d.findChild<QPushButton *>("bWszystkie")->click();
            EXPECT_EQ(shownIds(d), (QList<int>{1, 2, 3, 5}));
            // In the full list {1, 2, 3, 5} row index 2 is id 3, so the chosen rate must be the
            // "4-7 dni" row, not the first row shown.
            grid->selectRow(2);
            d.findChild<QPushButton *>("bWybierz")->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        // chosenRate() is read after exec() returns, and its amounts come back as Money built from
        // the stored grosze.
        const ChosenRate &r = d.chosenRate();
        EXPECT_EQ(r.id, 3);
        EXPECT_EQ(r.amount, Money::fromGrosze(9000));
        EXPECT_EQ(r.deposit, Money::fromGrosze(50000));
        EXPECT_EQ(r.limit, 200.0);
        EXPECT_EQ(r.pricePerKm, Money::fromGrosze(45));
    }
    {
        TfStawka d(p.ctx(), "PRZYCZEPA", nullptr);
        // Nothing is chosen here, so runPicker's reject closes the dialog and result() reports
        // Rejected.
        runPicker(d, [&] { EXPECT_EQ(shownIds(d), (QList<int>{1, 2, 3, 5})); });
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(p.messages().shown.isEmpty()); // the fallback is silent
}

TEST(TfStawka, WarnsWhenNoRateExistsAndChoosesNothing)
{
    TestProgram p;
    // Only a non-current rate exists, so neither the group list nor the full list has a row.
    p.exec("INSERT INTO stawka VALUES (4, 'OSOBOWE', 'stara', 1, 1, 1, 1, 0)");
    const QString warning = "Nie zdefiniowano stawek dla żadnej grupy pojazdów. \r"
                            "Aby określić ich wysokość uruchom Opcje > Stawki.";
    TfStawka d(p.ctx(), "", nullptr);
    const int result = runPicker(d, [&] {
        EXPECT_TRUE(p.messages().shown.isEmpty()); // no group: an empty list, no message
        d.findChild<QPushButton *>("bWszystkie")->click();
        EXPECT_EQ(p.messages().texts(), QStringList{warning});
        EXPECT_TRUE(shownIds(d).isEmpty());
        // With no rows "bWybierz" has nothing to choose and the dialog stays open. Only "bAnuluj"
        // ends it here.
        d.findChild<QPushButton *>("bWybierz")->click();
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton *>("bAnuluj")->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The first recorded message is the warning, and it carries the warning icon.
    EXPECT_EQ(p.messages().shown.value(0).icon, Messages::Icon::Warning);

    p.messages().clear();
    // This group has no current rate, so the same warning appears without any button being
    // pressed.
    TfStawka withGroup(p.ctx(), "OSOBOWE", nullptr);
    runPicker(withGroup, [] {});
    EXPECT_EQ(p.messages().texts(), QStringList{warning});
}

TEST(TfStawka, EnterOrADoubleClickChoosesTheRow)
{
    TestProgram p;
    storeRates(p);
    for (bool doubleClick : {false, true}) {
        TfStawka d(p.ctx(), "OSOBOWE");
        const int result = runPicker(d, [&] {
            auto *grid = d.findChild<QTableView *>("dbStawki");
            // Row 1 of the group list {2, 3} is id 3. Column 1 is used because the id column is
            // hidden and has no visible cell.
            const QModelIndex second = grid->model()->index(1, 1);
            grid->setCurrentIndex(second);
            if (doubleClick) {
                const QPoint at = grid->visualRect(second).center();
                // The view receives a press before the hand-built double-click event, which is
                // sent straight to the viewport.
                QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
                QMouseEvent dbl(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &dbl);
            } else {
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Return);
            }
        });
        // Streaming the flag names the variant that failed.
        EXPECT_EQ(result, QDialog::Accepted) << doubleClick;
        EXPECT_EQ(d.chosenRate().id, 3) << doubleClick;
    }
}
