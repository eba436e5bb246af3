/*
 * Records each message and question in shown, in order, and answers questions from a queue filled
 * by answer, first in first out. A queued answer may also carry the text its question must have.
 */
#include "support/ScriptedMessages.h"

#include <cstdio>

#include <gtest/gtest.h>

void ScriptedMessages::show(Icon icon, const QString &text, const QString &caption)
{
    shown.append({icon, text, caption, false});
    // Setting DRIVANA_TEST_VERBOSE echoes each shown text to stderr.
    if (qEnvironmentVariableIsSet("DRIVANA_TEST_VERBOSE"))
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
}

bool ScriptedMessages::ask(const QString &text, bool, Icon icon, const QString &caption)
{
    shown.append({icon, text, caption, true});
    // A question with nothing queued fails the test and is answered no.
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return false;
    }
    const Answer a = answers_.dequeue();
    if (!a.expected.isEmpty()) {
        EXPECT_EQ(text.toStdString(), a.expected.toStdString());
    }
    return a.yes;
}

void ScriptedMessages::answer(bool yes, const QString &expectedText)
{
    answers_.enqueue({yes, expectedText});
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out << s.text;
    return out;
}
