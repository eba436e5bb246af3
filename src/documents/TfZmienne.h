#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;

// The list of template placeholders. A double click puts the bare placeholder on the clipboard
// (for pasting into a template) and closes the window. Lives as long as the program.
class TfZmienne : public QWidget {
    Q_OBJECT
public:
    explicit TfZmienne(QWidget *parent = nullptr);

    static const QStringList &items();
    // The item's text up to and including the first "]", or the whole text without one.
    static QString placeholderOf(const QString &item);

    void copySelected();

private:
    QListWidget *list_ = nullptr;
};
