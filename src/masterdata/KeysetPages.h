#pragma once

#include "platform/report/Report.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>

class Database;
class RowCursor;

// A list read page by page in a unique order (a sort key, then the id, or the id alone): each page
// holds the rows after the last one read, found through the index rather than by counting rows
// from the top, so a page costs the same however long the list. Nothing is held open between
// pages, so no transaction is kept and a server connection may come and go.
class KeysetPages {
public:
    KeysetPages() = default;
    // selectWhere: "SELECT <id>, ... FROM ... WHERE ..." with its values, without ORDER BY; the id
    // is column 0. keyColumn (may be empty) is the sort key's column name and keyIndex its column
    // in the answer; idColumn the id's column name.
    KeysetPages(Database &db, QString selectWhere, QVariantList values, QString keyColumn, int keyIndex,
                QString idColumn, int pageSize = 200);

    // Newest first: both the key and the id from the highest down.
    void setDescending(bool descending) { descending_ = descending; }

    bool atEnd() const { return db_ == nullptr || atEnd_; }
    // Whether a row of the key and the id lies among the rows read so far (or would have, had
    // it been there): false for one that a later page will bring.
    bool covers(const QString &key, qint64 id) const;
    // Reads the row carrying the id, if the statement lists it, handing it to take; the next
    // page then starts after it. Returns whether it was there.
    bool seek(qint64 id, const std::function<void(const RowCursor &)> &take);
    // The same list read the other way from where these pages stand: the rows before the last
    // one read (or sought), nearest first.
    KeysetPages opposite() const;
    // Opens the list at the row carrying the id, if the statement lists it: a page of the rows
    // above it goes to above, nearest first, then the row and a page below it to below. These
    // pages then read on below, and before is given the pages that read on above.
    bool openAt(qint64 id, const std::function<void(const RowCursor &)> &above,
                const std::function<void(const RowCursor &)> &below, KeysetPages *before);
    // Reads the next page, handing each row to take; returns how many rows it read.
    int readPage(const std::function<void(const RowCursor &)> &take);
    // Reads the next page as rows keyed by the names the statement gives its columns.
    report::Rows readRows();
    // The statement and values of the next page.
    QString statement() const;
    QVariantList values() const;

private:
    void passed(const RowCursor &row);

    Database *db_ = nullptr;
    QString selectWhere_, keyColumn_, idColumn_;
    QVariantList values_;
    int keyIndex_ = -1;
    int pageSize_ = 200;
    bool started_ = false, atEnd_ = false, descending_ = false;
    QByteArray lastKey_;
    qint64 lastId_ = 0;
};

// The pages as a reader of report rows, one page a call, saying whether more may follow (for
// RowsTableModel::setPages).
std::function<report::Rows(bool *more)> rowPages(KeysetPages pages);
