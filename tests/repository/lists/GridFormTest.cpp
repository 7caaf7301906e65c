/*
 * Runs list windows against a Firebird company database and checks what they show, filter, delete,
 * confirm, export and store. SetUp builds and fills the agenda's objects and logs in an ordinary
 * user, so the grants in the script matter as much as the tables. Open creates a window by class
 * name into the shared form pointer; ShownIDs and Select work on that pointer and need it set.
 * Results are read from the grid and, through DatabaseValue, from the tables. Answers to modal
 * windows are arranged before the call that raises them, as that call waits for the answer.
 */
#include "../../appframe/CentreFixture.h"
#include "Artifacts.h"
#include "ModalDriver.h"
#include "zko_grid_Doklady.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_ProgressManager.h"
#include "repository/forms/rps_SettingsStore.h"
#include "repository/lists/rps_GridConfigForm.h"
#include "repository/lists/rps_GridForm.h"
#include "repository/lists/rps_GridLayout.h"
#include "repository/lists/rps_StatesWizard.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/models/ac_Settings.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_WindowMessages.h"

#include "data/DataSet.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/GroupingProxy.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace fb = kis::fb;

namespace {

using kis::test::SaveArtifact;

// The test agenda's objects in the company database: documents in two periods and three states
// (the table uses "Zařazeno", "Uzavřeno" and confirmation), a table that refers to documents, and
// the document kinds the program keeps in memory.
const char* const AgendaObjects[] = {
    "CREATE TABLE ZKO_DOKLADY (ID INTEGER NOT NULL PRIMARY KEY, ID_REFERENCE INTEGER, ID_OBDOBI INTEGER, "
    "NAZEV VARCHAR(50), CASTKA NUMERIC(15,2), STAV_ZAZNAMU SMALLINT DEFAULT 0 NOT NULL, DATUM_PORIZENO DATE, "
    "DATUM_ZARAZENO DATE, DATUM_UZAVRENO DATE, SCHVALENO SMALLINT DEFAULT 0 NOT NULL)",
    "CREATE TABLE ZKO_VAZBY (ID INTEGER NOT NULL PRIMARY KEY, ID_DOKLADU INTEGER NOT NULL, "
    "CONSTRAINT FK_ZKO_VAZBY_DOKLAD FOREIGN KEY (ID_DOKLADU) REFERENCES ZKO_DOKLADY (ID))",
    "CREATE PROCEDURE P_ZKO_DOKLADY_SEZNAM (AID_OBDOBI INTEGER, ASTAV_ZAZNAMU INTEGER, ASCHVALENO INTEGER) "
    "RETURNS (ID INTEGER, ID_REFERENCE INTEGER, ID_OBDOBI INTEGER, NAZEV VARCHAR(50), CASTKA NUMERIC(15,2), "
    "STAV_ZAZNAMU SMALLINT, DATUM_PORIZENO DATE, DATUM_ZARAZENO DATE, DATUM_UZAVRENO DATE, SCHVALENO "
    "SMALLINT) "
    "AS BEGIN FOR SELECT ID, ID_REFERENCE, ID_OBDOBI, NAZEV, CASTKA, STAV_ZAZNAMU, DATUM_PORIZENO, "
    "DATUM_ZARAZENO, "
    "DATUM_UZAVRENO, SCHVALENO FROM ZKO_DOKLADY "
    "WHERE (:AID_OBDOBI < 0 OR ID_OBDOBI = :AID_OBDOBI) AND BIN_AND(:ASTAV_ZAZNAMU, BIN_SHL(1, "
    "STAV_ZAZNAMU)) <> 0 "
    "AND ((BIN_AND(:ASCHVALENO, 1) <> 0 AND SCHVALENO = 0) OR (BIN_AND(:ASCHVALENO, 2) <> 0 AND SCHVALENO = "
    "1)) "
    "ORDER BY ID INTO :ID, :ID_REFERENCE, :ID_OBDOBI, :NAZEV, :CASTKA, :STAV_ZAZNAMU, :DATUM_PORIZENO, "
    ":DATUM_ZARAZENO, :DATUM_UZAVRENO, :SCHVALENO DO SUSPEND; END",
    "CREATE PROCEDURE P_ZKO_DOKLADY_D (AID INTEGER) AS BEGIN DELETE FROM ZKO_DOKLADY WHERE ID = :AID; END",
    "CREATE TABLE ZKO_DRUHY (ID INTEGER NOT NULL PRIMARY KEY, NAZEV VARCHAR(50))",
    "CREATE TRIGGER ZKO_DRUHY_AIUD FOR ZKO_DRUHY ACTIVE AFTER INSERT OR UPDATE OR DELETE "
    "AS BEGIN POST_EVENT 'ZKO_DRUHY'; END",
    // What the agenda grants its users: the list, its in-memory copy, the register's delete, and the
    // state columns to the procedures that change them.
    "GRANT SELECT ON ZKO_DOKLADY TO PROCEDURE P_ZKO_DOKLADY_SEZNAM",
    "GRANT EXECUTE ON PROCEDURE P_ZKO_DOKLADY_SEZNAM TO ROLE USERS",
    "GRANT SELECT, DELETE ON ZKO_DOKLADY TO PROCEDURE P_ZKO_DOKLADY_D",
    "GRANT EXECUTE ON PROCEDURE P_ZKO_DOKLADY_D TO ROLE USERS",
    "GRANT SELECT ON ZKO_DOKLADY TO ROLE USERS",
    "GRANT SELECT ON ZKO_DRUHY TO ROLE USERS",
    "GRANT SELECT, UPDATE (STAV_ZAZNAMU) ON ZKO_DOKLADY TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS",
    "GRANT SELECT, UPDATE (SCHVALENO) ON ZKO_DOKLADY TO PROCEDURE P_SYS$STATES_SET_CONFIRMED",
};

// The expected lists in the tests rest on these rows. The first IIF wins, so 3, 6, 9 and 12 get
// state 1, and of the multiples of 4 just 4 and 8 get state 6, since 12 is already taken; the
// others stay 0. The ZKO_VAZBY row points to document 5 and must therefore come after the
// documents, and it is what keeps that document from being deleted.
const char* const AgendaData[] = {
    "INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CLOSED, SUP_CONFIRMED) "
    "VALUES ('ZKO_DOKLADY', 1, 1, 1)",
    "INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) VALUES (1, 'Rok 2025', '2025-01-01', "
    "'2025-12-31')",
    "INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) VALUES (2, 'Rok 2026', '2026-01-01', "
    "'2026-12-31')",
    // Rows 1 to 6 in 2025, 7 to 12 in 2026; every third "Zařazeno", every fourth "Uzavřeno"; odd ones
    // confirmed.
    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 12) DO BEGIN "
    "INSERT INTO ZKO_DOKLADY (ID, ID_OBDOBI, NAZEV, CASTKA, STAV_ZAZNAMU, DATUM_PORIZENO, SCHVALENO) "
    "VALUES (:I, IIF(:I <= 6, 1, 2), 'Doklad ' || :I, :I * 100.5, "
    "IIF(MOD(:I, 3) = 0, 1, IIF(MOD(:I, 4) = 0, 6, 0)), DATEADD(:I DAY TO DATE '2025-03-01'), MOD(:I, 2)); "
    "I = I + 1; END END",
    "INSERT INTO ZKO_VAZBY (ID, ID_DOKLADU) VALUES (1, 5)",
    "INSERT INTO ZKO_DRUHY (ID, NAZEV) VALUES (1, 'Faktura')",
    "INSERT INTO ZKO_DRUHY (ID, NAZEV) VALUES (2, 'Dobropis')",
    "INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('ZKO_DRUHY', 'SELECT ID, NAZEV FROM "
    "ZKO_DRUHY')",
};

// Googletest builds a new fixture for each test and calls SetUp again, so form starts out null and
// changes a test makes to its window object do not carry over through this class.
class GridFormTest : public kis::test::CentreFixture
{
protected:
    void SetUp() override
    {
        CentreFixture::SetUp();
        AddCompanyDatabase();
        // The array order counts: the procedures need their tables and the grants need both. The
        // last test takes the list procedure from AgendaObjects by index 2, so a statement added
        // before it would break that test.
        for (const char* statement : AgendaObjects)
            Execute(QStringLiteral("Firma.fdb"), QString::fromUtf8(statement));
        for (const char* statement : AgendaData)
            Execute(QStringLiteral("Firma.fdb"), QString::fromUtf8(statement));
        AddOrdinaryUser(QStringLiteral("REFERENT"), QStringLiteral("Firma.fdb"));
        // The windows work with this user's rights, so a missing grant shows up as a failing test.
        // A fatal failure inside SetUp makes googletest skip the test body, so no test runs
        // without both connections.
        ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("REFERENT"), {}, 0, false))
            << Errors().toStdString();
        ASSERT_TRUE(centre->ConnectBase({}, 70, QStringLiteral("REFERENT"), {}, 0, false))
            << Errors().toStdString();
        centre->SetTestModul(true);
        // The list procedure lets every period through when AID_OBDOBI is below zero, so with -1 a
        // window opens on all twelve documents.
        centre->SetDefaultPeriod(-1);
        // The record of opened editors is static and outlives a test; entries left from an earlier
        // one would shift the indexes that the editor test reads.
        TZkoEditDoklad::Opened().clear();
    }

    void TearDown() override
    {
        // The window has to go before the base class takes down what it works with. A test that
        // has already deleted it leaves the QPointer null, and then this does nothing.
        delete form;
        // No event loop runs here, so objects waiting after deleteLater would stay alive past the
        // base teardown; this call deletes them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CentreFixture::TearDown();
    }

    // Opens a list window by class name, as a menu item does.
    template <class T> T* Open(const QString& className)
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(className, false));
        // The cast gives null both when nothing was created and when the class is not a grid form.
        // The window is kept in form, which outlives the local creator.
        form = qobject_cast<TrpsGridForm*>(creator.CreateClass());
        EXPECT_NE(form, nullptr) << Errors().toStdString();
        // EXPECT_NE does not stop the function, so the pointer still needs its own check.
        if (form)
            form->GridTV()->setFocus();
        // The cast is not checked at run time: T has to be the class that className names. A null
        // form comes out as null, which the callers assert on.
        return static_cast<T*>(form.data());
    }

    // The IDs of the rows shown, in the grid's order.
    std::vector<int> ShownIDs() const
    {
        // A list may have read just a part of its rows so far; without this the result would
        // depend on how far the reading has come.
        form->FetchAllRows();
        std::vector<int> ids;
        // The loop walks the filter model and not the data set, so rows filtered out are missing
        // and the sorting holds. Each row is mapped back to its source row, which is the record
        // number that ValueAt takes.
        const kis::ui::FilterProxy* rows = form->Grid()->FilterModel();
        const kis::data::DataSet* dataSet = form->GetCurrentDataSet();
        const int id = dataSet->FindField(QStringLiteral("ID"))->FieldNo();
        for (int r = 0; r < rows->rowCount(); ++r)
            ids.push_back(dataSet->ValueAt(rows->mapToSource(rows->index(r, 0)).row(), id).AsInt());
        return ids;
    }

    // Selects the rows of these IDs (and nothing else).
    void Select(const std::vector<int>& ids)
    {
        kis::ui::Grid* grid = form->Grid();
        // The selection below is made with the Select flag, which adds to what is there, so the
        // old one must be cleared first.
        grid->ClearSelection();
        const kis::data::DataSet* dataSet = form->GetCurrentDataSet();
        const int id = dataSet->FindField(QStringLiteral("ID"))->FieldNo();
        QItemSelection selection;
        for (int row = 0; row < dataSet->RecordCount(); ++row) {
            if (std::find(ids.begin(), ids.end(), dataSet->ValueAt(row, id).AsInt()) == ids.end())
                continue;
            // The view shows the grouping model, which lies on the filter model, which lies on the
            // source. An index has to pass both proxies in this order before the view's selection
            // model can use it.
            const QModelIndex filtered =
                grid->FilterModel()->mapFromSource(grid->SourceModel()->index(row, 0));
            const QModelIndex shown = grid->GroupModel()->mapFromSource(filtered);
            selection.select(shown, shown);
        }
        // One cell per row is enough, as the Rows flag widens each to its whole row. All rows go
        // in with one call, not with a change of selection for each.
        form->GridTV()->selectionModel()->select(selection,
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Reads the table itself and not the window, so a test can compare what the database holds
    // with what the grid shows.
    kis::Variant DatabaseValue(const QString& sql) { return Query(sql, QStringLiteral("Firma.fdb")); }

    // Clears itself when the window is destroyed, whether by a test, by closing or by Qt, so
    // TearDown does not delete it twice.
    QPointer<TrpsGridForm> form;
};

} // namespace

TEST_F(GridFormTest, OpensOnRealDataWithColumnsStatesAndBars)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    EXPECT_FALSE(doklady->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(doklady->RecordCount(), 12);
    EXPECT_EQ(doklady->GridMode(), gmNormal);
    // The state columns the table uses were added; the module's own columns stay first.
    kis::ui::Grid* grid = doklady->Grid();
    EXPECT_GE(grid->ColumnOfField(QStringLiteral("STAV_ZAZNAMU")), 0);
    EXPECT_GE(grid->ColumnOfField(QStringLiteral("DATUM_ZARAZENO")), 0);
    EXPECT_GE(grid->ColumnOfField(QStringLiteral("DATUM_UZAVRENO")), 0);
    // ColumnOfField gives a negative number for a field without a column. The options row of the
    // table switches on registering, closing and confirming, so the date of another state gets no
    // column.
    EXPECT_LT(grid->ColumnOfField(QStringLiteral("DATUM_KONTROLOVANO")), 0);
    EXPECT_TRUE(grid->ColumnVisible(grid->ColumnOfField(QStringLiteral("SCHVALENO"))));
    EXPECT_FALSE(grid->ColumnVisible(grid->ColumnOfField(QStringLiteral("DATUM_PORIZENO"))));
    // Filters of the states the table does not use are hidden.
    EXPECT_TRUE(doklady->actFilterState[1]->isVisible());
    // The index is the number of the state: 1 is "Zařazeno", which the options row switches on,
    // and 2 is a state it leaves out.
    EXPECT_FALSE(doklady->actFilterState[2]->isVisible());
    EXPECT_TRUE(doklady->actFilterConfirmed->isVisible());
    // The bars the list builds.
    EXPECT_NE(doklady->GetBars(QStringLiteral("Editace")), nullptr);
    EXPECT_NE(doklady->GetBars(QStringLiteral("Období")), nullptr);
    EXPECT_NE(doklady->GetBars(QStringLiteral("Stavy záznamů")), nullptr);
    EXPECT_NE(doklady->PeriodComboBox(), nullptr);
    EXPECT_EQ(doklady->GetMessage(QStringLiteral("messages.captions.record_count")).arg(12),
              doklady->StatusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text());
    doklady->resize(1000, 520);
    EXPECT_TRUE(SaveArtifact(*doklady, QStringLiteral("grid_doklady.png")));
}

// While the list has not read all its rows, its status says it is not whole; once they are read, it gives
// their number.
TEST_F(GridFormTest, AListNotYetReadWholeSaysSoInItsStatus)
{
    // The rows are added before the window opens. Together with the twelve from the script they
    // make 3000, the number the status must show in the end.
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 13; BEGIN WHILE (I <= 3000) DO BEGIN "
                           "INSERT INTO ZKO_DOKLADY (ID, ID_OBDOBI, NAZEV, CASTKA, STAV_ZAZNAMU, SCHVALENO) "
                           "VALUES (:I, 2, 'Doklad ' || :I, 1, 0, 0); I = I + 1; END END"));
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    auto* status = doklady->StatusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    ASSERT_NE(status, nullptr);
    // Unsorted, the grid reads the rows as it shows them, and the rest behind.
    doklady->Grid()->SetSorting({});
    doklady->Grid()->SetFocusedSourceRow(0);
    doklady->actRefresh->trigger();
    // The number is taken right after the refresh, before events run again, because reading on in
    // the background raises it. The same value then goes into the expected text.
    const int read = doklady->GetCurrentDataSet()->RecordCount();
    // Had everything been read at once, the check of the unfinished status would prove nothing, so
    // the test stops here.
    ASSERT_LT(read, 3000);
    EXPECT_EQ(status->text(), QStringLiteral("Počet načtených záznamů: %1 (seznam není úplný)").arg(read));
    // Waiting lets the rest of the rows be read; the events processed afterwards give the label
    // the chance to take the final number.
    ASSERT_TRUE(kis::test::WaitFor([&] { return doklady->GetCurrentDataSet()->AllFetched(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text(), QStringLiteral("Počet záznamů: 3000"));
}

TEST_F(GridFormTest, FiltersByPeriodStateAndConfirmation)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    doklady->SetPeriod(2);
    // The second period holds documents 7 to 12, as the script gives the first six to period 1.
    EXPECT_EQ(ShownIDs(), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    // A period that does not exist is not taken.
    doklady->SetPeriod(99);
    EXPECT_EQ(doklady->PeriodID(), 2);
    doklady->SetPeriod(-1);
    EXPECT_EQ(ShownIDs().size(), 12u);

    // Without "Pořízeno": the registered (3, 6, 9, 12) and closed (4, 8) documents.
    doklady->actFilterState[0]->trigger();
    // Each state is one bit, 1 shifted left by its number, as the list procedure tests it: state 1
    // gives 2 and state 6 gives 64. Switching off state 0 takes away bit 1, which leaves 66.
    EXPECT_EQ(doklady->GetStatesFilter(), 2 | 64);
    EXPECT_EQ(ShownIDs(), (std::vector<int>{3, 4, 6, 8, 9, 12}));
    // ... of them only the unconfirmed (even) ones.
    doklady->actFilterConfirmed->trigger();
    // Confirmation is a mask too, with 1 for unconfirmed and 2 for confirmed. Taking away the 2
    // leaves documents with SCHVALENO = 0, and the script sets that column to the ID modulo 2.
    EXPECT_EQ(ShownIDs(), (std::vector<int>{4, 6, 8, 12}));
    // No confirmation filter at all shows nothing.
    doklady->actFilterUnconfirmed->trigger();
    // With a mask of 0 both halves of the procedure's OR condition are false, so no row can pass.
    EXPECT_TRUE(ShownIDs().empty());
}

TEST_F(GridFormTest, DeletesTheSelectedRowsAllOrNoneAndNamesTheRefusedOne)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    // Rows count from 0 and the list is sorted by ID, so source row 3 is document 4, one of the
    // three selected below.
    doklady->Grid()->SetFocusedSourceRow(3);
    Select({4, 5, 6});
    QStringList keys;
    doklady->FillSelectedRecords(keys);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));

    kis::test::DialogAnswers answers;
    doklady->DeleteRecord();
    // first() needs a list that is not empty, so the test must stop here if no question came.
    ASSERT_FALSE(answers.texts.isEmpty());
    EXPECT_EQ(answers.texts.first(), QStringLiteral("Smazat 3 označené záznamy?"));
    // The referenced document refuses: none of the three goes, and the message names it and what
    // holds it.
    const QString kept = QStringLiteral("SELECT COUNT(*) FROM ZKO_DOKLADY WHERE ID BETWEEN 4 AND 6");
    // The row in ZKO_VAZBY refers to document 5, so the foreign key refuses its delete. Documents
    // 4 and 6 could go on their own, and finding all three shows that the deletes stand or fall
    // together.
    EXPECT_EQ(DatabaseValue(kept).AsInt(), 3);
    EXPECT_TRUE(Errors().contains(QStringLiteral("Záznam \"5 Doklad 5\" nelze smazat. Nebyl smazán žádný z "
                                                 "označených záznamů.")))
        << Errors().toStdString();
    // Either the constraint or the referring table is enough, so the test does not depend on how
    // the message words the conflict.
    EXPECT_TRUE(Errors().contains(QStringLiteral("FK_ZKO_VAZBY_DOKLAD")) ||
                Errors().contains(QStringLiteral("ZKO_VAZBY")))
        << Errors().toStdString();
    EXPECT_EQ(ShownIDs().size(), 12u);

    // Without it the other two go together.
    Select({4, 6});
    doklady->DeleteRecord();
    // The query counts IDs 4 to 6, of which just the referenced document 5 is left.
    EXPECT_EQ(DatabaseValue(kept).AsInt(), 1);
    EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3, 5, 7, 8, 9, 10, 11, 12}));
}

TEST_F(GridFormTest, ACompositeKeyIsNeverTakenForSeveralIDs)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    // A key of two fields: row 7 of period 2 gives "7,2".
    doklady->GridProperties()->KeyFieldNames = QStringLiteral("ID;ID_OBDOBI");
    // Select looks up the ID field itself, so the changed key fields do not affect which row is
    // picked.
    Select({7});
    QStringList keys;
    doklady->FillSelectedRecords(keys);
    ASSERT_EQ(keys, QStringList{QStringLiteral("7,2")});
    kis::test::DialogAnswers answers;
    doklady->DeleteRecord();
    // Split at the comma, "7,2" would name documents 7 and 2, and both exist. The full count of
    // twelve shows that neither was deleted, and the check below that the user was told why
    // nothing happened.
    EXPECT_EQ(DatabaseValue(QStringLiteral("SELECT COUNT(*) FROM ZKO_DOKLADY")).AsInt(), 12);
    EXPECT_FALSE(Errors().isEmpty());
}

TEST_F(GridFormTest, OpensEditorsWithTheirModeAndRecordsAndChecksTheEditRight)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    doklady->SetPeriod(1);
    const int row = 2; // document 3
    // Period 1 holds documents 1 to 6 in the order of their IDs, so source row 2 is document 3.
    doklady->Grid()->SetFocusedSourceRow(row);
    emit doklady->Grid()->RowDoubleClicked(row);
    // With two rows selected, opening must hand over both of them and not the focused document 3.
    Select({1, 2});
    doklady->OpenRecord();
    doklady->NewRecord();
    // Without the write right a double click opens the record read-only.
    doklady->SetRightEdit(false);
    // Documents 1 and 2 are still selected from the step above; clearing them leaves the focused
    // row as the one record the next two calls work on.
    doklady->Grid()->ClearSelection();
    doklady->Grid()->SetFocusedSourceRow(row);
    emit doklady->Grid()->RowDoubleClicked(row);
    doklady->EditRecord();

    const auto& opened = TZkoEditDoklad::Opened();
    // The entries are read by index in the order of the calls: double click, OpenRecord,
    // NewRecord, then double click and EditRecord without the right. A wrong count must stop the
    // test before the first access.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0].EditMode.AsInt(), emOpen);
    // One record is passed as a plain number, while the two selected ones below come as an array.
    // An editor called from the list has to expect both forms.
    EXPECT_EQ(opened[0].EditedRecords.AsInt(), 3);
    EXPECT_EQ(opened[0].PeriodID.AsInt(), 1);
    EXPECT_EQ(opened[0].CallClassName.AsString(), QStringLiteral("TZkoGridDoklady"));
    EXPECT_EQ(opened[1].EditMode.AsInt(), emBrowse);
    ASSERT_TRUE(opened[1].EditedRecords.IsArray());
    EXPECT_EQ(opened[1].EditedRecords.AsArray().size(), 2u);
    EXPECT_EQ(opened[2].EditMode.AsInt(), emNew);
    EXPECT_TRUE(opened[2].EditedRecords.IsEmpty());
    EXPECT_EQ(opened[3].EditMode.AsInt(), emBrowse);
    // EditRecord asked for editing directly, yet without the right it too ends in browse mode, so
    // the check is not tied to the double click.
    EXPECT_EQ(opened[4].EditMode.AsInt(), emBrowse);
}

TEST_F(GridFormTest, APickListReturnsTheValuesOfTheChosenRows)
{
    // The parameters have to be set before CreateClass, as the test expects the mode and the found
    // row as soon as the window exists. It does not use Open, whose creator gets no parameters,
    // but assigns form itself so that TearDown frees the window.
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoGridDoklady"), false));
    creator.InternalParameters().PutValue(
        QLatin1String(csReturnValues),
        kis::Variant(std::vector<kis::Variant>{QStringLiteral("ID"), QStringLiteral("NAZEV")}));
    creator.InternalParameters().PutValue(QLatin1String(csSearchedFieldName), QStringLiteral("NAZEV"));
    // Written in lower case on purpose: the search must find "Doklad 8" regardless of case.
    creator.InternalParameters().PutValue(QLatin1String(csSearchedFieldValue), QStringLiteral("doklad 8"));
    form = qobject_cast<TrpsGridForm*>(creator.CreateClass());
    ASSERT_NE(form, nullptr);
    // The same class opened without parameters is in gmNormal, as the first test checks, so the
    // pick list mode comes from what the creator was given.
    EXPECT_EQ(form->GridMode(), gmList);
    EXPECT_EQ(form->GetCurrentRecordID(), 8);
    form->SelectValues();
    // The chosen row's values are put into the window's parameters under the field names asked for
    // in csReturnValues.
    EXPECT_EQ(ParamValue(form->Parameters(), QStringLiteral("ID")).AsInt(), 8);
    EXPECT_EQ(ParamValue(form->Parameters(), QStringLiteral("NAZEV")).AsString(), QStringLiteral("Doklad 8"));
}

TEST_F(GridFormTest, ConfirmsSelectedRecordsThroughTheProcedure)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    Select({2, 4, 6});
    kis::test::DialogAnswers answers;
    // The role may read ZKO_DOKLADY but not update it. The right to change SCHVALENO is granted to
    // P_SYS$STATES_SET_CONFIRMED, so the change succeeds for this user by way of the procedure.
    EXPECT_TRUE(doklady->SetSelectedRecordsConfirmation(1));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Nastavit 3 označeným záznamům \"Schváleno\"?")});
    // Even documents start unconfirmed. With 2, 4 and 6 confirmed, 8, 10 and 12 remain, and the
    // ordered inner query puts them in this order.
    EXPECT_EQ(
        DatabaseValue(QStringLiteral("SELECT LIST(ID) FROM (SELECT ID FROM ZKO_DOKLADY WHERE SCHVALENO = 0 "
                                     "ORDER BY ID)"))
            .AsString(),
        QStringLiteral("8,10,12"));
}

// The confirmation from the menu shows its progress while it runs; once done the progress window
// goes and the main window takes input again (it was left locked before).
TEST_F(GridFormTest, AConfirmationFromTheMenuFreesTheMainWindowWhenDone)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(900, 600);
    main.show();
    TrpsProgressManager progress;
    // The centre gets the address of a local object, so it has to be reset before the test ends.
    centre->SetProgressManager(&progress);
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    doklady->ShowForm();
    // The user picks two rows with the mouse, Ctrl held for the second.
    kis::ui::GridView* view = doklady->GridTV();
    // Finds the record by ID and maps its cell through both proxies to the place where the view
    // draws it. An ID that is not loaded gives an empty rectangle, whose click misses the row; the
    // selection count checked below would then be wrong.
    const auto rowOf = [&](int id) {
        const kis::data::DataSet* dataSet = doklady->GetCurrentDataSet();
        const int field = dataSet->FindField(QStringLiteral("ID"))->FieldNo();
        for (int row = 0; row < dataSet->RecordCount(); ++row)
            if (dataSet->ValueAt(row, field).AsInt() == id)
                return view->visualRect(doklady->Grid()->GroupModel()->mapFromSource(
                    doklady->Grid()->FilterModel()->mapFromSource(
                        doklady->Grid()->SourceModel()->index(row, 1))));
        return QRect();
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowOf(2).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowOf(4).center());
    // Ctrl let go: the next window opens with the user's settings.
    QTest::keyClick(view, Qt::Key_Control);
    ASSERT_EQ(doklady->Grid()->SelectedCount(), 2);
    // Whether an action is enabled depends on the selection, so the actions are updated after the
    // clicks and before the state is checked.
    doklady->UpdateActions();
    ASSERT_TRUE(doklady->actSetStateToConfirmed->isEnabled());
    kis::test::DialogAnswers answers;
    doklady->actSetStateToConfirmed->trigger();
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_FALSE(progress.ProgressForm()->isVisible());
    EXPECT_TRUE(main.isEnabled());
    // A count of zero means that each progress that was started has also been ended; one left over
    // would show that the lock was not fully released.
    EXPECT_EQ(progress.GetCount(), 0);
    EXPECT_EQ(
        DatabaseValue(QStringLiteral("SELECT COUNT(*) FROM ZKO_DOKLADY WHERE ID IN (2, 4) AND SCHVALENO = 1"))
            .AsInt(),
        2);
    // The locals of the test die before TearDown runs. The manager is therefore taken from the
    // centre, and the window deleted, while progress and main still exist.
    centre->SetProgressManager(nullptr);
    delete form;
}

TEST_F(GridFormTest, AnEditedRowIsReadAgainAlone)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    // Both rows change in the database, but the message names just one. That makes a refresh of
    // the whole list visible, since it would bring in the new name of document 3 as well.
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("UPDATE ZKO_DOKLADY SET NAZEV = 'Opraveno', CASTKA = 1 WHERE ID IN (2, 3)"));
    doklady->Grid()->SetFocusedSourceRow(1);
    SendMessageToFormsOfClass(QStringLiteral("TZkoGridDoklady"), WM_GRID_REFRESH, 0, 2);
    // The message waits in the window's event queue. This delivers what is posted to the window at
    // once, without running an event loop that could let other work in.
    QCoreApplication::sendPostedEvents(doklady, 0);
    const kis::data::DataSet* dataSet = doklady->GetCurrentDataSet();
    const int name = dataSet->FindField(QStringLiteral("NAZEV"))->FieldNo();
    // Source row 1 is document 2, whose ID went with the message; row 2 is document 3 and still
    // has its old name.
    EXPECT_EQ(dataSet->ValueAt(1, name).AsString(), QStringLiteral("Opraveno"));
    EXPECT_EQ(dataSet->ValueAt(2, name).AsString(), QStringLiteral("Doklad 3")); // not re-read
}

TEST_F(GridFormTest, ASecondAttachmentsInsertIsShownAfterTheCacheMessage)
{
    auto* druhy = Open<TZkoGridDruhy>(QStringLiteral("TZkoGridDruhy"));
    ASSERT_NE(druhy, nullptr);
    EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2}));
    // An editor of the class saved a record: the list waits for the cache to re-read its table.
    SendMessageToFormsOfClass(QStringLiteral("TZkoGridDruhy"), WM_GRID_REFRESH, 0, 0);
    // The insert fires the table's trigger, which posts the event ZKO_DRUHY. Firebird delivers
    // events after the commit, and the row named ZKO_DRUHY in SYS$CACHE holds the SELECT for the
    // table.
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("INSERT INTO ZKO_DRUHY (ID, NAZEV) VALUES (3, 'Záloha')"));
    // The event arrives on its own time, so the count is waited for and not read right away.
    EXPECT_TRUE(kis::test::WaitFor([&] { return druhy->RecordCount() == 3; })) << druhy->RecordCount();
    EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3}));
}

TEST_F(GridFormTest, ExportsTheSelectionAndReadsItBack)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    Select({2, 11});
    const QString path = QDir(data.path()).filePath(QStringLiteral("vyber.txt"));
    QString error;
    // The texts checked below must tell the exported rows from the rest of the list, so the export
    // is made with two rows selected out of twelve.
    ASSERT_TRUE(doklady->ExportTo(TrpsGridForm::ExportKind::Text, path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Doklad 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Doklad 11")));
    // The number is chosen with care: "Doklad 1" could not serve as the missing text, because
    // "Doklad 11" contains it, while no document up to 12 other than the third contains "Doklad
    // 3".
    EXPECT_FALSE(text.contains(QStringLiteral("Doklad 3")));
    // The column's caption must be in the file too, not just the values of the rows.
    EXPECT_TRUE(text.contains(QStringLiteral("Název")));
}

namespace {

// Closes the window as the user does: its settings and layout are saved.
void CloseAndFree(QPointer<TrpsGridForm>& window)
{
    // Close and not delete, because the saving is part of closing. The window is then freed by a
    // deferred delete, which is carried out by hand here, and the null pointer proves that it is
    // gone.
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(GridFormTest, TheLayoutSavedOnClosingIsRestoredAtTheNextOpening)
{
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    kis::ui::Grid* grid = doklady->Grid();
    // The declared sorting holds while nothing is stored.
    const int id = grid->ColumnOfField(QStringLiteral("ID"));
    // The column numbers are used again for the second window. That works because both are of the
    // same class and build the same columns.
    const int name = grid->ColumnOfField(QStringLiteral("NAZEV"));
    const int period = grid->ColumnOfField(QStringLiteral("ID_OBDOBI"));
    EXPECT_EQ(grid->Sorting(), (std::vector<kis::ui::SortColumn>{{id, Qt::AscendingOrder}}));
    // Each of these four settings is checked again after the reopening, so a layout that was lost
    // or restored in part fails on the setting concerned.
    grid->SetSorting({{name, Qt::DescendingOrder}});
    grid->SetColumnVisible(period, false);
    grid->SetFooterVisible(false);
    grid->SetFilterRowVisible(true);
    CloseAndFree(form);

    doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    // The old grid went with the first window, so the pointer has to be taken anew.
    grid = doklady->Grid();
    EXPECT_EQ(grid->Sorting(), (std::vector<kis::ui::SortColumn>{{name, Qt::DescendingOrder}}));
    EXPECT_FALSE(grid->ColumnVisible(period));
    EXPECT_FALSE(grid->FooterVisible());
    EXPECT_TRUE(grid->FilterRowVisible());
    // Names compare as text, so "Doklad 10" to "Doklad 12" come before "Doklad 2", and "Doklad 9"
    // is the highest. Descending order puts it first.
    EXPECT_EQ(ShownIDs().front(), 9); // "Doklad 9" sorts last as text
}

TEST_F(GridFormTest, ALayoutMadeForOtherColumnsIsRefusedWhileTheGridStaysUsable)
{
    // The window's columns as it builds them, and a stored layout with one column more.
    std::vector<kis::ui::GridColumn> columns;
    {
        auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
        ASSERT_NE(doklady, nullptr);
        for (int column = 0; column < doklady->Grid()->ColumnCount(); ++column)
            columns.push_back(doklady->Grid()->Column(column));
        // The window goes without a call of Close. The columns were copied into the vector and
        // outlive it.
        delete form;
    }
    columns.emplace_back(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"));
    kis::ui::Grid other;
    // This grid belongs to no window and serves just to make the layout. Its sorting and hidden
    // footer differ from what the window declares, so a layout applied by mistake would show in
    // the checks below.
    other.SetColumns(columns);
    other.SetSorting({{1, Qt::DescendingOrder}});
    other.SetFooterVisible(false);
    {
        TrpsSettingsStore store;
        // The section is "Forms." with the window's class name, so the window opened later finds
        // this layout as its own.
        store.Open(QStringLiteral("usFormInfo"), QStringLiteral("Forms.TZkoGridDoklady"), nullptr);
        ASSERT_TRUE(store.Active());
        TrpsGridLayout(other).SaveDefaultTemplate(store.Settings());
        // The block ends right after saving, so this store is gone before the window opens.
        store.Save();
    }

    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    const int id = doklady->Grid()->ColumnOfField(QStringLiteral("ID"));
    // The declared ascending order by ID and the visible footer show that nothing of the refused
    // layout was taken over, not even the parts that do not concern the extra column.
    EXPECT_EQ(doklady->Grid()->Sorting(), (std::vector<kis::ui::SortColumn>{{id, Qt::AscendingOrder}}));
    EXPECT_TRUE(doklady->Grid()->FooterVisible());
    EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    doklady->SetPeriod(2);
    EXPECT_EQ(ShownIDs(), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    // Closing stores the window's own layout in place of the refused one.
    CloseAndFree(form);
    // Opened after the window has closed, so that it reads what the closing wrote.
    TrpsSettingsStore store;
    store.Open(QStringLiteral("usFormInfo"), QStringLiteral("Forms.TZkoGridDoklady"), nullptr);
    const std::optional<QByteArray> stored =
        store.Settings()->ReadBlobValue(TrpsGridLayout::DefaultTemplateName());
    ASSERT_TRUE(stored.has_value());
    kis::ui::Grid same;
    // The last column is the one added above for the foreign layout; without it these are the
    // window's own columns.
    same.SetColumns(std::vector<kis::ui::GridColumn>(columns.begin(), columns.end() - 1));
    // The stored layout carries its check value as 32 characters starting at byte 4. The grid
    // compared here has just the columns set and no sorting, so the value must follow from the
    // columns alone.
    EXPECT_EQ(stored->mid(4, 32), TrpsGridLayout(same).CheckValue().toLatin1());
}

TEST_F(GridFormTest, TheConfigurationDialogsChoicesReachTheOpenWindow)
{
    // The program's main window: the list and its dialog are windows of its MDI area.
    QMainWindow main;
    main.setObjectName(QStringLiteral("TfrmMain"));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    ASSERT_TRUE(doklady->actOptions->isEnabled());
    // The options are the window's settings, in the configuration menu.
    EXPECT_EQ(doklady->actOptions->text(), QStringLiteral("&Nastavení..."));
    EXPECT_EQ(doklady->actOptions->toolTip(), QStringLiteral("Nastavení"));
    EXPECT_EQ(doklady->actOptions->property("category").toString(), QStringLiteral("Konfigurace"));
    EXPECT_FALSE(doklady->AutoAlignColumns());
    EXPECT_FALSE(doklady->CopyFieldNameToClipboard());
    // The action returns while the dialog is still open as a subwindow, which lets the test go on
    // and click in it. Null comes back when another kind of window is active.
    const auto openDialog = [&]() -> TrpsGridConfigForm* {
        doklady->actOptions->trigger();
        QMdiSubWindow* sub = area->activeSubWindow();
        return sub ? qobject_cast<TrpsGridConfigForm*>(sub->widget()) : nullptr;
    };

    // Cancel keeps the window's options.
    TrpsGridConfigForm* config = openDialog();
    ASSERT_NE(config, nullptr);
    config->cbAutoAlignColumns()->click();
    // The click on Button2 raises a question because a box was changed, and waits for the answer,
    // so the step that presses No must be ready beforehand.
    kis::test::WhenModal(
        [](QWidget* question) { question->findChild<QAbstractButton*>(QStringLiteral("No"))->click(); });
    config->Button2()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(doklady->AutoAlignColumns());

    config = openDialog();
    ASSERT_NE(config, nullptr);
    // A click turns the box over, so this relies on Cancel having stored nothing. Had the first
    // click been kept, this one would clear the box again and the check of AutoAlignColumns below
    // would fail.
    config->cbAutoAlignColumns()->click();
    config->cbCopyFieldCaptions()->click();
    config->Button1()->click();
    QCoreApplication::processEvents();
    // The list has stayed open the whole time, so the new options must reach it without closing
    // and opening it again.
    EXPECT_TRUE(doklady->AutoAlignColumns());
    EXPECT_TRUE(doklady->CopyFieldNameToClipboard());
    // A step still pending would mean that the question it was meant to answer did not come.
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
    // The main window and its area are locals and die before TearDown, so the list is deleted
    // while they still exist, and the deferred deletes are carried out here too.
    delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(GridFormTest, TheStateWizardChangesTheSelectedRowsAndSelectsTheFailedOnes)
{
    // Documents get their reference identities; document 4 refuses to be registered.
    Execute(
        QStringLiteral("Firma.fdb"),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER; DECLARE R INTEGER; BEGIN "
                       "FOR SELECT ID FROM ZKO_DOKLADY INTO :I DO BEGIN "
                       "EXECUTE PROCEDURE P_SYS$REFERENCES_INSERT('ZKO_DOKLADY', :I) RETURNING_VALUES :R; "
                       "UPDATE ZKO_DOKLADY SET ID_REFERENCE = :R WHERE ID = :I; END END"));
    // The exception must exist before the trigger that raises it can be created.
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("CREATE EXCEPTION E_ZKO_ODMITNUTO 'Doklad nelze zařadit.'"));
    // Refuses one case, document 4 going to state 1; other updates pass, so documents 1 and 2 can
    // change in the same run.
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("CREATE TRIGGER ZKO_DOKLADY_BU FOR ZKO_DOKLADY BEFORE UPDATE AS BEGIN "
                           "IF (NEW.STAV_ZAZNAMU = 1 AND NEW.ID = 4) THEN EXCEPTION E_ZKO_ODMITNUTO; END"));
    // In Firebird the use of an exception is a right of its own. It goes to the trigger, because
    // the update comes from a user who does not own the exception.
    Execute(QStringLiteral("Firma.fdb"),
            QStringLiteral("GRANT USAGE ON EXCEPTION E_ZKO_ODMITNUTO TO TRIGGER ZKO_DOKLADY_BU"));
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    Select({1, 2, 4});

    // The step runs inside the wizard's own modal loop. It has to be set before
    // SetSelectedRecordsToState, which does not return until the wizard is closed.
    kis::test::WhenModal([](QWidget* modal) {
        auto* wizard = qobject_cast<TrpsStatesWizard*>(modal);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->findChild<QLabel*>(QStringLiteral("liInformations"))->text(),
                  QStringLiteral("Změnit stav 3 označených záznamů na \"Zařazeno\"?"));
        wizard->btnNext()->click();
        // The first Next starts the change of the records, so the result page is waited for and
        // not expected at once.
        ASSERT_TRUE(kis::test::WaitFor([&] { return wizard->GetCurrentPage() == wizard->tsResult(); }));
        // One record has failed, and the wizard offers by itself to select the failed ones
        // afterwards; the test leaves that choice as it is.
        EXPECT_TRUE(wizard->findChild<QRadioButton*>(QStringLiteral("rbSelectUnsuccessfull"))->isChecked());
        // Keeps the changes that succeeded although one was refused, unlike deleting, where one
        // refusal undoes the rest.
        wizard->findChild<QRadioButton*>(QStringLiteral("rbCommit"))->click();
        wizard->btnNext()->click();
    });
    EXPECT_TRUE(doklady->SetSelectedRecordsToState(1));
    // Documents 3, 6, 9 and 12 had state 1 from the script, and 1 and 2 were added by the wizard.
    // Document 4 is missing, as its trigger refused it.
    EXPECT_EQ(DatabaseValue(QStringLiteral("SELECT LIST(ID, ',') FROM (SELECT ID FROM ZKO_DOKLADY WHERE "
                                           "STAV_ZAZNAMU = 1 ORDER BY ID)"))
                  .AsString(),
              QStringLiteral("1,2,3,6,9,12"));
    // The list shows the new states and has the failed document selected.
    const kis::data::DataSet* dataSet = doklady->GetCurrentDataSet();
    const int idField = dataSet->FindField(QStringLiteral("ID"))->FieldNo();
    const int stateField = dataSet->FindField(QStringLiteral("STAV_ZAZNAMU"))->FieldNo();
    std::vector<int> selected;
    for (int row : doklady->Grid()->SelectedSourceRows())
        selected.push_back(dataSet->ValueAt(row, idField).AsInt());
    EXPECT_EQ(selected, std::vector<int>{4});
    // Source row 0 is document 1, which began in state 0, so the list has read the changed rows
    // again.
    EXPECT_EQ(dataSet->ValueAt(0, stateField).AsInt(), 1);
    EXPECT_EQ(kis::test::pendingModalSteps, 0);
}

} // namespace

// The list's reading procedure turned to count the catalogue against itself before its first row:
// a refresh then waits for minutes. Esc in the progress window that comes after a second stops it at
// once, the engine runs the statement no longer, the user is told, and the list takes the next
// refresh, quick again, with all its rows.
TEST_F(GridFormTest, AnEndlessRefreshIsStoppedByEscAndTheListTakesTheNextOne)
{
    QMainWindow main;
    main.resize(900, 600);
    main.show();
    TrpsProgressManager progress;
    centre->SetProgressManager(&progress);
    // The guard also works when an ASSERT leaves the test early. It is declared after progress and
    // so runs before progress is destroyed, which keeps the centre from holding a dead pointer.
    const auto restore = qScopeGuard([&] { centre->SetProgressManager(nullptr); });
    auto* doklady = Open<TZkoGridDoklady>(QStringLiteral("TZkoGridDoklady"));
    ASSERT_NE(doklady, nullptr);
    doklady->ShowForm();
    ASSERT_EQ(doklady->RecordCount(), 12);
    doklady->UpdateActions();

    // The procedure's text is taken from the agenda and turned into ALTER, which replaces the body
    // and keeps the grants. The same string later restores the quick version.
    const QString quick = QString::fromUtf8(AgendaObjects[2])
                              .replace(QLatin1String("CREATE PROCEDURE"), QLatin1String("ALTER PROCEDURE"));
    // A count is always at least 0, so the added condition changes the time and not the rows.
    // "WHERE (" stands once in the text, and replace alters the string in place, hence the copy of
    // quick.
    Execute(QStringLiteral("Firma.fdb"),
            QString(quick).replace(QLatin1String("WHERE ("),
                                   QLatin1String("WHERE (SELECT COUNT(*) FROM RDB$FIELDS A CROSS JOIN "
                                                 "RDB$FIELDS B CROSS JOIN RDB$FIELDS C) >= 0 AND (")));
    QElapsedTimer sinceEsc;
    // Triggering the refresh does not return until the reading ends, so the key press has to be
    // arranged before it. The timer starts with the key and measures how long the stop takes.
    kis::test::WhenProgressShows([&](QWidget* window) {
        sinceEsc.start();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    ASSERT_TRUE(doklady->actRefresh->isEnabled());
    doklady->actRefresh->trigger();
    // The timer is invalid until the step has run, so this proves that the progress window came
    // and Esc was sent.
    EXPECT_TRUE(sinceEsc.isValid());
    EXPECT_LT(sinceEsc.elapsed(), 3000);
    EXPECT_EQ(Errors(), QStringLiteral("Načítání dat bylo přerušeno."));
    // Firebird lists running statements here with a state other than 0. The test's own connection
    // must be left out, because the text of this very query contains the procedure's name and
    // would count itself.
    EXPECT_EQ(DatabaseValue(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE <> 0 "
                                           "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                           "AND MON$SQL_TEXT CONTAINING 'P_ZKO_DOKLADY_SEZNAM'"))
                  .AsInt(),
              0);
    EXPECT_FALSE(progress.ProgressForm()->isVisible());
    EXPECT_TRUE(main.isEnabled());

    Execute(QStringLiteral("Firma.fdb"), quick);
    // The message about the interrupted reading is still recorded. It is cleared so that the empty
    // result expected at the end speaks for the second refresh alone.
    shown.texts.clear();
    doklady->UpdateActions();
    ASSERT_TRUE(doklady->actRefresh->isEnabled());
    doklady->actRefresh->trigger();
    EXPECT_EQ(doklady->RecordCount(), 12);
    EXPECT_EQ(Errors(), QString());
}
