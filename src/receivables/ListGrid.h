#pragma once

#include <QString>

class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class Money;

namespace receivables {

// The read-only grid of the arrears windows: whole rows selected, no row numbers, rows in
// alternating light green and the window colour, navy selection with white text.
QTableWidget *makeListGrid(QWidget *parent, const char *name, int columns);
// The same look for a grid over a model of its own.
void styleListGrid(QTableView *grid, const char *name);
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
QTableWidgetItem *moneyCell(Money amount);

} // namespace receivables
