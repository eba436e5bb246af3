#pragma once

#include "platform/report/Report.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

// One column of a read-only grid over report rows.
struct RowsColumn {
    QString field;
    QString title;
    std::function<QString(const QVariant &)> format = nullptr; // the value's own text when unset
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class QTableView;

// A column width of at least the given pixels, widened so that its title shows whole (and the
// sample text, when given, such as an eight-digit number).
int fittedWidth(const QTableView *grid, int column, int minimum, const QString &sample = {});

// A read-only grid model over rows read for a report, so a window and its printout show the
// same rows.
class RowsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowsTableModel(std::vector<RowsColumn> columns, QObject *parent = nullptr);

    void setRows(report::Rows rows);
    // Reads the next page of rows each time it is called and says whether more may follow.
    using NextPage = std::function<report::Rows(bool *more)>;
    // Replaces the rows by the first page; the view asks for the next ones as it scrolls.
    void setPages(NextPage next);
    // The rows read so far.
    const report::Rows &rows() const { return rows_; }
    // A row's value of a field, from the rows as read; nothing outside the rows.
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

private:
    NextPage next_;
    std::vector<RowsColumn> columns_;
    report::Rows rows_;
};
