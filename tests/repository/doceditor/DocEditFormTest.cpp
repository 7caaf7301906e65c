#include "../../appframe/CentreFixture.h"
#include "Artifacts.h"
#include "TestEnvironment.h"
#include "tst_edit_Doklad.h"

#include "doceditor/ui_tst_edit_Doklad.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_InfoPanel.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_RecordsModel.h"
#include "appframe/models/ac_Documents.h"
#include "appframe/models/ac_Notations.h"
#include "appframe/models/ac_UserSettings.h"

#include "ui/SidePages.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <set>

using kis::Variant;
using kis::test::SaveArtifact;
using kis::test::WaitFor;

namespace {

// The test agenda's documents: numbered in books, with record states, each record with its own
// reference identity (documents and notations attach to it).
const char* const AgendaObjects[] = {
    "CREATE TABLE TST_DOKLADY (ID INTEGER NOT NULL PRIMARY KEY, ID_REFERENCE INTEGER, ID_KNIHY INTEGER, "
    "ID_OBDOBI INTEGER, CISLO_DOKLADU INTEGER, PLNE_CISLO_DOKLADU VARCHAR(100), NAZEV VARCHAR(60), DATUM "
    "DATE, "
    "STAV_ZAZNAMU SMALLINT DEFAULT 0 NOT NULL, SCHVALENO SMALLINT DEFAULT 0 NOT NULL)",
    "CREATE GENERATOR G_TST_DOKLADY",
    "CREATE TRIGGER TST_DOKLADY_BI FOR TST_DOKLADY ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
    "EXECUTE PROCEDURE P_SYS$REFERENCES_INSERT('TST_DOKLADY', NEW.ID) RETURNING_VALUES NEW.ID_REFERENCE; END",
    // What the agenda grants: its users write the table, take new keys and lock through the
    // procedures that serve the editors.
    "GRANT EXECUTE ON PROCEDURE P_SYS$REFERENCES_INSERT TO TRIGGER TST_DOKLADY_BI",
    // A document of a book takes its number as it is stored, as the agendas' tables do.
    "CREATE TRIGGER TST_DOKLADY_CISLO FOR TST_DOKLADY ACTIVE BEFORE INSERT OR UPDATE POSITION 20 AS BEGIN "
    "IF (NEW.CISLO_DOKLADU IS NULL AND NEW.ID_KNIHY IS NOT NULL) THEN "
    "EXECUTE PROCEDURE P_SYS$BOOKS_NUMBER_RECORD(NEW.ID, NEW.STAV_ZAZNAMU, NEW.ID_KNIHY, NEW.ID_OBDOBI) "
    "RETURNING_VALUES NEW.CISLO_DOKLADU, NEW.PLNE_CISLO_DOKLADU; END",
    "GRANT EXECUTE ON PROCEDURE P_SYS$BOOKS_NUMBER_RECORD TO TRIGGER TST_DOKLADY_CISLO",
    "GRANT SELECT, INSERT, UPDATE, DELETE ON TST_DOKLADY TO ROLE USERS",
    "GRANT USAGE ON SEQUENCE G_TST_DOKLADY TO PROCEDURE P_SYS$GENERATOR_NEXT",
    "GRANT SELECT, UPDATE ON TST_DOKLADY TO PROCEDURE P_SYS$RECORDS_LOCK",
};

// Periods 2025 (1) and 2026 (2); the book type of the table (beyond the modules' own types) and its books
// (details for every period come with a book): "FV" numbers itself in an uninterrupted series under a mask
// with the period's year, "PO" takes the numbers the user types, "ZL" proposes the next number of a
// continuous series.
const char* const AgendaData[] = {
    // The generator numbers the agenda's register, whose tag it declares no rights on.
    "INSERT INTO SYS$GENERATORS_SECURITY (GENERATOR_NAME, RESOURCE_NAME) "
    "VALUES ('G_TST_DOKLADY', 'modules.tst.tst.DOKLADY')",
    "INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) VALUES (1, 'Rok 2025', '2025-01-01', "
    "'2025-12-31')",
    "INSERT INTO SYS$PERIODS (ID, NAME, DATE_FROM, DATE_TO) VALUES (2, 'Rok 2026', '2026-01-01', "
    "'2026-12-31')",
    "INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CLOSED, SUP_CONFIRMED) "
    "VALUES ('TST_DOKLADY', 1, 1, 1)",
    "INSERT INTO SYS$BOOKS_TYPES (ID, NAME, TABLE_NAME, DEF_AUTO_NUMBERING, DEF_DOC_NO_MASK, "
    "DEF_NEXT_NUMBER_TYPE) "
    "VALUES (101, 'Faktury', 'TST_DOKLADY', 1, 'FV{RRRR}-####', 0)",
    "INSERT INTO SYS$BOOKS (ID, ID_BOOK_TYPE, CODE, DESCRIPTION) VALUES (1, 101, 'FV', 'Faktury vydané')",
    "INSERT INTO SYS$BOOKS (ID, ID_BOOK_TYPE, CODE, DESCRIPTION) VALUES (2, 101, 'PO', 'Pokladna')",
    "INSERT INTO SYS$BOOKS (ID, ID_BOOK_TYPE, CODE, DESCRIPTION) VALUES (3, 101, 'ZL', 'Zálohy')",
    "UPDATE SYS$BOOKS_DETAILS SET AUTO_NUMBERING = 0, NEXT_NUMBER_TYPE = 2 WHERE ID_BOOK = 2",
    "UPDATE SYS$BOOKS_DETAILS SET AUTO_NUMBERING = 0, NEXT_NUMBER_TYPE = 1, DOC_NO_MASK = 'ZL/' WHERE "
    "ID_BOOK = 3",
    // Saved documents of book FV in 2025, typed in before the book numbered them: 1 and 2 in the first
    // state without a number yet, 3 in the second state.
    "ALTER TRIGGER TST_DOKLADY_CISLO INACTIVE",
    "INSERT INTO TST_DOKLADY (ID, ID_KNIHY, ID_OBDOBI, NAZEV, STAV_ZAZNAMU) VALUES (1, 1, 1, 'Nájem', 0)",
    "INSERT INTO TST_DOKLADY (ID, ID_KNIHY, ID_OBDOBI, NAZEV, STAV_ZAZNAMU) VALUES (2, 1, 1, 'Energie', 0)",
    "INSERT INTO TST_DOKLADY (ID, ID_KNIHY, ID_OBDOBI, NAZEV, STAV_ZAZNAMU) VALUES (3, 1, 1, 'Služby', 1)",
    "ALTER TRIGGER TST_DOKLADY_CISLO ACTIVE",
    "SET GENERATOR G_TST_DOKLADY TO 100",
};

constexpr int BookFV = 1;
constexpr int BookPO = 2;
constexpr int BookZL = 3;

class DocEditFormTest : public kis::test::CentreFixture
{
protected:
    void SetUp() override
    {
        CentreFixture::SetUp();
        AddCompanyDatabase();
        for (const char* statement : AgendaObjects)
            Execute(QStringLiteral("Firma.fdb"), QString::fromUtf8(statement));
        for (const char* statement : AgendaData)
            Execute(QStringLiteral("Firma.fdb"), QString::fromUtf8(statement));
        AddOrdinaryUser(QStringLiteral("REFERENT"), QStringLiteral("Firma.fdb"));
        ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("REFERENT"), {}, 0, false))
            << Errors().toStdString();
        ASSERT_TRUE(centre->ConnectBase({}, 70, QStringLiteral("REFERENT"), {}, 0, false))
            << Errors().toStdString();
        centre->SetTestModul(true);
    }

    void TearDown() override
    {
        for (const QPointer<TTstEditDoklad>& form : forms)
            delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CentreFixture::TearDown();
    }

    // Opens the editor by class name as the document list does.
    TTstEditDoklad* Open(TEditMode mode, int bookID, int periodID = 1, const Variant& records = {})
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TTstEditDoklad"), false));
        TVarList& params = creator.InternalParameters();
        params.PutValue(QLatin1String(csEditMode), static_cast<int>(mode));
        params.PutValue(QLatin1String(csCallClassName), QStringLiteral("TTstSeznamDokladu"));
        params.PutValue(QLatin1String(csPeriodID), periodID);
        params.PutValue(QLatin1String(csBookID), bookID);
        if (!records.IsEmpty())
            params.PutValue(QLatin1String(csEditedRecords), records);
        auto* form = qobject_cast<TTstEditDoklad*>(creator.CreateClass());
        forms << form;
        EXPECT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
        if (form && !form->CloseForm()) {
            form->ShowForm();
            QCoreApplication::processEvents();
        }
        return form;
    }

    static Variant Value(const TTstEditDoklad* form, const char* field)
    {
        return form->qMain()->FieldByName(QLatin1String(field)).Value();
    }

    Variant Stored(int id, const char* column)
    {
        return Query(
            QStringLiteral("SELECT %1 FROM TST_DOKLADY WHERE ID = %2").arg(QLatin1String(column)).arg(id),
            QStringLiteral("Firma.fdb"));
    }

    // Attaches documents and a notation to a saved document.
    void Attach(int id, const QStringList& documentNames, const QString& notation)
    {
        TacTransaction transaction;
        transaction.SetDefaultDatabase(centre->GetDatabases().Base);
        TacDocuments documents;
        documents.SetTransaction(&transaction);
        documents.SetReference(QStringLiteral("TST_DOKLADY"), id);
        for (const QString& name : documentNames)
            EXPECT_NE(documents.Add(name, {}, name.toUtf8()), nullptr);
        TacNotations notations;
        notations.SetTransaction(&transaction);
        notations.SetTableName(QStringLiteral("TST_DOKLADY"));
        notations.SetActive(true);
        notations.SetReference(QStringLiteral("TST_DOKLADY"), id);
        notations.AddNotation(notation, 0);
        if (transaction.InTransaction())
            transaction.Commit();
    }

    static QStringList ListedDocuments(const TTstEditDoklad* form)
    {
        QStringList names;
        const QTreeWidget* list = form->InfoPanel()->DocumentsList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        return names;
    }

    static QStringList ListedNotations(const TTstEditDoklad* form)
    {
        QStringList values;
        const TacRecordsModel* model = form->InfoPanel()->Notations()->Notations();
        const int column = model->ColumnOf(QStringLiteral("VALUE"));
        for (int row = 0; row < model->Count(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }

    QList<QPointer<TTstEditDoklad>> forms;
};

TEST_F(DocEditFormTest, NumbersANewDocumentUnderTheMaskOfItsBookAndPeriodAsItIsSaved)
{
    TTstEditDoklad* first = Open(emNew, BookFV);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->BookNumbering(), bnAutomatic);
    EXPECT_EQ(first->BookLabel()->text(), QStringLiteral("Kniha: FV"));
    // The document belongs to the book; the book numbers it as it is saved, so its number control
    // is locked and empty until then.
    EXPECT_EQ(Value(first, "ID_KNIHY").AsInt(), BookFV);
    EXPECT_TRUE(Value(first, "CISLO_DOKLADU").IsEmptyOrNull());
    EXPECT_FALSE(first->Form().edCisloDokladu->isEnabled());
    QTest::keyClicks(first->Form().edNazev, QStringLiteral("Najem za brezen"));
    first->resize(860, 460);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*first->FormWindow(), QStringLiteral("rps-doc-edit-form.png")));
    ASSERT_TRUE(first->DataPost()) << Errors().toStdString();
    EXPECT_EQ(Stored(101, "PLNE_CISLO_DOKLADU").AsString(), QStringLiteral("FV2025-0001"));
    EXPECT_EQ(Value(first, "CISLO_DOKLADU").AsInt(), 1);
    EXPECT_EQ(first->Form().edPlneCislo->text(), QStringLiteral("FV2025-0001"));

    // A new document the user leaves unsaved takes no number: the next saved one takes the next
    // number of the period; another period starts its own series and its year.
    TTstEditDoklad* dropped = Open(emNew, BookFV);
    ASSERT_TRUE(dropped);
    QTest::keyClicks(dropped->Form().edNazev, QStringLiteral("Rozepsany"));
    dropped->qMain()->Cancel();
    TTstEditDoklad* second = Open(emNew, BookFV);
    ASSERT_TRUE(second);
    QTest::keyClicks(second->Form().edNazev, QStringLiteral("Energie za brezen"));
    ASSERT_TRUE(second->DataPost()) << Errors().toStdString();
    EXPECT_EQ(Value(second, "PLNE_CISLO_DOKLADU").AsString(), QStringLiteral("FV2025-0002"));
    TTstEditDoklad* nextYear = Open(emNew, BookFV, 2);
    ASSERT_TRUE(nextYear);
    EXPECT_EQ(Value(nextYear, "ID_OBDOBI").AsInt(), 2);
    QTest::keyClicks(nextYear->Form().edNazev, QStringLiteral("Najem za leden"));
    ASSERT_TRUE(nextYear->DataPost()) << Errors().toStdString();
    EXPECT_EQ(Value(nextYear, "CISLO_DOKLADU").AsInt(), 1);
    EXPECT_EQ(Value(nextYear, "PLNE_CISLO_DOKLADU").AsString(), QStringLiteral("FV2026-0001"));
    EXPECT_EQ(Errors(), QString());
}

TEST_F(DocEditFormTest, TwoEditorsSavingNewDocumentsAtOnceGetConsecutiveDistinctNumbers)
{
    // Both documents are open as new at the same time and saved one after the other.
    TTstEditDoklad* left = Open(emNew, BookFV);
    TTstEditDoklad* right = Open(emNew, BookFV);
    ASSERT_TRUE(left && right);
    for (TTstEditDoklad* form : {left, right})
        QTest::keyClicks(form->Form().edNazev, QStringLiteral("Soubezny doklad"));
    ASSERT_TRUE(right->DataPost()) << Errors().toStdString();
    ASSERT_TRUE(left->DataPost()) << Errors().toStdString();
    const std::set<int> numbers{Stored(101, "CISLO_DOKLADU").AsInt(), Stored(102, "CISLO_DOKLADU").AsInt()};
    EXPECT_EQ(numbers, (std::set<int>{1, 2}));
    EXPECT_NE(Stored(101, "PLNE_CISLO_DOKLADU").AsString(), Stored(102, "PLNE_CISLO_DOKLADU").AsString());
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM SYS$BOOKS_NUMBERS WHERE ID_BOOK = 1"),
                    QStringLiteral("Firma.fdb"))
                  .AsInt(),
              2);
}

TEST_F(DocEditFormTest, TheBooksNumberingModeOpensOrLocksTheNumberControl)
{
    struct Case
    {
        int Book;
        TBookNumbering Mode;
        bool ControlOpen;
        QString FullNumber; // once saved without a number typed
    };
    const Case cases[] = {
        {BookFV, bnAutomatic, false, QStringLiteral("FV2025-0001")},
        // The user may type the number; left empty, the book gives the next one.
        {BookZL, bnGenerateAppropriate, true, QStringLiteral("ZL/1")},
        // The user types the number: left empty, the document stays without one.
        {BookPO, bnManual, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Book);
        TTstEditDoklad* form = Open(emNew, c.Book);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->BookNumbering(), c.Mode);
        EXPECT_EQ(form->Form().edCisloDokladu->isEnabled(), c.ControlOpen);
        EXPECT_TRUE(Value(form, "CISLO_DOKLADU").IsEmptyOrNull());
        QTest::keyClicks(form->Form().edNazev, QStringLiteral("Doklad"));
        ASSERT_TRUE(form->DataPost()) << Errors().toStdString();
        EXPECT_EQ(Value(form, "PLNE_CISLO_DOKLADU").AsString(), c.FullNumber);
    }

    // All books: no particular book to number in, so nothing new can be started.
    TTstEditDoklad* all = Open(emOpen, -1, 1, 1);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->BookLabel()->text(), QStringLiteral("Kniha: Vše"));
    all->UpdateActions();
    EXPECT_FALSE(all->actNewRecord()->isEnabled());
    EXPECT_FALSE(all->actDuplicateRecord()->isEnabled());
}

TEST_F(DocEditFormTest, ADocumentWithoutANumberTakesOneWhenItIsSavedAgain)
{
    TTstEditDoklad* form = Open(emOpen, BookFV, 1, Variant(std::vector<Variant>{1, 3}));
    ASSERT_TRUE(form);
    // Moved to another state and saved, a document the book had not numbered yet gets its number.
    ASSERT_TRUE(form->qMain()->Locate(QStringLiteral("ID"), 3));
    QTest::keyClicks(form->Form().edNazev, QStringLiteral(" 2"));
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Edit);
    form->qMain()->FieldByName(QStringLiteral("STAV_ZAZNAMU")).SetValue(2);
    EXPECT_TRUE(Value(form, "CISLO_DOKLADU").IsEmptyOrNull());
    EXPECT_FALSE(form->Form().edCisloDokladu->isEnabled());
    ASSERT_TRUE(form->DataPost()) << Errors().toStdString();
    EXPECT_EQ(Stored(3, "CISLO_DOKLADU").AsInt(), 1);
    EXPECT_EQ(Value(form, "PLNE_CISLO_DOKLADU").AsString(), QStringLiteral("FV2025-0001"));

    // Edited in its first state and saved, the next one gets the next number, and keeps it when it
    // is saved again.
    ASSERT_TRUE(form->qMain()->Locate(QStringLiteral("ID"), 1));
    QTest::keyClicks(form->Form().edNazev, QStringLiteral(" 2"));
    ASSERT_TRUE(form->DataPost()) << Errors().toStdString();
    EXPECT_EQ(Value(form, "PLNE_CISLO_DOKLADU").AsString(), QStringLiteral("FV2025-0002"));
    QTest::keyClicks(form->Form().edNazev, QStringLiteral(" 3"));
    ASSERT_TRUE(form->DataPost()) << Errors().toStdString();
    EXPECT_EQ(Stored(1, "PLNE_CISLO_DOKLADU").AsString(), QStringLiteral("FV2025-0002"));
}

TEST_F(DocEditFormTest, ThePanelShowsTheDocumentsAndNotationsOfTheEditedRecord)
{
    Attach(1, {QStringLiteral("smlouva.pdf")}, QStringLiteral("Nájem zaplacen"));
    Attach(2, {QStringLiteral("faktura.pdf"), QStringLiteral("dodací list.txt")},
           QStringLiteral("Reklamace"));
    TTstEditDoklad* form = Open(emOpen, BookFV, 1, Variant(std::vector<Variant>{1, 2}));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->DockingManager());
    EXPECT_TRUE(form->InfoPanelVisible());
    EXPECT_TRUE(form->actInfoPanel()->isChecked());
    ASSERT_TRUE(form->qMain()->Locate(QStringLiteral("ID"), 1));
    // The panel opens with its pages closed; the documents' caption opens their page.
    kis::ui::SidePages* pages = form->InfoPanel()->tbPages();
    EXPECT_EQ(pages->currentIndex(), -1);
    QTest::mouseClick(pages->Caption(pages->indexOf(form->InfoPanel()->DocumentsPage())), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return ListedDocuments(form) == QStringList{QStringLiteral("smlouva.pdf")}; }))
        << ListedDocuments(form).join(u',').toStdString();
    // Linking works on a saved record in edit mode.
    EXPECT_TRUE(form->actLinkFromFile()->isEnabled());
    form->resize(860, 460);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*form->FormWindow(), QStringLiteral("rps-doc-edit-form-panel.png")));

    // The next record brings its own documents and, on their page, its notations.
    form->actNextRecord()->trigger();
    EXPECT_TRUE(WaitFor([&] {
        return ListedDocuments(form) ==
               QStringList{QStringLiteral("faktura.pdf"), QStringLiteral("dodací list.txt")};
    })) << ListedDocuments(form).join(u',').toStdString();
    form->InfoPanel()->tbPages()->setCurrentWidget(form->InfoPanel()->NotationsPage());
    EXPECT_TRUE(WaitFor([&] { return ListedNotations(form) == QStringList{QStringLiteral("Reklamace")}; }))
        << ListedNotations(form).join(u',').toStdString();

    // A new record has no documents until it is saved, and nothing can be linked to it.
    form->InfoPanel()->tbPages()->setCurrentWidget(form->InfoPanel()->DocumentsPage());
    form->DataInsert();
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Insert);
    EXPECT_TRUE(ListedDocuments(form).isEmpty());
    EXPECT_FALSE(form->actLinkFromFile()->isEnabled());
    EXPECT_FALSE(form->actLinkFromScan()->isEnabled());
}

// The editor's linking: its captions, in the "Připojit" menu from a file and then from the scanner,
// in the pop-up menu from the scanner first, as a group of its own after the moves between records.
TEST_F(DocEditFormTest, OffersLinkingInItsMenusAsDocumentActions)
{
    TTstEditDoklad* form = Open(emOpen, BookFV, 1, Variant(std::vector<Variant>{1, 2}));
    ASSERT_TRUE(form);
    const auto items = [](const QMenu* menu) {
        QStringList texts;
        for (const QAction* item : menu->actions())
            texts << (item->isSeparator() ? QStringLiteral("|") : QString(item->text()).remove(u'&'));
        return texts;
    };
    for (QAction* link : {form->actLinkFromFile(), form->actLinkFromScan()})
        EXPECT_EQ(link->property("category").toString(), QStringLiteral("Dokumenty"));
    const QMenu* menu = form->findChild<QMenu*>(QStringLiteral("siLink"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(items(menu), (QStringList{"Připojit ze souboru..", "Připojit ze skenru.."}));
    const QMenu* popupLink = form->findChild<QMenu*>(QStringLiteral("siPopupLink"));
    ASSERT_NE(popupLink, nullptr);
    EXPECT_EQ(items(popupLink), (QStringList{"Připojit ze skenru..", "Připojit ze souboru.."}));
    const QStringList popup = items(form->MainPopupMenu());
    const qsizetype last = popup.indexOf(QString(form->actLastRecord()->text()).remove(u'&'));
    ASSERT_GE(last, 0) << popup.join(u',').toStdString();
    EXPECT_EQ(popup.mid(last + 1, 2), (QStringList{"|", QString(popupLink->title()).remove(u'&')}))
        << popup.join(u',').toStdString();
}

TEST_F(DocEditFormTest, BrowsingShowsDocumentsButChangesNothing)
{
    Attach(1, {QStringLiteral("smlouva.pdf")}, QStringLiteral("Nájem zaplacen"));
    TTstEditDoklad* form = Open(emBrowse, BookFV, 1, 1);
    ASSERT_TRUE(form);
    form->InfoPanel()->tbPages()->setCurrentWidget(form->InfoPanel()->DocumentsPage());
    EXPECT_TRUE(WaitFor([&] { return ListedDocuments(form) == QStringList{QStringLiteral("smlouva.pdf")}; }));
    form->InfoPanel()->DocumentsList()->setCurrentItem(form->InfoPanel()->DocumentsList()->topLevelItem(0));
    EXPECT_TRUE(form->actShowDocument()->isEnabled());
    for (QAction* action : {form->actLinkFromFile(), form->actLinkFromScan(), form->actDeleteDocument(),
                            form->actDeleteAllDocuments(), form->actNewNotation(), form->actDeleteNotation()})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // Nothing was numbered either.
    EXPECT_TRUE(Value(form, "CISLO_DOKLADU").IsEmptyOrNull());
}

TEST_F(DocEditFormTest, KeepsThePanelLayoutAndDocumentColumnWidthsInItsSettings)
{
    TTstEditDoklad* form = Open(emOpen, BookFV, 1, 1);
    ASSERT_TRUE(form);
    form->InfoPanel()->tbPages()->setCurrentWidget(form->InfoPanel()->NotationsPage());
    form->FormWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString domain = QStringLiteral("Forms.TTstEditDoklad.");
    const QString layout = Query(QStringLiteral("SELECT CAST(BLOBVALUE AS VARCHAR(2000)) FROM USER_SETTINGS "
                                                "WHERE NAME_KEY = UPPER('%1LayoutSettings')")
                                     .arg(domain))
                               .AsString();
    EXPECT_TRUE(layout.contains(QLatin1String("ParentForm="))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QLatin1String("ActivePage=NotationsPage"))) << layout.toStdString();

    // Widths read back into their own columns; a negative one leaves its column alone.
    QByteArray widths(12, '\0');
    for (const auto& [index, width] : {std::pair{0, 90}, std::pair{1, -1}, std::pair{2, 66}})
        qToLittleEndian<qint32>(width, widths.data() + index * 4);
    Execute(
        QStringLiteral("Settings.fdb"),
        QStringLiteral(
            "UPDATE USER_SETTINGS SET BLOBVALUE = x'%1' WHERE NAME_KEY = UPPER('%2DocumentsViewSettings')")
            .arg(QString::fromLatin1(widths.toHex()), domain));
    TTstEditDoklad* again = Open(emOpen, BookFV, 1, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->InfoPanel()->tbPages()->currentWidget(), again->InfoPanel()->NotationsPage());
    const QHeaderView* header = again->InfoPanel()->DocumentsList()->header();
    EXPECT_EQ(header->sectionSize(1), 90);
    EXPECT_EQ(header->sectionSize(3), 66);
}

TEST_F(DocEditFormTest, WithoutABookTheEditorDoesNotOpen)
{
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TTstEditDoklad"), false));
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), static_cast<int>(emNew));
    creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                          QStringLiteral("TTstSeznamDokladu"));
    creator.InternalParameters().PutValue(QLatin1String(csPeriodID), 1);
    QPointer<TTstEditDoklad> form = qobject_cast<TTstEditDoklad*>(creator.CreateClass());
    forms << form;
    EXPECT_TRUE(!form || form->CloseForm());
    EXPECT_TRUE(Errors().contains(QLatin1String("BOOKID"))) << Errors().toStdString();
    // Nothing was numbered.
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM SYS$BOOKS_NUMBERS"), QStringLiteral("Firma.fdb")).AsInt(),
        0);
}

} // namespace
