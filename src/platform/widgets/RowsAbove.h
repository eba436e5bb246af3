#pragma once

class QAbstractItemModel;
class QAbstractItemView;

// A model of a list opened at a row far down: the rows above the first one it holds are read
// a page at a time, put on top, when they are wanted.
class RowsAbove {
public:
    virtual ~RowsAbove() = default;
    virtual bool canFetchBefore() const = 0;
    // Puts the next page of the rows above on top; returns how many it put.
    virtual int fetchBefore() = 0;

    // Reads whatever the model has not read yet, above and below, so that every row is there.
    static void readWhole(QAbstractItemModel *model);
    // With a model that has rows above, the view reads them as it is scrolled to its top and
    // keeps in view the row that was at its top. Call after the view has its model.
    static void readAtTop(QAbstractItemView *view);

protected:
    RowsAbove() = default;
    RowsAbove(const RowsAbove &) = default;
    RowsAbove &operator=(const RowsAbove &) = default;
};
