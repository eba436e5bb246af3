#include "support/TestProgram.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

TestProgram::TestProgram()
{
    ctx_.folders = RuntimeFolders::forProgramFolder(dir_.path());
    QDir().mkpath(ctx_.folders.databaseFolder);
    QDir().mkpath(ctx_.folders.workingFolder);
    QString error;
    if (!Database::create(ctx_.folders.databaseFile(), &error))
        ADD_FAILURE() << "create: " << error.toStdString();
    db_ = std::make_unique<Database>(messages_);
    if (!db_->open(ctx_.folders.databaseFile(), &error))
        ADD_FAILURE() << "open: " << error.toStdString();
    db_->SetCounterFolder(ctx_.folders.databaseFolder);
    ctx_.db = db_.get();
    ctx_.messages = &messages_;
    ctx_.clock = &clock_;
}

TestProgram::~TestProgram()
{
    db_.reset();
}

void TestProgram::exec(const QString &sql, const QVariantList &values)
{
    const auto before = messages_.shown.size();
    ASSERT_TRUE(db_->ExecuteSql(sql, values)) << sql.toStdString();
    ASSERT_EQ(before, messages_.shown.size());
}

QVariant TestProgram::value(const QString &sql, const QVariantList &values)
{
    return db_->readValue(sql, values);
}
