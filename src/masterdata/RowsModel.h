#pragma once

#include "masterdata/KeysetPages.h"
#include "platform/widgets/RowsAbove.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

class QSqlQuery;
class RowCursor;

// The entries of a pick list: a text and the row id it carries, in the order given.
struct PickItem {
    int id = 0;
    QString text;
};

// Puts pick-list entries in Polish alphabetical order, by the same sort key the clients store;
// for the vehicles' pick lists of a few hundred entries.
void sortPolish(QVector<PickItem> &items);

// Rows end to end: the ids, and the texts in one UTF-8 buffer, copied straight from the engine's
// answer; a text becomes a QString only when it is shown. A pick list's entry has one text, a
// list window's row one for each of its columns but the id.
class PickRows {
public:
    PickRows() = default;
    explicit PickRows(int texts) : texts_(texts) {}
    // An entry of one text.
    void append(int id, const QString &text);
    void append(int id, const QStringList &texts);
    // The id from column 0 and the texts from the columns from firstColumn on, as the engine
    // gives them.
    void append(const RowCursor &rows, int firstColumn);
    void append(const PickRows &more);
    // The entries with one more (of one text) at the row, or without the row's entry.
    PickRows inserted(qsizetype row, int id, const QString &text) const;
    PickRows removed(qsizetype row) const;
    // The entries in the other order (a page read upwards, made to read downwards).
    PickRows reversed() const;
    qsizetype size() const { return ids_.size(); }
    int idAt(qsizetype row) const { return ids_[row]; }
    QString textAt(qsizetype row, int text = 0) const;
    int rowOfId(int id, qsizetype from = 0) const { return int(ids_.indexOf(id, from)); }
    bool operator==(const PickRows &other) const = default;

private:
    void appendRow(const PickRows &from, qsizetype row);

    int texts_ = 1;
    QVector<int> ids_;
    QByteArray text_;
    QVector<qsizetype> ends_; // where each text ends in text_
};

// Rows read from keyset pages: the next page as the view is scrolled to its end and, once the
// list was opened at a row far down, the pages above it as the view is scrolled to its top.
class PagedRowsModel : public QAbstractTableModel, public RowsAbove {
    Q_OBJECT
public:
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    bool canFetchBefore() const override { return !before_.atEnd(); }
    int fetchBefore() override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int idAt(int row) const;
    // The row carrying the id, or -1. One not read yet is read where it stands, with a page
    // above and a page below it, so the cost does not grow with the rows above it.
    int rowOfId(int id);

protected:
    // Rows of as many texts, taken from the pages' columns from textColumn on.
    PagedRowsModel(int texts, int textColumn, QObject *parent);
    // Replaces the rows and the pages that read on below and above them.
    void reset(PickRows rows, KeysetPages pages = {}, KeysetPages before = {});
    // Reads the next page of the pages.
    PickRows readPage(KeysetPages &pages) const;
    QString textAt(int row, int text) const;
    // Whether the model holds just these rows, none to read above, and more to read below as more
    // says.
    bool holds(const PickRows &rows, bool more) const;
    // The rows as one run from the top, to change in place between the model's own signals.
    PickRows &rows();

    KeysetPages pages_;  // the rows after the last one read
    KeysetPages before_; // the rows before the first one read, nearest first

private:
    // The row carrying the id among the rows read, or -1.
    int rowRead(int id) const;

    int texts_, textColumn_;
    PickRows above_; // the rows put on top, nearest first: each page above costs its own rows only
    PickRows rows_;  // the rest, from the top down
};

// Rows of a list window's grid; column 0 is the row id, kept as a number. Read whole from a query
// or page by page, so tens of thousands of rows cost no more than those shown.
class RowsModel : public PagedRowsModel {
    Q_OBJECT
public:
    explicit RowsModel(QStringList titles, QObject *parent = nullptr);

    // Replaces the rows by the answer of the query (as many columns as there are titles).
    void load(QSqlQuery &query);
    void load(RowCursor &rows);
    // Replaces the rows by the first page; the view asks for the next ones as it scrolls.
    void load(KeysetPages pages);
    void clear();

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList titles_;
};

class PickListModel : public PagedRowsModel {
    Q_OBJECT
public:
    explicit PickListModel(QObject *parent = nullptr);

    // Replaces the entries; the same entries again change nothing. Returns whether they changed.
    bool setRows(PickRows rows);
    // Replaces the entries by the first page of the pages (the text in column 1); the same
    // entries again change nothing. The list's view asks for the next pages as it scrolls.
    bool setPages(KeysetPages pages);
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A search by text (typing in a closed box) reads the rest first, so it finds entries not yet
    // shown.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;
    // Takes the change of one entry without reading the list again: the entry leaves its place
    // and, given a text and its sort key, takes the place they give it among the entries read
    // so far (one that belongs further up or down comes with a later page).
    void changeEntry(int id, const std::optional<std::pair<QString, QString>> &textAndKey);
};
