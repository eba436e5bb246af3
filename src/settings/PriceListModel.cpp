/*
 * Presents the rates or the fees of a RateFeeEditor as a read-only table, reading the editor
 * afresh for every cell. Rates have 7 columns and fees 3; column 0 holds the line's marker and is
 * hidden in the view. The table always has at least one row, which is blank when the list is
 * empty. After the editor's list changes, refresh() makes the views ask again.
 */
#include "settings/PriceListModel.h"

#include "settings/RateFeeEditor.h"

#include <QHeaderView>
#include <QTableView>

PriceListModel::PriceListModel(const RateFeeEditor &editor, Kind kind, QObject *parent)
        : QAbstractTableModel(parent), editor_(editor), kind_(kind)
{}

void PriceListModel::attachTo(QTableView *view)
{
    // The model is set first, so the hidden column and the header settings apply to its columns.
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setHighlightSections(false);
    // A hidden section stays hidden whatever the operator does with the others.
    view->setColumnHidden(0, true);
}

void PriceListModel::refresh()
{
    // Nothing is cached, so an empty reset is enough for the views to query everything again.
    beginResetModel();
    endResetModel();
}

int PriceListModel::dataRows() const
{
    return int(kind_ == Kind::Rates ? editor_.rates().size() : editor_.fees().size());
}

int PriceListModel::rowCount(const QModelIndex &parent) const
{
    // An empty list still shows one row, and text() leaves it blank. For example, 0 fees gives 1
    // row and 2 fees gives 2 rows.
    return parent.isValid() ? 0 : qMax(1, dataRows());
}

int PriceListModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return kind_ == Kind::Rates ? 7 : 3;
}

QString PriceListModel::text(int row, int column) const
{
    // This also covers the blank row shown for an empty list.
    if (row >= dataRows())
        return {};
    if (kind_ == Kind::Rates) {
        const RateLine &line = editor_.rates().at(row);
        switch (column) {
        case 0: return QString::number(line.marker);
        case 1: return line.entry.group;
        case 2: return line.entry.period;
        case 3: return line.entry.price;
        case 4: return line.entry.deposit;
        case 5: return line.entry.limit;
        case 6: return line.entry.overLimit;
        }
        return {};
    }
    const FeeLine &line = editor_.fees().at(row);
    switch (column) {
    case 0: return QString::number(line.marker);
    case 1: return line.entry.title;
    case 2: return line.entry.amount;
    }
    return {};
}

QVariant PriceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        // Numeric columns are right-aligned: for rates the price, deposit, limit and over-limit
        // columns (3 to 6), for fees the amount column (2).
        const bool number = kind_ == Kind::Rates ? index.column() >= 3 : index.column() == 2;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

QVariant PriceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *rateTitles[] = {"id",     "Grupa pojazdów", "Czas",          "Stawka za dobę",
                                       "Kaucja", "Limit km",       "Km ponad limit"};
    static const char *feeTitles[] = {"id", "Tytuł", "Kwota"};
    // Bounds the index into the title table of the current kind: 0 to 6 for rates, 0 to 2 for
    // fees.
    if (section < 0 || section >= columnCount())
        return {};
    return QString::fromUtf8(kind_ == Kind::Rates ? rateTitles[section] : feeTitles[section]);
}
