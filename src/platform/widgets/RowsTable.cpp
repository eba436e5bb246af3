/*
 * A read-only table model over report rows, filled either all at once or page by page through a
 * callback that the view pulls as it scrolls. Cells show a column's field through its formatter,
 * and a free function sizes columns to their titles.
 */
#include "platform/widgets/RowsTable.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

int fittedWidth(const QTableView *grid, int column, int minimum, const QString &sample)
{
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
    // The title is measured in the header's bold font plus 16 pixels of room; a title 60 pixels
    // wide asks for 76.
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title) + 16;
    const int sampleWidth = sample.isEmpty() ? 0 : grid->fontMetrics().horizontalAdvance(sample) + 12;
    return std::max({minimum, titleWidth, sampleWidth});
}

RowsTableModel::RowsTableModel(std::vector<RowsColumn> columns, QObject *parent)
        : QAbstractTableModel(parent), columns_(std::move(columns))
{}

void RowsTableModel::setRows(report::Rows rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    next_ = nullptr;
    endResetModel();
}

void RowsTableModel::setPages(NextPage next)
{
    bool more = false;
    report::Rows first = next ? next(&more) : report::Rows();
    beginResetModel();
    rows_ = std::move(first);
    // The callback is kept only while the first page says more may follow, so canFetchMore is
    // false at once otherwise.
    next_ = more ? std::move(next) : nullptr;
    endResetModel();
}

bool RowsTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && next_ != nullptr;
}

void RowsTableModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    bool more = false;
    report::Rows page = next_(&more);
    // The last page clears the callback before the empty check, so an empty final page still ends
    // fetching.
    if (!more)
        next_ = nullptr;
    if (page.isEmpty())
        return;
    // Appending 3 rows to 10 announces rows 10 to 12.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + page.size() - 1));
    rows_ += page;
    endInsertRows();
}

QVariant RowsTableModel::value(int row, const QString &field) const
{
    // Rows out of range give an invalid QVariant.
    if (row < 0 || row >= rows_.size())
        return {};
    return report::fieldValue(rows_[row], field);
}

int RowsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RowsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RowsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= int(columns_.size()))
        return {};
    const RowsColumn &c = columns_[size_t(index.column())];
    if (role == Qt::DisplayRole) {
        const QVariant v = report::fieldValue(rows_[index.row()], c.field);
        // Without a formatter, a null value shows as empty text rather than as the variant's
        // string.
        return c.format ? c.format(v) : (v.isNull() ? QString() : v.toString());
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    return {};
}

QVariant RowsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(columns_.size()))
        return columns_[size_t(section)].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
