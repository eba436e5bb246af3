#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;
class RowCursor;

// Rows of a list window's grid, read once from a query and held in memory; column 0 is the row
// id. The texts are kept end to end in one UTF-8 buffer and made into QStrings only for the rows
// on the screen, so tens of thousands of rows load about as fast as the engine reads them.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowsModel(QStringList titles, QObject *parent = nullptr);

    // Replaces the rows by the answer of the query (as many columns as there are titles).
    void load(QSqlQuery &query);
    void load(RowCursor &rows);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int idAt(int row) const;
    // The row carrying the id, or -1.
    int rowOfId(int id) const;

private:
    QStringList titles_;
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
    qsizetype size() const { return ids_.size(); }
    int idAt(qsizetype row) const { return ids_[row]; }
    QString textAt(qsizetype row) const;
    int rowOfId(int id) const { return int(ids_.indexOf(id)); }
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
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int idAt(int row) const;
    int rowOfId(int id) const { return rows_.rowOfId(id); }

private:
    PickRows rows_;
};
