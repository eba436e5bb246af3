/*
 * Builds and styles the receivables lists' grids, giving them one read-only, single-row-selection
 * look with fixed colours and a hidden row header, plus helpers that make aligned text and money
 * cells.
 */
#include "receivables/ListGrid.h"

#include "data/Money.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

namespace receivables {

QTableWidget *makeListGrid(QWidget *parent, const char *name, int columns)
{
    auto *grid = new QTableWidget(0, columns, parent);
    styleListGrid(grid, name);
    return grid;
}

void styleListGrid(QTableView *grid, const char *name)
{
    grid->setObjectName(QLatin1String(name));
    grid->verticalHeader()->hide();
    // Row height comes from the font height plus 6 pixels, so rows follow the font.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    // With horizontal scrolling off, the columns must fit within the grid's width.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = grid->palette();
    // The plain row background takes the window colour, while alternate rows and the selection get
    // fixed colours.
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    pal.setColor(QPalette::AlternateBase, QColor(111, 255, 186));
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(pal);
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

QTableWidgetItem *moneyCell(Money amount)
{
    return cell(amount.toString(), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace receivables
