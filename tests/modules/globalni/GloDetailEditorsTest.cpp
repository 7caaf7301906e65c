/*
 * Drives the editor windows for municipalities, phone numbers, addresses, phone assignments, firms
 * and persons, and compares what they show with what the demo database holds. A test looks up its
 * keys by SQL, opens an editor through a list, the fixture's OpenEditor or a class creator, then
 * works through its controls, datasets and actions. Detail rows go in by one path: focus the
 * detail's grid, trigger the new-record action, fill the row, trigger the save action. Stored
 * results are read back with separate queries, so a value that reached only the window does not
 * pass. Tests that expect a refusal collect the messages in a DialogAnswers object, while the
 * others end by requiring that the fixture's shown.texts is empty.
 */
#include "GloWindowsFixture.h"
#include "TestEnvironment.h"

#include "globalni/forms/glo_edit_CustomAdresy.h"
#include "globalni/forms/glo_edit_CustomTelefony.h"
#include "globalni/forms/glo_edit_Firmy.h"
#include "globalni/forms/glo_edit_Obce.h"
#include "globalni/forms/glo_edit_Osoby.h"
#include "globalni/forms/glo_edit_PrirazeniTelefonSubjekt.h"
#include "globalni/forms/glo_u_addressfields.h"
#include "globalni/forms/glo_u_contactlists.h"
#include "globalni/forms/glo_u_phonelists.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using kis::Variant;
using kis::data::DataSetState;
using kis::test::SaveArtifact;

// The helpers share the inherited forms list: OpenFromList and OpenAsDetail add each window they
// open, and OpenFromList also reads the list to tell a new window from one opened earlier.
class GloDetailEditorsTest : public kis::test::GloWindowsFixture
{
protected:
    // Serves both for finding a row's ID by its name and for COUNT(*) checks. The queries select a
    // single column, and no test relies on a fixed ID.
    int DemoInt(const QString& sql) { return DemoValue(sql).AsInt(); }

    // The editor the list opened from its focused row.
    template <class T> T* OpenFromList(const QString& listClass, const QString& field, const QString& value)
    {
        // The checks in this helper are EXPECTs followed by a null return, because a fatal ASSERT
        // cannot be used in a function that returns a value. Callers stop on the null themselves.
        TrpsGridForm* list = OpenList(listClass);
        EXPECT_NE(list, nullptr) << listClass.toStdString();
        if (!list)
            return nullptr;
        // All rows are loaded before the search, so that finding the value does not depend on
        // where its row sorts in the list.
        list->FetchAllRows();
        EXPECT_TRUE(Focus(*list, field, value)) << value.toStdString();
        list->OpenRecord();
        QCoreApplication::processEvents();
        // OpenRecord hands back no editor, so the new window is looked for among the application's
        // widgets. The type T alone is not enough: an editor of the same type from an earlier step
        // may still exist, and it is skipped because forms already contains it.
        for (QWidget* window : QApplication::allWidgets())
            if (auto* editor = qobject_cast<T*>(window);
                editor && !forms.contains(QPointer<TrpsForm>(editor))) {
                // Recording the editor here is what keeps a later call in the same test from
                // finding this window again.
                forms << editor;
                // The editor has to know which list opened it, just as OpenAsDetail passes the
                // caller's class name by hand.
                EXPECT_EQ(editor->CallClassName(), listClass);
                return editor;
            }
        ADD_FAILURE() << "no editor from " << listClass.toStdString();
        return nullptr;
    }

    // An editor opened as its master-detail editor opens it for a row of a detail.
    TrpsEditForm* OpenAsDetail(const QString& className, const QString& caller, const QString& keyName,
                               const Variant& keyValue, TEditMode mode, const Variant& records = {})
    {
        // The order matters: the class is named first, the parameters are filled next, and
        // CreateClass comes last because it builds the editor from them.
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(className, false));
        TVarList& internal = creator.InternalParameters();
        internal.PutValue(QLatin1String(csEditMode), static_cast<int>(mode));
        internal.PutValue(QLatin1String(csCallClassName), caller);
        // The foreign key travels as a pair of field name and value, for example ID_FIRMY with the
        // firm's ID. The editor puts the value into a new row and, for assignments, uses the name
        // to decide which lookup to show.
        internal.PutValue(QLatin1String(csForeignKeyFieldName), keyName);
        internal.PutValue(QLatin1String(csForeignKeyFieldValue), keyValue);
        // The default is an empty Variant, which leaves the parameter out; the calls with emNew
        // rely on this. The calls with emOpen pass the ID of the stored row.
        if (!records.IsEmpty())
            internal.PutValue(QLatin1String(csEditedRecords), records);
        auto* editor = qobject_cast<TrpsEditForm*>(creator.CreateClass());
        forms << editor;
        // An editor that asks to be closed is returned without being shown, so the caller can
        // still examine CloseForm() itself.
        if (editor && !editor->CloseForm()) {
            editor->ShowForm();
            QCoreApplication::processEvents();
        }
        return editor;
    }

    // A control of a window by its name; the test fails when there is none.
    template <class T> static T* Child(const QObject* window, const char* name)
    {
        // findChild searches the whole tree below the window, and both the object name and the
        // type T must match. A control of another class under the same name therefore counts as
        // not found.
        auto* child = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Moves the focus and runs the pending events at once, because callers read state that follows
    // the focus, such as CurrentDetail() or the enabled actions, on the very next line.
    static void FocusOn(QWidget* control)
    {
        control->setFocus();
        QCoreApplication::processEvents();
    }

    // A detail row written in place: a new row on the detail's page, filled and saved as a row.
    static void AddRow(TrpsMDEditForm& form, const TGloDetailParts& detail,
                       const std::function<void(kis::data::DataSet&)>& fill)
    {
        // The new and save actions belong to the form and work on its current detail, so the focus
        // has to select the right one first. The ASSERTs return from this helper only, which is
        // why it returns void; the calling test goes on.
        FocusOn(detail.Grid);
        // Without this check a row meant for one detail could be inserted into another, and only a
        // later count would show it.
        ASSERT_EQ(form.CurrentDetail(), detail.Properties);
        ASSERT_TRUE(form.actNewDetailRecord()->isEnabled());
        form.actNewDetailRecord()->trigger();
        ASSERT_EQ(detail.Query->State(), DataSetState::Insert);
        // The callback gets the detail's dataset in Insert state. It may set fields directly or
        // use the form's controls, as the address rows do for the municipality.
        fill(*detail.Query);
        // The outcome of the save is not checked here, because one test adds a row that must be
        // refused. Such a row leaves the query in Insert state.
        form.actSaveDetailRecord()->trigger();
    }

    // What the firm has stored: addresses, phone assignments and contact persons.
    std::tuple<int, int, int> StoredDetails(int firm)
    {
        // The order is addresses, phones, contact persons, so (2, 3, 1) means two addresses, three
        // phones and one person. Phone assignments hang on the firm's subject and not on the firm,
        // hence the join through ID_SUBJEKTU.
        return {
            DemoInt(QStringLiteral("SELECT COUNT(*) FROM GLO_ADRESY WHERE ID_FIRMY = %1").arg(firm)),
            DemoInt(QStringLiteral("SELECT COUNT(*) FROM GLO_SUBJEKTY_TELEFONY ST JOIN GLO_FIRMY F "
                                   "ON F.ID_SUBJEKTU = ST.ID_SUBJEKTU WHERE F.ID = %1")
                        .arg(firm)),
            DemoInt(QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY_FIRMY WHERE ID_FIRMY = %1").arg(firm))};
    }

    // Fills a firm's details in place: two addresses, three phone numbers and a contact person, and
    // last the row given (none: nothing more).
    void FillFirmDetails(TGloEditFirmy& editor, const std::function<void(TGloEditFirmy&)>& last = {})
    {
        // Expects the municipality, the three phone numbers and the person to exist already in the
        // demo data. Only the addresses are new records of their own; the other rows link the firm
        // to existing ones.
        const int brno = DemoInt(QStringLiteral("SELECT ID FROM GLO_OBCE WHERE OBEC = 'Brno'"));
        for (const char* street : {"Cejl", "Křenová"})
            AddRow(editor, editor.Addresses().Parts(), [&](kis::data::DataSet& row) {
                row.FieldByName(QStringLiteral("ULICE")).SetValue(street);
                // The municipality is chosen in the lookup and not written to the field, so the
                // editor's reaction to a choice runs too. The country is not set here, yet
                // FirmWithItsDetailsIsStoredRowByRow expects CZ in both rows.
                Child<TrpsDBGridLookup>(&editor, "lcObec")->SetEditValue(brno);
            });
        for (const char* number : {"581601112", "602555111", "577100200"})
            AddRow(editor, editor.Phones().Parts(), [&](kis::data::DataSet& row) {
                // The row stores the number's ID, not its digits. The assignment's type and
                // primary flag are left to the editor's defaults.
                row.FieldByName(QStringLiteral("ID_TELEFONU"))
                    .SetValue(DemoInt(QStringLiteral("SELECT ID FROM GLO_TELEFONY WHERE TELEFON = '%1'")
                                          .arg(QLatin1String(number))));
            });
        const int person = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Veselý'"));
        AddRow(editor, editor.Contacts().Parts(), [&](kis::data::DataSet& row) {
            row.FieldByName(QStringLiteral("ID_OSOBY")).SetValue(person);
        });
        // An empty std::function tests as false, so the default argument adds nothing. The extra
        // row comes after the good ones, which are already stored if it is refused.
        if (last)
            last(editor);
    }
};

// The municipality and phone-number editors open from their lists with their details filled; the
// address and assignment editors open for a stored row as the person and firm editors open them.
// No error is shown and each window is saved as a picture.
TEST_F(GloDetailEditorsTest, EveryEditorOpensOnTheDemoCompany)
{
    auto* municipality = OpenFromList<TGloEditObce>(QStringLiteral("TGloGridObce"), QStringLiteral("OBEC"),
                                                    QStringLiteral("Brno"));
    ASSERT_NE(municipality, nullptr);
    EXPECT_EQ(municipality->windowTitle().trimmed(), QStringLiteral("Obce  [Brno]"));
    // The lookup's text is the country's name, while the municipality's row refers to the country
    // by ID, so this also shows that the lookup found its list row.
    EXPECT_EQ(Child<TrpsDBGridLookup>(municipality, "lcZeme")->DisplayText(),
              QStringLiteral("Česká republika"));
    EXPECT_EQ(municipality->PostCodes().Query->RecordCount(), 2);
    EXPECT_EQ(kis::ui::PlainCaption(municipality->pcDetail()->tabText(0)), QStringLiteral("PSČ"));
    EXPECT_TRUE(SaveArtifact(*municipality, QStringLiteral("TGloEditObce.png")));

    auto* number = OpenFromList<TGloEditCustomTelefony>(
        QStringLiteral("TGloGridTelefony"), QStringLiteral("TELEFON"), QStringLiteral("581601111"));
    ASSERT_NE(number, nullptr);
    // The cast to TGloEditCustomTelefony succeeded although the object reports another class name,
    // so the window created for the list is a class derived from it.
    EXPECT_EQ(QString::fromLatin1(number->metaObject()->className()), QStringLiteral("TGloEditTelefony"));
    EXPECT_EQ(number->HelpContext(), 8480);
    EXPECT_EQ(Child<TrpsDBGridLookup>(number, "lcPredvolba")->DisplayText(), QStringLiteral("+420"));
    ASSERT_EQ(number->Subjects().Query->RecordCount(), 1);
    EXPECT_EQ(number->Subjects().Query->FieldByName(QStringLiteral("SUBJEKT")).AsString(),
              QStringLiteral("Strojírny Hranice"));
    EXPECT_TRUE(SaveArtifact(*number, QStringLiteral("TGloEditTelefony.png")));

    // The condition SIDLO = 1 picks the registered office among the firm's addresses; the chkSidlo
    // check further down depends on it.
    const int firmAddress = DemoInt(QStringLiteral("SELECT A.ID FROM GLO_ADRESY A JOIN GLO_FIRMY F ON F.ID = "
                                                   "A.ID_FIRMY WHERE F.NAZEV = 'Strojírny Hranice' "
                                                   "AND A.SIDLO = 1"));
    const int personAddress = DemoInt(QStringLiteral("SELECT A.ID FROM GLO_ADRESY A JOIN GLO_OSOBY O ON O.ID "
                                                     "= A.ID_OSOBY WHERE O.PRIJMENI = 'Dvořáková'"));
    const int assignment = DemoInt(QStringLiteral(
        "SELECT ST.ID FROM GLO_SUBJEKTY_TELEFONY ST JOIN GLO_TELEFONY T ON T.ID = ST.ID_TELEFONU "
        "WHERE T.TELEFON = '581601111'"));
    const int firm = DemoInt(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Strojírny Hranice'"));
    const int person = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Dvořáková'"));
    const int numberOwn = DemoInt(QStringLiteral("SELECT ID FROM GLO_TELEFONY WHERE TELEFON = '581601111'"));
    std::vector<TrpsEditForm*> opened;
    // Each entry holds the editor's class, the calling class, the foreign key's name and value,
    // and the ID of the row to open. The deduced tuples hold const char* and int, so they share
    // one type in spite of strings of different lengths, as a braced list requires.
    for (const auto& [className, caller, key, keyValue, id] :
         {std::tuple{"TGloEditFirmyAdresy", "TGloEditFirmy", "ID_FIRMY", firm, firmAddress},
          std::tuple{"TGloEditOsobyAdresy", "TGloEditOsoby", "ID_OSOBY", person, personAddress},
          std::tuple{"TGloEditCustomAdresy", "TGloEditFirmy", "ID_FIRMY", firm, firmAddress},
          std::tuple{"TGloEditPrirazeniTelefonSubjekt", "TGloEditTelefony", "ID_TELEFONU", numberOwn,
                     assignment},
          std::tuple{"TGloEditCustomPrirazeniTelefonSubjekt", "TGloEditTelefony", "ID_TELEFONU", numberOwn,
                     assignment}}) {
        // Adds the class name to any failure in this pass, since the same checks run for every
        // entry.
        SCOPED_TRACE(className);
        TrpsEditForm* editor = OpenAsDetail(QLatin1String(className), QLatin1String(caller),
                                            QLatin1String(key), keyValue, emOpen, Variant(id));
        ASSERT_NE(editor, nullptr);
        // The windows are kept in the order of the list above and picked by position below: 0 is
        // the firm's address, 3 is the assignment. Reordering the entries means changing those
        // indexes.
        opened.push_back(editor);
        EXPECT_FALSE(editor->CloseForm());
        // Confirms that the window stands on the requested record and not merely on some row with
        // the same foreign key.
        EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("ID")).AsString(), QString::number(id));
        EXPECT_TRUE(SaveArtifact(*editor, QLatin1String(className) + QStringLiteral(".png")));
    }
    auto* address = qobject_cast<TGloEditCustomAdresy*>(opened.at(0));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->windowTitle().trimmed(), QStringLiteral("Adresa  [Strojírny Hranice]"));
    EXPECT_EQ(Child<TrpsDBGridLookup>(address, "lcObec")->DisplayText(), QStringLiteral("Hranice"));
    EXPECT_EQ(Child<TrpsDBGridLookup>(address, "lcTypAdresy")->DisplayText(), QStringLiteral("fakturační"));
    EXPECT_TRUE(Child<QCheckBox>(address, "chkSidlo")->isChecked());
    auto* assignmentEditor = qobject_cast<TGloEditPrirazeniTelefonSubjekt*>(opened.at(3));
    ASSERT_NE(assignmentEditor, nullptr);
    EXPECT_EQ(Child<TrpsDBGridLookup>(assignmentEditor, "lcSubjekt")->DisplayText(),
              QStringLiteral("Strojírny Hranice"));
    // Only part of the title is compared: the subject followed by the start of the number with its
    // country prefix.
    EXPECT_TRUE(assignmentEditor->windowTitle().contains(QStringLiteral("Strojírny Hranice - +420")))
        << assignmentEditor->windowTitle().toStdString();
    // Checked last, so that it covers the messages of every window opened in this test.
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// Post codes written in place are stored as each is saved; a code left empty stays in the window
// and stops the save of the municipality's change until it is corrected.
TEST_F(GloDetailEditorsTest, MunicipalityWithItsPostCodesIsSavedRowByRow)
{
    const int municipality = DemoInt(QStringLiteral("SELECT ID FROM GLO_OBCE WHERE OBEC = 'Olomouc'"));
    auto* editor = qobject_cast<TGloEditObce*>(OpenEditor(
        QStringLiteral("TGloEditObce"), emOpen, Variant(municipality), QStringLiteral("TGloGridObce")));
    ASSERT_NE(editor, nullptr);
    // Collects the text of each message from here on, so the list can be compared as a whole and
    // an unexpected extra message fails the test too.
    kis::test::DialogAnswers answers;
    const QString missingCode = QStringLiteral("Pole \"PSČ\" musí být vyplněno!");
    // Focus in the post code grid makes the form work on the detail, and the new-record action
    // then inserts a post code instead of a municipality.
    FocusOn(editor->PostCodes().Grid);
    ASSERT_TRUE(editor->IsDetail());
    // The first two codes are saved, and the empty third one is refused. It comes last because its
    // row stays in Insert state and would be in the way of another new row.
    for (const char* code : {"77200", "78371", ""}) {
        ASSERT_TRUE(editor->actNewDetailRecord()->isEnabled()) << code;
        editor->actNewDetailRecord()->trigger();
        ASSERT_EQ(editor->PostCodes().Query->State(), DataSetState::Insert);
        // The link to the municipality is filled as soon as the row is inserted, before anything
        // is typed.
        EXPECT_EQ(editor->PostCodes().Query->FieldByName(QStringLiteral("ID_OBCE")).AsInteger(),
                  municipality);
        // Typing into the controls, rather than setting the fields, also tests the way from the
        // control to the dataset.
        QTest::keyClicks(Child<QLineEdit>(editor, "edPSC"), QLatin1String(code));
        QTest::keyClicks(Child<QPlainTextEdit>(editor, "mePopis"),
                         QStringLiteral("Olomouc ") + QLatin1String(code));
        editor->actSaveDetailRecord()->trigger();
    }
    const QString stored =
        QStringLiteral("SELECT COUNT(*) FROM GLO_OBCE_PSC WHERE ID_OBCE = %1").arg(municipality);
    // The two accepted codes bring the count to 3, so the municipality had one code before. The
    // refused row is not counted.
    EXPECT_EQ(DemoInt(stored), 3);
    EXPECT_EQ(answers.texts, QStringList{missingCode});
    editor->qMain()->Edit();
    editor->qMain()->FieldByName(QStringLiteral("OKRES")).SetValue(QStringLiteral("Olomouc-venkov"));
    // The window's save tries the pending post code again before the municipality is stored. The
    // same message appears a second time, the call returns false and OKRES keeps its old value in
    // the database.
    EXPECT_FALSE(editor->DataPost());
    EXPECT_EQ(answers.texts, (QStringList{missingCode, missingCode}));
    EXPECT_EQ(DemoInt(stored), 3);
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT OKRES FROM GLO_OBCE WHERE ID = %1").arg(municipality)).AsString(),
        QStringLiteral("Olomouc"));

    // The pending row is corrected in place, without a new insert. The next DataPost then stores
    // both it and the municipality's change, which takes the count from 3 to 4.
    editor->PostCodes().Query->FieldByName(QStringLiteral("PSC")).SetValue(QStringLiteral("78301"));
    EXPECT_TRUE(editor->DataPost());
    EXPECT_EQ(DemoInt(stored), 4);
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT OKRES FROM GLO_OBCE WHERE ID = %1").arg(municipality)).AsString(),
        QStringLiteral("Olomouc-venkov"));
    EXPECT_TRUE(SaveArtifact(*editor, QStringLiteral("TGloEditObce-psc.png")));
}

// A new number is of the own country unless the caller names one, and it cannot be changed once
// stored; a subject assigned to it in place is primary and of the type "firemní".
TEST_F(GloDetailEditorsTest, NewNumberTakesTheOwnCountryAndItsSubjectsArePrimary)
{
    const int czech = DemoInt(QStringLiteral("SELECT ID FROM GLO_ZEME WHERE ZKRATKA = 'CZ'"));
    const int slovak = DemoInt(QStringLiteral("SELECT ID FROM GLO_ZEME WHERE ZKRATKA = 'SK'"));
    // Opened without a calling list or a country parameter, so the country found in the new row is
    // the editor's own default.
    auto* editor =
        qobject_cast<TGloEditCustomTelefony*>(OpenEditor(QStringLiteral("TGloEditTelefony"), emNew));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("ID_ZEME")).AsInteger(), czech);
    EXPECT_TRUE(Child<QLineEdit>(editor, "edTelefon")->isEnabled());
    // "+" belongs to the country's prefix; "#" and "*" begin service codes.
    QTest::keyClicks(Child<QLineEdit>(editor, "edTelefon"), QStringLiteral("+420"));
    // The plus sign is dropped as it is typed and the digits after it are kept, so "+420" leaves
    // "420".
    EXPECT_EQ(Child<QLineEdit>(editor, "edTelefon")->text(), QStringLiteral("420"));
    Child<QLineEdit>(editor, "edTelefon")->clear();
    QTest::keyClicks(Child<QLineEdit>(editor, "edTelefon"), QStringLiteral("*1234567890123456"));
    // An asterisk and 16 digits are typed, 17 characters in all, and the asterisk with the first
    // 14 digits remains: the control takes 15 characters.
    EXPECT_EQ(Child<QLineEdit>(editor, "edTelefon")->text(), QStringLiteral("*12345678901234"));
    Child<QLineEdit>(editor, "edTelefon")->clear();
    QTest::keyClicks(Child<QLineEdit>(editor, "edTelefon"), QStringLiteral("585111222"));
    ASSERT_TRUE(editor->DataPost()) << Errors().toStdString();
    // The same control was enabled before the save, so it is the storing of the record that locks
    // the number.
    EXPECT_FALSE(Child<QLineEdit>(editor, "edTelefon")->isEnabled());
    const int numberID = editor->qMain()->FieldByName(QStringLiteral("ID_TELEFONU")).AsInteger();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT ID_ZEME FROM GLO_TELEFONY WHERE TELEFON = '585111222'")), czech);

    const int subject = DemoInt(QStringLiteral("SELECT S.ID FROM GLO_SUBJEKTY S JOIN GLO_FIRMY F ON F.ID = "
                                               "S.ID_FIRMY WHERE F.NAZEV = 'Zelená louka'"));
    FocusOn(editor->Subjects().Grid);
    ASSERT_TRUE(editor->actNewDetailRecord()->isEnabled());
    editor->actNewDetailRecord()->trigger();
    kis::data::DataSet& row = *editor->Subjects().Query;
    // The defaults are read before any field of the row is touched, so they come from the insert
    // itself.
    EXPECT_EQ(row.FieldByName(QStringLiteral("PRIMARNI")).AsInteger(), 1);
    EXPECT_EQ(
        row.FieldByName(QStringLiteral("ID_TYPU_TELEFONU")).AsInteger(),
        DemoInt(QStringLiteral("SELECT ID FROM GLO_TYPY_TELEFONU WHERE NAZEV_TYPU_TELEFONU = 'firemní'")));
    // The number is the one being edited, so there is nothing to choose. isVisibleTo asks whether
    // the control would show inside the editor, which does not depend on the window being on the
    // screen.
    EXPECT_FALSE(Child<TrpsDBGridLookup>(editor, "lcTelefon")->isVisibleTo(editor));
    Child<TrpsDBGridLookup>(editor, "lcSubjekt")->SetEditValue(subject);
    // The row's own save action is not triggered here: the window's save has to store the pending
    // assignment as well.
    ASSERT_TRUE(editor->DataPost()) << Errors().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM GLO_SUBJEKTY_TELEFONY WHERE ID_TELEFONU = %1 AND "
                                     "ID_SUBJEKTU = %2 AND PRIMARNI = 1")
                          .arg(numberID)
                          .arg(subject)),
              1);

    // A caller's country replaces the own one.
    TrpsClassCreator creator;
    // The creator is used directly because OpenAsDetail passes only a foreign key. Values for the
    // new record go into Parameters() under their field names, while the mode and the caller go
    // into InternalParameters().
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TGloEditTelefony"), false));
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), static_cast<int>(emNew));
    creator.Parameters().PutValue(QStringLiteral("ID_ZEME"), slovak);
    creator.Parameters().PutValue(QStringLiteral("TELEFON"), QStringLiteral("252631112"));
    creator.InternalParameters().PutValue(QLatin1String(csCallClassName), QStringLiteral("TGloGridTelefony"));
    auto* given = qobject_cast<TGloEditCustomTelefony*>(creator.CreateClass());
    forms << given;
    ASSERT_NE(given, nullptr);
    given->ShowForm();
    QCoreApplication::processEvents();
    EXPECT_EQ(given->qMain()->FieldByName(QStringLiteral("ID_ZEME")).AsInteger(), slovak);
    EXPECT_EQ(Child<QLineEdit>(given, "edTelefon")->text(), QStringLiteral("252631112"));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// Opened for a subject the assignment editor chooses the number only, opened for a number the
// subject only; a new assignment is of the type "firemní" and belongs to the caller's key.
TEST_F(GloDetailEditorsTest, AssignmentEditorShowsTheSideTheCallerDoesNotGive)
{
    // An assignment refers to the subject and not to the firm, so the firm's name is first turned
    // into its subject's ID.
    const int subject = DemoInt(QStringLiteral("SELECT S.ID FROM GLO_SUBJEKTY S JOIN GLO_FIRMY F ON F.ID = "
                                               "S.ID_FIRMY WHERE F.NAZEV = 'Zelená louka'"));
    const int number = DemoInt(QStringLiteral("SELECT ID FROM GLO_TELEFONY WHERE TELEFON = '577100200'"));
    const int business =
        DemoInt(QStringLiteral("SELECT ID FROM GLO_TYPY_TELEFONU WHERE NAZEV_TYPU_TELEFONU = 'firemní'"));
    // Both passes name the same calling class, and only the key differs. Which lookup is hidden
    // therefore follows from the key's name: ID_SUBJEKTU hides the subject, ID_TELEFONU hides the
    // number.
    for (const auto& [keyName, keyValue, subjectShown, numberShown] :
         {std::tuple{"ID_SUBJEKTU", subject, false, true}, std::tuple{"ID_TELEFONU", number, true, false}}) {
        SCOPED_TRACE(keyName);
        auto* editor = qobject_cast<TGloEditPrirazeniTelefonSubjekt*>(
            OpenAsDetail(QStringLiteral("TGloEditPrirazeniTelefonSubjekt"), QStringLiteral("TGloEditFirmy"),
                         QLatin1String(keyName), keyValue, emNew));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Child<TrpsDBGridLookup>(editor, "lcSubjekt")->isVisibleTo(editor), subjectShown);
        EXPECT_EQ(Child<TrpsDBGridLookup>(editor, "lcTelefon")->isVisibleTo(editor), numberShown);
        // The caller's key is in the new row at once, although its lookup is hidden and the user
        // could not fill it in.
        EXPECT_EQ(editor->qMain()->FieldByName(QLatin1String(keyName)).AsInteger(), keyValue);
        EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("ID_TYPU_TELEFONU")).AsInteger(), business);
    }
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// A post code shared by two municipalities is listed twice: choosing the second sets the second
// municipality and its country; a typed code changes neither, and choosing a municipality sets its
// country only. A person's address has no registered office.
TEST_F(GloDetailEditorsTest, PostCodeChoiceSetsMunicipalityAndCountry)
{
    const int firm = DemoInt(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Zelená louka'"));
    auto* editor = qobject_cast<TGloEditCustomAdresy*>(OpenAsDetail(QStringLiteral("TGloEditFirmyAdresy"),
                                                                    QStringLiteral("TGloEditFirmy"),
                                                                    QStringLiteral("ID_FIRMY"), firm, emNew));
    ASSERT_NE(editor, nullptr);
    kis::data::DataSet& address = *editor->qMain();
    ASSERT_EQ(address.State(), DataSetState::Insert);
    EXPECT_EQ(address.FieldByName(QStringLiteral("ID_FIRMY")).AsInteger(), firm);
    // A new address of a firm starts as an ordinary one; the check box that can change this is
    // visible, unlike the one in a person's address below.
    EXPECT_EQ(address.FieldByName(QStringLiteral("SIDLO")).AsInteger(), 0);
    EXPECT_TRUE(Child<QCheckBox>(editor, "chkSidlo")->isVisibleTo(editor));

    TrpsDBGridLookup& chooser = *Child<TrpsDBGridLookup>(editor, "lcVyberPSC");
    // Gathers the IDs of the list rows with the code 75301. Two are required, because with a
    // single row the choice below would not show that the right municipality is taken.
    std::vector<int> shared;
    for (int row = 0; row < chooser.ListRowCount(); ++row)
        if (chooser.ListValue(row, QStringLiteral("PSC")).toString() == QLatin1String("75301"))
            shared.push_back(chooser.ListValue(row, QStringLiteral("ID")).toInt());
    ASSERT_EQ(shared.size(), 2u);
    const int teplice = DemoInt(QStringLiteral("SELECT ID FROM GLO_OBCE WHERE OBEC = 'Teplice nad Bečvou'"));
    const int teplicePostCode =
        DemoInt(QStringLiteral("SELECT ID FROM GLO_OBCE_PSC WHERE ID_OBCE = %1").arg(teplice));
    // The chooser's value is the ID of a post code row, not the code itself. That is how two rows
    // with the same code 75301 can lead to different municipalities.
    chooser.SetEditValue(teplicePostCode);
    EXPECT_EQ(address.FieldByName(QStringLiteral("PSC")).AsString(), QStringLiteral("75301"));
    EXPECT_EQ(address.FieldByName(QStringLiteral("ID_OBCE")).AsInteger(), teplice);
    EXPECT_EQ(address.FieldByName(QStringLiteral("ID_ZEME")).AsInteger(),
              DemoInt(QStringLiteral("SELECT ID FROM GLO_ZEME WHERE ZKRATKA = 'CZ'")));
    EXPECT_EQ(Child<TrpsDBGridLookup>(editor, "lcObec")->DisplayText(), QStringLiteral("Teplice nad Bečvou"));

    // Typed by hand: the municipality stays.
    Child<QLineEdit>(editor, "edPSC")->clear();
    // The field is read straight after the last key, without moving the focus, so the typed code
    // must reach the dataset while the control is still being edited.
    QTest::keyClicks(Child<QLineEdit>(editor, "edPSC"), QStringLiteral("81101"));
    EXPECT_EQ(address.FieldByName(QStringLiteral("PSC")).AsString(), QStringLiteral("81101"));
    EXPECT_EQ(address.FieldByName(QStringLiteral("ID_OBCE")).AsInteger(), teplice);

    // A municipality chosen sets its country, not the code.
    const int bratislava = DemoInt(QStringLiteral("SELECT ID FROM GLO_OBCE WHERE OBEC = 'Bratislava'"));
    // The country changes from CZ to SK here, while the code typed above must survive. This is the
    // reverse of the chooser, which sets all three fields.
    Child<TrpsDBGridLookup>(editor, "lcObec")->SetEditValue(bratislava);
    EXPECT_EQ(address.FieldByName(QStringLiteral("ID_ZEME")).AsInteger(),
              DemoInt(QStringLiteral("SELECT ID FROM GLO_ZEME WHERE ZKRATKA = 'SK'")));
    EXPECT_EQ(address.FieldByName(QStringLiteral("PSC")).AsString(), QStringLiteral("81101"));
    ASSERT_TRUE(editor->DataPost()) << Errors().toStdString();
    // Counts a row that combines the outcome of all the steps: the municipality chosen last, the
    // code typed by hand and the untouched SIDLO default.
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM GLO_ADRESY WHERE ID_FIRMY = %1 AND ID_OBCE = %2 AND "
                               "PSC = '81101' AND SIDLO = 0")
                    .arg(firm)
                    .arg(bratislava)),
        1);

    const int person = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Veselý'"));
    auto* personal = qobject_cast<TGloEditCustomAdresy*>(
        OpenAsDetail(QStringLiteral("TGloEditOsobyAdresy"), QStringLiteral("TGloEditOsoby"),
                     QStringLiteral("ID_OSOBY"), person, emNew));
    ASSERT_NE(personal, nullptr);
    // The firm's and the person's address editors are both reached through TGloEditCustomAdresy,
    // so the check box exists here as well and is only hidden. The field still gets its 0.
    EXPECT_FALSE(Child<QCheckBox>(personal, "chkSidlo")->isVisibleTo(personal));
    EXPECT_EQ(personal->qMain()->FieldByName(QStringLiteral("SIDLO")).AsInteger(), 0);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// A firm with two addresses, three phone numbers and a contact person, written in place: each row
// is stored as it is saved, and a change of the firm by the window's save. Each phone number is
// primary and of the type "firemní" until changed.
TEST_F(GloDetailEditorsTest, FirmWithItsDetailsIsStoredRowByRow)
{
    auto* editor = qobject_cast<TGloEditFirmy*>(OpenEditor(QStringLiteral("TGloEditFirmy"), emNew));
    ASSERT_NE(editor, nullptr);
    editor->qMain()->FieldByName(QStringLiteral("NAZEV")).SetValue(QStringLiteral("Kovárna Bečva"));
    editor->qMain()->FieldByName(QStringLiteral("ICO")).SetValue(QStringLiteral("27182818"));
    // The firm is stored before its details are added, since each detail row is saved at once and
    // needs the ID of an existing firm.
    ASSERT_TRUE(editor->DataPost()) << Errors().toStdString();
    const int firm = editor->qMain()->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_GT(firm, 0);
    EXPECT_EQ(editor->pcDetail()->count(), 3);

    FillFirmDetails(*editor);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_FALSE(editor->HasUnsavedDetailWork());
    // The window's save has not been called since the details were added, so these counts come
    // from the row saves alone.
    EXPECT_EQ(StoredDetails(firm), std::make_tuple(2, 3, 1));
    kis::data::DataSet& phones = *editor->Phones().Parts().Query;
    ASSERT_EQ(phones.RecordCount(), 3);
    // The fill callback sets only ID_TELEFONU, so the primary flag and the type found here are
    // defaults. They are read from the query's current row.
    EXPECT_EQ(phones.FieldByName(QStringLiteral("PRIMARNI")).AsInteger(), 1);
    EXPECT_EQ(
        phones.FieldByName(QStringLiteral("ID_TYPU_TELEFONU")).AsInteger(),
        DemoInt(QStringLiteral("SELECT ID FROM GLO_TYPY_TELEFONU WHERE NAZEV_TYPU_TELEFONU = 'firemní'")));

    // The last added row left the form on the contacts, so the focus goes back to a field of the
    // firm before the firm itself is edited.
    FocusOn(Child<QLineEdit>(editor, "edUplnyNazev"));
    editor->qMain()->Edit();
    editor->qMain()
        ->FieldByName(QStringLiteral("UPLNY_NAZEV"))
        .SetValue(QStringLiteral("Kovárna Bečva s.r.o."));
    ASSERT_TRUE(editor->DataPost()) << Errors().toStdString();
    // The same counts as before show that saving the window does not store the finished rows a
    // second time.
    EXPECT_EQ(StoredDetails(firm), std::make_tuple(2, 3, 1));
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT UPLNY_NAZEV FROM GLO_FIRMY WHERE ID = %1").arg(firm)).AsString(),
        QStringLiteral("Kovárna Bečva s.r.o."));
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM GLO_ADRESY WHERE ID_FIRMY = %1 AND SIDLO = 0 AND "
                                     "ID_ZEME = (SELECT ID FROM GLO_ZEME WHERE ZKRATKA = 'CZ')")
                          .arg(firm)),
              2);
    EXPECT_FALSE(editor->HasUnsavedDetailWork());
    // Only the person's ID was written to the row, so the surname shown must have been filled in
    // from the person's record.
    EXPECT_EQ(editor->Contacts().Parts().Query->FieldByName(QStringLiteral("PRIJMENI")).AsString(),
              QStringLiteral("Veselý"));
    EXPECT_TRUE(SaveArtifact(*editor, QStringLiteral("TGloEditFirmy-detaily.png")));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// One phone row without its number stays in the window and stops the window's save: the firm's
// change is not stored, while the rows saved before it are; cancelling drops the bad row alone.
TEST_F(GloDetailEditorsTest, ABadDetailRowStopsTheWindowsSaveAndCancelDropsIt)
{
    const int firm = DemoInt(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Zelená louka'"));
    auto* editor =
        qobject_cast<TGloEditFirmy*>(OpenEditor(QStringLiteral("TGloEditFirmy"), emOpen, Variant(firm)));
    ASSERT_NE(editor, nullptr);
    // The starting point for the sums below: one address, one phone number and no contact person.
    EXPECT_EQ(StoredDetails(firm), std::make_tuple(1, 1, 0));
    const QStringList missingNumber{QStringLiteral("Pole \"Telefonní číslo\" musí být vyplněno!")};
    {
        // Each block has its own DialogAnswers, so the comparison at its end covers only the
        // messages raised within that block.
        kis::test::DialogAnswers answers;
        FillFirmDetails(*editor, [](TGloEditFirmy& form) {
            // The empty callback leaves the new phone row without a number, which makes its save
            // fail with the message expected below.
            AddRow(form, form.Phones().Parts(), [](kis::data::DataSet&) {});
        });
        EXPECT_EQ(answers.texts, missingNumber);
    }
    EXPECT_EQ(editor->Phones().Parts().Query->State(), DataSetState::Insert);
    // The starting (1, 1, 0) plus two addresses, three phones and one person gives (3, 4, 1). The
    // phone row without a number is not among them.
    const auto saved = std::make_tuple(3, 4, 1);
    EXPECT_EQ(StoredDetails(firm), saved);

    editor->qMain()->Edit();
    editor->qMain()->FieldByName(QStringLiteral("POZNAMKA")).SetValue(QStringLiteral("jen zkouška"));
    {
        kis::test::DialogAnswers answers;
        // The pending phone row is tried again and refused with the same message, and the window's
        // save ends there.
        EXPECT_FALSE(editor->DataPost());
        EXPECT_EQ(answers.texts, missingNumber);
    }
    EXPECT_EQ(StoredDetails(firm), saved);
    // The note is still empty in the database, so the firm is not written ahead of a detail row
    // that fails.
    EXPECT_TRUE(
        DemoValue(QStringLiteral("SELECT POZNAMKA FROM GLO_FIRMY WHERE ID = %1").arg(firm)).IsEmptyOrNull());

    // Cancelling gives up the pending phone row and the edit of the firm together. The rows saved
    // earlier are out of its reach, so the stored counts stay and the window's own row counts
    // agree with them.
    editor->DataCancel();
    EXPECT_EQ(StoredDetails(firm), saved);
    EXPECT_EQ(editor->Addresses().Parts().Query->RecordCount(), 3);
    EXPECT_EQ(editor->Phones().Parts().Query->RecordCount(), 4);
    EXPECT_EQ(editor->Contacts().Parts().Query->RecordCount(), 1);
    // Also proves that the firm's unsaved note was dropped; otherwise the editor would still
    // report a change.
    EXPECT_FALSE(editor->GetDataChanged());
}

// The person editor shows its addresses, phone numbers and the firms the person is a contact of,
// each filled from the demo company.
TEST_F(GloDetailEditorsTest, PersonEditorShowsItsDetails)
{
    const int person = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Marek'"));
    auto* editor =
        qobject_cast<TGloEditOsoby*>(OpenEditor(QStringLiteral("TGloEditOsoby"), emOpen, Variant(person)));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->pcDetail()->count(), 3);
    // The detail queries are read without visiting their pages first, so each must be filled when
    // the editor opens.
    EXPECT_EQ(editor->Addresses().Parts().Query->FieldByName(QStringLiteral("OBEC")).AsString(),
              QStringLiteral("Brno"));
    // Each address is edited in the address editor's own window, none beside the rows.
    EXPECT_EQ(editor->findChild<QCheckBox*>(QStringLiteral("chkSidlo")), nullptr);
    EXPECT_TRUE(editor->Addresses().Parts().Properties->SeparateEditing());
    // The field joins the country's prefix and the number into one text: "+420" and "724300400".
    EXPECT_EQ(editor->Phones().Parts().Query->FieldByName(QStringLiteral("PREDVOLBA_TELEFON")).AsString(),
              QStringLiteral("+420724300400"));
    EXPECT_EQ(editor->Contacts().Parts().Query->FieldByName(QStringLiteral("NAZEV")).AsString(),
              QStringLiteral("Stavby Morava"));
    // This is the class an address row is opened with. EveryEditorOpensOnTheDemoCompany opens the
    // same class directly, with the key ID_OSOBY.
    EXPECT_EQ(editor->Addresses().Parts().Properties->EditClassName, QStringLiteral("TGloEditOsobyAdresy"));
    EXPECT_TRUE(SaveArtifact(*editor, QStringLiteral("TGloEditOsoby-detaily.png")));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

} // namespace
