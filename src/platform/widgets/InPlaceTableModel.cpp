/*
 * Swaps a table's rows in place, announcing only the tail that is inserted or removed and the runs
 * of changed rows, so views keep their layout.
 */
#include "platform/widgets/InPlaceTableModel.h"

void InPlaceTableModel::replaceRows(int oldCount, int newCount, const QVector<bool> &changed,
                                    const std::function<void()> &swap)
{
    if (newCount < oldCount)
        beginRemoveRows({}, newCount, oldCount - 1);
    else if (newCount > oldCount)
        beginInsertRows({}, oldCount, newCount - 1);
    swap();
    if (newCount < oldCount)
        endRemoveRows();
    else if (newCount > oldCount)
        endInsertRows();

    const int lastColumn = columnCount() - 1;
    // Neighbouring changed rows go out as one signal; for example, changed = {0,1,1,0,1} yields
    // rows 1 to 2, then row 4.
    for (int row = 0; row < changed.size(); ++row) {
        if (!changed[row])
            continue;
        int last = row;
        while (last + 1 < changed.size() && changed[last + 1])
            ++last;
        emit dataChanged(index(row, 0), index(last, lastColumn));
        row = last;
    }
}
