#include "masterdata/RowsModel.h"

#include "data/Formats.h"

#include <QSqlQuery>

RowsModel::RowsModel(QStringList titles, QObject *parent) : QAbstractTableModel(parent), titles_(std::move(titles))
{
}

void RowsModel::load(QSqlQuery &query)
{
    beginResetModel();
    rows_.clear();
    const int n = int(titles_.size());
    while (query.isActive() && query.next()) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c)
            row[c] = query.value(c);
        rows_.append(std::move(row));
    }
    endResetModel();
}

void RowsModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(titles_.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= titles_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_[index.row()][index.column()].toString();
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size())
        return titles_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

int RowsModel::idAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_[row][0].toInt() : 0;
}

int RowsModel::rowOfId(int id) const
{
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r][0].toInt() == id)
            return r;
    return -1;
}

void PickListModel::setItems(QVector<PickItem> items)
{
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int PickListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return items_[index.row()].text;
    if (role == Qt::UserRole)
        return items_[index.row()].id;
    return {};
}

int PickListModel::idAt(int row) const
{
    return row >= 0 && row < items_.size() ? items_[row].id : 0;
}

int PickListModel::rowOfId(int id) const
{
    for (int r = 0; r < items_.size(); ++r)
        if (items_[r].id == id)
            return r;
    return -1;
}

void sortPolish(QVector<PickItem> &items)
{
    struct Keyed {
        QCollatorSortKey key;
        PickItem item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    const QCollator &collator = fmt::polishCollator();
    for (PickItem &i : items)
        keyed.push_back({collator.sortKey(i.text), std::move(i)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });
    for (size_t n = 0; n < keyed.size(); ++n)
        items[qsizetype(n)] = std::move(keyed[n].item);
}
