#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box the operator sees goes through this service, so that tests can
// read what was shown and answer the questions.
class Messages {
public:
    enum class Icon { Information, Warning, Error, Question };

    virtual ~Messages() = default;

    // A message with an OK button. An empty caption means the application title.
    virtual void show(Icon icon, const QString &text, const QString &caption = {}) = 0;
    // A Yes/No question; returns true for Yes.
    virtual bool ask(const QString &text, bool yesIsDefault = true, Icon icon = Icon::Question,
                     const QString &caption = {}) = 0;

    void inform(const QString &text) { show(Icon::Information, text); }
    void warn(const QString &text) { show(Icon::Warning, text); }
    void error(const QString &text) { show(Icon::Error, text); }

    static QString applicationTitle() { return QStringLiteral("Drivana"); }
};

// The real message boxes. "\r" in a text is a line break.
class DialogMessages : public Messages {
public:
    void show(Icon icon, const QString &text, const QString &caption = {}) override;
    bool ask(const QString &text, bool yesIsDefault = true, Icon icon = Icon::Question,
             const QString &caption = {}) override;
};

// Keeps what was said, for a step run without windows (the install step, a copy of the
// tables); questions are answered No.
class CollectedMessages : public Messages {
public:
    void show(Icon, const QString &text, const QString & = {}) override { texts << text; }
    bool ask(const QString &, bool, Icon, const QString &) override { return false; }
    QString said() const { return texts.join(QLatin1Char('\n')).replace(QLatin1Char('\r'), QLatin1Char(' ')); }
    QStringList texts;
};

// Passes every message on, except while held: then messages wait and are shown, in their order,
// on release. A question while held releases the waiting messages first, so the operator sees
// everything in the order it was raised. Start-up holds the messages while the splash is up.
class HeldMessages : public Messages {
public:
    explicit HeldMessages(Messages &target) : target_(target) {}

    void hold() { held_ = true; }
    void release();

    void show(Icon icon, const QString &text, const QString &caption = {}) override;
    bool ask(const QString &text, bool yesIsDefault = true, Icon icon = Icon::Question,
             const QString &caption = {}) override;

private:
    struct Waiting {
        Icon icon;
        QString text, caption;
    };
    Messages &target_;
    bool held_ = false;
    QList<Waiting> waiting_;
};
