#include "masterdata/RowsModel.h"

#include "data/Database.h"
#include "data/SortKey.h"

#include <QSqlQuery>
#include <algorithm>
#include <vector>

RowsModel::RowsModel(QStringList titles, QObject *parent) : QAbstractTableModel(parent), titles_(std::move(titles))
{}

void RowsModel::load(QSqlQuery &query)
{
    beginResetModel();
    ids_.clear();
    text_.clear();
    ends_.clear();
    const int n = int(titles_.size());
    while (query.isActive() && query.next()) {
        ids_.append(query.value(0).toInt());
        for (int c = 1; c < n; ++c) {
            text_ += query.value(c).toString().toUtf8();
            ends_.append(text_.size());
        }
    }
    endResetModel();
}

void RowsModel::load(RowCursor &rows)
{
    beginResetModel();
    ids_.clear();
    text_.clear();
    ends_.clear();
    const int n = int(titles_.size());
    while (rows.next()) {
        ids_.append(int(rows.integer(0)));
        // The id is kept as a number only: its text is made when it is asked for.
        for (int c = 1; c < n; ++c) {
            rows.appendUtf8(c, text_);
            ends_.append(text_.size());
        }
    }
    endResetModel();
}

void RowsModel::clear()
{
    beginResetModel();
    ids_.clear();
    text_.clear();
    ends_.clear();
    endResetModel();
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ids_.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(titles_.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= ids_.size() || index.column() >= titles_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0)
            return QString::number(ids_[index.row()]);
        const qsizetype cell = index.row() * (titles_.size() - 1) + index.column() - 1;
        const qsizetype start = cell == 0 ? 0 : ends_[cell - 1];
        return QString::fromUtf8(text_.constData() + start, ends_[cell] - start);
    }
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
    return row >= 0 && row < ids_.size() ? ids_[row] : 0;
}

int RowsModel::rowOfId(int id) const
{
    return int(ids_.indexOf(id));
}

void PickRows::append(int id, const QString &text)
{
    ids_.append(id);
    text_ += text.toUtf8();
    ends_.append(text_.size());
}

void PickRows::append(const RowCursor &rows, int textColumn)
{
    ids_.append(int(rows.integer(0)));
    rows.appendUtf8(textColumn, text_);
    ends_.append(text_.size());
}

QString PickRows::textAt(qsizetype row) const
{
    const qsizetype start = row == 0 ? 0 : ends_[row - 1];
    return QString::fromUtf8(text_.constData() + start, ends_[row] - start);
}

bool PickListModel::setRows(PickRows rows)
{
    // A refill after a dialog that changed nothing leaves the box and its view alone.
    if (rows == rows_)
        return false;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return true;
}

int PickListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_.textAt(index.row());
    if (role == Qt::UserRole)
        return rows_.idAt(index.row());
    return {};
}

int PickListModel::idAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_.idAt(row) : 0;
}

void sortPolish(QVector<PickItem> &items)
{
    // The same order as the clients' stored sort keys, so every pick list sorts alike.
    struct Keyed {
        QString key;
        PickItem item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    for (PickItem &i : items)
        keyed.push_back({SortKey::polish(i.text), std::move(i)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    for (size_t n = 0; n < keyed.size(); ++n)
        items[qsizetype(n)] = std::move(keyed[n].item);
}
