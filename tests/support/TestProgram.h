#pragma once

#include "data/AppContext.h"
#include "data/Database.h"
#include "platform/Clock.h"
#include "support/ScriptedMessages.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

// A temporary program folder with a real, empty database in Baza/, scripted messages and a
// fixed clock (18.05.2025 10:00 unless set otherwise).
class TestProgram {
public:
    TestProgram();
    ~TestProgram();

    AppContext &ctx() { return ctx_; }
    Database &db() { return *db_; }
    ScriptedMessages &messages() { return messages_; }
    FixedClock &clock() { return clock_; }
    const RuntimeFolders &folders() const { return ctx_.folders; }

    // Runs a statement that must succeed (test set-up).
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant value(const QString &sql, const QVariantList &values = {});

private:
    QTemporaryDir dir_;
    ScriptedMessages messages_;
    FixedClock clock_;
    std::unique_ptr<Database> db_;
    AppContext ctx_;
};
