/*
 * Drives the windows of the code lists, the measuring units and the public holidays as lists and
 * editors over the demo database. The tests open a window by its class name with the fixture's
 * OpenList or OpenEditor and check that it exists and did not ask to be closed before they touch
 * it. They then act through the window's own fields and actions. Results are compared on the
 * window, in the database through DemoValue, and in the messages the fixture gathers. An expected
 * refusal has to be cleared from those messages, or the next check for no errors would trip over
 * it.
 */
#include "GloWindowsFixture.h"

#include "globalni/forms/glo_edit_Kraje.h"
#include "globalni/forms/glo_edit_MerneJednotky.h"
#include "globalni/forms/glo_edit_Zeme.h"
#include "globalni/forms/glo_grid_MerneJednotky.h"
#include "globalni/forms/glo_grid_StatniSvatky.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QDate>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using kis::Variant;
using kis::test::GloWindowsFixture;
using kis::test::Item;
using kis::test::Retype;
using kis::test::SaveArtifact;

namespace {

using GloCodeListsTest = GloWindowsFixture;

} // namespace

// Every window of the code lists, units and holidays opens on the demo data through the class
// creator, under the module's rights, without an error; a list shows rows, an editor a new record.
TEST_F(GloCodeListsTest, EveryWindowOpensOnTheDemoData)
{
    // One row for each window. The captions are matched letter for letter, so the leading space
    // and the double space in "telefonních  čísel" count. A list and its editor share a help
    // number, as 8410 for the titles, while the postal codes' editor has 8442 next to the
    // municipalities' 8440.
    const struct
    {
        const char* ClassName;
        const char* Caption;
        int HelpContext;
    } windows[] = {
        {"TGloGridTituly", " Tituly", 8410},
        {"TGloGridKraje", " Kraje", 8430},
        {"TGloGridTypyAdres", " Typy adres", 8450},
        {"TGloGridTypyFirem", " Typy firem", 8460},
        {"TGloGridTypyTelefonu", " Typy telefonních  čísel", 8470},
        {"TGloGridZeme", " Země", 8420},
        {"TGloGridMerneJednotky", "Měrné jednotky", 9350},
        {"TGloGridStatniSvatky", "Státní svátky", 9360},
        {"TGloGridObce", " Obce", 8440},
        {"TGloGridTelefony", " Telefonní čísla", 8480},
        {"TGloEditTituly", " Tituly", 8410},
        {"TGloEditKraje", " Kraje", 8430},
        {"TGloEditTypyAdres", " Typy adres", 8450},
        {"TGloEditTypyFirem", " Typy firem", 8460},
        {"TGloEditTypyTelefonu", " Typy telefonních  čísel", 8470},
        {"TGloEditZeme", " Země", 8420},
        {"TGloEditMerneJednotky", "Měrné jednotky", 9350},
        {"TGloEditObcePSC", " PSČ", 8442},
    };
    // A failed ASSERT leaves the whole test, so the windows after it are not tried; a failed
    // EXPECT lets the loop go on. The trace adds the class name to either message.
    for (const auto& window : windows) {
        const QString className = QLatin1String(window.ClassName);
        SCOPED_TRACE(window.ClassName);
        TrpsForm* form = nullptr;
        // The prefix of the class name picks the branch: "TGloGridKraje" is opened as a list, and
        // a name without that prefix, such as "TGloEditKraje", as an editor with a new record.
        if (className.startsWith(QLatin1String("TGloGrid"))) {
            TrpsGridForm* list = OpenList(className);
            ASSERT_NE(list, nullptr);
            ASSERT_FALSE(list->CloseForm()) << Errors().toStdString();
            EXPECT_GT(list->RecordCount(), 0);
            list->resize(640, 400);
            form = list;
        } else {
            TrpsEditForm* editor = OpenEditor(className, emNew);
            ASSERT_NE(editor, nullptr);
            ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
            // The Insert state shows that the editor has really begun a new record and does not
            // merely stand open.
            EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
            form = editor;
        }
        // The caption only has to contain the expected text, so the window may add more around it.
        // It is read as UTF-8 because of the Czech letters.
        EXPECT_TRUE(form->GetFormCaption().contains(QString::fromUtf8(window.Caption)))
            << form->GetFormCaption().toStdString();
        EXPECT_EQ(form->HelpContext(), window.HelpContext);
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveArtifact(*form, className + QStringLiteral(".png")));
        form->close();
    }
}

// The road of a code list: a new region is saved and listed, renamed, and kept while a municipality
// names it; once free, it can be deleted.
TEST_F(GloCodeListsTest, RegionIsAddedRenamedAndDeletedOnlyWhenNoMunicipalityNamesIt)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TGloGridKraje"));
    ASSERT_TRUE(list && !list->CloseForm());
    // The name must be free at the start; otherwise the later wait for it in the list would
    // succeed without the new record.
    ASSERT_FALSE(ShownTexts(*list, QStringLiteral("NAZEV")).contains(QStringLiteral("Kraj Nový")));

    // The cast gives null both when no editor was opened and when it is of another class, so the
    // one assertion below covers both.
    auto* created = qobject_cast<TGloEditKraje*>(
        OpenEditor(QStringLiteral("TGloEditKraje"), emNew, {}, QStringLiteral("TGloGridKraje")));
    ASSERT_TRUE(created && !created->CloseForm());
    Retype(Item<QLineEdit>(created, "edNazev"), QStringLiteral("Kraj Nový"));
    created->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // The id comes straight from the database, which proves the save without relying on the list.
    // The later statements and the reopened editor are built on it, hence the hard stop if it is
    // not above zero.
    const int id = DemoValue(QStringLiteral("SELECT ID FROM GLO_KRAJE WHERE NAZEV = 'Kraj Nový'")).AsInt();
    ASSERT_GT(id, 0);
    created->close();
    // The list reads the in-memory copy, which follows the table's event.
    EXPECT_TRUE(kis::test::WaitFor(
        [&] { return ShownTexts(*list, QStringLiteral("NAZEV")).contains(QStringLiteral("Kraj Nový")); }));
    // Sorted by name.
    QStringList names = ShownTexts(*list, QStringLiteral("NAZEV"));
    // The shown names are compared with a copy sorted by Czech rules. Plain character order would
    // not do: it puts "Č" behind "Z", while Czech has it right after "C".
    QStringList sorted = names;
    const QCollator czech{QLocale(QLocale::Czech)};
    std::sort(sorted.begin(), sorted.end(), czech);
    EXPECT_EQ(names, sorted);

    auto* edited = qobject_cast<TGloEditKraje*>(
        OpenEditor(QStringLiteral("TGloEditKraje"), emOpen, Variant(id), QStringLiteral("TGloGridKraje")));
    ASSERT_TRUE(edited && !edited->CloseForm());
    EXPECT_EQ(Item<QLineEdit>(edited, "edNazev")->text(), QStringLiteral("Kraj Nový"));
    Retype(Item<QLineEdit>(edited, "edNazev"), QStringLiteral("Kraj Přejmenovaný"));
    edited->actSaveRecord()->trigger();
    // The database is asked before the list, so a failed save can be told from a list that did not
    // follow.
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT NAZEV FROM GLO_KRAJE WHERE ID = %1").arg(id)).AsString(),
              QStringLiteral("Kraj Přejmenovaný"));
    edited->close();
    EXPECT_TRUE(kis::test::WaitFor([&] {
        return ShownTexts(*list, QStringLiteral("NAZEV")).contains(QStringLiteral("Kraj Přejmenovaný"));
    }));

    // The municipality is written by SQL, past the windows, and takes its country from the row
    // with VLASTNI = 1. Without such a row nothing would be inserted and the region would have
    // nothing to hold it.
    Execute(
        QStringLiteral("Demo.fdb"),
        QStringLiteral("INSERT INTO GLO_OBCE (OBEC, OKRES, ID_KRAJE, ID_ZEME) SELECT 'Nová Ves', 'Nový', %1, "
                       "ID FROM GLO_ZEME WHERE VLASTNI = 1")
            .arg(id));
    ASSERT_TRUE(Focus(*list, QStringLiteral("NAZEV"), QStringLiteral("Kraj Přejmenovaný")));
    Select(*list, QStringLiteral("NAZEV"), {QStringLiteral("Kraj Přejmenovaný")});
    {
        // The object lives just for this block, around the one call that asks. Its first text is
        // the question put to the user; value(0) gives an empty text if none was asked, so the
        // comparison fails instead of reading past the end.
        kis::test::DialogAnswers answers;
        list->DeleteRecord();
        EXPECT_EQ(answers.texts.value(0),
                  list->GetMessage(QStringLiteral("messages.confirmations.delete_selected_record")));
    }
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT COUNT(*) FROM GLO_KRAJE WHERE ID = %1").arg(id)).AsInt(), 1);
    // This has to stop the test, since last() must not be called on an empty list.
    ASSERT_FALSE(shown.texts.isEmpty());
    EXPECT_TRUE(shown.texts.last().startsWith(
        list->GetMessage(QStringLiteral("messages.errors.cannot_delete_records"))))
        << shown.texts.last().toStdString();
    // The refusal must name what holds the region. The stem "obc" fits forms such as "Obce" and
    // "obcí", but not the singular "obec".
    EXPECT_TRUE(shown.texts.last().contains(QStringLiteral("obc"), Qt::CaseInsensitive))
        << shown.texts.last().toStdString();
    // The refusal was expected. It is dropped here so that the error check after the second
    // deletion sees new messages only.
    shown.texts.clear();

    Execute(QStringLiteral("Demo.fdb"), QStringLiteral("DELETE FROM GLO_OBCE WHERE OBEC = 'Nová Ves'"));
    // Focus and selection are set afresh, so the second deletion does not depend on what the
    // refused one left behind.
    ASSERT_TRUE(Focus(*list, QStringLiteral("NAZEV"), QStringLiteral("Kraj Přejmenovaný")));
    Select(*list, QStringLiteral("NAZEV"), {QStringLiteral("Kraj Přejmenovaný")});
    {
        kis::test::DialogAnswers answers;
        list->DeleteRecord();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT COUNT(*) FROM GLO_KRAJE WHERE ID = %1").arg(id)).AsInt(), 0);
    EXPECT_TRUE(kis::test::WaitFor([&] {
        return !ShownTexts(*list, QStringLiteral("NAZEV")).contains(QStringLiteral("Kraj Přejmenovaný"));
    }));
}

// The country's dialling prefix takes a "+" and one to six digits, nothing else.
TEST_F(GloCodeListsTest, CountryPrefixTakesAPlusAndUpToSixDigits)
{
    auto* editor = qobject_cast<TGloEditZeme*>(OpenEditor(QStringLiteral("TGloEditZeme"), emNew));
    ASSERT_TRUE(editor && !editor->CloseForm());
    // Typed text and what the field keeps of it. "420" leaves nothing, as no digit is taken before
    // the plus; "+1234567" loses its seventh digit; in "+42a0" the letter alone is dropped and the
    // zero still follows. One editor serves all cases, so each entry must replace the one before.
    const struct
    {
        const char* Typed;
        const char* Kept;
    } cases[] = {{"+420", "+420"}, {"+1", "+1"}, {"420", ""}, {"+1234567", "+123456"}, {"+42a0", "+420"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.Typed);
        Retype(Item<QLineEdit>(editor, "edPredvolba"), QString::fromUtf8(entry.Typed));
        EXPECT_EQ(Item<QLineEdit>(editor, "edPredvolba")->text(), QString::fromUtf8(entry.Kept));
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// System units are shaded and can be neither edited nor deleted, also not among other selected
// rows: those go, the system's unit stays.
TEST_F(GloCodeListsTest, SystemUnitsAreProtectedInTheList)
{
    auto* list = qobject_cast<TGloGridMerneJednotky*>(OpenList(QStringLiteral("TGloGridMerneJednotky")));
    ASSERT_TRUE(list && !list->CloseForm());
    // The two actions depend on the focused row, so each unit is focused before they are read:
    // "ks" is a system unit, "m2" is not.
    ASSERT_TRUE(Focus(*list, QStringLiteral("KOD"), QStringLiteral("ks")));
    EXPECT_TRUE(list->IsSystemUnit(list->FocusedRow()));
    EXPECT_FALSE(list->actEditRecord->isEnabled());
    EXPECT_FALSE(list->actDeleteRecord->isEnabled());
    ASSERT_TRUE(Focus(*list, QStringLiteral("KOD"), QStringLiteral("m2")));
    EXPECT_FALSE(list->IsSystemUnit(list->FocusedRow()));
    EXPECT_TRUE(list->actEditRecord->isEnabled());
    EXPECT_TRUE(list->actDeleteRecord->isEnabled());
    // The lookup column shows the base unit's code.
    const int base = list->Grid()->ColumnOfField(QStringLiteral("ID_JEDNOTKY_NASOBKU"));
    ASSERT_TRUE(Focus(*list, QStringLiteral("KOD"), QStringLiteral("km")));
    // The field holds the id of the base unit, yet the cell must show its code: "m" for "km". The
    // step to the sibling column stays in the focused row, whichever cell is current.
    EXPECT_EQ(list->GridTV()->currentIndex().siblingAtColumn(base).data().toString(), QStringLiteral("m"));
    list->resize(640, 420);
    EXPECT_TRUE(SaveArtifact(*list, QStringLiteral("TGloGridMerneJednotky-system.png")));

    Select(*list, QStringLiteral("KOD"), {QStringLiteral("ks"), QStringLiteral("m2"), QStringLiteral("m3")});
    QStringList keys;
    list->FillSelectedRecords(keys);
    // Three rows are selected, but the system unit "ks" gives no key, so two are left for the
    // deletion.
    EXPECT_EQ(keys.size(), 2);
    {
        kis::test::DialogAnswers answers;
        list->DeleteRecord();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    // LIST joins the codes found into one text, so a single query checks all three units: just
    // "ks" means that "m2" and "m3" are gone.
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT LIST(KOD) FROM GLO_MERNE_JEDNOTKY WHERE KOD IN ('ks', 'm2', 'm3')"))
            .AsString(),
        QStringLiteral("ks"));
}

// A unit made a base unit is saved with the multiple 1 of itself; opening a base unit shows the
// switch on and the multiple's items off until it is switched off.
TEST_F(GloCodeListsTest, BaseUnitSwitchSavesTheUnitAsItsOwnBase)
{
    auto* created = qobject_cast<TGloEditMerneJednotky*>(OpenEditor(
        QStringLiteral("TGloEditMerneJednotky"), emNew, {}, QStringLiteral("TGloGridMerneJednotky")));
    ASSERT_TRUE(created && !created->CloseForm());
    EXPECT_FALSE(Item<QCheckBox>(created, "chZakladni")->isChecked());
    EXPECT_TRUE(Item<QDoubleSpinBox>(created, "seNasobek")->isEnabled());
    Retype(Item<QLineEdit>(created, "edKod"), QStringLiteral("kt"));
    Retype(Item<QLineEdit>(created, "edNazev"), QStringLiteral("kartón"));
    // The switch is set before saving, and it must turn off both items of the multiple, the number
    // and its unit.
    Item<QCheckBox>(created, "chZakladni")->setChecked(true);
    EXPECT_FALSE(Item<QDoubleSpinBox>(created, "seNasobek")->isEnabled());
    EXPECT_FALSE(Item<QWidget>(created, "cmbJednotkaNasobku")->isEnabled());
    created->actSaveRecord()->trigger();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    const int id = DemoValue(QStringLiteral("SELECT ID FROM GLO_MERNE_JEDNOTKY WHERE KOD = 'kt'")).AsInt();
    ASSERT_GT(id, 0);
    // The record points to itself, so the expected value is its own id, known only once the unit
    // is saved.
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT ID_JEDNOTKY_NASOBKU FROM GLO_MERNE_JEDNOTKY WHERE ID = %1").arg(id))
            .AsInt(),
        id);
    EXPECT_DOUBLE_EQ(
        DemoValue(QStringLiteral("SELECT NASOBEK FROM GLO_MERNE_JEDNOTKY WHERE ID = %1").arg(id)).AsDouble(),
        1);
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT SYS FROM GLO_MERNE_JEDNOTKY WHERE ID = %1").arg(id)).AsInt(),
              0);
    created->close();

    // The pallet is 40 packages; the package is a base unit.
    const int package =
        DemoValue(QStringLiteral("SELECT ID FROM GLO_MERNE_JEDNOTKY WHERE KOD = 'bal'")).AsInt();
    auto* opened = qobject_cast<TGloEditMerneJednotky*>(
        OpenEditor(QStringLiteral("TGloEditMerneJednotky"), emOpen, Variant(package)));
    ASSERT_TRUE(opened && !opened->CloseForm());
    // Nobody touched the switch here: it must come up on from the stored record alone.
    EXPECT_TRUE(Item<QCheckBox>(opened, "chZakladni")->isChecked());
    EXPECT_FALSE(Item<QDoubleSpinBox>(opened, "seNasobek")->isEnabled());
    Item<QCheckBox>(opened, "chZakladni")->setChecked(false);
    EXPECT_TRUE(Item<QDoubleSpinBox>(opened, "seNasobek")->isEnabled());
    EXPECT_TRUE(Item<QWidget>(opened, "cmbJednotkaNasobku")->isEnabled());
    opened->resize(480, 300);
    EXPECT_TRUE(SaveArtifact(*opened, QStringLiteral("TGloEditMerneJednotky-base.png")));
    // Switched on again while changed: the units counted in packages keep it their base.
    Item<QCheckBox>(opened, "chZakladni")->setChecked(true);
    // Nothing is saved in this editor, so the values are read from its open record. Switching off
    // and on again must lead back to the package's own id and the multiple 1.
    EXPECT_EQ(opened->qMain()->FieldByName(QStringLiteral("ID_JEDNOTKY_NASOBKU")).AsInteger(), package);
    EXPECT_DOUBLE_EQ(opened->qMain()->FieldByName(QStringLiteral("NASOBEK")).AsFloat(), 1);
}

// The holidays of a chosen year with their weekdays: Easter Monday falls in March in 2016 and in
// April in 2025, and Good Friday is a holiday from 2016 on.
TEST_F(GloCodeListsTest, HolidaysOfAChosenYearFollowEaster)
{
    auto* list = qobject_cast<TGloGridStatniSvatky*>(OpenList(QStringLiteral("TGloGridStatniSvatky")));
    ASSERT_TRUE(list && !list->CloseForm());
    ASSERT_NE(list->dxBarRok(), nullptr);
    EXPECT_EQ(list->dxBarRok()->value(), QDate::currentDate().year());
    // The actions are brought up to date by hand, so that their states are current when read. The
    // holidays can be neither added, edited nor deleted.
    list->UpdateActions();
    EXPECT_FALSE(list->actNewRecord->isEnabled());
    EXPECT_FALSE(list->actEditRecord->isEnabled());
    EXPECT_FALSE(list->actDeleteRecord->isEnabled());

    // A null Good Friday means that the year must not have it, which also explains the counts: 12
    // holidays in 2000 against 13 in 2016 and 2025.
    const struct
    {
        int Year;
        const char* GoodFriday;
        const char* EasterMonday;
        int Count;
    } years[] = {{2016, "25.03.2016", "28.03.2016", 13},
                 {2025, "18.04.2025", "21.04.2025", 13},
                 {2000, nullptr, "24.04.2000", 12}};
    // The weekday and the holiday's name are read from the next two columns, so the three must
    // stay side by side in this order.
    const int date = list->Grid()->ColumnOfField(QStringLiteral("DATUM_SVATKU"));
    for (const auto& year : years) {
        SCOPED_TRACE(year.Year);
        // Setting the year must reload the list at once, as the count is read right after it
        // without waiting.
        list->dxBarRok()->setValue(year.Year);
        EXPECT_EQ(list->RecordCount(), year.Count);
        // This local list hides the fixture's member of the same name inside the loop. Each entry
        // is one row, such as "28.03.2016 pondělí Velikonoční pondělí".
        QStringList shown;
        const QAbstractItemModel* rows = list->GridTV()->model();
        for (int r = 0; r < rows->rowCount(); ++r)
            shown << QStringLiteral("%1 %2 %3")
                         .arg(rows->index(r, date).data().toString(), list->GetDen(rows->index(r, date + 1)),
                              rows->index(r, date + 2).data().toString());
        // The list is searched for a whole entry, so date, weekday and name have to stand in the
        // same row.
        EXPECT_TRUE(shown.contains(
            QStringLiteral("%1 pondělí Velikonoční pondělí").arg(QLatin1String(year.EasterMonday))))
            << shown.join(u'\n').toStdString();
        if (year.GoodFriday)
            EXPECT_TRUE(
                shown.contains(QStringLiteral("%1 pátek Velký pátek").arg(QLatin1String(year.GoodFriday))));
        else
            EXPECT_FALSE(shown.join(u'\n').contains(QStringLiteral("Velký pátek")));
        // New Year's Day must be the first row. Its weekday is worked out by Qt, independently of
        // the window: "pátek" for 2016 and "sobota" for 2000.
        EXPECT_EQ(shown.first(),
                  QStringLiteral("01.01.%1 %2 Den obnovy samostatného českého státu, Nový rok")
                      .arg(year.Year)
                      .arg(QLocale(QLocale::Czech).dayName(QDate(year.Year, 1, 1).dayOfWeek())));
    }
    list->resize(560, 420);
    // The picture shows the year 2000 because it is the last one the loop has set; reordering the
    // table would make the file's name wrong.
    EXPECT_TRUE(SaveArtifact(*list, QStringLiteral("TGloGridStatniSvatky-2000.png")));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}
