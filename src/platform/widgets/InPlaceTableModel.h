#pragma once

#include <QAbstractTableModel>
#include <QVector>
#include <functional>

// A table model whose rows are read again as a whole and put in place of the old ones without a
// reset: the view keeps its layout and repaints only the rows announced as changed.
class InPlaceTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

protected:
    // Goes from oldCount rows to newCount: the tail that is new or gone is inserted or removed,
    // and of the rows both hold only the runs marked in changed are announced. swap() puts the
    // new rows in place; it runs between the announcements of the tail.
    void replaceRows(int oldCount, int newCount, const QVector<bool> &changed, const std::function<void()> &swap);
};
