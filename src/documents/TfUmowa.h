#pragma once

#include <QWidget>

class QTextDocument;
class QTextEdit;

// The hidden work editor in which documents are assembled before printing. Created at start-up,
// never shown; its content stays until the next document replaces it.
class TfUmowa : public QWidget {
    Q_OBJECT
public:
    explicit TfUmowa(QWidget *parent = nullptr);

    QTextEdit *editor() const { return reUmowa_; }
    QTextDocument *document() const;

private:
    QTextEdit *reUmowa_ = nullptr;
};
