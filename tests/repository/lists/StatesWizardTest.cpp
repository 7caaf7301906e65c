/*
 * Drives the state-change wizard and the stored procedure P_SYS$STATES_UPDATE_RECORDS against a
 * real Firebird test database, then checks which invoice rows really moved. The fixture first
 * builds a table whose update trigger refuses a state above 0 for names starting with "Vadný", and
 * only then connects the centre as NOVAK and activates the states. A test inserts invoices, packs
 * them with Records() and passes them to Run(), whose callback plays the user inside the modal
 * wizard. Outcomes come back two ways: through the creator's parameter list, and through fresh
 * SYSDBA sessions that see committed data alone.
 */
#include "../RepositoryTestSupport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_StatesWizard.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/models/ac_States.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <set>

using kis::Variant;
using kis::test::DbSession;
using kis::test::WaitFor;
using kis::test::WhenModal;

namespace {

// The wizard's controls by their names.
struct Controls
{
    // Looks the controls up once. The wizard keeps owning them, so a Controls object is useful
    // only while that wizard lives, which is why the tests create it inside the callback.
    explicit Controls(TrpsStatesWizard& wizard)
        : liInformations(Child<QLabel>(wizard, "liInformations")),
          pbStatus(Child<QProgressBar>(wizard, "pbStatus")),
          TableView(Child<QTableWidget>(wizard, "TableView")),
          lgFinishOperation(Child<QGroupBox>(wizard, "lgFinishOperation")),
          rbRollback(Child<QRadioButton>(wizard, "rbRollback")),
          rbCommit(Child<QRadioButton>(wizard, "rbCommit")),
          rbSelectNone(Child<QRadioButton>(wizard, "rbSelectNone")),
          rbSelectUnsuccessfull(Child<QRadioButton>(wizard, "rbSelectUnsuccessfull")),
          rbSelectSuccessfull(Child<QRadioButton>(wizard, "rbSelectSuccessfull"))
    {}
    // A control must match both the type and the object name. A miss is recorded as a non-fatal
    // failure and returned as null, because the fatal ASSERT macros cannot be used in a function
    // that returns a value.
    template <class T> static T* Child(TrpsStatesWizard& wizard, const char* name)
    {
        T* child = wizard.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QLabel* liInformations;
    QProgressBar* pbStatus;
    QTableWidget* TableView;
    QGroupBox* lgFinishOperation;
    QRadioButton* rbRollback;
    QRadioButton* rbCommit;
    QRadioButton* rbSelectNone;
    QRadioButton* rbSelectUnsuccessfull;
    QRadioButton* rbSelectSuccessfull;
};

// Invoices with record states; the state of an invoice named "Vadný ..." cannot move on.
const char* const TableDdl[] = {
    "CREATE EXCEPTION E_ZKO_STAV_ODMITNUT 'Vadný doklad nelze převést.'",
    "CREATE TABLE ZKO_DOKLADY (ID INTEGER NOT NULL PRIMARY KEY, ID_REFERENCE INTEGER, CISLO VARCHAR(20), "
    "NAZEV VARCHAR(60), STAV_ZAZNAMU SMALLINT DEFAULT 0 NOT NULL)",
    "CREATE TRIGGER ZKO_DOKLADY_BI FOR ZKO_DOKLADY BEFORE INSERT AS BEGIN "
    "EXECUTE PROCEDURE P_SYS$REFERENCES_INSERT('ZKO_DOKLADY', NEW.ID) RETURNING_VALUES NEW.ID_REFERENCE; END",
    "CREATE TRIGGER ZKO_DOKLADY_BU FOR ZKO_DOKLADY BEFORE UPDATE AS BEGIN "
    "IF (NEW.STAV_ZAZNAMU > 0 AND NEW.NAZEV STARTING WITH 'Vadný') THEN EXCEPTION E_ZKO_STAV_ODMITNUT; END",
    "GRANT EXECUTE ON PROCEDURE P_SYS$REFERENCES_INSERT TO TRIGGER ZKO_DOKLADY_BI",
    "GRANT USAGE ON EXCEPTION E_ZKO_STAV_ODMITNUT TO TRIGGER ZKO_DOKLADY_BU",
    "GRANT SELECT, UPDATE (STAV_ZAZNAMU) ON ZKO_DOKLADY TO ROLE USERS",
};

// googletest builds a new fixture object for each test, so every test has its own database, centre
// and creator, and invoice numbers can start from 1 again.
class StatesWizardTest : public ::testing::Test
{
protected:
    StatesWizardTest()
    {
        // The schema needs the administrator; NOVAK later gets no more than the rights granted to
        // the USERS role at the end of TableDdl.
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // Statements run in array order with a commit after each one, because Firebird carries out
        // DDL at commit. The triggers need the table and the exception to exist, and the grants
        // need the triggers.
        for (const char* ddl : TableDdl) {
            sysdba.Execute(QString::fromUtf8(ddl));
            sysdba.Commit();
        }
        // The options row is committed before NOVAK connects, so the centre's connection finds the
        // table already registered as state-controlled.
        sysdba.Execute(QStringLiteral("INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, "
                                      "SUP_CONTROLLED) VALUES ('ZKO_DOKLADY', 1, 1)"));
        sysdba.Commit();
        // The role has to be granted before the connection below names it in sql_role_name;
        // without it NOVAK could neither read the invoices nor update STAV_ZAZNAMU.
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});

        auto base = std::make_unique<TacDatabase>();
        base->setObjectName(QStringLiteral("dbBase"));
        base->SetDatabaseName(db.Path());
        base->SetParams({QStringLiteral("user_name=NOVAK"), QStringLiteral("sql_role_name=USERS")});
        base->Open();
        // Keep the raw pointer before the move: afterwards the centre owns the database and `base`
        // is empty, yet the transaction still needs the pointer.
        database = base.get();
        env.centre->SetBaseDatabase(std::move(base));
        auto* states = new TacStates(env.centre.get());
        auto* transaction = new TacTransaction(states);
        // With nowait a lock conflict raises an error at once and does not hang the test;
        // read_committed lets the transaction see what other attachments have committed in the
        // meantime.
        transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
        transaction->SetDefaultDatabase(database);
        states->SetTransaction(transaction);
        // Activation comes last, once the transaction and its database are in place.
        states->SetActive(true);
        // A constructor cannot use ASSERT, so a failed activation is recorded here together with
        // the messages that were shown, which usually hold the cause.
        EXPECT_TRUE(states->Active()) << env.shown.texts.join('\n').toStdString();
        env.centre->SetStates(states);
    }

    // Invoices 1 .. count; those in `faulty` cannot change their state.
    void Insert(int count, const std::set<int>& faulty)
    {
        // Inserting needs SYSDBA, as the USERS role has just SELECT and an UPDATE of the state
        // column.
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // Invoice 17 gets the number "FV0017" and, when listed in `faulty`, the name "Vadný doklad
        // 17", whose prefix the update trigger tests. The state is left to its default 0 and
        // ID_REFERENCE to the insert trigger. The single commit at the end makes the whole batch
        // visible to other attachments.
        for (int id = 1; id <= count; ++id)
            sysdba.Execute(
                QStringLiteral("INSERT INTO ZKO_DOKLADY (ID, CISLO, NAZEV) VALUES (:ID, :CISLO, :NAZEV)"),
                {{"ID", id},
                 {"CISLO", QStringLiteral("FV%1").arg(id, 4, 10, QLatin1Char('0'))},
                 {"NAZEV", faulty.count(id) ? QStringLiteral("Vadný doklad %1").arg(id)
                                            : QStringLiteral("Doklad %1").arg(id)}});
        sysdba.Commit();
    }

    // "RECORDS" as the list window builds it: a header of fields and labels, then the records.
    Variant Records(const QString& where = QStringLiteral("1 = 1"))
    {
        // Each header entry is a pair of field name and label. ID_REFERENCE has an empty label
        // since it identifies the record and is not meant for display. The order of the pairs must
        // match the order of values in the record rows below.
        std::vector<Variant> records{Variant(std::vector<Variant>{
            Variant(std::vector<Variant>{Variant("ID_REFERENCE"), Variant()}),
            Variant(std::vector<Variant>{Variant("CISLO"), Variant(QStringLiteral("Číslo"))}),
            Variant(std::vector<Variant>{Variant("NAZEV"), Variant(QStringLiteral("Název"))})})};
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // The condition is pasted into the SQL text, so it must be a complete expression such as
        // "ID = 1"; the default is true for each row. Sorting by ID makes the order of the records
        // predictable.
        for (const auto& row : sysdba.Select(
                 QStringLiteral("SELECT ID_REFERENCE, CISLO, NAZEV FROM ZKO_DOKLADY WHERE %1 ORDER BY ID")
                     .arg(where)))
            records.emplace_back(
                std::vector<Variant>{row.value("ID_REFERENCE"), row.value("CISLO"), row.value("NAZEV")});
        return Variant(std::move(records));
    }

    // The wizard run modally through the class creator; `step` answers it. Its result.
    int Run(const Variant& records, int state, const std::function<void(TrpsStatesWizard&)>& step)
    {
        // Class name and parameters are set anew on each call, because some tests run the wizard
        // twice with the same creator.
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TrpsStatesWizard"), false));
        // The wizard returns its results in this same list. Without clearing it,
        // SUCCESSFULL_RECORDS from an earlier run would still be there when a later run is checked
        // for its absence.
        creator.InternalParameters().Clear();
        creator.InternalParameters().PutValue(QStringLiteral("TABLE_NAME"), QStringLiteral("ZKO_DOKLADY"));
        creator.InternalParameters().PutValue(QStringLiteral("STAV_ZAZNAMU"), state);
        creator.InternalParameters().PutValue(QStringLiteral("RECORDS"), records);
        // The callback must be registered before the wizard is shown, since the modal call at the
        // end does not return until the wizard has closed.
        WhenModal([this, step](QWidget* modal) {
            // Messages that appeared before the wizard are reported here with their text, which
            // explains a wrong or missing window better than the cast below.
            EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join('\n').toStdString();
            auto* wizard = qobject_cast<TrpsStatesWizard*>(modal);
            // A fatal assertion leaves just this callback, not Run() or the test, so the checks
            // after Run() are still carried out.
            ASSERT_NE(wizard, nullptr);
            step(*wizard);
        });
        return creator.CreateClassAndShowModal();
    }

    // Next on the information page, then the result page once the procedure has ended.
    static bool RunToResult(TrpsStatesWizard& wizard)
    {
        // The click starts the change, and the result page is then awaited rather than expected at
        // once. Callers wrap the returned value in ASSERT_TRUE, because the result controls mean
        // nothing before that page is reached.
        wizard.btnNext()->click();
        return WaitFor([&] { return wizard.GetCurrentPage() == wizard.tsResult(); });
    }

    // State of each invoice by ID.
    std::map<int, int> States()
    {
        // A new attachment is opened on each call. Called while the wizard is still open, it
        // therefore shows the committed states and not the pending ones of the wizard's
        // transaction.
        std::map<int, int> states;
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        for (const auto& row : sysdba.Select(QStringLiteral("SELECT ID, STAV_ZAZNAMU FROM ZKO_DOKLADY")))
            states[row.value("ID").AsInt()] = row.value("STAV_ZAZNAMU").AsInt();
        return states;
    }

    std::set<int> IdsInState(int state)
    {
        // Gives an empty set when no invoice is in the state, which the tests use to prove that
        // nothing has been committed.
        std::set<int> ids;
        for (const auto& [id, current] : States())
            if (current == state)
                ids.insert(id);
        return ids;
    }

    // Members are destroyed in reverse order, so the database declared first outlasts the creator
    // and the centre that are connected to it.
    kis::test::TestDatabase db;
    kis::test::Centre env;
    // Not owned: the centre received the object in the constructor.
    TacDatabase* database = nullptr;
    TrpsClassCreator creator;
};

// The main path: of 500 invoices 498 can change and 2 cannot. The user commits in spite of the
// errors, and the two failures must neither block nor undo the others.
TEST_F(StatesWizardTest, FiveHundredRecordsWithTwoFailingCommitOnlyTheRecordsWithoutErrors)
{
    Insert(500, {17, 333});
    // The records are read before the wizard opens, and the target state 1 is the one the question
    // below calls "Zařazeno".
    const int result = Run(Records(), 1, [this](TrpsStatesWizard& wizard) {
        const Controls ui(wizard);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral(" Průvodce změnou stavu záznamů"));
        EXPECT_EQ(ui.liInformations->text(),
                  QStringLiteral("Změnit stav 500 označených záznamů na \"Zařazeno\"?"));
        EXPECT_TRUE(kis::test::SaveArtifact(wizard, QStringLiteral("rps-states-wizard-information.png")));
        ASSERT_TRUE(RunToResult(wizard));
        // The bar counts processed records, failures included, so it ends at 500 and not at 498.
        EXPECT_EQ(ui.pbStatus->value(), 500);
        // There is no way back to the question once the change has been tried.
        EXPECT_FALSE(wizard.btnPrev()->isEnabled());

        const QTableWidget* table = ui.TableView;
        ASSERT_EQ(table->rowCount(), 500);
        // Columns as the checks below use them: 0 hidden, 1 the result mark, 2 the number, 3 the
        // name, 4 the error text.
        EXPECT_TRUE(table->isColumnHidden(0));
        EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Číslo"));
        EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("Popis chyby"));
        // The error text stands last, after the fields that name the record.
        EXPECT_EQ(table->horizontalHeader()->visualIndex(4), 4);
        std::set<QString> failed;
        for (int row = 0; row < table->rowCount(); ++row) {
            // The mark is read from the accessibility text of the cell, not from its display text.
            // Each row must say either "Ne" with an error text or "Ano" without one; anything else
            // fails in the second branch.
            const QString mark = table->item(row, 1)->data(Qt::AccessibleTextRole).toString();
            if (mark == QStringLiteral("Ne")) {
                failed.insert(table->item(row, 3)->text());
                EXPECT_FALSE(table->item(row, 4)->text().isEmpty());
            } else {
                EXPECT_EQ(mark, QStringLiteral("Ano"));
                EXPECT_TRUE(table->item(row, 4)->text().isEmpty());
            }
        }
        // Comparing sets leaves the row order open while still catching a missing or an extra
        // failure.
        EXPECT_EQ(failed,
                  (std::set<QString>{QStringLiteral("Vadný doklad 17"), QStringLiteral("Vadný doklad 333")}));

        // Mixed results: nothing is kept unless the user says so; the failed ones get selected.
        EXPECT_TRUE(ui.lgFinishOperation->isVisible());
        EXPECT_TRUE(ui.rbRollback->isChecked());
        EXPECT_TRUE(ui.rbSelectUnsuccessfull->isChecked());
        // Until then another attachment sees nothing changed.
        EXPECT_EQ(IdsInState(1), std::set<int>{});
        EXPECT_TRUE(kis::test::SaveArtifact(wizard, QStringLiteral("rps-states-wizard-result.png")));

        // Rollback is preselected, so commit has to be chosen before the wizard is finished;
        // otherwise the 498 changes would be dropped.
        ui.rbCommit->click();
        EXPECT_EQ(wizard.btnNext()->text(), QStringLiteral("&Dokončit"));
        wizard.btnNext()->click();
    });
    EXPECT_EQ(result, mrOk);
    // Expected are all IDs from 1 to 500 except the two faulty ones, 498 in total, matching the
    // size of SUCCESSFULL_RECORDS checked further down.
    std::set<int> changed;
    for (int id = 1; id <= 500; ++id)
        if (id != 17 && id != 333)
            changed.insert(id);
    EXPECT_EQ(IdsInState(1), changed);
    EXPECT_EQ(IdsInState(0), (std::set<int>{17, 333}));

    // The wizard leaves its answer in the parameters it was started with. The selection operation
    // is the preselected radio button, which the callback did not touch.
    TVarList& back = creator.InternalParameters();
    EXPECT_EQ(back.GetValue(QStringLiteral("SELECTION_OPERATION")).AsInt(), soSelectUnsuccessfull);
    EXPECT_EQ(back.GetValue(QStringLiteral("SUCCESSFULL_RECORDS")).AsArray().size(), 498u);
    const auto unsuccessful = back.GetValue(QStringLiteral("UNSUCCESSFULL_RECORDS")).AsArray();
    // Fatal, because the query below reads the first element.
    ASSERT_EQ(unsuccessful.size(), 2u);
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // The returned arrays hold ID_REFERENCE values, not invoice IDs, so the first one is
    // translated through the table. It must be invoice 17, which shows that the order of the input
    // records is kept.
    EXPECT_EQ(sysdba
                  .Select(QStringLiteral("SELECT ID FROM ZKO_DOKLADY WHERE ID_REFERENCE = :R"),
                          {{"R", unsuccessful[0]}})
                  .front()
                  .value("ID")
                  .AsInt(),
              17);
}

// Choosing nothing must be harmless: with one failure among four records, both finishing and
// cancelling leave all the states at 0.
TEST_F(StatesWizardTest, MixedResultsRollBackByDefaultAndCancelRollsBackToo)
{
    Insert(4, {2});
    // Both passes can share the same four invoices because the first one must leave them
    // unchanged. The trace text tells which pass failed.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "finish");
        const int result = Run(Records(), 2, [cancel](TrpsStatesWizard& wizard) {
            ASSERT_TRUE(RunToResult(wizard));
            (cancel ? wizard.btnStorno() : wizard.btnNext())->click();
        });
        // Finishing returns mrOk even though the changes were rolled back, so the modal result
        // alone does not tell whether anything was kept.
        EXPECT_EQ(result, cancel ? mrCancel : mrOk);
        EXPECT_EQ(IdsInState(0), (std::set<int>{1, 2, 3, 4}));
    }
}

// When the results are uniform there is nothing to decide. The finish group is hidden, and just
// the selection choice that fits the outcome is offered.
TEST_F(StatesWizardTest, AllUpdatedOrAllFailedOfferNoFinishChoice)
{
    Insert(3, {3});
    // One record: the single-record question; it passes and is committed.
    int result = Run(Records(QStringLiteral("ID = 1")), 1, [](TrpsStatesWizard& wizard) {
        const Controls ui(wizard);
        EXPECT_EQ(ui.liInformations->text(), QStringLiteral("Změnit stav záznamu na \"Zařazeno\"?"));
        ASSERT_TRUE(RunToResult(wizard));
        EXPECT_FALSE(ui.lgFinishOperation->isVisible());
        EXPECT_TRUE(ui.rbSelectNone->isChecked());
        EXPECT_FALSE(ui.rbSelectUnsuccessfull->isVisible());
        // The error text is the last column; with no failure it would be empty, so it is hidden.
        EXPECT_TRUE(ui.TableView->isColumnHidden(ui.TableView->columnCount() - 1));
        wizard.btnNext()->click();
    });
    EXPECT_EQ(result, mrOk);
    // No commit button was pressed: finishing a fully successful run commits by itself.
    EXPECT_EQ(IdsInState(1), std::set<int>{1});

    result = Run(Records(QStringLiteral("ID = 3")), 1, [](TrpsStatesWizard& wizard) {
        const Controls ui(wizard);
        ASSERT_TRUE(RunToResult(wizard));
        EXPECT_FALSE(ui.lgFinishOperation->isVisible());
        EXPECT_TRUE(ui.rbSelectUnsuccessfull->isChecked());
        EXPECT_FALSE(ui.rbSelectSuccessfull->isVisible());
        wizard.btnNext()->click();
    });
    EXPECT_EQ(result, mrOk);
    // Invoice 1 was moved by the first run, 2 was in neither run and 3 was refused by the trigger,
    // which leaves 2 and 3 in state 0.
    EXPECT_EQ(IdsInState(0), (std::set<int>{2, 3}));
    // With no success the parameter is left out altogether, not returned as an empty array, so a
    // caller has to test for its existence first.
    EXPECT_FALSE(creator.InternalParameters().Exists(QStringLiteral("SUCCESSFULL_RECORDS")));
}

TEST_F(StatesWizardTest, MissingParameterIsNamedAndTheWizardCloses)
{
    // Run() is bypassed because it would supply STAV_ZAZNAMU, the very parameter that has to be
    // missing here.
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TrpsStatesWizard"), false));
    creator.InternalParameters().PutValue(QStringLiteral("TABLE_NAME"), QStringLiteral("ZKO_DOKLADY"));
    creator.InternalParameters().PutValue(QStringLiteral("RECORDS"), Records());
    // QPointer turns null when the object is deleted, so the wait below can watch the wizard
    // disappear without touching freed memory.
    const QPointer<QObject> wizard = creator.CreateClass();
    EXPECT_EQ(env.shown.texts, QStringList{QStringLiteral("Chybí očekávaný parametr \"STAV_ZAZNAMU\"!")});
    EXPECT_TRUE(kis::test::WaitUntilGone(wizard));
}

// The procedure itself, as another attachment sees it while the change is not committed.
TEST_F(StatesWizardTest, ProgressIsReadableFromAnotherAttachmentAndOrderColumnsAreChecked)
{
    Insert(6, {4});
    // Two attachments of the same user: one holds the uncommitted change, the other plays the
    // observer. Visibility thus depends on the transaction and not on differing rights.
    DbSession novak(db, QStringLiteral("NOVAK"));
    DbSession other(db, QStringLiteral("NOVAK"));
    QStringList references;
    for (const auto& row : other.Select(QStringLiteral("SELECT ID_REFERENCE FROM ZKO_DOKLADY ORDER BY ID")))
        references << row.value("ID_REFERENCE").AsString();
    // :S is the target state, :L the comma-separated ID_REFERENCE list, :V the name under which
    // progress is published and :O the ordering columns.
    const QString call = QStringLiteral("SELECT REC_ID, REC_UPDATED, STATE_INDEX, EXCEPTION_TEXT FROM "
                                        "P_SYS$STATES_UPDATE_RECORDS(:S, :L, :V, :O)");

    // The order list mixes lower and upper case and has a space after the semicolon; the procedure
    // must accept both.
    const auto rows = novak.Select(
        call, {{"S", 1}, {"L", references.join(',')}, {"V", "PROGRESS_TEST"}, {"O", "nazev; CISLO"}});
    std::vector<int> order;
    for (const auto& row : rows)
        order.push_back(row.value("REC_ID").AsInt());
    // "Doklad 1", "Doklad 2", ... sort before "Vadný doklad 4".
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5, 6, 4}));
    // The last row is invoice 4, the refused one: it is marked as not updated and still has index
    // 0. Its failure comes back as a row and does not end the call.
    EXPECT_EQ(rows.back().value("REC_UPDATED").AsInt(), 0);
    EXPECT_EQ(rows.back().value("STATE_INDEX").AsInt(), 0);
    // The position is read by the other attachment while the first has not committed. It is "6",
    // the number of records processed, with the refused one counted too.
    const auto value = other.Select(QStringLiteral("SELECT GET_VALUE(:N) AS POS FROM RDB$DATABASE"),
                                    {{"N", "PROGRESS_TEST"}});
    EXPECT_EQ(value.front().value("POS").AsString(), QStringLiteral("6"));
    EXPECT_EQ(IdsInState(1), std::set<int>{});
    // Rolling back ends the pending change; the second check confirms that none of it reached the
    // table.
    novak.Rollback();
    EXPECT_EQ(IdsInState(1), std::set<int>{});

    // Only catalogue columns order; lists are numbers only.
    const auto refused = kis::test::ErrorOf([&] {
        // The order text starts with a real column name but continues with a quote and a subquery,
        // so it must be rejected as a whole and not cut down to its valid beginning.
        novak.Select(call, {{"S", 1},
                            {"L", references.join(',')},
                            {"V", Variant::Null()},
                            {"O", "CISLO\" DESC, (SELECT 1 FROM RDB$DATABASE)"}});
    });
    // Either wording is accepted: the message about the missing integer column, or one that quotes
    // the offending text.
    EXPECT_TRUE(refused.Text().contains(QStringLiteral("nemá celočíselný sloupec")) ||
                refused.Text().contains(QStringLiteral("CISLO\" DESC")));
    novak.Rollback();
    // Here the second list item is not a plain number. Progress name and ordering are null so that
    // the list alone is put to the test.
    kis::test::ErrorOf([&] {
        novak.Select(call, {{"S", 1}, {"L", "12,7 OR 1=1"}, {"V", Variant::Null()}, {"O", Variant::Null()}});
    });
    novak.Rollback();
    kis::test::ErrorOf([&] {
        novak.Select(call,
                     {{"S", 9}, {"L", references.join(',')}, {"V", Variant::Null()}, {"O", Variant::Null()}});
    });
}

} // namespace
