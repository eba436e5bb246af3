#pragma once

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

    bool atEnd() const { return db_ == nullptr || atEnd_; }
    // Reads the next page, handing each row to take; returns how many rows it read.
    int readPage(const std::function<void(const RowCursor &)> &take);
    // The statement and values of the next page.
    QString statement() const;
    QVariantList values() const;

private:
    Database *db_ = nullptr;
    QString selectWhere_, keyColumn_, idColumn_;
    QVariantList values_;
    int keyIndex_ = -1;
    int pageSize_ = 200;
    bool started_ = false, atEnd_ = false;
    QByteArray lastKey_;
    qint64 lastId_ = 0;
};
