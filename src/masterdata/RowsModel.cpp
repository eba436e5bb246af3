/*
 * Holds list rows compactly and serves them to Qt views while reading them in pages. PickRows
 * packs the ids and texts into flat arrays. PagedRowsModel joins a block read upwards (above_,
 * nearest first) and a block read downwards (rows_), each fed by its own KeysetPages, and maps
 * view rows across both. RowsModel shows an id column plus texts for the register grids.
 * PickListModel shows one text with the id under Qt::UserRole and inserts or removes single
 * entries in key order.
 */
#include "masterdata/RowsModel.h"

#include "data/Database.h"
#include "data/RowCursor.h"
#include "data/SortKey.h"

#include <QSqlQuery>
#include <algorithm>
#include <vector>

// Adds exactly one text cell. ends_ records where each cell's bytes stop in the shared buffer.
void PickRows::append(int id, const QString &text)
{
    ids_.append(id);
    text_ += text.toUtf8();
    ends_.append(text_.size());
}

void PickRows::append(int id, const QStringList &texts)
{
    ids_.append(id);
    // Missing texts are stored empty and extra ones are ignored, so the row gets texts_ cells.
    for (int t = 0; t < texts_; ++t) {
        text_ += texts.value(t).toUtf8();
        ends_.append(text_.size());
    }
}

void PickRows::append(const RowCursor &rows, int firstColumn)
{
    ids_.append(int(rows.integer(0)));
    // The text columns are copied as UTF-8 straight into the buffer, starting at firstColumn.
    for (int t = 0; t < texts_; ++t) {
        rows.appendUtf8(firstColumn + t, text_);
        ends_.append(text_.size());
    }
}

void PickRows::append(const PickRows &more)
{
    // Page after page: the buffers grow by doubling, not by a page's worth each time, so reading
    // far down a long list copies each entry a few times only.
    if (text_.capacity() < text_.size() + more.text_.size()) {
        // Example: 1000 bytes held with room for 1000, and 300 bytes coming, reserves 2600.
        text_.reserve(2 * (text_.size() + more.text_.size()));
        ids_.reserve(2 * (ids_.size() + more.ids_.size()));
        ends_.reserve(2 * (ends_.size() + more.ends_.size()));
    }
    // The other rows' end offsets count from the start of their own buffer, so each is shifted by
    // the bytes already held here.
    const qsizetype offset = text_.size();
    ids_ += more.ids_;
    text_ += more.text_;
    ends_.reserve(ends_.size() + more.ends_.size());
    for (qsizetype end : more.ends_)
        ends_.append(offset + end);
}

void PickRows::appendRow(const PickRows &from, qsizetype row)
{
    ids_.append(from.ids_[row]);
    // Example: with two texts a row and ends 3, 5, 9, 12, row 1 covers bytes 5 to 12. Appended to
    // a 10-byte buffer, the offset is 5 and the new ends are 14 and 17.
    const qsizetype first = row * from.texts_;
    const qsizetype start = first == 0 ? 0 : from.ends_[first - 1];
    const qsizetype last = first + from.texts_;
    const qsizetype end = last == 0 ? 0 : from.ends_[last - 1];
    const qsizetype offset = text_.size() - start;
    text_.append(from.text_.constData() + start, end - start);
    for (int t = 0; t < from.texts_; ++t)
        ends_.append(from.ends_[first + t] + offset);
}

PickRows PickRows::inserted(qsizetype row, int id, const QString &text) const
{
    PickRows out(texts_);
    // Runs one step past the last row, so row == size() puts the entry last. Each call copies the
    // whole list.
    for (qsizetype i = 0; i <= size(); ++i) {
        if (i == row)
            out.append(id, text);
        if (i < size())
            out.appendRow(*this, i);
    }
    return out;
}

PickRows PickRows::removed(qsizetype row) const
{
    PickRows out(texts_);
    for (qsizetype i = 0; i < size(); ++i)
        if (i != row)
            out.appendRow(*this, i);
    return out;
}

PickRows PickRows::reversed() const
{
    PickRows out(texts_);
    for (qsizetype i = size() - 1; i >= 0; --i)
        out.appendRow(*this, i);
    return out;
}

QString PickRows::textAt(qsizetype row, int text) const
{
    // Cell n's bytes run from the end of cell n-1 (0 for the first cell) to its own end.
    const qsizetype cell = row * texts_ + text;
    const qsizetype start = cell == 0 ? 0 : ends_[cell - 1];
    return QString::fromUtf8(text_.constData() + start, ends_[cell] - start);
}

PagedRowsModel::PagedRowsModel(int texts, int textColumn, QObject *parent)
        : QAbstractTableModel(parent), texts_(texts), textColumn_(textColumn), above_(texts), rows_(texts)
{}

void PagedRowsModel::reset(PickRows rows, KeysetPages pages, KeysetPages before)
{
    beginResetModel();
    // above_ is emptied because the new rows start a fresh view. Pages left at their default have
    // no database and so count as at their end.
    above_ = PickRows(texts_);
    rows_ = std::move(rows);
    pages_ = std::move(pages);
    before_ = std::move(before);
    endResetModel();
}

PickRows PagedRowsModel::readPage(KeysetPages &pages) const
{
    PickRows page(texts_);
    pages.readPage([&](const RowCursor &rows) { page.append(rows, textColumn_); });
    return page;
}

bool PagedRowsModel::holds(const PickRows &rows, bool more) const
{
    // True when nothing was read upwards, the upward pages are done, the downward pages agree on
    // whether more follow and the rows are equal; then a reset would change nothing.
    return above_.size() == 0 && before_.atEnd() && pages_.atEnd() != more && rows == rows_;
}

PickRows &PagedRowsModel::rows()
{
    if (above_.size() > 0) {
        // Folding above_ in keeps every view row where it was, so no model signals are needed.
        PickRows all = above_.reversed();
        all.append(rows_);
        rows_ = std::move(all);
        above_ = PickRows(texts_);
    }
    return rows_;
}

bool PagedRowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !pages_.atEnd();
}

void PagedRowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const PickRows more = readPage(pages_);
    if (more.size() == 0)
        return;
    const int count = rowCount();
    beginInsertRows({}, count, int(count + more.size() - 1));
    rows_.append(more);
    endInsertRows();
}

int PagedRowsModel::fetchBefore()
{
    if (!canFetchBefore())
        return 0;
    // Read upwards, the page goes on the end of the rows above, kept nearest first.
    const PickRows page = readPage(before_);
    const int count = int(page.size());
    if (count == 0)
        return 0;
    // The rows go on top and shift every shown row down by count, which callers add to any row
    // they hold.
    beginInsertRows({}, 0, count - 1);
    above_.append(page);
    endInsertRows();
    return count;
}

int PagedRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(above_.size() + rows_.size());
}

int PagedRowsModel::idAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const qsizetype above = above_.size();
    // Example: above_ holding c, b, a (nearest first) shows a at row 0 and c at row 2; row 3 is
    // rows_'s first entry.
    return row < above ? above_.idAt(above - 1 - row) : rows_.idAt(row - above);
}

QString PagedRowsModel::textAt(int row, int text) const
{
    const qsizetype above = above_.size();
    return row < above ? above_.textAt(above - 1 - row, text) : rows_.textAt(row - above, text);
}

int PagedRowsModel::rowRead(int id) const
{
    if (const int row = rows_.rowOfId(id); row >= 0)
        return int(above_.size()) + row;
    if (const int row = above_.rowOfId(id); row >= 0)
        return int(above_.size()) - 1 - row;
    return -1;
}

int PagedRowsModel::rowOfId(int id)
{
    if (const int row = rowRead(id); row >= 0)
        return row;
    // With both ends read the whole list is held, so the id is not in it.
    if (pages_.atEnd() && before_.atEnd())
        return -1;
    // The list is opened anew at the row: a page above it, read upwards, and a page below.
    KeysetPages after = pages_;
    KeysetPages before;
    PickRows above(texts_), rows(texts_);
    // Runs on a copy of the downward pages, keeping their statement, values and direction. A
    // failed openAt leaves the model untouched.
    if (!after.openAt(
            id, [&](const RowCursor &row) { above.append(row, textColumn_); },
            [&](const RowCursor &row) { rows.append(row, textColumn_); }, &before))
        return -1;
    // The upward page arrives nearest first and is reversed to sit above the sought row.
    PickRows all = above.reversed();
    all.append(rows);
    reset(std::move(all), std::move(after), std::move(before));
    // Looked up again: a view at its top may have read the rows above it already.
    return rowRead(id);
}

// The first title belongs to the id column, so the remaining titles count the texts, which are
// read from column 1.
RowsModel::RowsModel(QStringList titles, QObject *parent)
        : PagedRowsModel(int(titles.size()) - 1, 1, parent), titles_(std::move(titles))
{}

void RowsModel::load(QSqlQuery &query)
{
    PickRows rows(int(titles_.size()) - 1);
    QStringList texts;
    while (query.isActive() && query.next()) {
        texts.clear();
        for (int c = 1; c < titles_.size(); ++c)
            texts << query.value(c).toString();
        // The id comes from column 0 as an int; every other value is kept as text.
        rows.append(query.value(0).toInt(), texts);
    }
    reset(std::move(rows));
}

void RowsModel::load(RowCursor &cursor)
{
    PickRows rows(int(titles_.size()) - 1);
    while (cursor.next())
        rows.append(cursor, 1);
    reset(std::move(rows));
}

void RowsModel::load(KeysetPages pages)
{
    // No upward pages are given, so this list shows from its first page down.
    PickRows first = readPage(pages);
    reset(std::move(first), std::move(pages));
}

void RowsModel::clear()
{
    reset(PickRows(int(titles_.size()) - 1));
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(titles_.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= titles_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The id is kept as a number only: its text is made when it is asked for.
    if (index.column() == 0)
        return QString::number(idAt(index.row()));
    return textAt(index.row(), index.column() - 1);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size())
        return titles_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

PickListModel::PickListModel(QObject *parent) : PagedRowsModel(1, 1, parent)
{}

// holds(rows, false) needs the current downward pages at their end, so a list with pages left to
// read is always reset.
bool PickListModel::setRows(PickRows rows)
{
    // A refill after a dialog that changed nothing leaves the box and its view alone.
    if (holds(rows, false))
        return false;
    reset(std::move(rows));
    return true;
}

bool PickListModel::setPages(KeysetPages pages)
{
    PickRows first = readPage(pages);
    // Only the first page is compared: a list read further down is read anew from the top.
    if (holds(first, !pages.atEnd()))
        return false;
    reset(std::move(first), std::move(pages));
    return true;
}

QModelIndex PickListModel::index(int row, int column, const QModelIndex &parent) const
{
    return PagedRowsModel::index(row, column, parent);
}

int PickListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QModelIndexList PickListModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                     Qt::MatchFlags flags) const
{
    auto *self = const_cast<PickListModel *>(this);
    // Rows put on top move the start down with them.
    int startRow = start.row();
    // match must see every entry, so both ends are first read to the end. Example: with start at
    // row 5, an upward page of 200 rows moves it to row 205.
    while (self->canFetchBefore())
        startRow += self->fetchBefore();
    while (self->canFetchMore())
        self->fetchMore();
    return PagedRowsModel::match(start.isValid() ? index(startRow) : start, role, value, hits, flags);
}

void PickListModel::changeEntry(int id, const std::optional<std::pair<QString, QString>> &textAndKey)
{
    // rows() folds the upward rows in, so the single search and insertion below cover every shown
    // entry.
    PickRows &entries = rows();
    if (const int row = entries.rowOfId(id); row >= 0) {
        beginRemoveRows({}, row, row);
        entries = entries.removed(row);
        endRemoveRows();
    }
    // Both ends must have been read past its place: one belongs above or below what is shown.
    if (!textAndKey || !pages_.covers(textAndKey->second, id) || !before_.covers(textAndKey->second, id))
        return;
    // The entries are in the order of their keys, then their ids.
    const std::pair<QString, int> wanted(textAndKey->second, id);
    // A lower bound on (polished text, id). Example: between entries (B, 7) and (B, 9), a wanted
    // (B, 8) lands at the index of (B, 9).
    qsizetype low = 0, high = entries.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (std::pair<QString, int>(SortKey::polish(entries.textAt(mid)), entries.idAt(mid)) < wanted)
            low = mid + 1;
        else
            high = mid;
    }
    beginInsertRows({}, int(low), int(low));
    entries = entries.inserted(low, id, textAndKey->first);
    endInsertRows();
}

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return textAt(index.row(), 0);
    // The id under Qt::UserRole is what PickList::selectedId reads.
    if (role == Qt::UserRole)
        return idAt(index.row());
    return {};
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
    // Each key is made once per item, not in every comparison.
    for (PickItem &i : items)
        keyed.push_back({SortKey::polish(i.text), std::move(i)});
    // The sort is stable, so items with equal keys keep their given order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    for (size_t n = 0; n < keyed.size(); ++n)
        items[qsizetype(n)] = std::move(keyed[n].item);
}
