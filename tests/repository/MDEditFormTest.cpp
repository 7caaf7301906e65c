#include "editor/EditFormFixture.h"
#include "editor/tst_edit_Kontakt.h"
#include "editor/tst_edit_ZakaznikAdresy.h"

#include "editor/ui_tst_edit_Kontakt.h"
#include "editor/ui_tst_edit_ZakaznikAdresy.h"

#include <QMdiArea>
#include <QTabWidget>
#include <QTableView>

namespace {

using kis::Variant;
using kis::test::Answer;
using kis::test::DbSession;

class MDEditFormTest : public kis::test::EditFormFixture
{
protected:
    MDEditFormTest()
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(
            QStringLiteral("CREATE TABLE TST_KONTAKTY (ID INTEGER NOT NULL PRIMARY KEY, ID_ZAKAZNIKA "
                           "INTEGER NOT NULL REFERENCES TST_ZAKAZNICI (ID), TELEFON VARCHAR(20) NOT NULL)"));
        sysdba.Commit();
        sysdba.Execute(QStringLiteral("INSERT INTO TST_KONTAKTY VALUES (20, 2, '+420 600 100 200')"));
        sysdba.Commit();
    }

    TTstEditZakaznikAdresy* OpenMD(const Variant& records, TacDatabase* database = nullptr)
    {
        TTstEditZakaznikAdresy::NextDatabase = database;
        auto* form =
            qobject_cast<TTstEditZakaznikAdresy*>(OpenClass("TTstEditZakaznikAdresy", emOpen, records));
        EXPECT_TRUE(form && !form->CloseForm());
        return form;
    }

    static void FocusOn(QWidget* control)
    {
        control->setFocus();
        QCoreApplication::processEvents();
    }

    int StoredContacts(int customer)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        return static_cast<int>(
            sysdba
                .Select(QStringLiteral("SELECT ID FROM TST_KONTAKTY WHERE ID_ZAKAZNIKA = :ID"),
                        {{"ID", customer}})
                .size());
    }

    QString Shown() const { return env.shown.texts.join(u'\n'); }
};

TEST_F(MDEditFormTest, MasterAndDetailRowsAreSavedTogetherOrNotAtAll)
{
    TTstEditZakaznikAdresy* form = OpenMD(1);
    ASSERT_TRUE(form);
    FocusOn(form->Form().gridAdresy);
    ASSERT_TRUE(form->IsDetail());
    ASSERT_EQ(form->CurrentDetail(), form->dpDetail());

    // Three new addresses, each saved as a row; the third breaks a rule of the table.
    for (const char* psc : {"60200", "60300", "XXX"}) {
        ASSERT_TRUE(form->actNewDetailRecord()->isEnabled()) << psc;
        form->actNewDetailRecord()->trigger();
        ASSERT_EQ(form->qDetail()->State(), kis::data::DataSetState::Insert);
        EXPECT_EQ(form->qDetail()->FieldByName(QStringLiteral("ID_ZAKAZNIKA")).AsInteger(), 1);
        Type(form->Form().edUlice, QStringLiteral("Ulice ") + QLatin1String(psc));
        Type(form->Form().edPsc, QLatin1String(psc));
        form->actSaveDetailRecord()->trigger();
    }
    EXPECT_EQ(form->qDetail()->State(), kis::data::DataSetState::Insert);
    EXPECT_TRUE(Shown().contains(Message("messages.errors.cannot_post_record"))) << Shown().toStdString();
    EXPECT_TRUE(form->HasUnsavedDetailWork());
    EXPECT_EQ(StoredAddresses(1), 0);

    // The master changes too; saving the window stops at the third row and stores nothing.
    form->qMain()->Edit();
    form->qMain()->FieldByName(QStringLiteral("MESTO")).SetValue(QStringLiteral("Praha"));
    env.shown.texts.clear();
    EXPECT_FALSE(form->DataPost());
    EXPECT_EQ(env.shown.texts.size(), 1) << Shown().toStdString();
    EXPECT_EQ(StoredAddresses(1), 0);
    EXPECT_EQ(Stored(1).value(QStringLiteral("MESTO")), Variant("Brno"));

    // Corrected, the whole work is stored at once.
    form->qDetail()->FieldByName(QStringLiteral("PSC")).SetValue(QStringLiteral("60400"));
    EXPECT_TRUE(form->DataPost());
    EXPECT_EQ(StoredAddresses(1), 3);
    EXPECT_EQ(Stored(1).value(QStringLiteral("MESTO")), Variant("Praha"));
    EXPECT_FALSE(form->HasUnsavedDetailWork());
    EXPECT_EQ(form->qDetail()->RecordCount(), 3);
    EXPECT_TRUE(kis::test::SaveArtifact(*form->FormWindow(), QStringLiteral("rps-md-edit-form.png")));
}

TEST_F(MDEditFormTest, CancellingDropsEveryUnsavedDetailRow)
{
    TTstEditZakaznikAdresy* form = OpenMD(1);
    ASSERT_TRUE(form);
    FocusOn(form->Form().gridAdresy);
    form->actNewDetailRecord()->trigger();
    Type(form->Form().edUlice, QStringLiteral("Docasna 1"));
    form->actSaveDetailRecord()->trigger();
    ASSERT_EQ(form->qDetail()->RecordCount(), 1);

    // Back in the master, the window's cancel asks and drops the row written in place.
    FocusOn(form->Form().edNazev);
    ASSERT_TRUE(form->IsMaster());
    form->UpdateActions();
    ASSERT_TRUE(form->actCancelRecord()->isEnabled());
    QStringList asked;
    Answer("Yes", &asked);
    form->actCancelRecord()->trigger();
    EXPECT_EQ(asked, QStringList{Message("messages.confirmations.cancel_record")});
    EXPECT_EQ(form->qDetail()->RecordCount(), 0);
    EXPECT_FALSE(form->GetDataChanged());
    EXPECT_EQ(StoredAddresses(1), 0);
}

TEST_F(MDEditFormTest, SelectedDetailRowsAreDeletedAllOrNone)
{
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->qDetail()->RecordCount(), 2);
    FocusOn(form->Form().gridAdresy);
    form->Form().gridAdresy->selectAll();
    ASSERT_TRUE(form->IsDetail());

    // The second address is still used by a delivery: neither goes, and the message says why.
    QStringList asked;
    Answer("Yes", &asked);
    form->actDeleteDetailRecord()->trigger();
    EXPECT_EQ(asked, QStringList{Message("messages.confirmations.delete_selected_records234").arg(2)});
    ASSERT_EQ(env.shown.texts.size(), 1);
    EXPECT_TRUE(Shown().contains(Message("messages.errors.cannot_delete_records"))) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QLatin1String("TST_DORUCENI"))) << Shown().toStdString();
    EXPECT_EQ(StoredAddresses(2), 2);
    EXPECT_EQ(form->qDetail()->RecordCount(), 2);
    EXPECT_FALSE(form->GetDataChanged());

    // Without that use both go in one step, stored at once.
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(QStringLiteral("DELETE FROM TST_DORUCENI"));
        sysdba.Commit();
    }
    form->Form().gridAdresy->selectAll();
    Answer("Yes");
    form->actDeleteDetailRecord()->trigger();
    EXPECT_EQ(StoredAddresses(2), 0);
    EXPECT_EQ(form->qDetail()->RecordCount(), 0);
    EXPECT_FALSE(form->GetDataChanged());
}

TEST_F(MDEditFormTest, DetailEditorFromItsPageGetsTheForeignKeyAndRefreshesTheDetail)
{
    TTstEditZakaznikAdresy* form = OpenMD(2);
    ASSERT_TRUE(form);
    form->pcDetail()->setCurrentWidget(form->tsKontakty());
    QCoreApplication::processEvents();
    ASSERT_EQ(form->CurrentDetail(), form->dpKontakty());
    ASSERT_EQ(form->qKontakty()->RecordCount(), 1);
    ASSERT_TRUE(form->actNewDetailRecord()->isEnabled());

    form->actNewDetailRecord()->trigger();
    QCoreApplication::processEvents();
    const QList<TTstEditKontakt*> editors = main.area->findChildren<TTstEditKontakt*>();
    ASSERT_EQ(editors.size(), 1);
    TTstEditKontakt* editor = editors.front();
    EXPECT_EQ(editor->EditStatus(), esDetail);
    EXPECT_EQ(editor->CallClassName(), QStringLiteral("TTstEditZakaznikAdresy"));
    EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
    EXPECT_EQ(editor->qMain()->FieldByName(QStringLiteral("ID_ZAKAZNIKA")).AsInteger(), 2);
    EXPECT_EQ(editor->Form().edZakaznik->text(), QStringLiteral("2"));

    Type(editor->Form().edTelefon, QStringLiteral("+420 777 888 999"));
    ASSERT_TRUE(editor->DataPost());
    EXPECT_EQ(StoredContacts(2), 2);
    // The detail editor's message makes the opening editor read its contacts again.
    EXPECT_TRUE(kis::test::WaitFor([&] { return form->qKontakty()->RecordCount() == 2; }));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().toStdString();
    editor->Close();
    QCoreApplication::processEvents();
}

TEST_F(MDEditFormTest, LockedMasterAndDetailsRefuseASecondUserAtOnce)
{
    auto second = kis::test::Connect(db, QStringLiteral("dbSecond"));
    TTstEditZakaznikAdresy* first = OpenMD(2);
    TTstEditZakaznikAdresy* other = OpenMD(2, second.get());
    ASSERT_TRUE(first && other);
    ASSERT_EQ(other->traMain()->Database(), second.get());
    first->dpDetail()->LockMaster = true;
    first->dpDetail()->LockAllDetails = true;

    // Editing the first address in place locks the customer and both its addresses.
    FocusOn(first->Form().gridAdresy);
    Type(first->Form().edUlice, QStringLiteral(" A"));
    ASSERT_EQ(first->qDetail()->State(), kis::data::DataSetState::Edit);
    ASSERT_TRUE(Shown().isEmpty()) << Shown().toStdString();

    // The second user can change neither the customer nor the other address.
    Type(other->Form().edMesto, QStringLiteral("X"));
    EXPECT_EQ(other->qMain()->State(), kis::data::DataSetState::Browse);
    FocusOn(other->Form().gridAdresy);
    ASSERT_TRUE(other->qDetail()->Locate(QStringLiteral("ID"), 11));
    Type(other->Form().edUlice, QStringLiteral("Y"));
    EXPECT_EQ(other->qDetail()->State(), kis::data::DataSetState::Browse);
    ASSERT_EQ(env.shown.texts.size(), 2) << Shown().toStdString();
    for (const QString& text : env.shown.texts)
        EXPECT_TRUE(text.contains(Message("messages.errors.cannot_modify_record"))) << text.toStdString();

    // Once the first saves, the locks are gone.
    ASSERT_TRUE(first->DataPost());
    Type(other->Form().edUlice, QStringLiteral("Y"));
    EXPECT_EQ(other->qDetail()->State(), kis::data::DataSetState::Edit);
    EXPECT_EQ(env.shown.texts.size(), 2) << Shown().toStdString();
}

} // namespace
