#pragma once

#include <QObject>
#include <functional>

class QAbstractScrollArea;

// The one way a list window fits its columns to the room it has: the window's layout sets the
// grid's size after the window's own, so a window's resizeEvent comes too early. The fitter
// watches the grid's inner area (or, for grids that share out their outer width, the grid itself)
// and hands every new width to the window's own layout of its columns.
class ColumnFitter : public QObject {
    Q_OBJECT
public:
    enum class Measure { InnerArea, WholeGrid };

    static ColumnFitter *install(QAbstractScrollArea *grid, std::function<void(int width)> layout,
                                 Measure measure = Measure::InnerArea);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ColumnFitter(QWidget *watched, std::function<void(int width)> layout);
    QWidget *watched_;
    std::function<void(int width)> layout_;
};
