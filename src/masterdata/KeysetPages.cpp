#include "masterdata/KeysetPages.h"

#include "data/Database.h"
#include "data/RowCursor.h"

#include <algorithm>

KeysetPages::KeysetPages(Database &db, QString selectWhere, QVariantList values, QString keyColumn, int keyIndex,
                         QString idColumn, int pageSize)
        : db_(&db), selectWhere_(std::move(selectWhere)), keyColumn_(std::move(keyColumn)),
          idColumn_(std::move(idColumn)), values_(std::move(values)), keyIndex_(keyIndex),
          pageSize_(std::max(1, pageSize))
{}

QString KeysetPages::statement() const
{
    QString sql = selectWhere_;
    if (started_) {
        // "key >= last" is a range the index seeks to; the rest steps over the rows of the same key
        // already read.
        sql += keyColumn_.isEmpty() ? QStringLiteral(" AND %1 > ?").arg(idColumn_)
                                    : QStringLiteral(" AND %1 >= ? AND (%1 > ? OR %2 > ?)").arg(keyColumn_, idColumn_);
    }
    const QString order = keyColumn_.isEmpty() ? idColumn_ : keyColumn_ + QStringLiteral(", ") + idColumn_;
    return sql + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ") + QString::number(pageSize_);
}

QVariantList KeysetPages::values() const
{
    QVariantList values = values_;
    if (started_) {
        if (!keyColumn_.isEmpty()) {
            const QString key = QString::fromUtf8(lastKey_);
            values << key << key;
        }
        values << lastId_;
    }
    return values;
}

int KeysetPages::readPage(const std::function<void(const RowCursor &)> &take)
{
    if (atEnd())
        return 0;
    RowCursor rows = db_->openCursor(statement(), values());
    int read = 0;
    while (rows.next()) {
        take(rows);
        lastId_ = rows.integer(0);
        if (!keyColumn_.isEmpty()) {
            lastKey_.clear();
            rows.appendUtf8(keyIndex_, lastKey_);
        }
        ++read;
    }
    started_ = started_ || read > 0;
    atEnd_ = read < pageSize_;
    return read;
}
