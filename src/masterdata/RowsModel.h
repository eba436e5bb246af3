#pragma once

#include "masterdata/KeysetPages.h"
#include "platform/widgets/InPlaceTableModel.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

class QSqlQuery;
class RowCursor;

// Rows of a list window's grid, read once from a query and held in memory; column 0 is the row
// id. The texts are kept end to end in one UTF-8 buffer and made into QStrings only for the rows
// on the screen, so tens of thousands of rows load about as fast as the engine reads them.
class RowsModel : public InPlaceTableModel {
    Q_OBJECT
public:
    explicit RowsModel(QStringList titles, QObject *parent = nullptr);

    // Replaces the rows by the answer of the query (as many columns as there are titles).
    void load(QSqlQuery &query);
    void load(RowCursor &rows);
    // Replaces the rows by the first page; the view asks for the next ones as it scrolls. Rows
    // that stay as they were are not announced, so the view repaints only the changed ones.
    void load(KeysetPages pages);
    void clear();

    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int idAt(int row) const;
    // The row carrying the id, or -1; reads on page by page until it is found.
    int rowOfId(int id);

private:
    void append(const RowCursor &rows);
    static void appendRow(const RowCursor &rows, int columns, QVector<int> &ids, QByteArray &text,
                          QVector<qsizetype> &ends);

    QStringList titles_;
    KeysetPages pages_;
    QVector<int> ids_;
    QByteArray text_;         // every cell's text but the id's, row by row
    QVector<qsizetype> ends_; // where each cell's text ends in text_
};

// The entries of a pick list: a text and the row id it carries, in the order given.
struct PickItem {
    int id = 0;
    QString text;
};

// Puts pick-list entries in Polish alphabetical order, by the same sort key the clients store;
// for the vehicles' pick lists of a few hundred entries.
void sortPolish(QVector<PickItem> &items);

// Pick-list entries end to end: the ids, and the texts in one UTF-8 buffer, copied straight from
// the engine's answer; a text becomes a QString only when it is shown.
class PickRows {
public:
    void append(int id, const QString &text);
    // The id from column 0 and the text from the column, as the engine gives it.
    void append(const RowCursor &rows, int textColumn);
    void append(const PickRows &more);
    // The entries with one more at the row, or without the row's entry.
    PickRows inserted(qsizetype row, int id, const QString &text) const;
    PickRows removed(qsizetype row) const;
    // The entries in the other order (a page read upwards, made to read downwards).
    PickRows reversed() const;
    qsizetype size() const { return ids_.size(); }
    int idAt(qsizetype row) const { return ids_[row]; }
    QString textAt(qsizetype row) const;
    int rowOfId(int id, qsizetype from = 0) const { return int(ids_.indexOf(id, from)); }
    bool operator==(const PickRows &other) const = default;

private:
    QVector<int> ids_;
    QByteArray text_;
    QVector<qsizetype> ends_;
};

class PickListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the entries; the same entries again change nothing. Returns whether they changed.
    bool setRows(PickRows rows);
    // Replaces the entries by the first page of the pages (the text in column 1); the same
    // entries again change nothing. The list's view asks for the next pages as it scrolls.
    bool setPages(KeysetPages pages);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    // Whether entries lie above the first one read, after the list was opened at an entry far
    // down; fetchBefore puts the next page of them on top and returns how many it put.
    bool canFetchBefore() const { return !before_.atEnd(); }
    int fetchBefore();
    // A search by text (typing in a closed box) reads the rest first, so it finds entries not yet
    // shown.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;
    int idAt(int row) const;
    // The entry carrying the id, or -1. One not read yet is read where it stands, with a page
    // before and a page after it, so the cost does not grow with the entries above it.
    int rowOfId(int id);
    // Takes the change of one entry without reading the list again: the entry leaves its place
    // and, given a text and its sort key, takes the place they give it among the entries read
    // so far (one that belongs further up or down comes with a later page).
    void changeEntry(int id, const std::optional<std::pair<QString, QString>> &textAndKey);

private:
    PickRows rows_;
    KeysetPages pages_;  // the entries after the last one read
    KeysetPages before_; // the entries before the first one read, nearest first
};
