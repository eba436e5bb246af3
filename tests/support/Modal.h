#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Runs the step on the modal window with the given object name once it is up (a dialog opened
// with exec()); fails the test when it never comes.
inline void whenModal(const QString &name, std::function<void(QWidget *)> step)
{
    auto *poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->objectName() == name) {
            poll->stop();
            poll->deleteLater();
            step(w);
        } else if (++*tries > 1000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "window " << name.toStdString() << " never shown";
        }
    });
    poll->start(5);
}
