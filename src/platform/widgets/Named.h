#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QString>

// Gives a control the name by which the program and its tests find it.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Adds a "label: box [extra]" row to a dialog's grid and returns the next free row.
inline int addFormRow(QGridLayout *grid, int row, const QString &label, QWidget *box, QWidget *extra = nullptr)
{
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, 0);
    grid->addWidget(box, row, 1);
    if (extra)
        grid->addWidget(extra, row, 2);
    return row + 1;
}
