#include "masterdata/RowsModel.h"

#include "data/Database.h"
#include "data/RowCursor.h"
#include "data/SortKey.h"

#include <QByteArrayView>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

RowsModel::RowsModel(QStringList titles, QObject *parent) : InPlaceTableModel(parent), titles_(std::move(titles))
{}

void RowsModel::load(QSqlQuery &query)
{
    beginResetModel();
    pages_ = {};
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

void RowsModel::append(const RowCursor &rows)
{
    appendRow(rows, int(titles_.size()), ids_, text_, ends_);
}

void RowsModel::appendRow(const RowCursor &rows, int columns, QVector<int> &ids, QByteArray &text,
                          QVector<qsizetype> &ends)
{
    ids.append(int(rows.integer(0)));
    // The id is kept as a number only: its text is made when it is asked for.
    for (int c = 1; c < columns; ++c) {
        rows.appendUtf8(c, text);
        ends.append(text.size());
    }
}

void RowsModel::load(RowCursor &rows)
{
    beginResetModel();
    pages_ = {};
    ids_.clear();
    text_.clear();
    ends_.clear();
    while (rows.next())
        append(rows);
    endResetModel();
}

void RowsModel::load(KeysetPages pages)
{
    QVector<int> ids;
    QByteArray text;
    QVector<qsizetype> ends;
    const int columns = int(titles_.size());
    pages.readPage([&](const RowCursor &rows) { appendRow(rows, columns, ids, text, ends); });
    pages_ = std::move(pages);

    // Read again, a list mostly shows what it showed: rows that stay as they were are not
    // announced, so the view keeps its layout and repaints only the rows that changed.
    const int oldCount = int(ids_.size()), newCount = int(ids.size());
    const int cells = columns - 1;
    const auto cell = [cells](const QByteArray &all, const QVector<qsizetype> &cellEnds, int row, int c) {
        const qsizetype i = qsizetype(row) * cells + c;
        const qsizetype start = i == 0 ? 0 : cellEnds[i - 1];
        return QByteArrayView(all.constData() + start, cellEnds[i] - start);
    };
    QVector<bool> changed(std::min(oldCount, newCount));
    for (int row = 0; row < changed.size(); ++row) {
        bool same = ids_[row] == ids[row];
        for (int c = 0; same && c < cells; ++c)
            same = cell(text_, ends_, row, c) == cell(text, ends, row, c);
        changed[row] = !same;
    }

    replaceRows(oldCount, newCount, changed, [&] {
        ids_ = std::move(ids);
        text_ = std::move(text);
        ends_ = std::move(ends);
    });
}

bool RowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !pages_.atEnd();
}

void RowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QVector<int> ids;
    QByteArray text;
    QVector<qsizetype> ends;
    const int columns = int(titles_.size());
    pages_.readPage([&](const RowCursor &rows) { appendRow(rows, columns, ids, text, ends); });
    if (ids.isEmpty())
        return;
    beginInsertRows({}, int(ids_.size()), int(ids_.size() + ids.size() - 1));
    const qsizetype offset = text_.size();
    ids_ += ids;
    text_ += text;
    for (qsizetype end : ends)
        ends_.append(offset + end);
    endInsertRows();
}

void RowsModel::clear()
{
    beginResetModel();
    pages_ = {};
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

int RowsModel::rowOfId(int id)
{
    qsizetype from = 0;
    for (;;) {
        if (const qsizetype row = ids_.indexOf(id, from); row >= 0)
            return int(row);
        if (!canFetchMore())
            return -1;
        from = ids_.size();
        fetchMore();
    }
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

void PickRows::append(const PickRows &more)
{
    // Page after page: the buffers grow by doubling, not by a page's worth each time, so reading
    // far down a long list copies each entry a few times only.
    if (text_.capacity() < text_.size() + more.text_.size()) {
        text_.reserve(2 * (text_.size() + more.text_.size()));
        ids_.reserve(2 * (ids_.size() + more.ids_.size()));
        ends_.reserve(2 * (ends_.size() + more.ends_.size()));
    }
    const qsizetype offset = text_.size();
    ids_ += more.ids_;
    text_ += more.text_;
    ends_.reserve(ends_.size() + more.ends_.size());
    for (qsizetype end : more.ends_)
        ends_.append(offset + end);
}

PickRows PickRows::inserted(qsizetype row, int id, const QString &text) const
{
    PickRows out;
    for (qsizetype i = 0; i <= size(); ++i) {
        if (i == row)
            out.append(id, text);
        if (i < size())
            out.append(idAt(i), textAt(i));
    }
    return out;
}

PickRows PickRows::removed(qsizetype row) const
{
    PickRows out;
    for (qsizetype i = 0; i < size(); ++i)
        if (i != row)
            out.append(idAt(i), textAt(i));
    return out;
}

PickRows PickRows::reversed() const
{
    PickRows out;
    for (qsizetype i = size() - 1; i >= 0; --i)
        out.append(idAt(i), textAt(i));
    return out;
}

QString PickRows::textAt(qsizetype row) const
{
    const qsizetype start = row == 0 ? 0 : ends_[row - 1];
    return QString::fromUtf8(text_.constData() + start, ends_[row] - start);
}

bool PickListModel::setRows(PickRows rows)
{
    // A refill after a dialog that changed nothing leaves the box and its view alone.
    if (rows == rows_ && pages_.atEnd() && before_.atEnd())
        return false;
    beginResetModel();
    rows_ = std::move(rows);
    pages_ = {};
    before_ = {};
    endResetModel();
    return true;
}

bool PickListModel::setPages(KeysetPages pages)
{
    PickRows first;
    pages.readPage([&first](const RowCursor &rows) { first.append(rows, 1); });
    // Only the first page is compared: a list read further down is read anew from the top.
    if (first == rows_ && pages.atEnd() == pages_.atEnd() && before_.atEnd())
        return false;
    beginResetModel();
    rows_ = std::move(first);
    pages_ = std::move(pages);
    before_ = {};
    endResetModel();
    return true;
}

bool PickListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !pages_.atEnd();
}

void PickListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    PickRows more;
    pages_.readPage([&more](const RowCursor &rows) { more.append(rows, 1); });
    if (more.size() == 0)
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + more.size() - 1));
    rows_.append(more);
    endInsertRows();
}

int PickListModel::fetchBefore()
{
    if (!canFetchBefore())
        return 0;
    PickRows above;
    before_.readPage([&above](const RowCursor &rows) { above.append(rows, 1); });
    const int count = int(above.size());
    if (count == 0)
        return 0;
    beginInsertRows({}, 0, count - 1);
    above = above.reversed();
    above.append(rows_);
    rows_ = std::move(above);
    endInsertRows();
    return count;
}

QModelIndexList PickListModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                     Qt::MatchFlags flags) const
{
    auto *self = const_cast<PickListModel *>(this);
    // Rows put on top move the start down with them.
    int startRow = start.row();
    while (self->canFetchBefore())
        startRow += self->fetchBefore();
    while (self->canFetchMore())
        self->fetchMore();
    return QAbstractListModel::match(start.isValid() ? index(startRow) : start, role, value, hits, flags);
}

int PickListModel::rowOfId(int id)
{
    if (const qsizetype row = rows_.rowOfId(id); row >= 0)
        return int(row);
    if (pages_.atEnd() && before_.atEnd())
        return -1;
    // The list is opened anew at the entry: a page above it, read upwards, and a page below.
    KeysetPages after = pages_;
    PickRows found;
    if (!after.seek(id, [&found](const RowCursor &rows) { found.append(rows, 1); }))
        return -1;
    KeysetPages before = after.opposite();
    PickRows rows;
    before.readPage([&rows](const RowCursor &row) { rows.append(row, 1); });
    rows = rows.reversed();
    const int row = int(rows.size());
    rows.append(found);
    after.readPage([&rows](const RowCursor &more) { rows.append(more, 1); });
    beginResetModel();
    rows_ = std::move(rows);
    pages_ = std::move(after);
    before_ = std::move(before);
    endResetModel();
    return row;
}

void PickListModel::changeEntry(int id, const std::optional<std::pair<QString, QString>> &textAndKey)
{
    if (const int row = rows_.rowOfId(id); row >= 0) {
        beginRemoveRows({}, row, row);
        rows_ = rows_.removed(row);
        endRemoveRows();
    }
    // Both ends must have been read past its place: one belongs above or below what is shown.
    if (!textAndKey || !pages_.covers(textAndKey->second, id) || !before_.covers(textAndKey->second, id))
        return;
    // The entries are in the order of their keys, then their ids.
    const std::pair<QString, int> wanted(textAndKey->second, id);
    qsizetype low = 0, high = rows_.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (std::pair<QString, int>(SortKey::polish(rows_.textAt(mid)), rows_.idAt(mid)) < wanted)
            low = mid + 1;
        else
            high = mid;
    }
    beginInsertRows({}, int(low), int(low));
    rows_ = rows_.inserted(low, id, textAndKey->first);
    endInsertRows();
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
