#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Messages;
class Printing;
class QAbstractItemView;
class QTableView;

namespace report {
class Report;
}

// The context menu of a list grid: fit the columns to their contents, find a text, print the
// grid, export it to a CSV file. Only the columns shown count.
class GridMenu : public QObject {
    Q_OBJECT
public:
    // The menu belongs to the grid; the title heads the printed grid.
    static GridMenu *install(QTableView *grid, Messages *messages, Printing *printing, const QString &title);

    // The shown columns with their titles as CSV: semicolons, quotes where needed, CRLF lines.
    static QString csvText(const QTableView &grid);
    // The grid as a report of its shown columns, widths in proportion to the grid's.
    static std::unique_ptr<report::Report> printedGrid(const QTableView &grid, const QString &title);
    // The first row after `after` (wrapping round) with a shown cell containing the text,
    // ignoring case; -1 when none does.
    static int findRow(const QTableView &grid, const QString &text, int after);

    void fitColumns();
    void search();
    void print();
    void exportCsv();
    // Selects the next row holding the text; says so when there is none.
    bool findNext(const QString &text);

private:
    GridMenu(QTableView *grid, Messages *messages, Printing *printing, const QString &title);
    void showMenu(const QPoint &pos);

    QTableView *grid_;
    Messages *messages_;
    Printing *printing_;
    QString title_;
};
