#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Uwagi": the free notes of a car or trailer, edited in a box of their own.
class TfUwagi : public QDialog {
    Q_OBJECT
public:
    explicit TfUwagi(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const;

private:
    QPlainTextEdit *memo_;
};
