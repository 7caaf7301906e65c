/*
 * Tests a list of documents kept in books and periods, together with its information panel and its
 * saved views. SetUp creates the invoice tables and procedures in a company database, adds two
 * users and connects the centre as one of them. Each test opens the list by class name, works it
 * through its combos, actions and focused row, and compares what is shown with the six known
 * invoices. Closing a window saves its settings, which is why tests close and reopen it.
 * SettingsAs changes whose settings are used, while the company data stays on the connection made
 * in SetUp.
 */
#include "../../appframe/CentreFixture.h"
#include "Artifacts.h"
#include "ModalDriver.h"
#include "zko_grid_Faktury.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_FilterControl.h"
#include "repository/lists/rps_InfoPanel.h"
#include "repository/lists/rps_Templates.h"
#include "repository/lists/rps_TemplatesEdit.h"

#include "repository/controls/rps_SystemBarCombos.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_RecordsModel.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"
#include "appframe/models/ac_Documents.h"
#include "appframe/models/ac_Notations.h"
#include "appframe/models/ac_UserSettings.h"

#include "data/DataSet.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/SidePages.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using kis::test::SaveArtifact;

// Invoices of two books in two periods: 1 to 4 in 2025 alternately in FV and FP, 5 and 6 in 2026.
// The list procedure takes the book (-1 for every book); the other one only the period.
const char* const AgendaObjects[] = {
    "CREATE TABLE ZKO_FAKTURY (ID INTEGER NOT NULL PRIMARY KEY, ID_REFERENCE INTEGER, ID_OBDOBI INTEGER, "
    "ID_KNIHY INTEGER, CISLO VARCHAR(20), NAZEV VARCHAR(50), VYTVORIL VARCHAR(31), DATUM_VYTVORENI "
    "TIMESTAMP)",
    "CREATE TRIGGER ZKO_FAKTURY_BI FOR ZKO_FAKTURY ACTIVE BEFORE INSERT AS BEGIN "
    "EXECUTE PROCEDURE P_SYS$REFERENCES_INSERT('ZKO_FAKTURY', NEW.ID) RETURNING_VALUES NEW.ID_REFERENCE; END",
    "CREATE PROCEDURE P_ZKO_FAKTURY_SEZNAM (AID_OBDOBI INTEGER, AID_KNIHY INTEGER) RETURNS (ID INTEGER, "
    "ID_OBDOBI INTEGER, ID_KNIHY INTEGER, CISLO VARCHAR(20), NAZEV VARCHAR(50), VYTVORIL VARCHAR(31), "
    "DATUM_VYTVORENI TIMESTAMP) AS BEGIN FOR SELECT ID, ID_OBDOBI, ID_KNIHY, CISLO, NAZEV, VYTVORIL, "
    "DATUM_VYTVORENI FROM ZKO_FAKTURY WHERE (:AID_OBDOBI < 0 OR ID_OBDOBI = :AID_OBDOBI) "
    "AND (:AID_KNIHY < 0 OR ID_KNIHY = :AID_KNIHY) ORDER BY ID "
    "INTO :ID, :ID_OBDOBI, :ID_KNIHY, :CISLO, :NAZEV, :VYTVORIL, :DATUM_VYTVORENI DO SUSPEND; END",
    "CREATE PROCEDURE P_ZKO_FAKTURY_OBDOBI (AID_OBDOBI INTEGER) RETURNS (ID INTEGER, ID_OBDOBI INTEGER, "
    "ID_KNIHY INTEGER, CISLO VARCHAR(20), NAZEV VARCHAR(50), VYTVORIL VARCHAR(31), DATUM_VYTVORENI "
    "TIMESTAMP) AS BEGIN FOR SELECT ID, ID_OBDOBI, ID_KNIHY, CISLO, NAZEV, VYTVORIL, DATUM_VYTVORENI "
    "FROM ZKO_FAKTURY WHERE (:AID_OBDOBI < 0 OR ID_OBDOBI = :AID_OBDOBI) ORDER BY ID "
    "INTO :ID, :ID_OBDOBI, :ID_KNIHY, :CISLO, :NAZEV, :VYTVORIL, :DATUM_VYTVORENI DO SUSPEND; END",
    // What the agenda grants its users.
    "GRANT EXECUTE ON PROCEDURE P_SYS$REFERENCES_INSERT TO TRIGGER ZKO_FAKTURY_BI",
    "GRANT SELECT ON ZKO_FAKTURY TO PROCEDURE P_ZKO_FAKTURY_SEZNAM",
    "GRANT SELECT ON ZKO_FAKTURY TO PROCEDURE P_ZKO_FAKTURY_OBDOBI",
    "GRANT EXECUTE ON PROCEDURE P_ZKO_FAKTURY_SEZNAM TO ROLE USERS",
    "GRANT EXECUTE ON PROCEDURE P_ZKO_FAKTURY_OBDOBI TO ROLE USERS",
    "GRANT SELECT, INSERT, UPDATE, DELETE ON ZKO_FAKTURY TO ROLE USERS",
};

const char* const AgendaData[] = {
    "INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) VALUES (1, 'Rok 2025', '2025-01-01', "
    "'2025-12-31')",
    "INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) VALUES (2, 'Rok 2026', '2026-01-01', "
    "'2026-12-31')",
    "INSERT INTO SYS$BOOKS_TYPES (ID, NAME, DESCRIPTION, TABLE_NAME) VALUES (40, 'Faktury', 'Faktury', "
    "'ZKO_FAKTURY')",
    "INSERT INTO SYS$BOOKS (ID, ID_BOOK_TYPE, CODE, DESCRIPTION) VALUES (41, 40, 'FV', 'Faktury vydané')",
    "INSERT INTO SYS$BOOKS (ID, ID_BOOK_TYPE, CODE, DESCRIPTION) VALUES (42, 40, 'FP', 'Faktury přijaté')",
    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 6) DO BEGIN "
    "INSERT INTO ZKO_FAKTURY (ID, ID_OBDOBI, ID_KNIHY, CISLO, NAZEV, VYTVORIL, DATUM_VYTVORENI) "
    "VALUES (:I, IIF(:I <= 4, 1, 2), IIF(MOD(:I, 2) = 1, 41, 42), IIF(MOD(:I, 2) = 1, 'FV', 'FP') || :I, "
    "'Faktura ' || :I, TRIM(IIF(:I = 1, 'NOVAK', 'SVOBODA')), TIMESTAMP '2025-03-01 08:15:00' + :I); "
    "I = I + 1; END END",
};

// These must equal the book IDs inserted in AgendaData.
constexpr int FV = 41;
constexpr int FP = 42;

class DocGridFormTest : public kis::test::CentreFixture
{
protected:
    void SetUp() override
    {
        CentreFixture::SetUp();
        AddCompanyDatabase();
        // The objects come before the data, because the inserts need the table, and its trigger
        // then fills ID_REFERENCE.
        for (const char* statement : AgendaObjects)
            Execute(QStringLiteral("Firma.fdb"), QString::fromUtf8(statement));
        for (const char* statement : AgendaData)
            Execute(QStringLiteral("Firma.fdb"), QString::fromUtf8(statement));
        for (const char* user : {"NOVAK", "SVOBODA"})
            AddOrdinaryUser(QLatin1String(user), QStringLiteral("Firma.fdb"));
        ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("NOVAK"), {}, 0, false))
            << Errors().toStdString();
        ASSERT_TRUE(centre->ConnectBase({}, 70, QStringLiteral("NOVAK"), {}, 0, false))
            << Errors().toStdString();
        centre->SetTestModul(true);
        // Lists open on the year 2025, so a test that does not change the period sees invoices 1
        // to 4.
        centre->SetDefaultPeriod(1);
        // The list of opened editors is static and would carry over from one test to the next.
        TZkoEditFaktura::Opened().clear();
    }

    void TearDown() override
    {
        // The window goes before the base fixture is torn down. After a test that has closed its
        // window itself, this call finds a null pointer and does nothing to it.
        Close();
        CentreFixture::TearDown();
    }

    // The settings database as another user sees it; windows opened from now on read and write his
    // settings.
    void SettingsAs(const QString& user)
    {
        // The companies' models listen to the connection that goes; they rest while the test swaps it.
        if (TacCompanyInfos* infos = centre->CompanyInfos())
            infos->SetActive(false);
        // Both models are switched off before the new connection replaces the old one further
        // down.
        if (TacCompanies* companies = centre->Companies())
            companies->SetActive(false);
        auto settings = std::make_unique<TacDatabase>();
        settings->setObjectName(QStringLiteral("dbSettings"));
        settings->SetDatabaseName(SettingsFile());
        settings->SetParams({QStringLiteral("user_name=") + user, QStringLiteral("lc_ctype=UTF8"),
                             QStringLiteral("sql_role_name=USERS")});
        settings->Open();
        // The centre takes over the connection. Only the settings change hands; the company
        // database is still read as the user from SetUp.
        centre->SetSettingsDatabase(std::move(settings));
    }

    template <class T = TrpsDocGridForm> T* Open(const QString& className = QStringLiteral("TZkoGridFaktury"))
    {
        // The window is created but not shown; a test that needs it visible calls show itself. It
        // is also kept in form, so a previous window must be closed first or Close would no longer
        // reach it. The cast to T is unchecked: the caller has to name a type that fits className.
        // On failure the result is null.
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(className, false));
        form = qobject_cast<TrpsDocGridForm*>(creator.CreateClass());
        EXPECT_NE(form, nullptr) << Errors().toStdString();
        if (form)
            form->resize(1040, 540);
        return static_cast<T*>(form.data());
    }

    // Closes the window as the user does: its settings are saved.
    void Close()
    {
        if (form)
            form->close();
        // close may already have destroyed the window, in which case form is null and the delete
        // does nothing. Deferred deletes are sent at once, so that nothing of the old window
        // remains when the next one opens.
        delete form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<int> ShownIDs() const
    {
        // Rows not yet fetched would be missing from the result, so all are loaded first. The IDs
        // are then read in the order of the filter model, each row mapped back to its record; with
        // a filter on "Faktura 3" the result is {3}.
        form->FetchAllRows();
        std::vector<int> ids;
        const kis::ui::FilterProxy* rows = form->Grid()->FilterModel();
        const kis::data::DataSet* dataSet = form->GetCurrentDataSet();
        const int id = dataSet->FindField(QStringLiteral("ID"))->FieldNo();
        for (int r = 0; r < rows->rowCount(); ++r)
            ids.push_back(dataSet->ValueAt(rows->mapToSource(rows->index(r, 0)).row(), id).AsInt());
        return ids;
    }

    void FocusRecord(int id)
    {
        const kis::data::DataSet* dataSet = form->GetCurrentDataSet();
        const int field = dataSet->FindField(QStringLiteral("ID"))->FieldNo();
        // Searches the records of the data set, not the filtered rows, which is why the grid is
        // given a source row. An ID that is not found leaves the focus where it was.
        for (int row = 0; row < dataSet->RecordCount(); ++row)
            if (dataSet->ValueAt(row, field).AsInt() == id)
                form->Grid()->SetFocusedSourceRow(row);
    }

    // The user picks an item of a status-bar combo.
    static void Pick(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_GE(index, 0) << text.toStdString();
        // The combo signals a change of index only, so picking the item that is already current
        // has no effect.
        combo->setCurrentIndex(index);
    }

    // Becomes null when the window is destroyed, however that happens.
    QPointer<TrpsDocGridForm> form;
};

// Runs the same steps on both list classes, so the two ways of narrowing must give the same rows.
// The first class passes the book to its procedure; the second gets every book of the period and
// has to filter by ID_KNIHY.
TEST_F(DocGridFormTest, ListsTheChosenBookAndEveryBookUnderVse)
{
    // Both ways of narrowing the list: the procedure's book parameter, and the book column of a
    // list whose procedure has none.
    for (const QString& className :
         {QStringLiteral("TZkoGridFaktury"), QStringLiteral("TZkoGridFakturyObdobi")}) {
        SCOPED_TRACE(className.toStdString());
        TrpsDocGridForm* faktury = Open(className);
        ASSERT_NE(faktury, nullptr);
        ASSERT_FALSE(faktury->CloseForm()) << Errors().toStdString();
        // Without a saved layout the stored book 0 means every book.
        EXPECT_EQ(faktury->BookID(), -1);
        EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_FALSE(faktury->OnNewRecordUpdate());

        TrpsBooksBarComboBox* books = faktury->BooksComboBox();
        ASSERT_NE(books, nullptr);
        ASSERT_TRUE(books->Active());
        // One entry for all books and one for each of the two books.
        EXPECT_EQ(books->Combo()->count(), 3);
        // The entries begin with the book's code, so the start of the text is enough to find one.
        books->Combo()->setCurrentIndex(books->Combo()->findText(QStringLiteral("FP"), Qt::MatchStartsWith));
        EXPECT_EQ(faktury->BookID(), FP);
        EXPECT_EQ(ShownIDs(), (std::vector<int>{2, 4}));
        faktury->SetBook(FV);
        EXPECT_EQ(books->GetID(), FV);
        EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 3}));
        // An unknown book changes nothing.
        faktury->SetBook(99);
        EXPECT_EQ(faktury->BookID(), FV);
        // "Vše" lists the rows of both books again.
        books->Combo()->setCurrentIndex(0);
        EXPECT_EQ(faktury->BookID(), -1);
        EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3, 4}));
        // The book follows the period.
        faktury->SetBook(FP);
        faktury->SetPeriod(2);
        // Period 2 holds invoices 5 and 6, and only 6 is in FP. The chosen book must therefore
        // survive the change of period.
        EXPECT_EQ(ShownIDs(), (std::vector<int>{6}));
        // The second class has to start again with all books and period 1, so neither the book
        // saved here nor the period set above may reach it.
        Close();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

TEST_F(DocGridFormTest, EditorsAreToldTheBookAndTheBookIsKeptWithTheLayout)
{
    TrpsDocGridForm* faktury = Open();
    ASSERT_NE(faktury, nullptr);
    // Invoice 3 is in book FV, but the list shows all books. The editor is expected to get -1, so
    // it is told the book of the list and not that of the record.
    FocusRecord(3);
    faktury->OpenRecord();
    faktury->SetBook(FP);
    faktury->NewRecord();
    // The checks below index the list, so a wrong count has to end the test here. The entries
    // stand in the order of opening: first the browsed record, then the new one.
    ASSERT_EQ(TZkoEditFaktura::Opened().size(), 2u);
    EXPECT_EQ(TZkoEditFaktura::Opened()[0].BookID.AsInt(), -1);
    EXPECT_EQ(TZkoEditFaktura::Opened()[0].EditMode.AsInt(), static_cast<int>(emBrowse));
    EXPECT_EQ(TZkoEditFaktura::Opened()[1].BookID.AsInt(), FP);
    EXPECT_EQ(TZkoEditFaktura::Opened()[1].EditMode.AsInt(), static_cast<int>(emNew));
    EXPECT_TRUE(SaveArtifact(*faktury, QStringLiteral("rps-doc-grid-form.png")));
    Close();

    // The next opening lists the book it was closed on.
    faktury = Open();
    ASSERT_NE(faktury, nullptr);
    // The book is checked in the saved setting, in the list and in the combo, since each could be
    // restored without the others.
    EXPECT_EQ(faktury->StoredBookID(), FP);
    EXPECT_EQ(faktury->BookID(), FP);
    EXPECT_EQ(faktury->BooksComboBox()->GetID(), FP);
    EXPECT_EQ(ShownIDs(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

TEST_F(DocGridFormTest, InformationPanelFollowsTheFocusedRow)
{
    // Documents and notations of invoices 1 and 2, attached as the program does.
    TacTransaction transaction;
    // Documents and notations share one transaction on the company database, the same data the
    // window will read.
    transaction.SetDefaultDatabase(centre->GetDatabases().Base);
    TacDocuments documents;
    documents.SetTransaction(&transaction);
    TacNotations notations;
    notations.SetTransaction(&transaction);
    notations.SetTableName(QStringLiteral("ZKO_FAKTURY"));
    notations.SetActive(true);
    const std::pair<int, QStringList> attached[] = {
        {1, {QStringLiteral("smlouva.pdf")}},
        {2, {QStringLiteral("dodací list.pdf"), QStringLiteral("sken.png")}}};
    for (const auto& [invoice, names] : attached) {
        // The reference decides which invoice the next entries belong to, so it is set before each
        // group is added. Invoice 1 gets one document, invoice 2 gets two and invoice 3 none; the
        // later checks rely on these counts.
        documents.SetReference(QStringLiteral("ZKO_FAKTURY"), invoice);
        for (const QString& name : names)
            ASSERT_NE(documents.Add(name, {}, name.toUtf8()), nullptr);
        notations.SetReference(QStringLiteral("ZKO_FAKTURY"), invoice);
        notations.AddNotation(QStringLiteral("Poznámka k faktuře %1").arg(invoice), 0);
    }

    TrpsDocGridForm* faktury = Open();
    ASSERT_NE(faktury, nullptr);
    TrpsInfoPanel* panel = faktury->InfoPanel();
    ASSERT_TRUE(faktury->InfoPanelVisible());
    faktury->show();
    const auto listed = [panel] {
        QStringList names;
        for (int i = 0; i < panel->DocumentsList()->topLevelItemCount(); ++i)
            names << panel->DocumentsList()->topLevelItem(i)->text(0);
        // Sorted, so that the comparison does not depend on the order in which the panel lists the
        // documents.
        names.sort();
        return names;
    };
    const auto noted = [panel] {
        QStringList values;
        const TacRecordsModel* model = panel->Notations()->Notations();
        for (int row = 0; row < model->Count(); ++row)
            values << model->Value(row, QStringLiteral("VALUE")).AsString();
        return values;
    };

    // The window opens with every page of its panel closed; the user opens the documents.
    kis::ui::SidePages* pages = panel->tbPages();
    EXPECT_EQ(pages->currentIndex(), -1);
    QTest::mouseClick(pages->Caption(pages->indexOf(panel->DocumentsPage())), Qt::LeftButton);
    FocusRecord(1);
    FocusRecord(2);
    // The panel fills with a delay, so the test waits instead of reading at once. The focus passes
    // over invoice 1 first; waiting for both the record and its two documents makes sure that the
    // content of the last focused row is there.
    ASSERT_TRUE(
        kis::test::WaitFor([&] { return panel->Documents()->IDRecord() == 2 && listed().size() == 2; }));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("dodací list.pdf"), QStringLiteral("sken.png")}));
    EXPECT_TRUE(faktury->actLinkFromFile()->isEnabled());
    EXPECT_TRUE(SaveArtifact(*faktury, QStringLiteral("rps-ext-grid-documents.png")));
    FocusRecord(1);
    ASSERT_TRUE(kis::test::WaitFor([&] { return panel->Documents()->IDRecord() == 1; }));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("smlouva.pdf")});

    panel->tbPages()->setCurrentWidget(panel->NotationsPage());
    // The focus has not moved since invoice 1, so opening the page must be enough to load its
    // notation.
    ASSERT_TRUE(kis::test::WaitFor([&] { return noted().size() == 1; }));
    EXPECT_EQ(noted(), QStringList{QStringLiteral("Poznámka k faktuře 1")});
    FocusRecord(2);
    ASSERT_TRUE(kis::test::WaitFor([&] { return panel->Notations()->IDRecord() == 2; }));
    EXPECT_EQ(noted(), QStringList{QStringLiteral("Poznámka k faktuře 2")});

    // The record page shows the focused row's author and creation at once; a row without
    // documents empties the list.
    panel->tbPages()->setCurrentWidget(panel->RecordInfoPage());
    ASSERT_NE(panel->RecordInfoValue(QStringLiteral("VYTVORIL")), nullptr);
    // No waiting here: these values must follow the focus immediately. Invoice 2 is still focused,
    // and its author is SVOBODA.
    EXPECT_EQ(panel->RecordInfoValue(QStringLiteral("VYTVORIL"))->text(), QStringLiteral("SVOBODA"));
    FocusRecord(1);
    EXPECT_EQ(panel->RecordInfoValue(QStringLiteral("VYTVORIL"))->text(), QStringLiteral("NOVAK"));
    // The stored time is 1 March 2025 plus one day for invoice 1, shown as a date without the
    // time.
    EXPECT_EQ(panel->RecordInfoValue(QStringLiteral("DATUM_VYTVORENI"))->text(), QStringLiteral("2.3.2025"));
    EXPECT_TRUE(SaveArtifact(*faktury, QStringLiteral("rps-ext-grid-record.png")));
    panel->tbPages()->setCurrentWidget(panel->DocumentsPage());
    FocusRecord(3);
    ASSERT_TRUE(kis::test::WaitFor([&] { return panel->Documents()->IDRecord() == 3; }));
    EXPECT_TRUE(listed().isEmpty());

    // Hidden, the panel stops following.
    faktury->actInfoPanel->trigger();
    EXPECT_FALSE(faktury->dsRightSite()->isVisible());
    FocusRecord(2);
    // Invoice 3 was the last row followed before the panel was hidden, so the move to invoice 2
    // must not change the record.
    EXPECT_EQ(panel->RecordID(), std::optional<int>(3));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

TEST_F(DocGridFormTest, PublicViewOfOneUserIsAppliedByAnotherWhoseChangeIsHisOwn)
{
    // Novák narrows his list to invoice 3 and saves that as a public view through the dialog.
    SettingsAs(QStringLiteral("NOVAK"));
    // The settings connection is swapped before the window opens, because a window takes its
    // settings from the connection it finds then.
    TrpsDocGridForm* faktury = Open();
    ASSERT_NE(faktury, nullptr);
    // Kept in a variable, as the second user's list must later show exactly these criteria.
    kis::ui::FilterCriteria criteria;
    criteria.SetFieldConditions(QStringLiteral("NAZEV"),
                                {kis::ui::FilterCondition{QStringLiteral("NAZEV"),
                                                          kis::ui::FilterOperator::Equal,
                                                          {QStringLiteral("Faktura 3")}}});
    faktury->Grid()->SetFilter(criteria);
    // An unusual width, to show later that the view carries the column layout as well as the
    // filter.
    faktury->Grid()->SetColumnWidth(2, 260);
    EXPECT_EQ(ShownIDs(), std::vector<int>{3});
    // A failed assertion in a handler leaves only that handler. The flag is set at its very end
    // and tells the test whether the view was really saved.
    bool saved = false;
    kis::test::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TrpsTemplates*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->TC()->setCurrentIndex(1);
        // Each handler is armed before the action that opens its dialog: this one before actNew,
        // the outer one before actViews. The outer handler closes its dialog at the end, so that
        // the window can go on.
        kis::test::WhenModal(
            [&](QWidget* edit) {
                auto* editor = qobject_cast<TrpsTemplatesEdit*>(edit);
                ASSERT_NE(editor, nullptr);
                editor->edName()->setText(QStringLiteral("Jen trojka"));
                editor->actOk()->trigger();
                saved = true;
            },
            dialog);
        dialog->actNew()->trigger();
        dialog->close();
    });
    faktury->actViews->trigger();
    ASSERT_TRUE(saved);
    EXPECT_GE(faktury->cboViews()->findText(QStringLiteral("Jen trojka")), 0);
    Close();

    // Svoboda finds it in his view combo; picking it gives his list Novák's filter and layout.
    SettingsAs(QStringLiteral("SVOBODA"));
    faktury = Open();
    ASSERT_NE(faktury, nullptr);
    // The view is offered but not applied by itself: the second user starts with all rows and
    // nothing picked in the combo.
    EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(faktury->cboViews()->currentIndex(), -1);
    Pick(faktury->cboViews(), QStringLiteral("Jen trojka"));
    EXPECT_EQ(faktury->CurrentView(), QStringLiteral("Jen trojka"));
    EXPECT_EQ(ShownIDs(), std::vector<int>{3});
    // The width and the criteria come from the first user's view, since this user has set neither.
    EXPECT_EQ(faktury->Grid()->ColumnWidth(2), 260);
    EXPECT_EQ(faktury->FilterControl()->Criteria(), criteria);
    EXPECT_EQ(faktury->cboTemplates()->currentText(), QStringLiteral(" "));
    EXPECT_TRUE(SaveArtifact(*faktury, QStringLiteral("rps-ext-grid-view.png")));

    // Writing it over saves a view of his own under the name; Novák's view stays as he saved it.
    TacUserSettings* items = faktury->usTemplates();
    ASSERT_NE(items, nullptr);
    // The name is relative to the window's settings; in the table the same entry is stored under
    // "Forms.TZkoGridFaktury." and compared in capitals. This user has no entry of that name yet,
    // so the bytes read are those of the public view.
    const std::optional<QByteArray> stored = items->ReadBlobValue(QStringLiteral("Views.Jen trojka"));
    ASSERT_TRUE(stored.has_value());
    items->WriteBlobValue(QStringLiteral("Views.Jen trojka"), QByteArray("přepsáno"));
    // The queries below read the table itself, so the change must be saved first.
    items->SaveOrRaise();
    // Two rows share the name, one for each user. Had the write replaced the public view, there
    // would be one.
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM USER_SETTINGS WHERE NAME_KEY = "
                                   "UPPER('Forms.TZkoGridFaktury.Views.Jen trojka')"))
                  .AsInt(),
              2);
    // The first user's bytes must equal those read before the write.
    EXPECT_EQ(Query(QStringLiteral("SELECT BLOBVALUE FROM USER_SETTINGS WHERE NAME_KEY = "
                                   "UPPER('Forms.TZkoGridFaktury.Views.Jen trojka') AND USER_NAME = 'NOVAK'"))
                  .AsBytes(),
              *stored);

    // Clearing the filter by hand leaves the view: default layout, every row.
    faktury->Grid()->SetFilter({});
    // A single blank is the entry for no view; the combos for filters and templates use the same
    // text.
    EXPECT_EQ(faktury->CurrentView(), QStringLiteral(" "));
    EXPECT_EQ(faktury->cboFilters()->currentText(), QStringLiteral(" "));
    EXPECT_EQ(ShownIDs(), (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
