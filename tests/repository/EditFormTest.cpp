/*
 * Drives an editor bound to a database row through opening, typing, cancelling, saving and
 * duplicating, and compares three things: the controls, the state of the main query and the row
 * stored in the database. Typing into a control is what moves the query from browsing to editing,
 * and DataPost or the save action brings it back. Questions and messages appear in the middle of a
 * call, so their answers are queued before the action that raises them. Several editors may be
 * open at once, and a save in one can re-read the others.
 */
#include "editor/EditFormFixture.h"

#include "editor/ui_tst_edit_Zakaznik.h"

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

using kis::Variant;
using kis::test::DbSession;
using kis::test::WaitFor;
using kis::test::WhenModal;

namespace {

using kis::test::Answer;
using EditFormTest = kis::test::EditFormFixture;

// Opens one editor per mode and leaves all three open, so the message check at the end covers the
// whole sequence.
TEST_F(EditFormTest, OpensInNewEditAndBrowseMode)
{
    // New: the query opens empty and a new record starts at once with its number from the generator.
    TTstEditZakaznik* created = Open(emNew);
    // An editor that could not open its data is still returned but has CloseForm set, so a pointer
    // check alone would not be enough.
    ASSERT_TRUE(created && !created->CloseForm());
    // No record has this ID, so the query is active with its fields known but without rows, and
    // the insert starts from there.
    EXPECT_TRUE(created->qMain()->SQL().endsWith(QLatin1String(" Where ID=-1")));
    EXPECT_EQ(created->qMain()->State(), kis::data::DataSetState::Insert);
    EXPECT_EQ(created->Form().edID->text(), QStringLiteral("101"));
    EXPECT_TRUE(created->Form().edID->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), created->Form().edNazev);
    // Starting the insert and filling in its number does not count as a change by the user.
    EXPECT_FALSE(created->GetDataChanged());
    EXPECT_TRUE(created->traMain()->Params().contains(QStringLiteral("write")));

    // Edit: exactly the requested records, stepped through in order; the status bar counts them.
    TTstEditZakaznik* edited = Open(emOpen, Variant(std::vector<Variant>{3, 1}));
    ASSERT_TRUE(edited && !edited->CloseForm());
    EXPECT_TRUE(edited->qMain()->SQL().contains(QLatin1String("ID in (3,1)")));
    EXPECT_EQ(edited->GetEditedRecordsCount(), 2);
    EXPECT_EQ(edited->qMain()->State(), kis::data::DataSetState::Browse);
    // The list {3, 1} chooses the rows but does not promise their order, so either name may come
    // first. The steps below compare against whichever it was.
    const QString first = edited->Form().edNazev->text();
    EXPECT_TRUE(first == QStringLiteral("Alfa s.r.o.") || first == QStringLiteral("Gama"))
        << first.toStdString();
    EXPECT_EQ(edited->windowTitle(), QStringLiteral(" Zákazník  [%1]").arg(first));
    // Called directly so that the enabled states match the current record at once, without waiting
    // for the application to refresh them.
    edited->UpdateActions();
    EXPECT_FALSE(edited->actPreviousRecord()->isEnabled());
    ASSERT_TRUE(edited->actNextRecord()->isEnabled());
    edited->actNextRecord()->trigger();
    EXPECT_NE(edited->Form().edNazev->text(), first);
    // Record numbers start at 1, so one step from the first of two records gives 2, shown as "2 z
    // 2".
    EXPECT_EQ(edited->EditedRecordNo(), 2);
    EXPECT_TRUE(edited->findChild<QLabel*>(QStringLiteral("StatusBarPanel0"))
                    ->text()
                    .contains(QLatin1String("2 z 2")));
    edited->actFirstRecord()->trigger();
    EXPECT_EQ(edited->Form().edNazev->text(), first);
    // Moves to a known row, so the values checked below do not depend on the order of the query.
    // Each kind of control is read once: text, date, number, check box and memo.
    edited->qMain()->Locate(QStringLiteral("ID"), 1);
    EXPECT_EQ(edited->Form().edMesto->text(), QStringLiteral("Brno"));
    EXPECT_EQ(edited->Form().deDatumOd->date(), QDate(2020, 3, 1));
    EXPECT_DOUBLE_EQ(edited->Form().seUver->value(), 15000.50);
    EXPECT_TRUE(edited->Form().chAktivni->isChecked());
    EXPECT_EQ(edited->Form().mmPoznamka->toPlainText(), QStringLiteral("Platí včas"));
    EXPECT_TRUE(kis::test::SaveArtifact(*edited->FormWindow(), QStringLiteral("rps-edit-form.png")));

    // Browse: nothing can be written, the controls are read-only, refresh and navigation stay.
    TTstEditZakaznik* browsed = Open(emBrowse, Variant(std::vector<Variant>{1, 2}));
    ASSERT_TRUE(browsed && !browsed->CloseForm());
    // Writing is ruled out at several levels: the transaction lacks its write parameter, the query
    // has no update object, the controls are read-only and the writing actions are disabled.
    EXPECT_FALSE(browsed->traMain()->Params().contains(QStringLiteral("write")));
    EXPECT_EQ(browsed->qMain()->UpdateObject(), nullptr);
    EXPECT_TRUE(browsed->Form().edNazev->isReadOnly());
    // Keys sent to a read-only control must not start an edit, so the query stays in Browse.
    Type(browsed->Form().edNazev, QStringLiteral("x"));
    EXPECT_EQ(browsed->qMain()->State(), kis::data::DataSetState::Browse);
    browsed->UpdateActions();
    for (QAction* action : {browsed->actNewRecord(), browsed->actDuplicateRecord(), browsed->actSaveRecord(),
                            browsed->actDeleteRecord(), browsed->actCancelRecord()})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(browsed->actRefresh()->isEnabled());
    EXPECT_TRUE(browsed->actNextRecord()->isEnabled());
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'\n').toStdString();
}

TEST_F(EditFormTest, EditedRecordsAreIntegersAndNeverAnEmptyList)
{
    // One list has a valid first element and a text in the second, so every element has to be
    // checked, not just the first. The other case has no list at all.
    const std::vector<Variant> refused{Variant(std::vector<Variant>{1, Variant("2) or (1=1")}),
                                       Variant::Null()};
    for (const Variant& records : refused) {
        // Cleared for each case, so that the count of one below belongs to this opening alone.
        env.shown.texts.clear();
        TTstEditZakaznik* form = Open(emOpen, records);
        ASSERT_NE(form, nullptr);
        // The form object exists, but it is marked for closing and its query was not opened.
        EXPECT_TRUE(form->CloseForm());
        EXPECT_FALSE(form->qMain()->Active());
        EXPECT_EQ(env.shown.texts.size(), 1);
        EXPECT_TRUE(env.shown.texts.value(0).contains(Message("messages.errors.cannot_open_data")))
            << env.shown.texts.join(u'\n').toStdString();
    }
}

TEST_F(EditFormTest, CancelLeavesTheRowAndSaveWritesIt)
{
    TTstEditZakaznik* form = Open(emOpen, 1);
    ASSERT_TRUE(form && !form->CloseForm());
    // The text is added after the existing name, and no explicit call starts the edit: the first
    // key does.
    Type(form->Form().edNazev, QStringLiteral(" CZ"));
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Edit);
    EXPECT_TRUE(form->GetDataChanged());
    QStringList asked;
    // Queued before the trigger, because the question is modal and would otherwise wait for an
    // answer.
    Answer("Yes", &asked);
    form->actCancelRecord()->trigger();
    EXPECT_EQ(asked, QStringList{Message("messages.confirmations.cancel_record")});
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Browse);
    EXPECT_EQ(form->Form().edNazev->text(), QStringLiteral("Alfa s.r.o."));
    // Reads the row from the database, since the control alone would not show whether something
    // had been written.
    EXPECT_EQ(Stored(1).value(QStringLiteral("NAZEV")), Variant("Alfa s.r.o."));

    // A second edit after the cancel shows that the cancelled name does not come back: the save
    // writes the new town and the check box, while NAZEV keeps its old value.
    Type(form->Form().edMesto, QStringLiteral(" - Lisen"));
    form->Form().chAktivni->setChecked(false);
    form->actSaveRecord()->trigger();
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Browse);
    const kis::test::Row row = Stored(1);
    EXPECT_EQ(row.value(QStringLiteral("MESTO")), Variant("Brno - Lisen"));
    EXPECT_EQ(row.value(QStringLiteral("AKTIVNI")).AsInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("NAZEV")), Variant("Alfa s.r.o."));
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'\n').toStdString();
}

// A record saved as new and changed again in the same window keeps what it holds.
TEST_F(EditFormTest, ANewRecordSavedAndChangedAgainKeepsItsValues)
{
    TTstEditZakaznik* form = Open(emNew);
    ASSERT_TRUE(form && !form->CloseForm());
    Type(form->Form().edNazev, QStringLiteral("Delta"));
    Type(form->Form().edMesto, QStringLiteral("Kolin"));
    ASSERT_TRUE(form->DataPost());
    // Taken while the saved record is current; both later reads of the database use this number.
    const int id = form->qMain()->FieldByName(QStringLiteral("ID")).AsInteger();

    // The saved record goes from Browse to Edit and keeps its row: "Kolin" with " 1" added must be
    // stored as "Kolin 1", with the name intact.
    Type(form->Form().edMesto, QStringLiteral(" 1"));
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Edit);
    EXPECT_EQ(form->Form().edNazev->text(), QStringLiteral("Delta"));
    ASSERT_TRUE(form->DataPost());
    EXPECT_EQ(Stored(id).value(QStringLiteral("NAZEV")), Variant("Delta"));
    EXPECT_EQ(Stored(id).value(QStringLiteral("MESTO")), Variant("Kolin 1"));
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'\n').toStdString();
}

TEST_F(EditFormTest, SecondUserGetsTheLockMessageAndThenEditsTheSavedRow)
{
    // A connection of its own makes this a second user; the row lock is then held against another
    // transaction.
    auto second = Connect(db, QStringLiteral("dbSecond"));
    TTstEditZakaznik* first = Open(emOpen, 1);
    // Set between the two calls so that the first editor stays on the default connection and the
    // next one takes this one. The assertion below confirms it.
    TTstEditZakaznik::NextDatabase = second.get();
    TTstEditZakaznik* other = Open(emOpen, 1);
    ASSERT_TRUE(first && other && !first->CloseForm() && !other->CloseForm());
    ASSERT_EQ(other->traMain()->Database(), second.get());

    Type(first->Form().edNazev, QStringLiteral(" CZ"));
    ASSERT_EQ(first->qMain()->State(), kis::data::DataSetState::Edit);

    // The row is locked by the first user: refused at once, the record stays as read.
    Type(other->Form().edMesto, QStringLiteral("X"));
    EXPECT_EQ(other->qMain()->State(), kis::data::DataSetState::Browse);
    EXPECT_EQ(other->Form().edMesto->text(), QStringLiteral("Brno"));
    // Fatal on purpose: front() on an empty list is undefined, so the test must stop here if no
    // message came.
    ASSERT_EQ(env.shown.texts.size(), 1) << env.shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(env.shown.texts.front().contains(Message("messages.errors.cannot_modify_record")));

    // The first saves: the other, browsing, re-reads and shows the new name.
    first->actSaveRecord()->trigger();
    EXPECT_EQ(Stored(1).value(QStringLiteral("NAZEV")), Variant("Alfa s.r.o. CZ"));
    // Nothing is called on the other editor; the new name reaches it through the first one's save.
    EXPECT_EQ(other->Form().edNazev->text(), QStringLiteral("Alfa s.r.o. CZ"));

    // The other user's edit starts from the stored row, so the first user's name is kept.
    Type(other->Form().edMesto, QStringLiteral(" 2"));
    ASSERT_EQ(other->qMain()->State(), kis::data::DataSetState::Edit);
    // An editor of the same class with unsaved changes is not re-read over them.
    TTstEditZakaznik* third = Open(emOpen, 2);
    Type(third->Form().edMesto, QStringLiteral(" X"));
    // This save makes open editors re-read, and the third holds unsaved text at that moment. Its
    // "Ostrava X" and its Edit state must both survive.
    other->actSaveRecord()->trigger();
    EXPECT_EQ(third->Form().edMesto->text(), QStringLiteral("Ostrava X"));
    EXPECT_EQ(third->qMain()->State(), kis::data::DataSetState::Edit);
    const kis::test::Row row = Stored(1);
    EXPECT_EQ(row.value(QStringLiteral("NAZEV")), Variant("Alfa s.r.o. CZ"));
    EXPECT_EQ(row.value(QStringLiteral("MESTO")), Variant("Brno 2"));
    // Still the single message from the refused edit, so no step after it raised another.
    EXPECT_EQ(env.shown.texts.size(), 1) << env.shown.texts.join(u'\n').toStdString();
}

TEST_F(EditFormTest, AnEmptyRequiredControlStopsTheSaveAndTakesTheFocus)
{
    TTstEditZakaznik* form = Open(emNew);
    ASSERT_TRUE(form && !form->CloseForm());
    // Required controls are marked by their background colour, which shows here before anything
    // has been typed.
    EXPECT_EQ(form->Form().edMesto->palette().color(QPalette::Base), clRequiredControl);
    EXPECT_NE(form->Form().edCisloDokladu->palette().color(QPalette::Base), clRequiredControl);

    Type(form->Form().edMesto, QStringLiteral("Praha"));
    QStringList shown;
    Answer("OK", &shown);
    // A refused save returns false, keeps the record in Insert with its typed values and puts the
    // focus on the control to be filled in.
    EXPECT_FALSE(form->DataPost());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Pole \"Název\" musí být vyplněno!")});
    EXPECT_EQ(form->focusWidget(), form->Form().edNazev);
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Insert);

    // The listed control is required though its field is not.
    Type(form->Form().edNazev, QStringLiteral("Delta"));
    Clear(form->Form().edMesto);
    Answer("OK", &shown);
    EXPECT_FALSE(form->DataPost());
    // Named as the user knows it: by its control's caption, not by its column.
    EXPECT_EQ(shown.value(1), QStringLiteral("Pole \"Město\" musí být vyplněno!"));
    EXPECT_EQ(form->focusWidget(), form->Form().edMesto);
    // 101 is the number the generator gave to this record; neither refused save may have left a
    // row under it.
    EXPECT_TRUE(Stored(101).isEmpty());

    Type(form->Form().edMesto, QStringLiteral("Kolin"));
    EXPECT_TRUE(form->DataPost());
    EXPECT_EQ(Stored(101).value(QStringLiteral("NAZEV")), Variant("Delta"));
}

TEST_F(EditFormTest, DuplicateCopiesAllButKeysAndDocumentNumbers)
{
    TTstEditZakaznik* form = Open(emOpen, Variant(std::vector<Variant>{1, 2}));
    ASSERT_TRUE(form && !form->CloseForm());
    // The duplicate is made from the current record, so the source is chosen by its ID first.
    form->qMain()->Locate(QStringLiteral("ID"), 1);
    form->actDuplicateRecord()->trigger();
    ASSERT_EQ(form->qMain()->State(), kis::data::DataSetState::Insert);
    EXPECT_EQ(form->Form().edID->text(), QStringLiteral("101"));
    EXPECT_EQ(form->Form().edNazev->text(), QStringLiteral("Alfa s.r.o."));
    // A document number belongs to one record, so the copy starts without it while the name is
    // carried over.
    EXPECT_TRUE(form->Form().edCisloDokladu->text().isEmpty());

    EXPECT_TRUE(form->DataPost());
    const kis::test::Row copy = Stored(101);
    const kis::test::Row source = Stored(1);
    ASSERT_FALSE(copy.isEmpty());
    // The copy is compared with the stored source field by field; the reference and the document
    // number must be empty instead.
    for (const char* field : {"NAZEV", "MESTO", "DATUM_OD", "UVER", "AKTIVNI", "POZNAMKA"})
        EXPECT_EQ(copy.value(QLatin1String(field)), source.value(QLatin1String(field))) << field;
    EXPECT_TRUE(copy.value(QStringLiteral("ID_REFERENCE")).IsEmptyOrNull());
    EXPECT_TRUE(copy.value(QStringLiteral("CISLO_DOKLADU")).IsEmptyOrNull());

    // A copy that differs from its source in nothing asks first; No keeps it unsaved.
    form->qMain()->Locate(QStringLiteral("ID"), 2);
    form->actDuplicateRecord()->trigger();
    ASSERT_EQ(form->qMain()->State(), kis::data::DataSetState::Insert);
    QStringList asked;
    Answer("No", &asked);
    // Answering No is not an error, so DataPost returns true although nothing was written. The
    // Insert state and the absent row 102 are what tell it apart from a save.
    EXPECT_TRUE(form->DataPost());
    EXPECT_EQ(asked, QStringList{Message("messages.confirmations.post_duplicated_record")});
    EXPECT_EQ(form->qMain()->State(), kis::data::DataSetState::Insert);
    EXPECT_TRUE(Stored(102).isEmpty());
    // The same pending copy is posted again, and Yes now writes it as 102.
    Answer("Yes");
    EXPECT_TRUE(form->DataPost());
    EXPECT_EQ(Stored(102).value(QStringLiteral("NAZEV")), Variant("Beta a.s."));
}

} // namespace
