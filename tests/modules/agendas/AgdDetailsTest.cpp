/*
 * Drives the agenda editors and lists for vehicles, machines and orders the way a user would, then
 * compares the controls, the open records and the database. A test usually reads its expected keys
 * and counts through DemoValue, opens a window through the fixture, changes it by keys, actions or
 * field values, posts it and queries the database again. A window whose CloseForm is true counts
 * as failed to open, and Errors() is printed as the reason. The tests share the demo data and rely
 * on its starting state: both goods tests expect order 1 to have one goods row and leave it with
 * two, so neither can run on what the other left.
 */
#include "AgdWindowsFixture.h"

#include "ModalDriver.h"

#include "machinelog/forms/vst_edit_Machinelog.h"
#include "tradelinks/forms/obv_edit_Objednavky.h"

#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include "agenda/agd_EditForm.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_SystemBarCombos.h"
#include "repository/controls/rps_SystemCombos.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_DocGridForm.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "TestEnvironment.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>

using kis::Variant;
using kis::test::AgdWindowsFixture;
using kis::test::Item;
using kis::test::Retype;
using kis::test::TypeNumber;

namespace {

// Turns an empty or null value into -1, so a missing key can be compared as a plain number. A
// stored -1 would look the same, so use it for values that cannot be negative, such as record IDs.
int Int(const Variant& value)
{
    return value.IsEmptyOrNull() ? -1 : value.AsInt();
}

// The window of the class a list opened, once it shows.
template <class T> T* ShownWindow()
{
    // Stays null when the wait ends without a match. The result of WaitFor is not looked at here,
    // so callers have to check the pointer before using it.
    T* shown = nullptr;
    kis::test::WaitFor([&shown] {
        // allWidgets gives no promised order. With two visible windows of the class open either
        // may be found, so close the earlier one before waiting for the next.
        for (QWidget* window : QApplication::allWidgets())
            if (auto* candidate = qobject_cast<T*>(window); candidate && candidate->isVisible()) {
                shown = candidate;
                return true;
            }
        return false;
    });
    return shown;
}

// Adds to the shared fixture the one path several order tests need: from the order list, by
// keyboard, into the order editor.
class AgdDetailsTest : public AgdWindowsFixture
{
protected:
    // The order opened by Enter from its list, as the user opens it.
    TObvEditObjednavky* OpenOrder(const Variant& order)
    {
        // A missing list and a list that asks to be closed are both reported as a failure here.
        // The caller then gets null, since a function returning a value cannot use the ASSERT
        // macros.
        TrpsGridForm* list = OpenList(QStringLiteral("TObvGridObjednavky"));
        if (!list || list->CloseForm()) {
            ADD_FAILURE() << Errors().toStdString();
            return nullptr;
        }
        Activate(list);
        // The row is looked up by the text of its ID, so the order must be among the rows the list
        // shows with its starting filters.
        if (!Focus(*list, QStringLiteral("ID"), order.AsString())) {
            ADD_FAILURE() << "order " << order.AsInt() << " not in its list";
            return nullptr;
        }
        // Enter has to arrive in the grid, so the grid takes the focus after the list was
        // activated and the row found.
        list->GridTV()->setFocus();
        Press(Qt::Key_Return);
        return ShownWindow<TObvEditObjednavky>();
    }
};

} // namespace

// A vehicle's report form lists the trips gathered on it; a new form saved in its book gets its full
// number from the book's mask; a deleted form leaves its trips in the logbook.
TEST_F(AgdDetailsTest, VehicleReportFormGathersTripsAndIsNumberedInItsBook)
{
    // The report form with document number 1 is the demo form; its key is used for opening the
    // form, counting its trips and deleting it at the end.
    const Variant demoForm = DemoValue("SELECT ID FROM VVO_FORMULARE WHERE CISLO_DOKLADU = 1");
    const int gathered =
        DemoValue("SELECT COUNT(*) FROM VVO_CESTY WHERE ID_FORMULARE = " + QString::number(demoForm.AsInt()))
            .AsInt();
    // With no trips on the form, the comparison of the tab with the database would hold for an
    // empty tab too and prove nothing.
    ASSERT_GT(gathered, 0);
    TrpsGridForm* list = OpenList(QStringLiteral("TVvoGridFormulare"));
    ASSERT_NE(list, nullptr);
    TrpsEditForm* opened = OpenDocumentEditor(QStringLiteral("TVvoEditFormulare"), *list, emOpen, demoForm);
    // The cast gives null both for an editor that did not open and for one of another class, so
    // the single check below covers both.
    auto* form = qobject_cast<TAgdMDEditForm*>(opened);
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->CloseForm()) << Errors().toStdString();
    // The form names its vehicle and its full number.
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("[Octavia Combi - VVO")))
        << form->windowTitle().toStdString();
    // The rows are fetched to the end first, so that the count covers the whole result and not
    // just the part loaded so far.
    form->Detail(0).Query->FetchAll();
    EXPECT_EQ(form->Detail(0).Query->RecordCount(), gathered);
    Picture(*form, QStringLiteral("agenda-vehicle-form-trips.png"), form->size());
    form->close();

    // Opened without a mode or a key, unlike the call above, to start a new report form from the
    // same list.
    TrpsEditForm* created = OpenDocumentEditor(QStringLiteral("TVvoEditFormulare"), *list);
    ASSERT_NE(created, nullptr);
    ASSERT_FALSE(created->CloseForm()) << Errors().toStdString();
    // This vehicle is not the one whose trips are counted at the end, so the new form does not
    // disturb that comparison.
    created->qMain()
        ->FieldByName("ID_VOZIDLA")
        .SetValue(DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '2T7 1180'"));
    // The note also serves as the search key for the saved row below, so its text must not occur
    // on another report form.
    Retype(Item<QLineEdit>(created, "edPOZNAMKA"), QStringLiteral("Dodávka"));
    ASSERT_TRUE(created->MainDataPost()) << Errors().toStdString();
    const QString number =
        DemoValue("SELECT PLNE_CISLO_DOKLADU FROM VVO_FORMULARE WHERE POZNAMKA = 'Dodávka'").AsString();
    EXPECT_TRUE(number.startsWith(QLatin1String("VVO"))) << number.toStdString();

    // The form is deleted through its database procedure, not through a window, so the check below
    // concerns what the database does with the trips.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("EXECUTE PROCEDURE P_VVO_FORMULARE_D(%1)").arg(demoForm.AsInt()));
    // The two counts agree only when no trip of the vehicle refers to a form any more. A trip
    // still holding a form's ID would be missing from the first count.
    EXPECT_EQ(
        DemoValue(
            "SELECT COUNT(*) FROM VVO_CESTY WHERE ID_FORMULARE IS NULL AND ID_VOZIDLA = (SELECT ID FROM "
            "VVO_VOZIDLA WHERE SPZ = '3M2 4521')")
            .AsInt(),
        DemoValue("SELECT COUNT(*) FROM VVO_CESTY WHERE ID_VOZIDLA = (SELECT ID FROM VVO_VOZIDLA WHERE SPZ = "
                  "'3M2 4521')")
            .AsInt());
}

// A trip or a machine's work opened from its report form keeps the form's vehicle or machine; the
// rows of a vehicle's or a machine's tabs keep theirs.
TEST_F(AgdDetailsTest, EditorsOpenedFromTheirMasterKeepItsSubject)
{
    // A row names an editor, the class it is opened from, the control holding its subject and
    // whether that control must be locked. TVvoEditJizdy is listed twice: locked when opened from
    // the report form, free when opened from the logbook list.
    const struct
    {
        const char* Editor;
        const char* Caller;
        const char* Field;
        bool Locked;
    } cases[] = {
        {"TVvoEditJizdy", "TVvoEditFormulare", "edID_VOZIDLA", true},
        {"TVvoEditJizdy", "TVvoGridKnihyJizd", "edID_VOZIDLA", false},
        {"TVstEditMachinelog", "TVstEditFormulare", "edID_STROJE", true},
        {"TVvoEditSazbyVozidel", "TVvoEditVozidla", "edID_VOZIDLA", true},
        {"TVvoEditPrislusnostVozidel", "TVvoEditVozidla", "edID_VOZIDLA", true},
        {"TVvoEditKartyVozidla", "TVvoEditVozidla", "edID_VOZIDLA", true},
        {"TVstEditSazby", "TVstEditStroje", "edID_STROJE", true},
        {"TVstEditObsluhaStroje", "TVstEditStroje", "edID_STROJE", true},
        {"TVstEditPrislusnostStroju", "TVstGridPrislusnostStroju", "edID_STROJE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Editor) + " from " + c.Caller);
        // The mode is new and the key is empty in each pass. Between the two TVvoEditJizdy rows
        // just the caller's class name differs, so that name alone has to bring about the
        // different locking.
        TrpsEditForm* editor = OpenEditor(QLatin1String(c.Editor), emNew, {}, QLatin1String(c.Caller));
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
        // In Qt a widget is also disabled when its parent is, so an editor disabled as a whole
        // would fail the rows that expect a free control.
        EXPECT_EQ(Item<QWidget>(editor, c.Field)->isEnabled(), !c.Locked);
        // Closed before the next pass, since the first two rows open the same editor class one
        // after the other.
        editor->close();
    }
}

// The vehicle editor's tabs list the rows of that vehicle only, and a new vehicle none.
TEST_F(AgdDetailsTest, VehicleTabsListTheVehiclesRows)
{
    const Variant octavia = DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '3M2 4521'");
    const QString key = QString::number(octavia.AsInt());
    // Tab is both the page index in pcDetail and the index passed to Detail, so the two orders
    // must stay the same. Count ends with an equals sign, and the vehicle's key is appended to it.
    const struct
    {
        int Tab;
        const char* Count;
    } tabs[] = {
        {0, "SELECT COUNT(*) FROM VVO_VOZIDLA_RIDICI WHERE ID_VOZIDLA = "},
        {1, "SELECT COUNT(*) FROM VVO_VOZ_ODP_OSOBY WHERE ID_VOZIDLA = "},
        {4, "SELECT COUNT(*) FROM VVO_VOZIDLA_KARTY WHERE ID_VOZIDLA = "},
    };
    auto* vehicle = qobject_cast<TAgdMDEditForm*>(
        OpenEditor(QStringLiteral("TVvoEditVozidla"), emOpen, octavia, QStringLiteral("TVvoGridVozidla")));
    ASSERT_NE(vehicle, nullptr);
    ASSERT_FALSE(vehicle->CloseForm()) << Errors().toStdString();
    // The table above goes up to index 4, the last of these five pages. Adding, removing or moving
    // a page means changing both places.
    EXPECT_EQ(vehicle->pcDetail()->count(), 5);
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.Tab);
        // The page is made current and pending events are run before its rows are read, so that
        // work set off by the page change is done by then.
        vehicle->pcDetail()->setCurrentIndex(tab.Tab);
        QCoreApplication::processEvents();
        vehicle->Detail(tab.Tab).Query->FetchAll();
        EXPECT_EQ(vehicle->Detail(tab.Tab).Query->RecordCount(),
                  DemoValue(QLatin1String(tab.Count) + key).AsInt());
    }
    Picture(*vehicle, QStringLiteral("agenda-vehicle-tabs.png"), QSize(1100, 640));
    vehicle->close();

    auto* fresh = qobject_cast<TAgdMDEditForm*>(
        OpenEditor(QStringLiteral("TVvoEditVozidla"), emNew, {}, QStringLiteral("TVvoGridVozidla")));
    ASSERT_NE(fresh, nullptr);
    for (int tab = 0; tab < fresh->pcDetail()->count(); ++tab) {
        // A new vehicle has no key yet, and a tab's query may not be open at all. A closed query
        // is counted as zero rows instead of being asked for its count.
        const TacQuery& rows = *fresh->Detail(tab).Query;
        EXPECT_EQ(rows.Active() ? rows.RecordCount() : 0, 0) << tab;
    }
}

// An inspection deadline belongs to a vehicle or to a person; a person's deadline has no odometer,
// and the repeat fields open only for a repeated deadline with a date.
TEST_F(AgdDetailsTest, DeadlineBelongsToAVehicleOrAPerson)
{
    TrpsEditForm* deadline = OpenEditor(QStringLiteral("TVvoEditTerminyKontroly"), emNew, {},
                                        QStringLiteral("TVvoGridTerminyKontroly"));
    ASSERT_NE(deadline, nullptr);
    ASSERT_FALSE(deadline->CloseForm()) << Errors().toStdString();
    kis::data::DataSet& record = *deadline->qMain();
    const Variant vehicle = DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '3M2 4521'");
    const Variant person = DemoValue("SELECT ID FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Horák'");
    // Edit controls are named "ed" plus the field name, so PRI_STAVU_TACHOMETRU is looked up as
    // edPRI_STAVU_TACHOMETRU.
    const auto enabled = [deadline](const char* field) {
        return Item<QWidget>(deadline, (std::string("ed") + field).c_str())->isEnabled();
    };
    // A new deadline starts with repeat type 0, the type for which the repeat fields are expected
    // to stay closed further down.
    EXPECT_EQ(record.FieldByName("TYP_OPAKOVANI").Value().AsInt(), 0);
    record.FieldByName("ID_VOZIDLA").SetValue(vehicle);
    // The kilometre warning is expected open with both a vehicle and an odometer state set. The
    // steps go through the record, so the controls have to follow changes of the fields and not
    // just typing.
    record.FieldByName("PRI_STAVU_TACHOMETRU").SetValue(50000);
    EXPECT_TRUE(enabled("PRI_STAVU_TACHOMETRU"));
    EXPECT_TRUE(enabled("UPOZORNIT_PRED_KM"));
    // Choosing the person has to empty the vehicle in the same step and close both odometer
    // controls, although 50000 was entered before.
    record.FieldByName("ID_OSOBY").SetValue(person);
    EXPECT_TRUE(record.FieldByName("ID_VOZIDLA").Value().IsEmptyOrNull());
    EXPECT_FALSE(enabled("PRI_STAVU_TACHOMETRU"));
    EXPECT_FALSE(enabled("UPOZORNIT_PRED_KM"));
    // The same rule the other way round: putting the vehicle back empties the person. The record
    // goes on with a vehicle, which the later save uses.
    record.FieldByName("ID_VOZIDLA").SetValue(vehicle);
    EXPECT_TRUE(record.FieldByName("ID_OSOBY").Value().IsEmptyOrNull());

    // Not repeated: the repeat fields stay closed even with a date.
    record.FieldByName("DATUM_TERMINU").SetValue(QDate(2030, 5, 1));
    // The warning in days depends on the date alone here: it opens while the repeat type is still
    // 0.
    EXPECT_TRUE(enabled("UPOZORNIT_PRED_DNI"));
    for (const char* field : {"OPAKOVAT_ROK", "OPAKOVAT_MESIC", "OPAKOVAT_DEN", "OPAKOVAT_KM"})
        EXPECT_FALSE(enabled(field)) << field;
    // With the date already set, changing the type from 0 to 2 is the one step between four closed
    // and four open repeat fields.
    record.FieldByName("TYP_OPAKOVANI").SetValue(2);
    for (const char* field : {"OPAKOVAT_ROK", "OPAKOVAT_MESIC", "OPAKOVAT_DEN", "OPAKOVAT_KM"})
        EXPECT_TRUE(enabled(field)) << field;
    Retype(Item<QLineEdit>(deadline, "edPOPIS"), QStringLiteral("Kontrola brzd"));
    ASSERT_TRUE(deadline->MainDataPost()) << Errors().toStdString();
    // The description typed above finds the saved row, and its repeat type shows that the value
    // set in the record reached the table.
    EXPECT_EQ(
        DemoValue("SELECT TYP_OPAKOVANI FROM VVO_TERMINY_KONTROLY WHERE POPIS = 'Kontrola brzd'").AsInt(), 2);
}

// A deadline's vehicle is picked by its name and SPZ, a vehicle's kind by its name and code, and an
// odometer state nobody typed shows nothing.
TEST_F(AgdDetailsTest, LookupsShowTheirColumnsAndAnEmptyOdometerShowsNothing)
{
    // Lists the captions of the columns a user can see; a column of zero width is hidden and left
    // out. A control that is not found gives an empty list, so the comparison fails instead of the
    // test crashing.
    const auto captions = [](QWidget* window, const char* control) {
        QStringList shown;
        auto* lookup = Item<kis::ui::LookupCombo>(window, control);
        if (lookup)
            for (const kis::ui::LookupColumn& column : lookup->ListColumns())
                if (column.Width > 0)
                    shown << column.Caption;
        return shown;
    };
    // The insert does not name the odometer column, so the stored deadline opened below has no
    // state entered, just as a new one has not.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO VVO_TERMINY_KONTROLY (POPIS, ID_VOZIDLA, DATUM_TERMINU) SELECT 'STK', ID, "
                "DATE '2030-05-01' FROM VVO_VOZIDLA WHERE SPZ = '3M2 4521'"));
    const Variant stk = DemoValue("SELECT ID FROM VVO_TERMINY_KONTROLY WHERE POPIS = 'STK'");
    // Runs once for a new deadline with no key and once for the stored one, because an empty
    // number can come from a fresh record or from a null read from the table.
    for (const int mode : {int(emNew), int(emOpen)}) {
        SCOPED_TRACE(mode);
        TrpsEditForm* deadline =
            OpenEditor(QStringLiteral("TVvoEditTerminyKontroly"), mode, mode == emNew ? Variant() : stk,
                       QStringLiteral("TVvoGridTerminyKontroly"));
        ASSERT_TRUE(deadline && !deadline->CloseForm()) << Errors().toStdString();
        EXPECT_EQ(captions(deadline, "edID_VOZIDLA"), (QStringList{"Vozidlo", "SPZ"}));
        auto* odometer = Item<QAbstractSpinBox>(deadline, "edPRI_STAVU_TACHOMETRU");
        ASSERT_NE(odometer, nullptr);
        // A Qt spin box takes an empty special text as none set, so a box that shows nothing may
        // hold a space instead. Trimming accepts both.
        EXPECT_EQ(odometer->text().trimmed(), QString());
        deadline->close();
    }
    TrpsEditForm* vehicle =
        OpenEditor(QStringLiteral("TVvoEditVozidla"), emNew, {}, QStringLiteral("TVvoGridVozidla"));
    ASSERT_TRUE(vehicle && !vehicle->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(captions(vehicle, "edID_DRUHU_VOZIDLA"), (QStringList{"Druh", "Kód"}));
}

// The contract price of a machine's work is the unit price times the units; the machine's
// recording flags make its motor hours and times required.
TEST_F(AgdDetailsTest, MachineWorkFollowsItsMachine)
{
    auto* work = qobject_cast<TVstEditMachinelog*>(
        OpenAgendaEditor(QStringLiteral("TVstEditMachinelog"), QStringLiteral("TVstGridMachinelog"), emNew));
    ASSERT_NE(work, nullptr);
    ASSERT_FALSE(work->CloseForm()) << Errors().toStdString();
    // The number is typed with the separator of the current locale, for example 12,5 or 12.5, as
    // the spin box reads its text by locale.
    const QString point = QLocale().decimalPoint();
    TypeNumber(Item<QDoubleSpinBox>(work, "edSC_JEDNOTKOVA_CENA"), "12" + point + "5");
    TypeNumber(Item<QDoubleSpinBox>(work, "edSC_POCET"), "4");
    // 12.5 times 4 is 50, and the price is shown without trailing decimals.
    EXPECT_EQ(work->ContractPrice()->text(), "50");
    // Without the number of units there is no product to show; the price has to go blank and not
    // to 0.
    work->qMain()->FieldByName("SC_POCET").SetValue(Variant::Null());
    EXPECT_TRUE(work->ContractPrice()->text().isEmpty());

    // The three machines cover motor hours with times, motor hours alone, and neither. Their order
    // matters: within one open editor the flags have to be switched off again, not just on.
    const struct
    {
        const char* Machine;
        bool MotorHours, Times;
    } machines[] = {{"BAG-01", true, true}, {"NAK-02", true, false}, {"SVA-03", false, false}};
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.Machine);
        work->qMain()
            ->FieldByName("ID_STROJE")
            .SetValue(DemoValue(QStringLiteral("SELECT ID FROM VST_STROJE WHERE KOD = '%1'")
                                    .arg(QLatin1String(machine.Machine))));
        // Both the starting and the final motor hours follow the same flag of the machine, while
        // the starting time follows the other one.
        EXPECT_EQ(work->qMain()->FieldByName("POC_STAV_MOTOHODIN").Required(), machine.MotorHours);
        EXPECT_EQ(work->qMain()->FieldByName("KON_STAV_MOTOHODIN").Required(), machine.MotorHours);
        EXPECT_EQ(work->qMain()->FieldByName("CAS_OD").Required(), machine.Times);
        // A control no longer required shows the normal edit colour.
        auto* end = Item<QWidget>(work, "edKON_STAV_MOTOHODIN");
        // Both sides are truth values: the colour must equal the application's own for this widget
        // exactly when motor hours are not required. SVA-03 therefore proves that the required
        // colour set for NAK-02 is taken back.
        EXPECT_EQ(end->palette().color(QPalette::Base) == QApplication::palette(end).color(QPalette::Base),
                  !machine.MotorHours);
    }
    Picture(*work, QStringLiteral("agenda-machine-work.png"), work->size());
}

// The item of a unit is chosen among the chosen unit's items; changing the unit drops an item of
// another unit.
TEST_F(AgdDetailsTest, UnitItemIsChosenAmongTheUnitsItems)
{
    TrpsEditForm* membership = OpenAgendaEditor(QStringLiteral("TVvoEditPrislusnostVozidel"),
                                                QStringLiteral("TVvoGridPrislusnostVozidel"), emNew);
    auto* editor = qobject_cast<TAgdEditForm*>(membership);
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
    // The item is picked first and its unit read from it, so the chosen unit is sure to have at
    // least one item. Ordering by ID picks the same row on each run over the same data.
    const Variant item = DemoValue("SELECT FIRST 1 ID FROM GLO_POLOZKY_UTVARU ORDER BY ID");
    const Variant unit =
        DemoValue("SELECT ID_GLO_UTVARY FROM GLO_POLOZKY_UTVARU WHERE ID = " + QString::number(item.AsInt()));
    const Variant otherUnit = DemoValue("SELECT FIRST 1 ID FROM GLO_UTVARY WHERE ID <> " +
                                        QString::number(unit.AsInt()) + " ORDER BY ID");
    kis::data::DataSet& record = *editor->qMain();
    record.FieldByName("ID_UTVARU").SetValue(unit);
    // The lookup's own query is read after the unit was set, so its rows are already expected to
    // be narrowed to that unit.
    TacQuery& items = *editor->Pages().LookupList(QStringLiteral("ID_POLOZKY_UTVARU"))->Query();
    items.FetchAll();
    EXPECT_EQ(items.RecordCount(),
              DemoValue("SELECT COUNT(*) FROM GLO_POLOZKY_UTVARU WHERE ID_GLO_UTVARY = " +
                        QString::number(unit.AsInt()))
                  .AsInt());
    record.FieldByName("ID_POLOZKY_UTVARU").SetValue(item);
    // The item just stored belongs to the first unit, so the change of unit must leave the field
    // empty, which Int reports as -1.
    record.FieldByName("ID_UTVARU").SetValue(otherUnit);
    EXPECT_EQ(Int(record.FieldByName("ID_POLOZKY_UTVARU").Value()), -1);
}

// The goods of an order are written beside its list and saved with the order.
TEST_F(AgdDetailsTest, OrderGoodsAreSavedWithTheOrder)
{
    const Variant order = DemoValue("SELECT ID FROM OBV_OBJEDNAVKY WHERE CISLO_DOKLADU = 1");
    auto* editor = OpenOrder(order);
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
    // Confirms that Enter opened the order the test asked for and not another row of the list.
    EXPECT_EQ(Int(editor->qMain()->FieldByName("ID").Value()), order.AsInt());
    TacQuery& goods = *editor->Goods().Query;
    EXPECT_EQ(goods.RecordCount(), 1);
    editor->Goods().Grid->setFocus();
    // The grid is focused and passed to TestDataType before the new-row action runs. The Insert
    // state checked next shows that the action started a goods row.
    editor->TestDataType(editor->Goods().Grid);
    editor->actNewDetailRecord()->trigger();
    ASSERT_EQ(goods.State(), kis::data::DataSetState::Insert);
    goods.FieldByName("ID_ZBOZI").SetValue(DemoValue("SELECT ID FROM OBV_ZBOZI WHERE KOD = 'SKOL-1'"));
    Retype(Item<QLineEdit>(editor, "edJMENO_POCITACE"), QStringLiteral("NB-PRAHA"));
    // Saving the row comes before posting the order. The database is not read until DataPost has
    // succeeded.
    editor->actSaveDetailRecord()->trigger();
    Picture(*editor, QStringLiteral("agenda-order-goods.png"), QSize(1000, 620));
    ASSERT_TRUE(editor->DataPost()) << Errors().toStdString();
    // One goods row from the demo data and the one added here make two.
    EXPECT_EQ(DemoValue("SELECT COUNT(*) FROM OBV_OBJEDNAVKY_ZBOZI WHERE ID_OBJEDNAVKY = " +
                        QString::number(order.AsInt()))
                  .AsInt(),
              2);
    // Joining through the goods code finds the added row without knowing its key, and shows that
    // the computer name typed into the control was stored with it.
    EXPECT_EQ(
        DemoValue("SELECT JMENO_POCITACE FROM OBV_OBJEDNAVKY_ZBOZI Z JOIN OBV_ZBOZI G ON G.ID = Z.ID_ZBOZI "
                  "WHERE G.KOD = 'SKOL-1'")
            .AsString(),
        "NB-PRAHA");
    editor->close();
}

// A goods row duplicated with Ctrl+D and saved unchanged with Ctrl+S asks first: No stores nothing and
// keeps the copy to be changed, Yes stores it.
TEST_F(AgdDetailsTest, AnUnchangedCopyOfAGoodsRowIsSavedOnlyWhenTheUserSaysSo)
{
    const Variant order = DemoValue("SELECT ID FROM OBV_OBJEDNAVKY WHERE CISLO_DOKLADU = 1");
    // Built once and run after each answer, so that both counts come from the same question to the
    // database.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM OBV_OBJEDNAVKY_ZBOZI WHERE ID_OBJEDNAVKY = %1")
                              .arg(order.AsInt());
    auto* editor = OpenOrder(order);
    ASSERT_NE(editor, nullptr);
    TacQuery& goods = *editor->Goods().Query;
    ASSERT_EQ(goods.RecordCount(), 1);
    // The shortcut must reach the goods and not the order's own fields, so the grid is focused and
    // pending events run before the key is sent.
    editor->Goods().Grid->setFocus();
    QCoreApplication::processEvents();
    Press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(goods.State(), kis::data::DataSetState::Insert);
    {
        // Lives just for this block: it has to be in place before Ctrl+S opens the question, and
        // gone before the second answer is set up. The texts it gathers must be exactly one
        // question with this wording.
        kis::test::DialogAnswers no([](const QString&) { return QStringLiteral("No"); });
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(no.texts, QStringList{QStringLiteral(
                                "Kopie záznamu se od původního záznamu nijak neliší. Přesto ji uložit?")});
    }
    // After No the copy is still an unsaved new row, and the table still holds the single demo
    // row.
    EXPECT_EQ(goods.State(), kis::data::DataSetState::Insert);
    EXPECT_EQ(DemoValue(count).AsInt(), 1);
    // The box has gone: the user is back in the goods.
    Activate(editor);
    editor->Goods().Grid->setFocus();
    QCoreApplication::processEvents();
    {
        // Made without an answer function this time. The Browse state and the second row checked
        // below show that the question was accepted.
        kis::test::DialogAnswers yes;
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(yes.texts.size(), 1);
    }
    EXPECT_EQ(goods.State(), kis::data::DataSetState::Browse);
    EXPECT_EQ(DemoValue(count).AsInt(), 2);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    editor->close();
}

// Orders are kept in their book and period: the list shows the chosen book's orders of the chosen
// period, and a new order made from it by keys is numbered in that book by the book's mask.
TEST_F(AgdDetailsTest, OrdersAreNumberedInTheirBookAndListedByBookAndPeriod)
{
    const QString demoNumber =
        DemoValue("SELECT PLNE_CISLO_DOKLADU FROM OBV_OBJEDNAVKY WHERE CISLO_DOKLADU = 1").AsString();
    const int demoPeriod = DemoValue("SELECT ID_OBDOBI FROM OBV_OBJEDNAVKY WHERE CISLO_DOKLADU = 1").AsInt();
    // The year is taken from the start of the order's period, not from today's date, so the
    // expected number does not change with the calendar. For a period starting in 2030 it would be
    // OBJ2030/0001.
    const QString year =
        DemoValue(QStringLiteral("SELECT EXTRACT(YEAR FROM DATE_FROM) FROM SYS$PERIODS WHERE ID = %1")
                      .arg(demoPeriod))
            .AsString();
    EXPECT_EQ(demoNumber, QStringLiteral("OBJ%1/0001").arg(year));

    auto* list = qobject_cast<TrpsDocGridForm*>(OpenList(QStringLiteral("TObvGridObjednavky")));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    Activate(list);
    // Every book lists the order, and so does its own book chosen on the tool bar.
    EXPECT_EQ(ShownTexts(*list, QStringLiteral("PLNE_CISLO_DOKLADU")), QStringList{demoNumber});
    TrpsBooksBarComboBox* books = list->BooksComboBox();
    ASSERT_NE(books, nullptr);
    books->Combo()->setFocus();
    // The list starts on the entry for all books, so one step down has to land on a real book; an
    // ID above zero confirms it.
    QTest::keyClick(books->Combo(), Qt::Key_Down);
    QCoreApplication::processEvents();
    const int book = books->GetID();
    ASSERT_GT(book, 0);
    // The list must take over the book chosen in the combo box. The same ID is compared with the
    // new order's book at the end.
    EXPECT_EQ(list->BookID(), book);
    EXPECT_EQ(ShownTexts(*list, QStringLiteral("PLNE_CISLO_DOKLADU")), QStringList{demoNumber});

    // Another period lists none of its orders; its own period lists it again.
    QComboBox* periods = list->PeriodComboBox();
    ASSERT_NE(periods, nullptr);
    // Goes to the first entry with Home and then down until the list's own PeriodID satisfies the
    // condition, at most as many steps as there are entries. Asking the list and not the combo box
    // also proves that the choice reached it. Returns false when no entry fits.
    const auto choosePeriod = [&](const std::function<bool(int)>& wanted) {
        periods->setFocus();
        QTest::keyClick(periods, Qt::Key_Home);
        for (int i = 0; i < periods->count() && !wanted(list->PeriodID()); ++i)
            QTest::keyClick(periods, Qt::Key_Down);
        QCoreApplication::processEvents();
        return wanted(list->PeriodID());
    };
    // The condition asks for an ID above zero, so an entry that stands for no single period is
    // passed over.
    ASSERT_TRUE(choosePeriod([demoPeriod](int id) { return id > 0 && id != demoPeriod; }));
    EXPECT_EQ(ShownTexts(*list, QStringLiteral("PLNE_CISLO_DOKLADU")), QStringList());
    // The list is left on the demo order's period, which the check after the final refresh relies
    // on.
    ASSERT_TRUE(choosePeriod([demoPeriod](int id) { return id == demoPeriod; }));
    EXPECT_EQ(ShownTexts(*list, QStringLiteral("PLNE_CISLO_DOKLADU")), QStringList{demoNumber});

    // A new order from the list by keys: Insert, the customer, delivery and payment chosen with the
    // arrow keys.
    list->GridTV()->setFocus();
    Press(Qt::Key_Insert);
    auto* editor = ShownWindow<TObvEditObjednavky>();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
    // The new order has no goods yet, whatever order the list stood on.
    const TacQuery& goods = *editor->Goods().Query;
    // A row count left over from the order under the cursor would show up here; a query not yet
    // open counts as zero rows.
    EXPECT_EQ(goods.Active() ? goods.RecordCount() : 0, 0);
    // One arrow key must be enough to store a value in the record. Dropping the first two letters
    // of the control's name gives its field, so edID_UZIVATELE is checked as ID_UZIVATELE.
    for (const char* lookup : {"edID_UZIVATELE", "edID_ZPUSOBU_DODANI", "edID_FORMY_UHRADY"}) {
        QComboBox* combo = Item<TrpsDBGridLookup>(editor, lookup)->Combo();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_FALSE(editor->qMain()->FieldByName(QString::fromLatin1(lookup).mid(2)).IsNull()) << lookup;
    }
    auto* number = Item<QSpinBox>(editor, "edCISLO_DOKLADU");
    // The number is typed just when the box is open for typing. It is 2 because the demo order
    // already has 1.
    if (number->isEnabled())
        TypeNumber(number, QStringLiteral("2"));
    Picture(*editor, QStringLiteral("agenda-order-new.png"), QSize(1000, 620));
    ASSERT_TRUE(editor->MainDataPost()) << Errors().toStdString();
    // The key is read while the editor is still open, as the record belongs to the editor; the
    // queries below find the order by it.
    const int created = Int(editor->qMain()->FieldByName("ID").Value());
    editor->close();
    const QString where = QStringLiteral(" FROM OBV_OBJEDNAVKY WHERE ID = %1").arg(created);
    EXPECT_EQ(DemoValue("SELECT ID_KNIHY" + where).AsInt(), book);
    // The new order may fall into another period than the demo order, so the year expected in its
    // number comes from its own saved period.
    const int period = DemoValue("SELECT ID_OBDOBI" + where).AsInt();
    const QString periodYear =
        DemoValue(
            QStringLiteral("SELECT EXTRACT(YEAR FROM DATE_FROM) FROM SYS$PERIODS WHERE ID = %1").arg(period))
            .AsString();
    const QString full = DemoValue("SELECT PLNE_CISLO_DOKLADU" + where).AsString();
    // The number is padded with zeros to four digits: document 2 in a period starting in 2030
    // gives OBJ2030/0002.
    EXPECT_EQ(full, QStringLiteral("OBJ%1/%2")
                        .arg(periodYear)
                        .arg(DemoValue("SELECT CISLO_DOKLADU" + where).AsInt(), 4, 10, QLatin1Char('0')));
    EXPECT_NE(full, demoNumber);
    list->actRefresh->trigger();
    // The list still shows just the demo order's period, so the new order must appear after the
    // refresh exactly when it was saved in that period.
    EXPECT_EQ(ShownTexts(*list, QStringLiteral("PLNE_CISLO_DOKLADU")).contains(full), period == demoPeriod);
    Picture(*list, QStringLiteral("agenda-orders-list.png"));
}

// An empty production year stays empty through saving and opening again, and a typed one is kept.
// A required lookup shows the required colour on its face as the other required edits do.
TEST_F(AgdDetailsTest, EmptyProductionYearStaysEmptyAndRequiredLookupsShowTheirColour)
{
    const Variant octavia = DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '3M2 4521'");
    const QString year =
        QStringLiteral("SELECT MOTOR_ROK_VYROBY FROM VVO_VOZIDLA WHERE ID = ") + octavia.AsString();
    // The test needs a vehicle whose year is null in the database from the start; otherwise
    // staying empty would mean nothing.
    ASSERT_TRUE(DemoValue(year).IsEmptyOrNull());
    // Opens the same vehicle again after each save. It reports a failed opening with EXPECT,
    // because ASSERT cannot be used in a lambda that returns a value, and so callers check for
    // null themselves.
    const auto open = [&] {
        TrpsEditForm* editor =
            OpenEditor(QStringLiteral("TVvoEditVozidla"), emOpen, octavia, QStringLiteral("TVvoGridVozidla"));
        EXPECT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
        return editor;
    };
    TrpsEditForm* vehicle = open();
    ASSERT_NE(vehicle, nullptr);
    auto* yearEdit = Item<QSpinBox>(vehicle, "edMOTOR_ROK_VYROBY");
    EXPECT_EQ(yearEdit->text().trimmed(), QString());

    // Required lookups (fuel, kind) on their face; an optional one (price source) as the window.
    const auto face = [vehicle](const char* name) {
        return Item<TrpsDBGridLookup>(vehicle, name)->Combo()->palette().color(QPalette::Button);
    };
    EXPECT_EQ(Item<QLineEdit>(vehicle, "edNAZEV")->palette().color(QPalette::Base), clRequiredControl);
    EXPECT_EQ(face("edID_PHM"), clRequiredControl);
    EXPECT_EQ(face("edID_DRUHU_VOZIDLA"), clRequiredControl);
    EXPECT_EQ(face("edID_ZDROJE_CENY_PHM"), QApplication::palette().color(QPalette::Button));
    Picture(*vehicle, QStringLiteral("agenda-vehicle-required-lookups.png"), QSize(1100, 640));

    // Another field changed and saved: the year stays empty in the database and in the editor.
    Retype(Item<QLineEdit>(vehicle, "edMODEL"), QStringLiteral("Combi RS"));
    // Entering the empty box and leaving it with Tab, without typing, must not turn the number
    // behind the blank display into a stored year.
    yearEdit->setFocus();
    QTest::keyClick(yearEdit, Qt::Key_Tab);
    ASSERT_TRUE(vehicle->MainDataPost()) << Errors().toStdString();
    vehicle->close();
    EXPECT_TRUE(DemoValue(year).IsEmptyOrNull());
    vehicle = open();
    ASSERT_NE(vehicle, nullptr);
    // The control belongs to the editor just closed, so it is looked up again in the new one.
    yearEdit = Item<QSpinBox>(vehicle, "edMOTOR_ROK_VYROBY");
    EXPECT_EQ(yearEdit->text().trimmed(), QString());

    TypeNumber(yearEdit, QStringLiteral("2015"));
    ASSERT_TRUE(vehicle->MainDataPost()) << Errors().toStdString();
    vehicle->close();
    // The typed year is checked in the table first and then in a freshly opened editor, so a fault
    // in saving can be told from one in loading.
    EXPECT_EQ(DemoValue(year).AsInt(), 2015);
    vehicle = open();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(Item<QSpinBox>(vehicle, "edMOTOR_ROK_VYROBY")->text(), QStringLiteral("2015"));
}

// After an editor opened from a list saves a new record and closes, the list offers its actions on
// the new row as before.
TEST_F(AgdDetailsTest, ListActionsFollowTheSavedRecord)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TVvoGridPhm"));
    ASSERT_NE(list, nullptr);
    // The edit action has to be available beforehand; otherwise finding it enabled at the end
    // would not show that it came back.
    ASSERT_TRUE(list->actEditRecord->isEnabled());
    list->actNewRecord->trigger();
    TrpsEditForm* editor = nullptr;
    // Waits for a visible editor by the common base class, so the test does not need the concrete
    // class. This assumes that no other editor is open at that moment.
    ASSERT_TRUE(kis::test::WaitFor([&editor] {
        for (QWidget* window : QApplication::allWidgets())
            if ((editor = qobject_cast<TrpsEditForm*>(window)) && editor->isVisible())
                return true;
        return false;
    }));
    Retype(Item<QLineEdit>(editor, "edNAZEV"), QStringLiteral("Vodík"));
    ASSERT_TRUE(editor->MainDataPost()) << Errors().toStdString();
    editor->close();
    // The saved row may reach the list with a delay, so the search is repeated until the row is
    // found and focused.
    ASSERT_TRUE(kis::test::WaitFor([list] { return Focus(*list, "NAZEV", QStringLiteral("Vodík")); }));
    // The actions may follow the new row a little later, so events are run and the three actions
    // asked again until they are enabled together or the limit runs out. On failure the four flags
    // are printed in the order edit, delete, open, new.
    EXPECT_TRUE(kis::test::WaitFor(
        [list] {
            QCoreApplication::processEvents();
            return list->actEditRecord->isEnabled() && list->actDeleteRecord->isEnabled() &&
                   list->actOpenRecord->isEnabled();
        },
        3000))
        << list->actEditRecord->isEnabled() << list->actDeleteRecord->isEnabled()
        << list->actOpenRecord->isEnabled() << list->actNewRecord->isEnabled();
}

// A person given back by the person list who is no worker of the company is told to the user; a
// worker is taken silently.
TEST_F(AgdDetailsTest, PersonChosenFromTheListMustBeAWorker)
{
    TrpsEditForm* editor =
        OpenEditor(QStringLiteral("TVstEditObsluhaStroje"), emNew, {}, QStringLiteral("TVstEditStroje"));
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
    auto* person = Item<TrpsDBGridLookup>(editor, "edID_OSOBY");
    TrpsGridLookupProperties& properties = *person->Properties();
    // These are the names under which the handler gets its values. The list filled below uses the
    // same two, so a change here must be made there as well.
    EXPECT_EQ(properties.ReturnValues(), "ID;PRACOVNIK");
    for (const int worker : {0, 1}) {
        SCOPED_TRACE(worker);
        QString told;
        // Set up before the handler is called, since a modal box would hold the test inside that
        // call until it is closed. It gathers the text of the box's labels first and then closes
        // it. For a worker no box is expected, so nothing is prepared.
        if (worker == 0)
            kis::test::WhenModal([&told](QWidget* box) {
                for (const QLabel* label : box->findChildren<QLabel*>())
                    told += label->text();
                box->close();
            });
        // Calls the lookup's handler directly with the values a person list would give back, so
        // the list itself need not be opened.
        TVarList returned;
        returned.PutValue(QStringLiteral("ID"), 1);
        returned.PutValue(QStringLiteral("PRACOVNIK"), worker);
        properties.OnReturnValues(returned);
        // For 0 the gathered text must contain the message. For 1 nothing was gathered, so the
        // text is empty and must not contain it.
        EXPECT_EQ(told.contains(QStringLiteral("není pracovníkem")), worker == 0) << told.toStdString();
    }
}
