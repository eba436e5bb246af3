#pragma once

#include "platform/Messages.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QQueue>
#include <QString>

// Records every message and answers questions from a queue. A question with no answer
// queued fails the test.
class ScriptedMessages : public Messages {
public:
    struct Shown {
        Icon icon;
        QString text;
        QString caption;
        bool question;
    };

    void show(Icon icon, const QString &text, const QString &caption = {}) override;
    bool ask(const QString &text, bool yesIsDefault = true, Icon icon = Icon::Question,
             const QString &caption = {}) override;

    // Queue the answer to the next question; optionally the text it must be.
    void answer(bool yes, const QString &expectedText = {});
    bool allAnswered() const { return answers_.isEmpty(); }

    QList<Shown> shown;
    QStringList texts() const;
    bool saw(const QString &text) const { return texts().contains(text); }
    int count(const QString &text) const { return int(texts().count(text)); }
    void clear() { shown.clear(); }

private:
    struct Answer {
        bool yes;
        QString expected;
    };
    QQueue<Answer> answers_;
};
