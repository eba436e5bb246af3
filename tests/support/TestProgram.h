#pragma once

#include "data/AppContext.h"
#include "data/Database.h"
#include "platform/Clock.h"
#include "support/ScriptedMessages.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

// Every suite of a file that includes this header runs on both engines (CMakeLists.txt reads the
// files). A suite that must stay on the file says so at the start of a line, with its reason:
//   FILE_ONLY_SUITE(Suite, "why the server cannot run it");
#define FILE_ONLY_SUITE(suite, reason)                                                                                 \
    static_assert(sizeof(reason) > 1 && sizeof(#suite) > 1, "a suite kept on the file says why")

// A temporary program folder with a real, empty database in Baza/, scripted messages and a
// fixed clock (18.05.2025 10:00 unless set otherwise).
//
// With DRIVANA_TEST_ENGINE=postgres (and DRIVANA_TEST_PGHOST the socket folder of a throw-away
// server, as test.sh starts one) the tables are instead in a database of their own on that server,
// made for the test and dropped after it; the folder still holds everything else.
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
    // From now on the engine refuses to change the table's row with this id, saying "zablokowane".
    void refuseUpdates(const QString &table, const QString &idColumn, int id);
    // The first column of every row, joined.
    QString joined(const QString &sql, const QString &separator = QStringLiteral(","));

    // Where the test's tables are.
    const DatabaseAddress &address() const { return address_; }
    bool onServer() const { return address_.isServer(); }
    // Another desk on the same tables: its own connection and messages.
    std::unique_ptr<Database> secondDesk(Messages &messages) const;

    // The test server's address of a database (tests that make more than one), and making and
    // dropping one there. Without a server the address is a file in the program folder.
    static bool serverTests();
    DatabaseAddress newDatabase(const QString &label);
    static void dropDatabase(const DatabaseAddress &address);

private:
    QTemporaryDir dir_;
    ScriptedMessages messages_;
    FixedClock clock_;
    DatabaseAddress address_;
    QList<DatabaseAddress> made_;
    std::unique_ptr<Database> db_;
    AppContext ctx_;
};
