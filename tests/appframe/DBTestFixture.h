/*
 * Gives the database tests an open connection and a list of the log lines it produces. SetUp
 * installs the logger before it creates the components, so their messages are captured, and then
 * clears the list so that a test starts with none.
 */
#pragma once

#include "TestEnvironment.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Logger.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// A logger whose lines the test reads back without their time stamps, and a connected
// company database with a form-like owner named "frmTest".
class DBTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.setObjectName(QStringLiteral("frmTest"));
        logger.SetLoggingInterval(TacLoggerInterval::Manual);
        logger.SetEnabled(true);
        // One text may hold several lines; each is stored separately, without its two leading
        // stamp fields.
        logger.OnChangeText = [this](QObject*, const QString& text) {
            static const QRegularExpression stamp(QStringLiteral("^\\S+  \\S+   "));
            for (QString line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                lines << line.remove(stamp);
        };
        SetDefaultLogger(&logger);
        database = new TacDatabase(&owner);
        database->setObjectName(QStringLiteral("dbBase"));
        database->SetDatabaseName(db.Path());
        database->SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")});
        database->Open();
        transaction = new TacTransaction(&owner);
        transaction->setObjectName(QStringLiteral("traMain"));
        transaction->SetDefaultDatabase(database);
        lines.clear();
    }

    // The list of lines is destroyed before owner and logger, so the callback must be gone before
    // the remaining components are torn down.
    void TearDown() override
    {
        logger.OnChangeText = nullptr;
        SetDefaultLogger(nullptr);
    }

    // Runs DDL or DML outside the logged components.
    void Execute(const QString& sql)
    {
        kis::fb::Transaction t(*database);
        t.Start();
        database->ExecuteImmediate(t, sql);
        t.Commit();
    }

    // Declared first and so destroyed last, after owner and the components created under it.
    kis::test::TestDatabase db;
    TacLogger logger;
    QObject owner;
    TacDatabase* database = nullptr;
    TacTransaction* transaction = nullptr;
    QStringList lines;
};
