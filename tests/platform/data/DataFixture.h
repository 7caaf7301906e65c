/*
 * Gives data tests a filled PERSONS table, a started transaction and a data set ready to open.
 * SetUp builds the table in a transaction of its own and commits it before starting the shared
 * one. Persons ties a new data set to the shared attachment, transaction and update object, while
 * Query reads in its own transaction and so sees only committed changes.
 */
#pragma once

#include "TestEnvironment.h"

#include "data/SqlDataSet.h"
#include "data/UpdateSql.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

// A company database with a table of numbered persons.
class DataFixture : public ::testing::Test
{
protected:
    // An even number splits the persons equally between the two cities, 1250 each.
    static constexpr int Rows = 2500;

    void SetUp() override
    {
        database.Attach(db.Params());
        kis::fb::Transaction setup(database);
        setup.Start();
        for (const char* ddl : {"CREATE TABLE PERSONS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                                "NULL, CITY VARCHAR(30))",
                                "CREATE GENERATOR GEN_PERSONS"}) {
            database.ExecuteImmediate(setup, QString::fromUtf8(ddl));
            // Firebird makes a new table usable only after a commit, so each statement is
            // committed before the rows go in.
            setup.CommitRetaining();
        }
        // Even numbers get Brno and odd ones Praha. TRIM drops the space that pads the shorter
        // city to the length of the longer.
        database.ExecuteImmediate(
            setup, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                  "INSERT INTO PERSONS VALUES (:I, 'Osoba ' || :I, TRIM(IIF(MOD(:I, 2) = 0, "
                                  "'Brno', 'Praha'))); "
                                  "I = I + 1; END END")
                       .arg(Rows));
        // The next number drawn is then 2501, clear of the loaded rows.
        database.ExecuteImmediate(setup, QStringLiteral("SET GENERATOR GEN_PERSONS TO %1").arg(Rows));
        setup.Commit();
        transaction.Start();
    }

    // A data set over PERSONS ordered by ID, writable through update SQL.
    std::unique_ptr<kis::data::SqlDataSet> Persons(const QString& where = {})
    {
        auto persons = std::make_unique<kis::data::SqlDataSet>();
        persons->setObjectName(QStringLiteral("qPersons"));
        persons->SetDatabase(&database);
        persons->SetTransaction(&transaction);
        persons->SetSQL(QStringLiteral("SELECT ID, NAME, CITY FROM PERSONS %1 ORDER BY ID").arg(where));
        update.ModifySQL = QStringLiteral("UPDATE PERSONS SET NAME = :NAME, CITY = :CITY WHERE ID = :OLD_ID");
        update.InsertSQL = QStringLiteral("INSERT INTO PERSONS (ID, NAME, CITY) VALUES (:ID, :NAME, :CITY)");
        update.DeleteSQL = QStringLiteral("DELETE FROM PERSONS WHERE ID = :OLD_ID");
        update.RefreshSQL = QStringLiteral("SELECT NAME, CITY FROM PERSONS WHERE ID = :ID");
        persons->SetUpdateObject(&update);
        return persons;
    }

    // Gives the first column of the first row, or an empty value when there is no row.
    kis::Variant Query(const QString& sql)
    {
        kis::fb::Transaction read(database);
        read.Start();
        kis::fb::Statement select(database, read, sql);
        select.Execute();
        return select.Fetch() ? select.Value(0) : kis::Variant();
    }

    // Members are destroyed in reverse order, so the transaction goes before the attachment it was
    // built on.
    kis::test::TestDatabase db;
    kis::fb::Attachment database;
    kis::fb::Transaction transaction{database, {"write", "nowait", "read_committed", "rec_version"}};
    kis::data::UpdateSql update;
};
