/*
 * Calls a column layout function with the new width each time a scroll area's viewport, or the
 * scroll area itself, is resized. The fitter is a child of the watched widget, so it is deleted
 * with it.
 */
#include "platform/widgets/ColumnFitter.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QWidget>

ColumnFitter::ColumnFitter(QWidget *watched, std::function<void(int width)> layout)
        : QObject(watched), watched_(watched), layout_(std::move(layout))
{
    watched->installEventFilter(this);
}

ColumnFitter *ColumnFitter::install(QAbstractScrollArea *grid, std::function<void(int width)> layout, Measure measure)
{
    // InnerArea measures the viewport, which excludes the frame and scroll bars.
    QWidget *watched = measure == Measure::InnerArea ? grid->viewport() : grid;
    return new ColumnFitter(watched, std::move(layout));
}

bool ColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the one watched widget call the layout, and the event still goes on to the
    // widget.
    if (watched == watched_ && event->type() == QEvent::Resize)
        layout_(watched_->width());
    return QObject::eventFilter(watched, event);
}
