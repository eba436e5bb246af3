/*
 * Walks a list in pages by keeping the position of the last row read, its sort key and its id.
 * statement() and values() turn that position into the next page's query, and readPage, readRows
 * and seek run it and move the position on. opposite() and openAt() copy the state to read the
 * other way from a row. A page with fewer rows than the page size marks the end, so a last page
 * that is exactly full costs one more read, which comes back empty.
 */
#include "masterdata/KeysetPages.h"

#include "data/Database.h"
#include "data/RowCursor.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <utility>

KeysetPages::KeysetPages(Database &db, QString selectWhere, QVariantList values, QString keyColumn, int keyIndex,
                         QString idColumn, int pageSize)
        : db_(&db), selectWhere_(std::move(selectWhere)), keyColumn_(std::move(keyColumn)),
          idColumn_(std::move(idColumn)), values_(std::move(values)), keyIndex_(keyIndex),
          pageSize_(std::max(1, pageSize))
{}

QString KeysetPages::statement() const
{
    QString sql = selectWhere_;
    const QLatin1String after(descending_ ? "<" : ">");
    // Example: with key KOWAL and id 17 last read, ascending, the page asks for key >= KOWAL AND
    // (key > KOWAL OR id > 17). Descending turns each > into <, and without a key column only the
    // id is compared.
    if (started_) {
        // "key >= last" is a range the index seeks to; the rest steps over the rows of the same key
        // already read.
        sql += keyColumn_.isEmpty()
                   ? QStringLiteral(" AND %1 %2 ?").arg(idColumn_, after)
                   : QStringLiteral(" AND %1 %3= ? AND (%1 %3 ? OR %2 %3 ?)").arg(keyColumn_, idColumn_, after);
    }
    const QString direction = descending_ ? QStringLiteral(" DESC") : QString();
    const QString order = keyColumn_.isEmpty() ? idColumn_ + direction
                                               : keyColumn_ + direction + QStringLiteral(", ") + idColumn_ + direction;
    return sql + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ") + QString::number(pageSize_);
}

QVariantList KeysetPages::values() const
{
    QVariantList values = values_;
    // The values follow the placeholders of statement(): the key twice, for its >= test and its
    // strict test, then the id. The first page adds none.
    if (started_) {
        if (!keyColumn_.isEmpty()) {
            const QString key = QString::fromUtf8(lastKey_);
            values << key << key;
        }
        values << lastId_;
    }
    return values;
}

bool KeysetPages::covers(const QString &key, qint64 id) const
{
    if (atEnd())
        return true;
    if (!started_)
        return false;
    // The keys hold plain characters, so they compare here as the engine orders them.
    int order = keyColumn_.isEmpty() ? 0 : key.compare(QString::fromUtf8(lastKey_));
    if (order == 0)
        order = id < lastId_ ? -1 : (id > lastId_ ? 1 : 0);
    // Ascending, a row at or before the last one read is covered; descending, one at or after it.
    return descending_ ? order >= 0 : order <= 0;
}

void KeysetPages::passed(const RowCursor &row)
{
    lastId_ = row.integer(0);
    if (!keyColumn_.isEmpty()) {
        lastKey_.clear();
        row.appendUtf8(keyIndex_, lastKey_);
    }
}

bool KeysetPages::seek(qint64 id, const std::function<void(const RowCursor &)> &take)
{
    if (db_ == nullptr)
        return false;
    QVariantList values = values_;
    values << id;
    // Only the row with the id is asked for, inside the statement's own WHERE, so a row that the
    // statement filters out is not found.
    RowCursor row = db_->openCursor(selectWhere_ + QStringLiteral(" AND %1 = ?").arg(idColumn_), values);
    if (!row.next())
        return false;
    take(row);
    passed(row);
    started_ = true;
    atEnd_ = false;
    return true;
}

KeysetPages KeysetPages::opposite() const
{
    KeysetPages other = *this;
    other.descending_ = !descending_;
    // From the top (or the bottom) the other way there is nothing.
    other.atEnd_ = !started_;
    return other;
}

bool KeysetPages::openAt(qint64 id, const std::function<void(const RowCursor &)> &above,
                         const std::function<void(const RowCursor &)> &below, KeysetPages *before)
{
    // Works on copies, so on a missing id these pages are left as they were. before is written
    // through, so it must point to an object.
    KeysetPages after = *this;
    if (!after.seek(id, below))
        return false;
    // The opposite pages start from the sought row, so the page above does not repeat it.
    KeysetPages up = after.opposite();
    up.readPage(above);
    after.readPage(below);
    *this = std::move(after);
    *before = std::move(up);
    return true;
}

int KeysetPages::readPage(const std::function<void(const RowCursor &)> &take)
{
    if (atEnd())
        return 0;
    RowCursor rows = db_->openCursor(statement(), values());
    int read = 0;
    while (rows.next()) {
        take(rows);
        passed(rows);
        ++read;
    }
    started_ = started_ || read > 0;
    atEnd_ = read < pageSize_;
    return read;
}

report::Rows KeysetPages::readRows()
{
    if (atEnd())
        return {};
    // The same query as readPage, but each row becomes a map of column names to values. A query
    // that is not active yields no rows and so marks the end.
    QSqlQuery q = db_->OpenQuery(statement(), values());
    report::Rows rows;
    while (q.isActive() && q.next()) {
        const QSqlRecord record = q.record();
        report::Row row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        rows.append(row);
        lastId_ = record.value(0).toLongLong();
        if (!keyColumn_.isEmpty())
            lastKey_ = record.value(keyIndex_).toString().toUtf8();
    }
    started_ = started_ || !rows.isEmpty();
    atEnd_ = rows.size() < pageSize_;
    return rows;
}

std::function<report::Rows(bool *more)> rowPages(KeysetPages pages)
{
    // The pages live inside the closure, so each call goes on from where the previous one stopped.
    return [pages = std::move(pages)](bool *more) mutable {
        report::Rows rows = pages.readRows();
        *more = !pages.atEnd();
        return rows;
    };
}
