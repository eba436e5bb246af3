#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QToolButton;

// Pages chosen by a row of tab buttons that wraps onto further rows when the captions do not fit,
// so every caption stays in sight (a tab bar would scroll them away).
class TabRows : public QWidget {
    Q_OBJECT
public:
    explicit TabRows(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QString &caption);
    int count() const;
    QString tabText(int index) const;
    QWidget *widget(int index) const;
    QToolButton *tabButton(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

signals:
    void currentChanged(int index);

private:
    QWidget *bar_;
    QButtonGroup *group_;
    QStackedWidget *pages_;
    QList<QToolButton *> buttons_;
};
