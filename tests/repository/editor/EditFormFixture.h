/*
 * Builds a test database, connects the centre to it as an ordinary user, and lets tests open
 * editors and check what they stored. Tables and rows are written by a SYSDBA session, while the
 * editors work through the connection from Connect, with the rights of the role USERS. OpenClass
 * hands the mode and the records to the class creator and notes the window in forms, so that the
 * destructor can delete it while the database and the centre still exist. Stored and
 * StoredAddresses read on sessions of their own and therefore see committed rows only.
 */
#pragma once

// The editor tests' fixture: a company database with customers and their addresses, the test
// editors registered, and helpers to open them and answer their questions.

#include "../RepositoryTestSupport.h"
#include "tst_edit_Zakaznik.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kis::test {

using kis::Variant;

// Answers the next message box with the button and keeps its text.
inline void Answer(const char* button, QStringList* texts = nullptr)
{
    // The handler must be armed before the action that opens the box. It reads the labels before
    // the button is pressed, because the press may close the box; labels without text are skipped.
    // The list behind texts has to live until the box is answered.
    WhenModal([button, texts](QWidget* box) {
        if (texts) {
            QStringList parts;
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    parts << label->text();
            *texts << parts.join(u' ');
        }
        kis::test::Press(box, button);
    });
}

// The program's connection of an ordinary user (NOVAK, role USERS).
inline std::unique_ptr<TacDatabase> Connect(const kis::test::TestDatabase& db, const QString& name)
{
    // The rights are granted to the role USERS, not to the user, so the connection has to name the
    // role. The parameters are set before Open, which uses them to connect. The caller owns the
    // returned connection.
    auto database = std::make_unique<TacDatabase>();
    database->setObjectName(name);
    database->SetDatabaseName(db.Path());
    database->SetParams({QStringLiteral("user_name=NOVAK"), QStringLiteral("lc_ctype=WIN1250"),
                         QStringLiteral("sql_role_name=USERS")});
    database->Open();
    return database;
}

class EditFormFixture : public ::testing::Test
{
protected:
    EditFormFixture()
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // The constraint on PSC gives tests a value, 'XXX', that the server itself refuses.
        // Neither foreign key cascades, so a row that is still referred to cannot be deleted.
        for (const char* ddl :
             {"CREATE TABLE TST_ZAKAZNICI (ID INTEGER NOT NULL PRIMARY KEY, ID_REFERENCE INTEGER, "
              "NAZEV VARCHAR(60) NOT NULL, MESTO VARCHAR(40), DATUM_OD DATE, UVER NUMERIC(15,2), "
              "AKTIVNI SMALLINT, POZNAMKA BLOB SUB_TYPE TEXT, CISLO_DOKLADU VARCHAR(20))",
              "CREATE GENERATOR G_TST_ZAKAZNICI",
              "CREATE TABLE TST_ADRESY (ID INTEGER NOT NULL PRIMARY KEY, ID_ZAKAZNIKA INTEGER NOT NULL "
              "REFERENCES TST_ZAKAZNICI (ID), ULICE VARCHAR(60) NOT NULL, PSC VARCHAR(6), "
              "ID_REFERENCE INTEGER, CONSTRAINT CHK_TST_ADRESY_PSC CHECK (PSC IS NULL OR PSC <> 'XXX'))",
              "CREATE TABLE TST_DORUCENI (ID INTEGER NOT NULL PRIMARY KEY, ID_ADRESY INTEGER REFERENCES "
              "TST_ADRESY (ID))"})
            sysdba.Execute(QString::fromUtf8(ddl));
        // Firebird carries out DDL at commit, so the tables must be committed before the grants
        // and inserts can use them.
        sysdba.Commit();
        // What the test agenda grants its users: the tables the editors write, new keys and row
        // locks through the procedures that serve the editors.
        for (const char* grant :
             {"GRANT SELECT, INSERT, UPDATE, DELETE ON TST_ZAKAZNICI TO ROLE USERS",
              "GRANT SELECT, INSERT, UPDATE, DELETE ON TST_ADRESY TO ROLE USERS",
              "GRANT SELECT, INSERT, UPDATE, DELETE ON TST_DORUCENI TO ROLE USERS",
              "GRANT USAGE ON SEQUENCE G_TST_ZAKAZNICI TO PROCEDURE P_SYS$GENERATOR_NEXT",
              "GRANT SELECT, UPDATE ON TST_ZAKAZNICI TO PROCEDURE P_SYS$RECORDS_LOCK",
              "GRANT SELECT, UPDATE ON TST_ADRESY TO PROCEDURE P_SYS$RECORDS_LOCK", "GRANT USERS TO NOVAK"})
            sysdba.Execute(QString::fromUtf8(grant));
        sysdba.Commit();
        // Its generator numbers its register, whose tag the agenda declares no rights on.
        sysdba.Execute(QStringLiteral("INSERT INTO SYS$GENERATORS_SECURITY (GENERATOR_NAME, RESOURCE_NAME) "
                                      "VALUES ('G_TST_ZAKAZNICI', 'modules.tst.tst.ZAKAZNICI')"));
        // Keys drawn later start above the fixed ones used below (1 to 3, 10 and 11): with a step
        // of 1 the first is 101.
        sysdba.Execute(QStringLiteral("SET GENERATOR G_TST_ZAKAZNICI TO 100"));
        // This insert names no columns, so its nine values must follow the column order of CREATE
        // TABLE. Customer 1 has every column filled; customers 2 and 3 leave the unnamed ones
        // null.
        sysdba.Execute(QStringLiteral("INSERT INTO TST_ZAKAZNICI VALUES (1, 5, 'Alfa s.r.o.', 'Brno', "
                                      "'2020-03-01', 15000.50, 1, 'Platí včas', 'S-1')"));
        sysdba.Execute(QStringLiteral(
            "INSERT INTO TST_ZAKAZNICI (ID, NAZEV, MESTO) VALUES (2, 'Beta a.s.', 'Ostrava')"));
        sysdba.Execute(
            QStringLiteral("INSERT INTO TST_ZAKAZNICI (ID, NAZEV, MESTO) VALUES (3, 'Gama', 'Zlín')"));
        sysdba.Execute(QStringLiteral(
            "INSERT INTO TST_ADRESY (ID, ID_ZAKAZNIKA, ULICE, PSC) VALUES (10, 2, 'Nádražní 1', '70200')"));
        sysdba.Execute(QStringLiteral(
            "INSERT INTO TST_ADRESY (ID, ID_ZAKAZNIKA, ULICE, PSC) VALUES (11, 2, 'Nádražní 2', '70200')"));
        // Address 11 is referred to from here and cannot be deleted, while address 10 can. Both
        // belong to customer 2.
        sysdba.Execute(QStringLiteral("INSERT INTO TST_DORUCENI VALUES (1, 11)"));
        sysdba.Commit();
        // Connected only after the last commit, so the editors find the tables, rights and rows in
        // place. The centre takes over the connection.
        env.centre->SetBaseDatabase(Connect(db, QStringLiteral("dbBase")));
        env.centre->SetTestModul(true);
    }

    ~EditFormFixture() override
    {
        // Members are destroyed after this body, so the windows go while env and db still exist. A
        // window that has already been destroyed left a null pointer here, and deleting that does
        // nothing.
        for (const QPointer<TrpsEditForm>& form : forms)
            delete form.data();
        kis::test::FlushDeletes();
    }

    TTstEditZakaznik* Open(TEditMode mode, const Variant& records = {})
    {
        return qobject_cast<TTstEditZakaznik*>(OpenClass("TTstEditZakaznik", mode, records));
    }

    // A module as owner gives the window its module's settings.
    TrpsEditForm* OpenClass(const char* className, TEditMode mode, const Variant& records = {},
                            QObject* owner = nullptr)
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QLatin1String(className), false));
        if (owner)
            creator.SetClassOwner(owner);
        // The form receives its parameters when it is created, so they must be in the creator
        // before CreateClass.
        creator.InternalParameters().PutValue(QLatin1String(csEditMode), static_cast<int>(mode));
        creator.InternalParameters().PutValue(QLatin1String(csCallClassName), QStringLiteral("TTstSeznam"));
        if (!records.IsEmpty())
            creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), records);
        auto* form = qobject_cast<TrpsEditForm*>(creator.CreateClass());
        forms << form;
        // A form that asks to be closed is returned without being shown, so a test can check the
        // refusal. A null result means that the creation failed or that the class is no
        // TrpsEditForm.
        if (form && !form->CloseForm()) {
            form->ShowForm();
            QCoreApplication::processEvents();
        }
        return form;
    }

    int StoredAddresses(int customer)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        return static_cast<int>(
            sysdba
                .Select(QStringLiteral("SELECT ID FROM TST_ADRESY WHERE ID_ZAKAZNIKA = :ID"),
                        {{"ID", customer}})
                .size());
    }

    // The row as stored, read on a connection of its own.
    kis::test::Row Stored(int id)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        const auto rows =
            sysdba.Select(QStringLiteral("SELECT * FROM TST_ZAKAZNICI WHERE ID = :ID"), {{"ID", id}});
        // An empty row stands for a customer that does not exist, for example after a delete.
        return rows.empty() ? kis::test::Row{} : rows.front();
    }

    static void Type(QWidget* control, const QString& text)
    {
        // Keys are sent as a user would type them, at the cursor; text already in the control is
        // not cleared first.
        control->setFocus();
        QTest::keyClicks(control, text);
    }

    static void Clear(QLineEdit* edit)
    {
        edit->setFocus();
        edit->selectAll();
        // Deleting by key counts as an edit by the user, so textEdited is emitted, which setText
        // would not do.
        QTest::keyClick(edit, Qt::Key_Delete);
    }

    QString Message(const char* key) const { return env.centre->GetMessage(QLatin1String(key)); }

    kis::test::Centre env;
    kis::test::TestDatabase db;
    kis::test::MainWindow main;
    // Guarded pointers, because a window may be destroyed before the fixture is.
    QList<QPointer<TrpsEditForm>> forms;
};

} // namespace kis::test
