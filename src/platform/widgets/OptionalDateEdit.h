#pragma once

#include "platform/Clock.h"

#include <QDate>
#include <QDateEdit>

// A date box that may also be empty. Empty is shown as blank and read as an invalid QDate,
// which the statements store as NULL. Delete or Backspace over the whole text empties it;
// typing into an empty box starts from the clock's today.
class OptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OptionalDateEdit(const Clock &clock, QWidget *parent = nullptr);

    // The date, or an invalid QDate when the box is empty.
    QDate value() const;
    // An invalid date empties the box.
    void setValue(const QDate &date);
    bool isEmpty() const;
    void clear() override;
    // Stepping an empty box starts from today rather than from the hidden marker date.
    void stepBy(int steps) override;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static QDate emptyMarker();
    const Clock &clock_;
};
