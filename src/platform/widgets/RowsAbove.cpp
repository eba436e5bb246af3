/*
 * These helpers serve models that read rows above their first one. One drains every pending read
 * in both directions. The other hooks a view's scroll bar so that reaching the top reads a page
 * above and keeps the former top row in sight.
 */
#include "platform/widgets/RowsAbove.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QPoint>
#include <QScrollBar>
#include <algorithm>

void RowsAbove::readWhole(QAbstractItemModel *model)
{
    if (auto *above = dynamic_cast<RowsAbove *>(model))
        while (above->canFetchBefore())
            above->fetchBefore();
    while (model && model->canFetchMore({}))
        model->fetchMore({});
}

void RowsAbove::readAtTop(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    auto *above = dynamic_cast<RowsAbove *>(model);
    if (above == nullptr)
        return;
    // The model is the connection's context object, so the connection ends when the model is
    // destroyed.
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, model, [view, model, above](int value) {
        if (value != view->verticalScrollBar()->minimum() || !above->canFetchBefore())
            return;
        // The top index is taken before the fetch because the rows shift down by the number added;
        // for example, top row 0 with 5 added scrolls to row 5.
        const QModelIndex top = view->indexAt(QPoint(1, 1));
        const int added = above->fetchBefore();
        if (added == 0)
            return;
        // The scroll range must take in the new rows first, or the view would stop short of them.
        view->doItemsLayout();
        view->scrollTo(model->index(std::max(0, top.row()) + added, std::max(0, top.column())),
                       QAbstractItemView::PositionAtTop);
    });
}
