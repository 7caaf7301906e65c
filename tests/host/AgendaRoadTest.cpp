// The agendas as an employee works in them on the firm's Firebird server: NOVAK of the role USERS,
// whom the company knows as a worker, logs in with his password, opens the windows from the main
// menu and types with the keys on a machine whose locale is C: hours and kilometres with a decimal
// comma, times with a colon. The administrator opens every window too, on the demo company and on
// a company database without data.
#include "AgendaRoad.h"

#include "../appframe/CentreFixture.h"
#include "Artifacts.h"
#include "FileDialogs.h"
#include "MenuCaptions.h"
#include "ModalDriver.h"
#include "RoadMachine.h"
#include "TestEnvironment.h"

#include "Host.h"
#include "MainWindow.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_CompanyDatabaseFile.h"
#include "appframe/runtime/ac_Logger.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SystemBarCombos.h"
#include "repository/controls/rps_SystemCombos.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "data/DataSet.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/FilterPanel.h"
#include "ui/FilterProxy.h"
#include "ui/FlowToolBar.h"
#include "ui/Grid.h"
#include "ui/GridHeader.h"
#include "ui/GridView.h"
#include "ui/GroupingProxy.h"
#include "ui/LookupCombo.h"
#include "ui/Mnemonics.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

#include <gtest/gtest.h>

using namespace kis::test;

// Every window of the agendas' menus opens, and every list opens a new record in its editor, for
// an ordinary worker and for the administrator, on the demo company and on a company without data.
TEST_F(AgendaRoad, EveryAgendaWindowOpensFromTheMainMenuForAWorkerAndTheAdministrator)
{
    const struct
    {
        QString User, Password, Database;
    } logins[] = {{QStringLiteral("NOVAK"), NovakPassword, Demo},
                  {QStringLiteral("NOVAK"), NovakPassword, Empty},
                  {QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword(), Demo},
                  {QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword(), Empty}};
    for (const auto& login : logins) {
        SCOPED_TRACE((login.User + u' ' + login.Database).toStdString());
        Start(login.User, login.Password, login.Database);
        if (HasFatalFailure())
            return;
        QStringList failed;
        int lists = 0;
        int editors = 0;
        for (QAction* item : ModuleItems()) {
            shown.texts.clear();
            DialogAnswers answers;
            item->trigger();
            const QPointer<QWidget> opened = Front();
            if (!opened || !shown.texts.isEmpty()) {
                failed << item->text() + QStringLiteral(": ") + shown.texts.join(u' ');
                continue;
            }
            ++lists;
            auto* list = qobject_cast<TrpsGridForm*>(opened.data());
            if (list) {
                ChooseBook(*list);
                list->UpdateActions();
            }
            if (list && list->actNewRecord->isEnabled()) {
                list->actNewRecord->trigger();
                const QPointer<QWidget> editor = Front();
                if (editor == opened || !qobject_cast<TrpsEditForm*>(editor) || !shown.texts.isEmpty())
                    failed << item->text() + QStringLiteral(" (nový záznam): ") + shown.texts.join(u' ');
                else
                    ++editors;
                if (editor && editor != opened)
                    Close(qobject_cast<TrpsEditForm*>(editor.data()));
            }
            if (opened)
                opened->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(failed, QStringList());
        EXPECT_GT(lists, 50);
        EXPECT_GT(editors, login.Database == Demo ? 30 : 0);
        TearDown();
    }
}

// A work record of hours typed with a decimal comma, then of times typed with a colon.
TEST_F(AgendaRoad, AWorkerTypesAWorkRecordByHoursAndThenByTimes)
{
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);

    // Saved without hours: the message names the field and the record stays to be finished.
    TrpsEditForm* editor = NewRecord(*list);
    ASSERT_NE(editor, nullptr);
    Choose(Control<kis::ui::LookupCombo>(editor, "cbUtvar"), QStringLiteral("VYR"));
    Type(Control<QWidget>(editor, "edPopis"), QStringLiteral("Montaz linky"));
    EXPECT_EQ(Save(), QStringList{QStringLiteral("Pole \"Počet hodin\" musí být vyplněno!")});
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(window->focusWidget(), Control<QWidget>(editor, "edPocetHodin"));

    Type(Control<QWidget>(editor, "edPocetHodin"), QStringLiteral("6,5"));
    EXPECT_EQ(TextOf(editor, "edPocetHodin"), QStringLiteral("06:30"));
    const int id = SaveNew(*editor);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT CAST(ROUND(POCET_HODIN * 1440) AS INTEGER) || ' ' || POPIS "
                                          "FROM VPR_WORKREPORTS WHERE ID = %1")
                               .arg(id)),
              QStringLiteral("390 Montaz linky"));
    Close(editor);

    editor = OpenAgain(*list, id);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(TextOf(editor, "edPocetHodin"), QStringLiteral("06:30"));
    Type(Control<QWidget>(editor, "teCasOd"), QStringLiteral("7:00"));
    Type(Control<QWidget>(editor, "teCasDo"), QStringLiteral("14:30"));
    EXPECT_EQ(TextOf(editor, "teCasOd"), QStringLiteral("07:00"));
    EXPECT_EQ(TextOf(editor, "edPocetHodin"), QStringLiteral("07:30"));
    EXPECT_EQ(Save(), QStringList());
    Close(editor);

    editor = OpenAgain(*list, id);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(TextOf(editor, "teCasOd"), QStringLiteral("07:00"));
    EXPECT_EQ(TextOf(editor, "teCasDo"), QStringLiteral("14:30"));
    EXPECT_EQ(TextOf(editor, "edPocetHodin"), QStringLiteral("07:30"));
    // A time that is no time is refused by name, and the stored one stays.
    EXPECT_EQ(
        Refused(Control<QWidget>(editor, "teCasDo"), QStringLiteral("25:00")),
        QStringList{QStringLiteral("Hodnota pole \"Čas do\" není úplná nebo nemá předepsaný tvar!\n„25:00“ "
                                   "není čas. Čas se píše například 7:30, 07:30 nebo 0730.")});
    EXPECT_EQ(TextOf(editor, "teCasDo"), QStringLiteral("14:30"));
    Activate();
    EXPECT_EQ(window->focusWidget(), Control<QWidget>(editor, "teCasDo"));
    SaveArtifact(*window, QStringLiteral("road-work-record.png"));
    Close(editor);
}

// A work record moved to another unit takes that unit with its item of the same code, or no item
// where the new unit has none of that code: the record never keeps the old unit beside the new
// unit's item. The lists are walked with the arrows, as a user looks through them.
TEST_F(AgendaRoad, AWorkRecordMovedToAnotherUnitTakesItWithItsItem)
{
    const auto chooseByArrows = [](kis::ui::LookupCombo* lookup, const QString& code) {
        ClickInto(lookup->Combo());
        QTest::keyClick(lookup->Combo(), Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* rows = lookup->Combo()->view();
        ASSERT_TRUE(rows->isVisible()) << lookup->objectName().toStdString();
        QTest::keyClick(rows, Qt::Key_Home);
        for (int i = 0;
             i < rows->model()->rowCount() && !rows->currentIndex().data().toString().startsWith(code); ++i)
            QTest::keyClick(rows, Qt::Key_Down);
        ASSERT_TRUE(rows->currentIndex().data().toString().startsWith(code)) << code.toStdString();
        QTest::keyClick(rows, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const struct
    {
        const char* Item;
        const char* NewUnit;
        const char* Stored; // unit and item codes of the saved record
    } moves[] = {{"REZ", "OBCH", "OBCH/REZ/OBCH"}, {"Z2024-01", "DOP", "DOP/<none>/<none>"}};
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    for (const auto& move : moves) {
        SCOPED_TRACE(move.NewUnit);
        TrpsEditForm* editor = NewRecord(*list);
        ASSERT_NE(editor, nullptr);
        auto* unit = Control<kis::ui::LookupCombo>(editor, "cbUtvar");
        auto* item = Control<kis::ui::LookupCombo>(editor, "cbPolozka");
        ASSERT_TRUE(unit && item);
        chooseByArrows(unit, QStringLiteral("VYR"));
        chooseByArrows(item, QLatin1String(move.Item));
        chooseByArrows(unit, QLatin1String(move.NewUnit));
        EXPECT_TRUE(unit->DisplayText().startsWith(QLatin1String(move.NewUnit)))
            << unit->DisplayText().toStdString();
        Type(Control<QWidget>(editor, "edPopis"), QStringLiteral("Presun"));
        Type(Control<QWidget>(editor, "edPocetHodin"), QStringLiteral("1"));
        const int id = SaveNew(*editor);
        ASSERT_GT(id, 0);
        EXPECT_EQ(
            Stored(Demo, QStringLiteral("SELECT U.KOD || '/' || COALESCE(P.KOD, '<none>') || '/' || "
                                        "COALESCE(PU.KOD, '<none>') FROM VPR_WORKREPORTS W "
                                        "JOIN GLO_UTVARY U ON U.ID = W.ID_UTVARU "
                                        "LEFT JOIN GLO_POLOZKY_UTVARU P ON P.ID = W.ID_POLOZKY_UTVARU "
                                        "LEFT JOIN GLO_UTVARY PU ON PU.ID = P.ID_GLO_UTVARY WHERE W.ID = %1")
                             .arg(id)),
            QLatin1String(move.Stored));
        Close(editor);
    }
}

// A trip of a vehicle: times with a colon, the odometer a whole number; a decimal is refused.
TEST_F(AgendaRoad, AWorkerTypesATripWithTimesAndKilometres)
{
    TrpsGridForm* list = OpenAsWorker("vehiclelog", "TVvoGridKnihyJizd");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* trip = NewRecord(*list);
    ASSERT_NE(trip, nullptr);
    Choose(Control<kis::ui::LookupCombo>(trip, "edID_VOZIDLA"), QStringLiteral("Fab"));
    if (auto* driver = Control<kis::ui::LookupCombo>(trip, "edID_RIDICE"); driver && driver->isEnabled())
        Choose(driver, QStringLiteral("Nov"));
    Type(Control<QWidget>(trip, "edCAS_OD"), QStringLiteral("07:00"));
    Type(Control<QWidget>(trip, "edCAS_DO"), QStringLiteral("8:15"));
    Type(Control<QWidget>(trip, "edPOC_STAV_TACHOMETRU"), QStringLiteral("1077"));
    Choose(Control<kis::ui::LookupCombo>(trip, "edID_UTVARU"), QStringLiteral("DOP"));
    Choose(Control<kis::ui::LookupCombo>(trip, "edID_POLOZKY_UTVARU"), QStringLiteral("R"));

    // The end of the trip left empty: the message names the field.
    EXPECT_EQ(Save(), QStringList{QStringLiteral("Pole \"Tachometr na konci\" musí být vyplněno!")});
    EXPECT_EQ(shown.texts, QStringList());

    // Kilometres are whole: "1150,5" is refused by name, never read as 11505.
    EXPECT_EQ(Refused(Control<QWidget>(trip, "edKON_STAV_TACHOMETRU"), QStringLiteral("1150,5")),
              QStringList{QStringLiteral("Hodnota pole \"Tachometr na konci\" není úplná nebo "
                                         "nemá předepsaný tvar!\n„1150,5“ není celé číslo.")});
    EXPECT_EQ(trip->qMain()->FieldByName(QStringLiteral("KON_STAV_TACHOMETRU")).Value().IsEmptyOrNull(),
              true);
    Type(Control<QWidget>(trip, "edKON_STAV_TACHOMETRU"), QStringLiteral("1150"));
    EXPECT_EQ(TextOf(trip, "edVzdalenost"), QStringLiteral("73"));
    const int id = SaveNew(*trip);
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT CAS_OD || ' ' || CAS_DO || ' ' || POC_STAV_TACHOMETRU || ' ' || "
                                    "KON_STAV_TACHOMETRU FROM VVO_CESTY WHERE ID = %1")
                         .arg(id)),
        QStringLiteral("07:00:00.0000 08:15:00.0000 1077 1150"));
    Close(trip);

    trip = OpenAgain(*list, id);
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(TextOf(trip, "edCAS_OD"), QStringLiteral("07:00"));
    EXPECT_EQ(TextOf(trip, "edCAS_DO"), QStringLiteral("08:15"));
    EXPECT_EQ(TextOf(trip, "edPOC_STAV_TACHOMETRU"), QStringLiteral("1077"));
    EXPECT_EQ(TextOf(trip, "edKON_STAV_TACHOMETRU"), QStringLiteral("1150"));
    EXPECT_EQ(TextOf(trip, "edVzdalenost"), QStringLiteral("73"));
    SaveArtifact(*window, QStringLiteral("road-trip.png"));
    Close(trip);
}

// A trip opened from the list showing one vehicle is that vehicle's, and starts where its odometer
// last stood; so does a trip of a vehicle chosen in the editor.
TEST_F(AgendaRoad, ANewTripOfAVehicleStartsAtItsLastOdometerReading)
{
    const QString latest =
        QStringLiteral("SELECT STAV_TACHOMETRU FROM P_VVO_VOZIDLO_NEJ_STAV_TACH((SELECT ID FROM VVO_VOZIDLA "
                       "WHERE SPZ = '%1'))");
    TrpsGridForm* list = OpenAsWorker("vehiclelog", "TVvoGridKnihyJizd");
    ASSERT_NE(list, nullptr);
    auto* vehicles = Control<QComboBox>(list, "fbcVozidla");
    ASSERT_NE(vehicles, nullptr);
    FocusOn(vehicles);
    while (vehicles->currentText() != QStringLiteral("Transit dodávka") &&
           vehicles->currentIndex() + 1 < vehicles->count())
        QTest::keyClick(vehicles, Qt::Key_Down);
    ASSERT_EQ(vehicles->currentText(), QStringLiteral("Transit dodávka"));
    TrpsEditForm* trip = NewRecord(*list);
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(Control<kis::ui::LookupCombo>(trip, "edID_VOZIDLA")->Combo()->currentText(),
              QStringLiteral("Transit dodávka"));
    const QString transit = Stored(Demo, latest.arg(QStringLiteral("2T7 1180")));
    ASSERT_FALSE(transit.isEmpty());
    EXPECT_EQ(TextOf(trip, "edPOC_STAV_TACHOMETRU"), transit);
    Choose(Control<kis::ui::LookupCombo>(trip, "edID_VOZIDLA"), QStringLiteral("Oct"));
    EXPECT_EQ(TextOf(trip, "edPOC_STAV_TACHOMETRU"), Stored(Demo, latest.arg(QStringLiteral("3M2 4521"))));
    Close(trip);
}

// A machine's entry: charged kilometres whole, hours of work with a comma, times with a colon.
TEST_F(AgendaRoad, AWorkerTypesAMachineEntry)
{
    TrpsGridForm* list = OpenAsWorker("machinelog", "TVstGridMachinelog");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* entry = NewRecord(*list);
    ASSERT_NE(entry, nullptr);

    // No machine chosen: the message names the field.
    Type(Control<QWidget>(entry, "edPOPIS"), QStringLiteral("Svary hal"));
    EXPECT_EQ(Save(), QStringList{QStringLiteral("Pole \"Stroj\" musí být vyplněno!")});
    EXPECT_EQ(shown.texts, QStringList());

    Choose(Control<kis::ui::LookupCombo>(entry, "edID_STROJE"), QStringLiteral("Sv"));
    if (auto* operatorLookup = Control<kis::ui::LookupCombo>(entry, "edID_OBSLUHY");
        operatorLookup && operatorLookup->isEnabled())
        Choose(operatorLookup, QStringLiteral("Nov"));
    Type(Control<QWidget>(entry, "edCAS_OD"), QStringLiteral("0700"));
    Type(Control<QWidget>(entry, "edCAS_DO"), QStringLiteral("13:30"));
    // The page of work and downtime by the keys.
    QTest::keyClick(Focused(), Qt::Key_PageDown, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(entry->pcEdit()->currentWidget()->objectName(), QStringLiteral("tsPráceaprostoje"));
    EXPECT_EQ(
        Refused(Control<QWidget>(entry, "edU_VZDALENOST"), QStringLiteral("12,5")),
        QStringList{QStringLiteral("Hodnota pole \"Účtovaná vzdálenost\" není úplná nebo nemá předepsaný "
                                   "tvar!\n„12,5“ není celé číslo.")});
    Type(Control<QWidget>(entry, "edU_VZDALENOST"), QStringLiteral("12"));
    Type(Control<QWidget>(entry, "edU_PRACE"), QStringLiteral("6,5"));
    EXPECT_EQ(TextOf(entry, "edU_PRACE"), QStringLiteral("6,50"));
    // The contract price shows in the row below the unit price, in view.
    Type(Control<QWidget>(entry, "edSC_JEDNOTKOVA_CENA"), QStringLiteral("12,5"));
    Type(Control<QWidget>(entry, "edSC_POCET"), QStringLiteral("4"));
    auto* contractPrice = Control<QLabel>(entry, "lblCena");
    ASSERT_NE(contractPrice, nullptr);
    EXPECT_EQ(contractPrice->text(), QStringLiteral("50"));
    const QWidget* unitPrice = Control<QWidget>(entry, "edSC_JEDNOTKOVA_CENA");
    const QWidget* chargedDistance = Control<QWidget>(entry, "edU_VZDALENOST");
    EXPECT_GT(contractPrice->y(), unitPrice->y());
    EXPECT_LT(contractPrice->y(), chargedDistance->y());
    EXPECT_FALSE(contractPrice->visibleRegion().isEmpty());
    SaveArtifact(*window, QStringLiteral("road-machine-contract-price.png"));
    const int id = SaveNew(*entry);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT CAS_OD || ' ' || CAS_DO || ' ' || U_VZDALENOST || ' ' || "
                                          "U_PRACE FROM VST_VYKAZ_STROJU WHERE ID = %1")
                               .arg(id)),
              QStringLiteral("07:00:00.0000 13:30:00.0000 12 6.50"));
    Close(entry);

    entry = OpenAgain(*list, id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(TextOf(entry, "edCAS_OD"), QStringLiteral("07:00"));
    EXPECT_EQ(TextOf(entry, "edCAS_DO"), QStringLiteral("13:30"));
    EXPECT_EQ(TextOf(entry, "edU_VZDALENOST"), QStringLiteral("12"));
    EXPECT_EQ(TextOf(entry, "edU_PRACE"), QStringLiteral("6,50"));
    Close(entry);
}

// A continuous form of this month's first two days: a row of times typed with a colon, a row of
// hours typed with a decimal comma.
TEST_F(AgendaRoad, AWorkerTypesAContinuousFormRowByTimesAndARowByHours)
{
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    auto [list, form] = NewContinuousForm(first);
    ASSERT_NE(form, nullptr);
    const int id = form->GetMainEditedRecordID();
    ASSERT_GT(id, 0);

    kis::ui::Grid* rows = GridWith(form, QStringLiteral("POCET_HODIN"));
    ASSERT_NE(rows, nullptr);
    FocusOn(rows->View());
    Click(form, "actNewDetailRecord");
    // A row without its hours is not saved: the message names them.
    EXPECT_EQ(Click(form, "actSaveDetailRecord"),
              QStringList{QStringLiteral("Pole \"Počet hodin\" musí být vyplněno!")});
    PickUnitCells(*rows, rows->FocusedSourceRow());
    TypeCell(*rows, rows->FocusedSourceRow(), QStringLiteral("CAS_OD"), QStringLiteral("07:00"));
    TypeCell(*rows, rows->FocusedSourceRow(), QStringLiteral("CAS_DO"), QStringLiteral("8:15"));
    EXPECT_EQ(Click(form, "actSaveDetailRecord"), QStringList());
    Click(form, "actNewDetailRecord");
    PickUnitCells(*rows, rows->FocusedSourceRow());
    TypeCell(*rows, rows->FocusedSourceRow(), QStringLiteral("POCET_HODIN"), QStringLiteral("6,5"));
    EXPECT_EQ(Click(form, "actSaveDetailRecord"), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(Stored(Demo, QStringLiteral(
                               "SELECT LIST(COALESCE(SUBSTRING(CAST(CAS_OD AS VARCHAR(13)) FROM 1 FOR 5), "
                               "'-') || '/' || CAST(ROUND(POCET_HODIN * 1440) AS INTEGER), ' ') FROM "
                               "(SELECT * FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_D_P = %1 ORDER BY ID)")
                               .arg(id)),
              QStringLiteral("07:00/75 -/390"));
    Close(form);

    form = OpenAgain(*list, id);
    ASSERT_NE(form, nullptr);
    rows = GridWith(form, QStringLiteral("POCET_HODIN"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->RecordCount(), 2);
    QStringList shownRows;
    for (int row = 0; row < 2; ++row)
        shownRows
            << QStringLiteral("%1-%2 %3")
                   .arg(rows->CellValue(row, rows->ColumnOfField(QStringLiteral("CAS_OD")))
                            .toTime()
                            .toString(QStringLiteral("hh:mm")),
                        rows->CellValue(row, rows->ColumnOfField(QStringLiteral("CAS_DO")))
                            .toTime()
                            .toString(QStringLiteral("hh:mm")))
                   .arg(std::llround(
                       rows->CellValue(row, rows->ColumnOfField(QStringLiteral("POCET_HODIN"))).toDouble() *
                       1440));
    shownRows.sort();
    EXPECT_EQ(shownRows, (QStringList{QStringLiteral("- 390"), QStringLiteral("07:00-08:15 75")}));
    // Backspace in a cell being typed empties the cell.
    BringToFront(rows->View());
    FocusOn(rows->View());
    rows->SetFocusedSourceRow(0);
    const QModelIndex current = rows->View()->currentIndex();
    rows->View()->setCurrentIndex(
        current.sibling(current.row(), rows->ColumnOfField(QStringLiteral("POPIS"))));
    for (const QChar character : QStringLiteral("Oprava")) {
        QTest::keyClicks(Focused(), QString(character));
        QCoreApplication::processEvents();
    }
    auto* cell = qobject_cast<QLineEdit*>(Focused());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("Oprava"));
    QTest::keyClick(cell, Qt::Key_Backspace);
    EXPECT_EQ(cell->text(), QString());
    QTest::keyClick(cell, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Grouped by the day, as the header's menu groups the rows, the day tells its hours.
    rows->SetGrouping({{rows->ColumnOfField(QStringLiteral("DATUM")), Qt::AscendingOrder}});
    rows->ExpandAll();
    QCoreApplication::processEvents();
    // One day's group; a footer under it, where the user's view shows group footers, is no group.
    const QAbstractItemModel* days = rows->View()->model();
    QStringList groups;
    for (int row = 0; row < days->rowCount(); ++row)
        if (days->index(row, 0).data(kis::ui::RowKindRole).toInt() == int(kis::ui::RowKind::Group))
            groups << days->index(row, 0).data().toString();
    ASSERT_EQ(groups.size(), 1) << groups.join(u'|').toStdString();
    EXPECT_TRUE(groups.constFirst().endsWith(QStringLiteral("Součet: 7:45)")))
        << groups.constFirst().toStdString();
    SaveArtifact(*window, QStringLiteral("road-continuous-form.png"));
    // The grid keeps its grouping for the next form: the worker takes it back.
    rows->SetGrouping({});
    Close(form);
}

// A monthly form of December: the hours of two days typed with a decimal comma and with a colon.
// A continuous form needs its dates from "Zařazeno" on: they are marked as needed the moment the
// worker chooses that state, and as needed later again when he goes back, as saving judges them.
TEST_F(AgendaRoad, AFormsDatesAreMarkedAsNeededFromTheStateThatNeedsThem)
{
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridDenniPracovnik");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* form = NewRecord(*list);
    ASSERT_NE(form, nullptr);
    QComboBox* state = form->EditProperties()->StateComboBox();
    ASSERT_NE(state, nullptr);
    const auto marks = [&] {
        QStringList colours;
        for (const char* name : {"deDatumOd", "deDatumDo"})
            colours << Control<QWidget>(form, name)->palette().color(QPalette::Base).name();
        return colours.join(u' ');
    };
    const QString later = clFutureRequiredControl.name() + u' ' + clFutureRequiredControl.name();
    const QString now = clRequiredControl.name() + u' ' + clRequiredControl.name();
    EXPECT_EQ(marks(), later);

    FocusOn(state);
    QTest::keyClick(state, Qt::Key_Down);
    ASSERT_EQ(state->currentText(), QStringLiteral("Zařazeno"));
    EXPECT_EQ(marks(), now);
    EXPECT_EQ(Click(form, "actSaveRecord"),
              QStringList{QStringLiteral("Pole \"Datum od\" musí být vyplněno!")});

    FocusOn(state);
    QTest::keyClick(state, Qt::Key_Up);
    ASSERT_EQ(state->currentText(), QStringLiteral("Pořízeno"));
    EXPECT_EQ(marks(), later);
    EXPECT_EQ(shown.texts, QStringList());
}

// A new record begun in an editor that shows a firm is titled as new, not with that firm's name,
// and the firm's name comes back when the new one is cancelled.
TEST_F(AgendaRoad, ANewRecordBegunInAnEditorIsNotTitledWithTheRecordShownBefore)
{
    TrpsGridForm* list = OpenAsWorker("globalni", "TGloGridFirmy");
    ASSERT_NE(list, nullptr);
    const int id =
        Stored(Demo, QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Strojírny Hranice'")).toInt();
    TrpsEditForm* form = OpenAgain(*list, id);
    ASSERT_NE(form, nullptr);
    const QString shownBefore = form->windowTitle();
    EXPECT_TRUE(shownBefore.contains(QStringLiteral("[Strojírny Hranice]"))) << shownBefore.toStdString();

    QWidget* name = Control<QWidget>(form, "edNazev");
    FocusOn(name);
    QTest::keyClick(name, Qt::Key_Insert);
    EXPECT_EQ(TextOf(form, "edNazev"), QString());
    EXPECT_FALSE(form->windowTitle().contains(u'[')) << form->windowTitle().toStdString();

    Type(name, QStringLiteral("Nova firma"));
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("Hranice"))) << form->windowTitle().toStdString();
    Click(form, "actCancelRecord");
    EXPECT_EQ(form->windowTitle(), shownBefore);
    EXPECT_EQ(shown.texts, QStringList());
}

TEST_F(AgendaRoad, AWorkerTypesTheHoursOfAMonthlyForm)
{
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridMesicniPracovnik");
    ASSERT_NE(list, nullptr);
    // The list's column captions stand on red.
    {
        kis::ui::GridHeader& header = *list->Grid()->Header();
        const int column = header.logicalIndex(0);
        // Above the caption's text.
        const QColor caption =
            header.viewport()->grab().toImage().pixelColor(header.sectionViewportPosition(column) + 3, 3);
        EXPECT_GT(caption.red(), 200) << caption.name().toStdString();
        EXPECT_GT(caption.red() - caption.green(), 100) << caption.name().toStdString();
        EXPECT_GT(caption.red() - caption.blue(), 100) << caption.name().toStdString();
    }
    TrpsEditForm* form = NewRecord(*list);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Click(form, "actSaveRecord"), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = form->GetMainEditedRecordID();
    ASSERT_GT(id, 0);

    kis::ui::Grid* work = GridWith(form, QStringLiteral("D01"));
    ASSERT_NE(work, nullptr);
    FocusOn(work->View());
    Click(form, "actNewDetailRecord");
    const int row = work->FocusedSourceRow();
    // A row of no unit is not saved: the message names the unit.
    EXPECT_EQ(Click(form, "actSaveDetailRecord").value(0),
              QStringLiteral("Pole \"Útvar\" musí být vyplněno!"));
    PickUnitCells(*work, row);
    EXPECT_FALSE(work->CellValue(row, work->ColumnOfField(QStringLiteral("ID_UTVARU"))).isNull());
    TypeCell(*work, row, QStringLiteral("D01"), QStringLiteral("7,5"));
    TypeCell(*work, row, QStringLiteral("D02"), QStringLiteral("6:30"));
    EXPECT_EQ(Click(form, "actSaveDetailRecord"), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(Stored(Demo, QStringLiteral(
                               "SELECT LIST(CAST(ROUND(POCET_HODIN * 1440) AS INTEGER), ' ') FROM (SELECT * "
                               "FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_M_P = %1 ORDER BY DATUM)")
                               .arg(id)),
              QStringLiteral("450 390"));
    Close(form);

    form = OpenAgain(*list, id);
    ASSERT_NE(form, nullptr);
    work = GridWith(form, QStringLiteral("D01"));
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(
        kis::Variant::FromQVariant(work->CellValue(0, work->ColumnOfField(QStringLiteral("D01")))).AsDouble(),
        7.5);
    EXPECT_DOUBLE_EQ(
        kis::Variant::FromQVariant(work->CellValue(0, work->ColumnOfField(QStringLiteral("D02")))).AsDouble(),
        6.5);
    // The days stand in their band between the row's unit and item and the total, on both pages.
    const auto bands = [](const kis::ui::Grid& grid) {
        QStringList captions;
        for (const auto& band : grid.Header()->Bands())
            captions << band.Caption;
        return captions;
    };
    EXPECT_EQ(bands(*work), (QStringList{QStringLiteral("Útvar a položka"), QStringLiteral("Dny v měsíci"),
                                         QStringLiteral("Celkem")}));
    for (const kis::ui::Grid* grid : form->findChildren<kis::ui::Grid*>()) {
        if (grid->ColumnOfField(QStringLiteral("POPIS_MP")) >= 0) {
            EXPECT_EQ(bands(*grid), (QStringList{QStringLiteral("Mimopracovní příznaky"),
                                                 QStringLiteral("Dny v měsíci"), QStringLiteral("Celkem")}));
        }
    }
    // The days scroll between the unit and item kept at the left edge and the total kept at the
    // right one: the worker walks the row to its total and back by the arrows, and the unit, the
    // total and their captions stay where they are, each day's caption and value whole; the days'
    // band is never narrower than 990 pixels.
    const auto cellAt = [&](const QString& field) {
        const QModelIndex current = work->View()->currentIndex();
        return work->View()->visualRect(current.sibling(current.row(), work->ColumnOfField(field)));
    };
    kis::ui::GridView& rows = *work->View();
    kis::ui::GridHeader& header = *work->Header();
    int days = 0;
    for (int day = 1; day <= 31; ++day) {
        const int column = work->ColumnOfField(QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0')));
        if (!work->ColumnVisible(column))
            continue;
        days += header.sectionSize(column);
        const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (const QString& line : header.model()->headerData(column, Qt::Horizontal).toString().split(u'\n'))
            EXPECT_LE(header.fontMetrics().horizontalAdvance(line) + margins, header.sectionSize(column))
                << day << " " << line.toStdString();
        // A day's longest value is shown whole in its cells, not "7,..." for 7,25.
        const int cellMargins = 2 * (rows.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &rows) + 1);
        EXPECT_LE(rows.fontMetrics().horizontalAdvance(QStringLiteral("10,00")) + cellMargins,
                  header.sectionSize(column))
            << day;
    }
    EXPECT_GE(days, 990);
    const int unitWidth = header.sectionSize(work->ColumnOfField(QStringLiteral("ID_UTVARU"))) +
                          header.sectionSize(work->ColumnOfField(QStringLiteral("ID_POLOZKY_UTVARU")));
    const int totalWidth = header.sectionSize(work->ColumnOfField(QStringLiteral("CELKEM")));
    EXPECT_EQ(unitWidth, 170);
    EXPECT_EQ(totalWidth, 80);
    FocusOn(&rows);
    rows.setCurrentIndex(rows.model()->index(0, work->ColumnOfField(QStringLiteral("D01"))));
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(Focused(), Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.currentIndex().column(), work->ColumnOfField(QStringLiteral("CELKEM")));
    EXPECT_GT(rows.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(cellAt(QStringLiteral("ID_UTVARU")).left(), 0);
    EXPECT_EQ(cellAt(QStringLiteral("CELKEM")).right(), rows.viewport()->width() - 1);
    EXPECT_GE(cellAt(QStringLiteral("D31")).left(), unitWidth);
    EXPECT_LE(cellAt(QStringLiteral("D31")).right(), rows.viewport()->width() - totalWidth);
    EXPECT_EQ(rows.indexAt(QPoint(5, cellAt(QStringLiteral("ID_UTVARU")).center().y())).column(),
              work->ColumnOfField(QStringLiteral("ID_UTVARU")));
    EXPECT_EQ(header.BandRect(0).left(), 0);
    EXPECT_EQ(header.BandRect(2).right(), header.viewport()->width() - 1);
    SaveArtifact(*window, QStringLiteral("road-monthly-form-last-days.png"));
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(Focused(), Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_GE(cellAt(QStringLiteral("D01")).left(), unitWidth);
    EXPECT_EQ(cellAt(QStringLiteral("CELKEM")).right(), rows.viewport()->width() - 1);
    SaveArtifact(*window, QStringLiteral("road-monthly-form.png"));
    Close(form);
}

// The main window fills the laptop's screen of 1366 x 768 also when it was left as a smaller window:
// the lists' last columns would sit behind the information panel.
TEST_F(AgendaRoad, TheMainWindowFillsTheLaptopsScreenWhateverItWasLeftAs)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    window->showNormal();
    window->resize(1024, 700);
    QCoreApplication::processEvents();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.reset();

    Start(QStringLiteral("NOVAK"), NovakPassword);
}

// The demo company's mobile operator reads the statement beside the program: NOVAK, who bills the
// firm's calls and so acts for others in the telephony, imports it from the telephony menu with the
// keys and its calls are stored under a new statement. The fixed network's operator has no call
// format: the window says which operator it is and what the administrator sets, and offers no
// problem report. Before he was given that right, the import was refused once, before any file
// was asked for.
TEST_F(AgendaRoad, AWorkerImportsTheDemoStatementFromTheMenu)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    {
        QWidget* dialog = OpenFromMenu("telefony", "TTelImportHovoru");
        ASSERT_NE(dialog, nullptr) << shown.texts.join(u'\n').toStdString();
        Choose(Control<kis::ui::LookupCombo>(dialog, "lcbxOperator"), QStringLiteral("Mob"));
        QString said;
        WhenModal([&said](QWidget* box) {
            said = box->findChild<QLabel*>(QStringLiteral("Message"))->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(Focused(), Qt::Key_I, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(said, QStringLiteral("K této operaci nemáte oprávnění: import hovorů."));
        EXPECT_EQ(shown.texts, QStringList());
        dialog->close();
    }
    // He logs in again to take the right he is given.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.reset();

    const auto asWorkerAgain = BillFirmsCalls();
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    const QString calls = QStringLiteral(
        "SELECT LIST(T, '; ') FROM (SELECT H.VOLANO_Z_CISLA || ' ' || H.VOLANO_NA_CISLO || ' ' || "
        "CAST(H.CENA AS NUMERIC(9,2)) AS T FROM TEL_HOVORY H JOIN TEL_DATOVE_VYUCTOVANI V ON "
        "V.ID = H.ID_VYUCTOVANI WHERE V.CISLO = %1 ORDER BY H.DATUM_CAS)");

    for (const char* letters : {"Pev", "Mob"}) {
        SCOPED_TRACE(letters);
        QWidget* dialog = OpenFromMenu("telefony", "TTelImportHovoru");
        ASSERT_NE(dialog, nullptr) << shown.texts.join(u'\n').toStdString();
        const QString number = TextOf(dialog, "meCislo");
        ASSERT_FALSE(number.isEmpty());
        Choose(Control<kis::ui::LookupCombo>(dialog, "lcbxOperator"), QLatin1String(letters));
        if (QLatin1String(letters) == QLatin1String("Pev")) {
            QString said;
            WhenModal([&said](QWidget* box) {
                said = box->findChild<QLabel*>(QStringLiteral("Message"))->text();
                SaveArtifact(*box, QStringLiteral("road-import-without-call-format.png"));
                QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::keyClick(Focused(), Qt::Key_I, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(said, QStringLiteral(
                                "Chybí popis formátu hovorů (konfigurace operátora nebo typu ústředny)!\n"
                                "Operátor „Pevná síť“ nemá popis formátu hovorů. Správce ho uloží jako "
                                "dokument XML ve sloupci CONFIG_FILE v tabulce TEL_OPERATORI."));
            EXPECT_EQ(shown.texts, QStringList());
            EXPECT_EQ(Stored(Demo, calls.arg(number)), QString());
            dialog->close();
            continue;
        }
        // The statement is picked in the file dialog, and Enter opens it.
        WhenModal([](QWidget* files) {
            ChooseFile(
                files,
                QDir(ProgramDir()).filePath(QStringLiteral("samples/vyuctovani-mobilni-operator.csv")));
        });
        QTest::keyClick(Focused(), Qt::Key_I, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.texts, QStringList());
        EXPECT_EQ(Stored(Demo, calls.arg(number)),
                  QStringLiteral("+420602100101 +420581601111 3.20; +420602100101 +420777654321 0.00; "
                                 "+420602100102 +420731222333 1.50; +420602100102 +421252631111 24.00; "
                                 "+420602100100 +420241000111 4.35"));
        SaveArtifact(*window, QStringLiteral("road-demo-statement.png"));
    }

    // The import is over: its progress has gone, the main window works again, the information
    // window closes with its button and a main menu opens by its keys.
    for (const QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == QLatin1String("frmProgress") && top->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->menuBar()->isEnabled());
    QWidget* information = Front();
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(QLatin1String(information->metaObject()->className()),
              QLatin1String("TTelInformaceImportuHovoru"));
    auto* close = Control<QPushButton>(information, "btnZavrit");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled() && close->isVisible());
    EXPECT_TRUE(Control<QPlainTextEdit>(information, "memInfoText")->toPlainText().contains(u'5'));
    const QPointer<QWidget> shownInformation(information);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&shownInformation] { return !shownInformation || !shownInformation->isVisible(); }, 5000));
    Activate();
    QMenu* telephony = ModuleMenu("telefony");
    ASSERT_NE(telephony, nullptr);
    QTest::keyClick(window, Qt::Key(kis::ui::MnemonicOf(telephony->menuAction()->text()).toUpper().unicode()),
                    Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), telephony);
    if (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->close();
}

// A billing template says what its limit counts, and takes its limit from the limits' own list,
// which the lookup's button opens: the limit focused there and taken with Ctrl+Enter is saved with
// the template.
TEST_F(AgendaRoad, ABillingTemplatePicksItsLimitFromTheLimitsList)
{
    const auto asWorkerAgain = BillFirmsCalls();
    TrpsGridForm* list = OpenAsWorker("telefony", "TTelGridSablonyVyuctovani");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* editor = NewRecord(*list);
    ASSERT_NE(editor, nullptr);
    QStringList notes;
    for (const QLabel* label : editor->findChildren<QLabel*>())
        if (label->isVisible())
            notes << label->text();
    EXPECT_TRUE(notes.contains(QStringLiteral("* limit neomezuje první volbu")))
        << notes.join(u'|').toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral(
        "limit se vztahuje na všechny hovory volajícího na určitá čísla (nezávisle na  období)")))
        << notes.join(u'|').toStdString();
    SaveArtifact(*editor, QStringLiteral("road-billing-template.png"));

    Type(Control<QWidget>(editor, "edNazev"), QStringLiteral("Obchod"));
    ClickInto(Control<QWidget>(editor, "chbUhradaOstatnich"));
    auto* limit = Control<TrpsDBGridLookup>(editor, "lcLimit");
    ASSERT_NE(limit, nullptr);
    ASSERT_TRUE(limit->isEnabled());
    QToolButton* pick = limit->Button(limit->Properties()->GridButtonIndex());
    ASSERT_NE(pick, nullptr);
    QTest::mouseClick(pick, Qt::LeftButton);
    auto* limits = qobject_cast<TrpsGridForm*>(Front());
    ASSERT_NE(limits, nullptr) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(QLatin1String(limits->metaObject()->className()), QLatin1String("TTelGridOmezeniOstHovoru"));
    const int chosen =
        Stored(Demo,
               QStringLiteral("SELECT ID FROM TEL_OMEZENI_OST_HOVORU WHERE POPIS = '5 hovorů do 100 Kč'"))
            .toInt();
    ASSERT_TRUE(limits->LocateRecord(chosen));
    FocusOn(limits->Grid()->View());
    const QPointer<TrpsGridForm> open(limits);
    QTest::keyClick(limits->Grid()->View(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&open] { return !open || !open->isVisible(); }, 10000));
    EXPECT_EQ(limit->EditValue().toInt(), chosen);
    const int id = SaveNew(*editor);
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT ID_LIMITU FROM TEL_VYUCTOVANI_SABLONY WHERE ID = %1").arg(id)),
        QString::number(chosen));
}

// The billing rules, the payers, the statements and the exchanges with the subjects of their branches
// decide whose calls the firm keeps and who pays them, so the database keeps their writes for who acts
// for others: a worker without that right reads them, and their lists and editors offer him no new
// record, no editing and no deleting; once he acts for others, they do.
TEST_F(AgendaRoad, TheBillingRegistersOfferTheirWritesOnlyToWhoActsForOthers)
{
    const struct
    {
        const char* List;
        // The statements' delete needs a tag bit besides, which a new database withholds.
        bool DeletesWhenActing;
    } registers[] = {{"TTelGridSablonyVyuctovani", true},
                     {"TTelGridOmezeniOstHovoru", true},
                     {"TTelGridCasoveIntervaly", true},
                     {"TTelGridParametryVyuctovaniHovoru", true},
                     {"TTelGridPlatci", true},
                     {"TTelGridDatoveVyuctovani", false},
                     {"TTelGridUstredny", true},
                     {"TTelGridPobockyKSubjektum", true}};
    const auto expectOffered = [&](bool acting) {
        SCOPED_TRACE(acting ? "acting for others" : "own calls only");
        Start(QStringLiteral("NOVAK"), NovakPassword);
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& entry : registers) {
            SCOPED_TRACE(entry.List);
            TrpsGridForm* list = OpenList("telefony", entry.List);
            ASSERT_NE(list, nullptr);
            list->UpdateActions();
            ASSERT_GT(list->RecordCount(), 0);
            EXPECT_EQ(list->actNewRecord->isEnabled(), acting);
            EXPECT_EQ(list->actEditRecord->isEnabled(), acting);
            EXPECT_EQ(list->actDeleteRecord->isEnabled(), acting && entry.DeletesWhenActing);
            // Enter opens the row's record; its editor offers no more than the list.
            FocusOn(list->Grid()->View());
            QTest::keyClick(list->Grid()->View(), Qt::Key_Return);
            auto* editor = qobject_cast<TrpsEditForm*>(Front());
            ASSERT_NE(editor, nullptr) << shown.texts.join(u'\n').toStdString();
            editor->UpdateActions();
            EXPECT_EQ(Control<QAction>(editor, "actNewRecord")->isEnabled(), acting);
            EXPECT_EQ(Control<QAction>(editor, "actDeleteRecord")->isEnabled(),
                      acting && entry.DeletesWhenActing);
            Close(editor);
            list->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(shown.texts, QStringList());
        TearDown();
    };
    expectOffered(false);
    const auto acting = BillFirmsCalls();
    expectOffered(true);
}

// The payments' list as a worker who bills the firm's calls opens it on this screen: every box and
// button of its bars shows, the period's segment whole, and so does the record state's caption.
TEST_F(AgendaRoad, ThePaymentsListShowsItsBarsAndItsStateCaptionWhole)
{
    const auto billing = BillFirmsCalls();
    // Calls changed by the roads before may be offered for recalculation as the list opens.
    DialogAnswers told;
    TrpsGridForm* payments = OpenAsWorker("telefony", "TTelGridPlatby");
    ASSERT_NE(payments, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(UnseenBarControls(payments), QStringList());
    EXPECT_TRUE(CaptionWhole(*payments->Grid(), "STAV_ZAZNAMU"));
    auto* segments = Control<QComboBox>(payments, "cbSegments");
    ASSERT_NE(segments, nullptr);
    EXPECT_GE(segments->width(), segments->sizeHint().width()) << segments->currentText().toStdString();
    SaveArtifact(*window, QStringLiteral("road-payments.png"));
    EXPECT_EQ(shown.texts, QStringList());
    payments->close();
}

// A day of his monthly form that a manager approved keeps its hours: the worker, who may not approve,
// types other hours over it and is told that the record is approved.
TEST_F(AgendaRoad, AnApprovedDayOfAMonthlyFormRefusesTheWorkersNewHours)
{
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridMesicniPracovnik");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* form = NewRecord(*list);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Click(form, "actSaveRecord"), QStringList());
    const int id = form->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    kis::ui::Grid* work = GridWith(form, QStringLiteral("D01"));
    ASSERT_NE(work, nullptr);
    FocusOn(work->View());
    Click(form, "actNewDetailRecord");
    PickUnitCells(*work, work->FocusedSourceRow());
    TypeCell(*work, work->FocusedSourceRow(), QStringLiteral("D01"), QStringLiteral("8"));
    EXPECT_EQ(Click(form, "actSaveDetailRecord"), QStringList());
    Close(form);

    // A manager approves the day; Novák holds every right on his work records but approving.
    FirebirdServer::Shared().Execute(
        Demo,
        {QStringLiteral("UPDATE VPR_WORKREPORTS SET SCHVALENO = 1 WHERE ID_VPR_VYKAZ_M_P = %1").arg(id),
         QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) SELECT "
                        "ID_REFERENCE, 'NOVAK', %1 FROM SYS$RESOURCES WHERE NAME_KEY = "
                        "'MODULES.WORKREPORTS.WORKREPORTS.WORKREPORTS'")
             .arg(~(qint64(1) << 17))});
    const auto withdrawn = qScopeGuard([] {
        FirebirdServer::Shared().Execute(
            Demo,
            {QStringLiteral("DELETE FROM SYS$REFERENCES_RIGHTS WHERE USER_NAME = 'NOVAK' AND ID_REFERENCE = "
                            "(SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = "
                            "'MODULES.WORKREPORTS.WORKREPORTS.WORKREPORTS')")});
    });
    form = OpenAgain(*list, id);
    ASSERT_NE(form, nullptr);
    work = GridWith(form, QStringLiteral("D01"));
    ASSERT_NE(work, nullptr);
    TypeCell(*work, 0, QStringLiteral("D01"), QStringLiteral("5"));
    const QStringList said = Click(form, "actSaveDetailRecord") + shown.texts;
    EXPECT_TRUE(said.join(u'\n').contains(
        QStringLiteral("Záznam je schválený (výkaz práce): změnit nebo smazat ho smí jen uživatel s právem "
                       "schválení.")))
        << said.join(u'\n').toStdString();
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT CAST(ROUND(POCET_HODIN * 1440) AS INTEGER) FROM VPR_WORKREPORTS "
                                    "WHERE ID_VPR_VYKAZ_M_P = %1")
                         .arg(id)),
        QStringLiteral("480"));
    SaveArtifact(*window, QStringLiteral("road-monthly-form-approved.png"));
    Close(form);
}

// A list deletes through its register's own delete, as the editor does: NOVAK deletes his own work
// record with Ctrl+Del and is told why an approved one stays; the payment types, which the system
// fills itself, offer no deletion even to the administrator.
TEST_F(AgendaRoad, AWorkerDeletesHisOwnRecordFromTheListAndTheSystemsCodeListsOfferNoDeletion)
{
    const auto newRecord = [](const char* text) {
        FirebirdServer::Shared().Execute(
            Demo,
            {QStringLiteral("INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, "
                            "ID_UTVARU, POPIS) SELECT O.ID, P.ID, P.DATE_FROM, 0.25, U.ID, '%1' FROM "
                            "GLO_OSOBY_VSECHNY O, SYS$PERIODS P, GLO_UTVARY U WHERE O.USER_NAME = 'NOVAK' "
                            "AND CURRENT_DATE BETWEEN P.DATE_FROM AND P.DATE_TO AND U.KOD = 'VYR'")
                 .arg(QLatin1String(text))});
        return Stored(Demo, QStringLiteral("SELECT ID FROM VPR_WORKREPORTS WHERE POPIS = '%1'")
                                .arg(QLatin1String(text)))
            .toInt();
    };
    const int own = newRecord("Ke smazani");
    const int approved = newRecord("Schvaleny");
    ASSERT_GT(own, 0);
    ASSERT_GT(approved, 0);
    FirebirdServer::Shared().Execute(
        Demo, {QStringLiteral("UPDATE VPR_WORKREPORTS SET SCHVALENO = 1 WHERE ID = %1").arg(approved)});

    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    const auto deleteRow = [&](int id) {
        EXPECT_TRUE(list->LocateRecord(id)) << id;
        FocusOn(list->Grid()->View());
        DialogAnswers yes;
        QTest::keyClick(Focused(), Qt::Key_Delete, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return yes.texts + shown.texts;
    };
    EXPECT_EQ(deleteRow(own), QStringList{QStringLiteral("Smazat označený záznam?")});
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT COUNT(*) FROM VPR_WORKREPORTS WHERE ID = %1").arg(own)),
              QStringLiteral("0"));
    const QString refusal = deleteRow(approved).join(u'\n');
    EXPECT_TRUE(refusal.contains(QStringLiteral("Záznam je schválený"))) << refusal.toStdString();
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT COUNT(*) FROM VPR_WORKREPORTS WHERE ID = %1").arg(approved)),
        QStringLiteral("1"));
    // Approving is a manager's: the list offers it to him only.
    FocusOn(list->Grid()->View());
    list->UpdateActions();
    auto* approve = list->findChild<QAction*>(QStringLiteral("actSetStateToConfirmed"));
    ASSERT_NE(approve, nullptr);
    EXPECT_FALSE(approve->isEnabled());
    TearDown();
    shown.texts.clear();

    Start(QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword());
    ASSERT_FALSE(HasFatalFailure());
    TrpsGridForm* types = OpenList("telefony", "TTelGridTypyUhrad");
    ASSERT_NE(types, nullptr);
    ASSERT_GT(types->Grid()->RecordCount(), 0);
    FocusOn(types->Grid()->View());
    types->UpdateActions();
    EXPECT_FALSE(types->actDeleteRecord->isEnabled());
}

// Every list of the main menu deletes through its register's own delete, a procedure of the
// database that users may run; a list of a register without one offers no deletion.
TEST_F(AgendaRoad, EveryListDeletesThroughItsRegistersOwnDelete)
{
    Start(QStringLiteral("SYSDBA"), FirebirdServer::Shared().AdminPassword());
    ASSERT_FALSE(HasFatalFailure());
    QStringList wrong;
    for (QAction* item : ModuleItems()) {
        DialogAnswers answers;
        item->trigger();
        auto* list = qobject_cast<TrpsGridForm*>(Front());
        if (!list)
            continue;
        const TrpsGridProperties& properties = *list->GridProperties();
        const QString procedure = properties.DeleteProcedure;
        if (!procedure.isEmpty() &&
            Stored(Demo,
                   QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'USERS' AND "
                                  "RDB$PRIVILEGE = 'X' AND RDB$RELATION_NAME = '%1'")
                       .arg(procedure.toUpper())) != QLatin1String("1"))
            wrong << procedure;
        if (procedure.isEmpty()) {
            FocusOn(list->Grid()->View());
            list->UpdateActions();
            if (list->actDeleteRecord->isEnabled())
                wrong << QLatin1String(list->metaObject()->className());
        }
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(wrong, QStringList());
}

// A worker deletes a region that municipalities use: the error box says why under the list's own
// text, the refused record and an empty line, each on a line of its own, and the region stays.
TEST_F(AgendaRoad, AWorkerDeletingARegionInUseReadsWhyOnLinesOfTheirOwn)
{
    // The error box itself, as the worker sees it.
    SetErrorDisplay({});
    TrpsGridForm* list = OpenAsWorker("globalni", "TGloGridKraje");
    ASSERT_NE(list, nullptr);
    const QString prague =
        Stored(Demo, QStringLiteral("SELECT ID FROM GLO_KRAJE WHERE NAZEV = 'Hlavní město Praha'"));
    ASSERT_TRUE(list->LocateRecord(prague.toInt())) << prague.toStdString();
    BringToFront(list->Grid()->View());
    FocusOn(list->Grid()->View());
    DialogAnswers answers;
    QTest::keyClick(list->Grid()->View(), Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.texts,
              (QStringList{QStringLiteral("Smazat označený záznam?"),
                           QStringLiteral("Nepodařilo se smazat záznamy!\nZáznam \"Hlavní město "
                                          "Praha\" nelze smazat.\n\nZáznam je využíván v "
                                          "tabulce \"GLO_OBCE\"!")}));
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT NAZEV FROM GLO_KRAJE WHERE ID = %1").arg(prague)),
              QStringLiteral("Hlavní město Praha"));
}

// What a worker starts goes to the log, whichever way he starts it: the item of the main menu
// that opens a list, the list's tool-bar button and its key.
TEST_F(AgendaRoad, EveryActionAWorkerStartsIsWrittenToTheLog)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    TacLogger* logger = host->Centre()->DefaultLogger();
    ASSERT_NE(logger, nullptr);
    QStringList logged;
    logger->OnChangeText = [&logged](QObject*, const QString& text) { logged << text; };
    const auto detached = qScopeGuard([logger] { logger->OnChangeText = nullptr; });
    const auto started = [&logged](const QAction* action) {
        const QString line = QStringLiteral("Byla spuštěna akce \"%1\" [%2].")
                                 .arg(kis::test::PlainCaption(*action), action->objectName());
        return logged.filter(line).size();
    };

    TrpsGridForm* list = OpenList("globalni", "TGloGridKraje");
    ASSERT_NE(list, nullptr);
    const QAction* item = MenuItem("globalni", "TGloGridKraje");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(started(item), 1) << logged.join(QString()).toStdString();

    auto* refresh = list->findChild<QAction*>(QStringLiteral("actRefresh"));
    ASSERT_NE(refresh, nullptr);
    QToolButton* button = nullptr;
    for (QToolBar* bar : list->findChildren<QToolBar*>())
        if (auto* shown = qobject_cast<QToolButton*>(bar->widgetForAction(refresh));
            shown && shown->isVisible())
            button = shown;
    ASSERT_NE(button, nullptr);
    BringToFront(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(started(refresh), 1) << logged.join(QString()).toStdString();

    FocusOn(list->Grid()->View());
    QTest::keyClick(list->Grid()->View(), Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(started(refresh), 2) << logged.join(QString()).toStdString();
}

// The manager, who works with every worker's records, opens "Výkaz práce": his worker filter
// offers every worker whose records the list shows, one who is no employee of the company too;
// picked by the keys, the worker's record shows, and "Schváleno..." asks in its own words.
TEST_F(AgendaRoad, TheManagersWorkerFilterOffersEveryWorkerAndApprovalAsksInItsOwnWords)
{
    FirebirdServer& server = FirebirdServer::Shared();
    const QString managerPassword = QStringLiteral("Heslo-Vedouci");
    server.CreateUser(QStringLiteral("VEDOUCI"), managerPassword);
    server.Execute(Settings, {QStringLiteral("GRANT USERS TO VEDOUCI")});
    server.Execute(
        Demo,
        {QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, JMENO, USER_NAME, PRACOVNIK, KMENOVY) "
                        "VALUES ('Vedoucí', 'Marek', 'VEDOUCI', 1, 1)"),
         QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, JMENO, PRACOVNIK, KMENOVY) "
                        "VALUES ('Dlouhý', 'Karel', 1, 0)"),
         QStringLiteral(
             "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, ID_UTVARU, "
             "ID_POLOZKY_UTVARU, POPIS) "
             "SELECT O.ID, P.ID, CURRENT_DATE, 0.25, U.ID, I.ID, 'Oprava střechy' "
             "FROM GLO_OSOBY_VSECHNY O, SYS$PERIODS P, GLO_UTVARY U, GLO_POLOZKY_UTVARU I "
             "WHERE O.PRIJMENI = 'Dlouhý' AND CURRENT_DATE BETWEEN P.DATE_FROM AND P.DATE_TO "
             "AND U.KOD STARTING WITH 'VYR' AND I.ID_GLO_UTVARY = U.ID ROWS 1"),
         // Who acts for others: the rights administration's grant of the module to the manager.
         QStringLiteral(
             "EXECUTE BLOCK AS DECLARE R INTEGER; BEGIN "
             "SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.WORKREPORTS' INTO R; "
             "EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(R, 'VEDOUCI', NULL, '-1', '0'); END")});

    Start(QStringLiteral("VEDOUCI"), managerPassword);
    TrpsGridForm* list = OpenList("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    auto* workers = list->findChild<QComboBox*>(QStringLiteral("cmb_pracovnik"));
    ASSERT_NE(workers, nullptr);
    ASSERT_TRUE(workers->isEnabled());
    QStringList offered;
    for (int i = 0; i < workers->count(); ++i)
        offered << workers->itemText(i);
    EXPECT_TRUE(offered.contains(QStringLiteral("Dlouhý Karel"))) << offered.join(u'|').toStdString();

    // The list of the combo opened with a click, the worker found by his first letters.
    ClickInto(workers);
    QAbstractItemView* items = workers->view();
    ASSERT_TRUE(items->isVisible());
    QTest::keyClicks(items, QStringLiteral("Dl"));
    QTest::keyClick(items, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(workers->currentText(), QStringLiteral("Dlouhý Karel"));
    list->FetchAllRows();
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->GetCurrentDataSet()->FieldByName(QStringLiteral("POPIS")).AsString(),
              QStringLiteral("Oprava střechy"));

    FocusOn(list->Grid()->View());
    QTest::keyClick(list->Grid()->View(), Qt::Key_A, Qt::ControlModifier);
    list->UpdateActions();
    EXPECT_EQ(Click(list, "actSetStateToConfirmed"),
              QStringList{QStringLiteral("Nastavit 1 označeným záznamům \"Schváleno\"?")});
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT SCHVALENO FROM VPR_WORKREPORTS WHERE POPIS = 'Oprava střechy'")),
        QStringLiteral("1"));
}

// A working-time pattern: its length typed with a decimal comma is booked to the nearest half hour
// and steps by half hours; a day of its schedule is chosen from the days of the week, Monday first.
// A worker's assignment of a pattern names him in its caption.
TEST_F(AgendaRoad, AWorkerTypesAWorkingTimePatternOfHalfHours)
{
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridPracovniDoba");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Pracovní doba pracovníků"));
    TrpsEditForm* pattern = NewRecord(*list);
    ASSERT_NE(pattern, nullptr);
    Type(Control<QWidget>(pattern, "edNazev"), QStringLiteral("Zkraceny uvazek"));
    QWidget* length = Control<QWidget>(pattern, "sePracovniDoba");
    Type(length, QStringLiteral("7,8"));
    EXPECT_EQ(TextOf(pattern, "sePracovniDoba"), QStringLiteral("8,00"));
    // The arrow steps by a half hour, Page Down by an hour.
    ClickInto(length);
    QTest::keyClick(Focused(), Qt::Key_Up);
    EXPECT_EQ(TextOf(pattern, "sePracovniDoba"), QStringLiteral("8,50"));
    QTest::keyClick(Focused(), Qt::Key_PageDown);
    EXPECT_EQ(TextOf(pattern, "sePracovniDoba"), QStringLiteral("7,50"));
    Type(length, QStringLiteral("7,8"));
    EXPECT_EQ(Click(pattern, "actSaveRecord"), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = pattern->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT PRACOVNI_DOBA FROM VPR_PRACOVNI_DOBA WHERE ID = %1").arg(id)),
        QStringLiteral("8"));

    kis::ui::Grid* days = GridWith(pattern, QStringLiteral("DEN_V_TYDNU"));
    ASSERT_NE(days, nullptr);
    FocusOn(days->View());
    Click(pattern, "actNewDetailRecord");
    const int row = days->FocusedSourceRow();
    kis::ui::LookupCombo* day = OpenCellList(*days, row, QStringLiteral("DEN_V_TYDNU"));
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(day->ListRowCount(), 7);
    EXPECT_EQ(day->ListValue(0, QStringLiteral("NAZEV_DNU")).toString(), QStringLiteral("pondělí"));
    EXPECT_EQ(day->ListValue(6, QStringLiteral("NAZEV_DNU")).toString(), QStringLiteral("neděle"));
    Choose(day, QStringLiteral("st"));
    QTest::keyClick(day->Combo(), Qt::Key_Return);
    QCoreApplication::processEvents();
    TypeCell(*days, row, QStringLiteral("PRICHOD_OD"), QStringLiteral("7:00"));
    TypeCell(*days, row, QStringLiteral("PRICHOD_DO"), QStringLiteral("8:30"));
    TypeCell(*days, row, QStringLiteral("ODCHOD_OD"), QStringLiteral("15:00"));
    TypeCell(*days, row, QStringLiteral("ODCHOD_DO"), QStringLiteral("16:30"));
    EXPECT_EQ(Click(pattern, "actSaveDetailRecord"), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT DEN_V_TYDNU || ' ' || SUBSTRING(CAST(PRICHOD_OD AS VARCHAR(13)) "
                                    "FROM 1 FOR 5) || '-' || SUBSTRING(CAST(ODCHOD_DO AS VARCHAR(13)) FROM 1 "
                                    "FOR 5) FROM VPR_PRACOVNI_DOBA_DET WHERE ID_VPR_PRACOVNI_DOBA = %1")
                         .arg(id)),
        QStringLiteral("4 07:00-16:30"));
    EXPECT_EQ(CellText(*days, row, QStringLiteral("DEN_V_TYDNU")), QStringLiteral("středa"));
    SaveArtifact(*window, QStringLiteral("road-working-time-pattern.png"));
    Close(pattern);

    TrpsGridForm* assignments = OpenList("workreports", "TVprGridPracovniDobaPracovniku");
    ASSERT_NE(assignments, nullptr);
    TrpsEditForm* assignment = NewRecord(*assignments);
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->windowTitle(), QStringLiteral("  Pracovní doba pracovníků  [Novák Petr]"));
    // The captions' Alt letters are the window's to give.
    QStringList captions;
    for (const char* label : {"lblPracovnik", "lblPracDobaOd", "lblPracDoba"})
        captions << kis::ui::PlainCaption(Control<QLabel>(assignment, label)->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Pracovník:"), QStringLiteral("Pracovní doba od:"),
                                     QStringLiteral("Typ pracovní doby:")}));
    SaveArtifact(*window, QStringLiteral("road-working-time-assignment.png"));
    Close(assignment);
}

// The editors of the workers' rates, favourites and bonuses name their fields in the registers' own
// words, the bonus in its two groups; so does the editor of an activity of the on-line window.
TEST_F(AgendaRoad, TheWorkReportRegistersNameTheirFieldsInTheirOwnWords)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        const char* List;
        QString Title;
        const char* Label;
        QString Caption, Group;
    } fields[] = {{"TVprGridSazbyPracovniku",
                   QStringLiteral(" Sazby pracovníků"),
                   "lblSazba",
                   QStringLiteral("&Hodinová sazba:"),
                   {}},
                  {"TVprGridPrislusnostPracovniku",
                   QStringLiteral(" Příslušnost pracovníků"),
                   "lblPolozka",
                   QStringLiteral("Pol&ožka útvaru:"),
                   {}},
                  {"TVprGridCinnostiOblibene",
                   QStringLiteral("Moje oblíbené činnosti"),
                   "lblPolozka",
                   QStringLiteral("Pol&ožka:"),
                   {}},
                  {"TVprGridPremiePracovniku", QStringLiteral("Prémie pracovníků"), "lblPremie",
                   QStringLiteral("P&rémie:"), QStringLiteral("Prémie")},
                  {"TVprGridPremiePracovniku", QStringLiteral("Prémie pracovníků"), "lblSchvaleno",
                   QStringLiteral("Sc&hváleno:"), QStringLiteral("Informace o záznamu")}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.Label);
        TrpsGridForm* list = OpenList("workreports", field.List);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), field.Title);
        TrpsEditForm* editor = NewRecord(*list);
        ASSERT_NE(editor, nullptr);
        auto* label = Control<QLabel>(editor, field.Label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(kis::ui::PlainCaption(label->text()), kis::ui::PlainCaption(field.Caption));
        auto* group = qobject_cast<QGroupBox*>(label->parentWidget());
        EXPECT_EQ(group ? group->title() : QString(), field.Group);
        if (!field.Group.isEmpty())
            SaveArtifact(*window, QStringLiteral("road-bonus-editor.png"));
        Close(editor);
        list->close();
    }

    QWidget* online = OpenFromMenu("workreports", "TVprFrmOnLinePracovnik");
    ASSERT_NE(online, nullptr);
    auto* activities = Control<kis::ui::Grid>(online, "grdStopky");
    ASSERT_NE(activities, nullptr);
    BringToFront(activities->View());
    FocusOn(activities->View());
    QCoreApplication::processEvents();
    auto* newActivity = online->findChild<QAction*>(QStringLiteral("actNewActivity"));
    ASSERT_TRUE(newActivity && newActivity->isEnabled());
    QTest::keyClick(activities->View(), Qt::Key_Insert);
    auto* activity = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(activity, nullptr);
    auto* item = Control<QLabel>(activity, "lblPolozka");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(kis::ui::PlainCaption(item->text()), QStringLiteral("Položka:"));
    Close(activity);

    // Shift+Ctrl+F1 names the stopwatch window and its class.
    FocusOn(activities->View());
    DialogAnswers told;
    QTest::keyClick(activities->View(), Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(told.texts, QStringList{QStringLiteral("VprFrmOnLinePracovnik (TVprFrmOnLinePracovnik)")});
    EXPECT_EQ(shown.texts, QStringList());
}

// The trips, the machine entries and the expenses are listed by the period chosen on the list's tool
// bar, and times show as hours and minutes; the logbook forms are listed by the book captioned so.
TEST_F(AgendaRoad, TheVehicleAndMachineListsOfferTheirPeriodAndBook)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    const QString period =
        QStringLiteral("(SELECT FIRST 1 ID FROM SYS$PERIODS WHERE %1 BETWEEN DATE_FROM AND DATE_TO)");
    const struct
    {
        const char* Module;
        const char* List;
        const char* Table;
        const char* Field;
        const char* Shown; // the text of the field of a row of the demo data
    } lists[] = {{"vehiclelog", "TVvoGridKnihyJizd", "VVO_CESTY", "CAS_OD", "07:30"},
                 {"machinelog", "TVstGridMachinelog", "VST_VYKAZ_STROJU", "CAS_OD", "07:00"},
                 {"vehiclelog", "TVvoGridVydaje", "VVO_VYDAJE", "DATUM", "17:00"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.List);
        TrpsGridForm* list = OpenList(l.Module, l.List);
        ASSERT_NE(list, nullptr);
        auto* periods = list->findChild<TrpsPeriodsComboBox*>(QStringLiteral("cbPeriods"));
        ASSERT_NE(periods, nullptr);
        ASSERT_TRUE(periods->isVisible());
        const auto count = [&](const QString& condition) {
            return Stored(Demo, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                    .arg(QLatin1String(l.Table), condition))
                .toInt();
        };
        // This year's period to begin with, then last year's and every one, chosen with the keys.
        const QString thisYear = period.arg(QStringLiteral("CURRENT_DATE"));
        const QString lastYear = period.arg(QStringLiteral("DATEADD(-1 YEAR TO CURRENT_DATE)"));
        EXPECT_EQ(list->RecordCount(), count(QStringLiteral("ID_OBDOBI = ") + thisYear));
        ClickInto(periods);
        const auto choose = [periods](int index) {
            while (periods->currentIndex() < index)
                QTest::keyClick(periods, Qt::Key_Down);
            while (periods->currentIndex() > index)
                QTest::keyClick(periods, Qt::Key_Up);
        };
        const int last = Stored(Demo, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(lastYear)).toInt();
        ASSERT_GT(periods->findData(last), 0);
        choose(periods->findData(last));
        EXPECT_EQ(list->RecordCount(), count(QStringLiteral("ID_OBDOBI = ") + lastYear));
        choose(0);
        EXPECT_EQ(list->RecordCount(), count(QStringLiteral("1 = 1")));
        QStringList texts;
        for (int row = 0; row < list->RecordCount(); ++row)
            texts << CellText(*list->Grid(), row, QLatin1String(l.Field));
        texts = texts.filter(QLatin1String(l.Shown));
        ASSERT_FALSE(texts.isEmpty());
        // Whole, in the list as it opens.
        const kis::ui::GridView* rows = list->Grid()->View();
        EXPECT_GT(rows->columnWidth(list->Grid()->ColumnOfField(QLatin1String(l.Field))),
                  rows->fontMetrics().horizontalAdvance(texts.first()))
            << texts.first().toStdString();
        SaveArtifact(*window, QStringLiteral("road-periods-%1.png").arg(QLatin1String(l.List)));
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TrpsGridForm* forms = OpenList("vehiclelog", "TVvoGridFormulare");
    ASSERT_NE(forms, nullptr);
    auto* books = forms->findChild<TrpsSystemBarComboBox*>(QStringLiteral("cbBooks"));
    ASSERT_NE(books, nullptr);
    QLabel* caption = nullptr;
    for (auto* label : books->Combo()->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == books->Combo())
            caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(kis::ui::PlainCaption(caption->text()), QStringLiteral("Kniha:"));
    EXPECT_FALSE(kis::ui::MnemonicOf(caption->text()).isNull()) << caption->text().toStdString();
    SaveArtifact(*window, QStringLiteral("road-book-combo.png"));
    forms->close();
}

// A work record of 6:15 hours reaches the balance as 6:15 hours of its side's cost type, and its
// agenda's group sums cost, revenue and balance in the group's row.
TEST_F(AgendaRoad, TheBalanceShowsAWorkRecordsHoursAndItsCostType)
{
    FirebirdServer::Shared().Execute(
        Demo, {QStringLiteral(
                  "INSERT INTO VPR_SAZBY (ID_PRACOVNIKA, SAZBA_OD, SAZBA) SELECT ID, DATE '2020-01-01', "
                  "200 FROM GLO_OSOBY_VSECHNY WHERE USER_NAME = 'NOVAK'")});
    TrpsGridForm* records = OpenAsWorker("workreports", "TVprGridWorkreports");
    ASSERT_NE(records, nullptr);
    TrpsEditForm* record = NewRecord(*records);
    ASSERT_NE(record, nullptr);
    Choose(Control<kis::ui::LookupCombo>(record, "cbUtvar"), QStringLiteral("VYR"));
    Type(Control<QWidget>(record, "edPopis"), QStringLiteral("Serizeni stroje"));
    Type(Control<QWidget>(record, "edPocetHodin"), QStringLiteral("6:15"));
    const int id = SaveNew(*record);
    ASSERT_GT(id, 0);
    Close(record);
    records->close();

    QWidget* balance = OpenFromMenu("bilance", "TBilGridBilance");
    ASSERT_NE(balance, nullptr);
    window->MdiArea()->activeSubWindow()->showMaximized();
    auto* grid = balance->findChild<kis::ui::Grid*>(QStringLiteral("Grid"));
    ASSERT_NE(grid, nullptr);
    FocusOn(grid->View());
    QTest::keyClick(grid->View(), Qt::Key_F3);
    QCoreApplication::processEvents();
    int row = -1;
    for (int r = 0; r < grid->RecordCount() && row < 0; ++r)
        if (grid->CellValue(r, grid->ColumnOfField(QStringLiteral("ID_AGENDY"))).toInt() == 1 &&
            grid->CellValue(r, grid->ColumnOfField(QStringLiteral("ID"))).toInt() == id)
            row = r;
    ASSERT_GE(row, 0) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(CellText(*grid, row, QStringLiteral("POCET_MJ")), QStringLiteral("6:15"));
    EXPECT_EQ(CellText(*grid, row, QStringLiteral("TYP")), QStringLiteral("Přímé náklady"));
    // Grouped by the agenda, as the header dropped on the group box groups it.
    // Grouped by the agenda, as the header dropped on the group box groups it: the worker's records
    // cost his rate for their hours.
    const QString cost =
        Stored(Demo, QStringLiteral("SELECT SUM(CAST(W.POCET_HODIN * 24 * 200 AS NUMERIC(18,2))) FROM "
                                    "VPR_WORKREPORTS W JOIN GLO_OSOBY_VSECHNY O ON O.ID = W.ID_PRACOVNIKA "
                                    "WHERE O.USER_NAME = 'NOVAK'"));
    const QString plain = QString::number(cost.toDouble(), 'g', 15).replace(u'.', u',');
    grid->SetGrouping({{grid->ColumnOfField(QStringLiteral("ID_AGENDY")), Qt::AscendingOrder}});
    QStringList groups;
    for (int g = 0; g < grid->GroupModel()->rowCount(); ++g)
        groups << grid->GroupModel()->index(g, 0).data().toString();
    EXPECT_TRUE(groups.contains(
        QStringLiteral("Agenda: Výkaz práce (Náklad = %1 Kč, Výnos = 0 Kč, Bilance = -%1 Kč)").arg(plain)))
        << groups.join(u'\n').toStdString();
    grid->ExpandAll();
    SaveArtifact(*window, QStringLiteral("road-balance.png"));
    balance->close();
}

// The overview of units and items as a worker opens it: each unit and item by its code and name,
// the record states by their names for who shows their columns, and no key opens a record.
TEST_F(AgendaRoad, TheOverviewOfUnitsAndItemsShowsThemByCodeAndNameAndOpensNothing)
{
    TrpsGridForm* overview = OpenAsWorker("globalni", "TGloGridSeznamUtvaruAPolozek");
    ASSERT_NE(overview, nullptr);
    kis::ui::Grid& grid = *overview->Grid();
    QStringList captions;
    for (const int column : grid.VisualOrder())
        if (grid.ColumnVisible(column))
            captions << grid.Column(column).Title();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Útvar"), QStringLiteral("Zahájení"), QStringLiteral("Ukončení"),
                           QStringLiteral("Položka útvaru"), QStringLiteral("Ukončení položky"),
                           QStringLiteral("Popis položky"), QStringLiteral("Druh položky"),
                           QStringLiteral("Vedoucí útvaru"), QStringLiteral("Odpovědné osoby útvaru")}));
    int row = -1;
    for (int r = 0; r < grid.RecordCount() && row < 0; ++r)
        if (grid.CellValue(r, grid.ColumnOfField(QStringLiteral("GPU_KOD"))).toString() ==
            QLatin1String("Z2024-01"))
            row = r;
    ASSERT_GE(row, 0) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(CellText(grid, row, QStringLiteral("GU_ID")), QStringLiteral("VYR - Výroba"));
    EXPECT_EQ(CellText(grid, row, QStringLiteral("GPU_ID")),
              QStringLiteral("Z2024-01 - Soustruh SV 18 pro Strojírny Hranice"));
    EXPECT_EQ(CellText(grid, row, QStringLiteral("GPU_DRUH")), QStringLiteral("ZAK - Zakázka"));
    grid.SetColumnVisible(grid.ColumnOfField(QStringLiteral("GPU_STAV_ZAZNAMU")), true);
    EXPECT_EQ(CellText(grid, row, QStringLiteral("GPU_STAV_ZAZNAMU")), QStringLiteral("Zařazeno"));
    SaveArtifact(*window, QStringLiteral("road-units-overview.png"));

    for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_F2}) {
        BringToFront(grid.View());
        FocusOn(grid.View());
        QTest::keyClick(grid.View(), key);
        EXPECT_EQ(Front(), overview) << key;
    }
    EXPECT_EQ(shown.texts, QStringList());
    overview->close();
}

// The balance's menus hold the window's actions as a user looks for them: the moves, printing,
// copying and exports under "Editace", the view's switches and its three choices of group footers,
// sums and filter bar under "Zobrazení"; the choices come back when the window opens again, and the
// moves are offered only where there is somewhere to go.
TEST_F(AgendaRoad, TheBalancesMenusOfferItsActionsAndKeepTheViewsChoices)
{
    for (int daysBack : {1, 2})
        FirebirdServer::Shared().Execute(
            Demo,
            {QStringLiteral(
                 "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, ID_UTVARU, "
                 "ID_POLOZKY_UTVARU, POPIS, ID_ZDROJE) SELECT O.ID, (SELECT MIN(ID) FROM SYS$PERIODS WHERE "
                 "DATE_FROM <= CURRENT_DATE AND DATE_TO >= CURRENT_DATE), CURRENT_DATE - %1, "
                 "CAST(2 AS DOUBLE PRECISION) / 24, U.ID, (SELECT MIN(P.ID) FROM GLO_POLOZKY_UTVARU P "
                 "WHERE P.ID_GLO_UTVARY = U.ID), 'Navigace', 5 FROM GLO_OSOBY_VSECHNY O, GLO_UTVARY U "
                 "WHERE O.USER_NAME = 'NOVAK' AND U.KOD = 'VYR'")
                 .arg(daysBack)});
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* balance = OpenFromMenu("bilance", "TBilGridBilance");
    ASSERT_NE(balance, nullptr);
    // The names of a menu's items in order, "-" for a line between groups.
    const auto items = [&](const char* menu) {
        QStringList names;
        auto* found = balance->findChild<QMenu*>(QLatin1String(menu));
        EXPECT_NE(found, nullptr) << menu;
        for (QAction* action : found ? found->actions() : QList<QAction*>())
            names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names.join(u' ');
    };
    EXPECT_EQ(
        items("siEditace"),
        QStringLiteral("acApplyFilter - actOpenEditData actOpenViewData actOpenBilModuleData - actRefresh - "
                       "actFirstRecord actPreviousRecord actNextRecord actLastRecord - actPrint "
                       "actPrintPreview - siCopy siExport - actExit"));
    EXPECT_EQ(items("siCopy"), QStringLiteral("actCopyCellValue actCopySelectedData actCopyAllData"));
    EXPECT_EQ(items("siExport"),
              QStringLiteral("actExportToTXT actExportToHTML actExportToXLS actExportToXML"));
    EXPECT_TRUE(
        items("siZobrazeni")
            .startsWith(QStringLiteral("actGroupPanel actColumnFilters actFooter actAutoColumnWidth - "
                                       "actManageColumns - siFooterGroups siSumarizace siFiltr")))
        << items("siZobrazeni").toStdString();
    EXPECT_EQ(items("siFooterGroups"), QStringLiteral("actPSNever actPSAlways actPSEpanded"));
    EXPECT_EQ(items("siSumarizace"), QStringLiteral("actSumarizationAll actSumarizationSelected"));
    EXPECT_EQ(items("siFiltr"), QStringLiteral("actFPNonEmpty actFPAlways"));
    const auto action = [&](const char* name) {
        auto* found = balance->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    EXPECT_EQ(kis::test::PlainCaption(*action("actFPAlways")), QStringLiteral("Vždy"));
    EXPECT_EQ(kis::test::PlainCaption(*action("actSumarizationAll")), QStringLiteral("Pro všechny řádky"));
    EXPECT_TRUE(action("actSumarizationAll")->isChecked());

    // The rows loaded with F3; the moves follow the focused row.
    auto* grid = balance->findChild<kis::ui::Grid*>(QStringLiteral("Grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(action("actFirstRecord")->isEnabled());
    FocusOn(grid->View());
    QTest::keyClick(grid->View(), Qt::Key_F3);
    QCoreApplication::processEvents();
    ASSERT_GE(grid->RecordCount(), 2) << shown.texts.join(u'\n').toStdString();
    // At the size it opens at on this screen every button of its bars shows, the filter panel's too,
    // which Tab reaches from the filter's name; the columns show their captions whole.
    EXPECT_EQ(UnseenBarControls(balance), QStringList());
    for (const char* field :
         {"ID_AGENDY", "STRANA", "TYP", "DATUM", "POLOZKA_UTVARU", "POCET_MJ", "MJ_KOD", "CELKOVA_CASTKA"})
        EXPECT_TRUE(CaptionWhole(*grid, field));
    auto* filterBar = balance->findChild<kis::ui::FlowToolBar*>(QStringLiteral("BarDockControl"));
    ASSERT_NE(filterBar, nullptr);
    FocusOn(balance->findChild<QComboBox*>(QStringLiteral("FFilterCombo")));
    EXPECT_TRUE(TabReaches(filterBar->ButtonOf(action("actLoadFilterFromFile"))));
    FocusOn(grid->View());
    QTest::keyClick(grid->View(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_FALSE(action("actFirstRecord")->isEnabled());
    EXPECT_FALSE(action("actPreviousRecord")->isEnabled());
    EXPECT_TRUE(action("actNextRecord")->isEnabled());
    EXPECT_TRUE(action("actCopyCellValue")->isEnabled());
    QTest::keyClick(grid->View(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(action("actPreviousRecord")->isEnabled());
    EXPECT_FALSE(action("actLastRecord")->isEnabled());
    EXPECT_FALSE(action("actExpandGroups")->isEnabled());
    // Ctrl let go, as the user's hand leaves it (a window opened with Ctrl held skips its settings).
    QTest::keyClick(grid->View(), Qt::Key_Control);

    // The user's choices as he clicks them in the menus.
    action("actFPAlways")->trigger();
    action("actPSEpanded")->trigger();
    action("actSumarizationSelected")->trigger();
    EXPECT_TRUE(grid->FilterBar()->isVisible());
    EXPECT_FALSE(action("actSumarizationAll")->isChecked());
    EXPECT_EQ(grid->GroupFooter(), kis::ui::GroupFooterMode::WhenExpanded);
    SaveArtifact(*window, QStringLiteral("road-balance-menus.png"));
    // Closed with its window's close button: the window keeps the choices in the user's settings.
    window->MdiArea()->activeSubWindow()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    balance = OpenFromMenu("bilance", "TBilGridBilance");
    ASSERT_NE(balance, nullptr);
    grid = balance->findChild<kis::ui::Grid*>(QStringLiteral("Grid"));
    EXPECT_TRUE(action("actFPAlways")->isChecked());
    EXPECT_FALSE(action("actFPNonEmpty")->isChecked());
    EXPECT_TRUE(action("actPSEpanded")->isChecked());
    EXPECT_TRUE(action("actSumarizationSelected")->isChecked());
    EXPECT_EQ(grid->FilterPanel(), kis::ui::FilterPanelMode::Always);
    EXPECT_EQ(grid->GroupFooter(), kis::ui::GroupFooterMode::WhenExpanded);
    balance->close();
}

// A shop customer's page "Distributor" shows the distributor's code, which comes with the account
// and cannot be typed over, and the commission in per cent.
TEST_F(AgendaRoad, ACustomersDistributorCodeIsShownOnlyAndTheCommissionIsInPerCent)
{
    TrpsGridForm* customers = OpenAsWorker("tradelinks", "TObvGridUzivatele");
    ASSERT_NE(customers, nullptr);
    TrpsEditForm* customer = NewRecord(*customers);
    ASSERT_NE(customer, nullptr);
    auto* pages = customer->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (int page = 0; page < pages->count(); ++page)
        if (pages->tabText(page) == QStringLiteral("&Distributor"))
            pages->setCurrentIndex(page);
    auto* code = Control<QLineEdit>(customer, "edKOD_DISTRIBUTORA");
    ASSERT_NE(code, nullptr);
    ClickInto(code);
    QTest::keyClicks(code, QStringLiteral("D1"));
    EXPECT_EQ(code->text(), QString());
    EXPECT_EQ(Control<QLabel>(customer, "lblPROVIZE")->text(), QStringLiteral("&Provize:"));
    auto* commission = Control<QDoubleSpinBox>(customer, "edPROVIZE");
    ASSERT_NE(commission, nullptr);
    Type(commission, QStringLiteral("12,5"));
    EXPECT_EQ(commission->text(), QStringLiteral("12,50 %"));
    SaveArtifact(*customer, QStringLiteral("road-customer-distributor.png"));
    Close(customer);
    customers->close();
}

// A shop customer's company, VAT number and fax typed into their edits are stored in their own
// columns, and the columns not touched keep what they held.
TEST_F(AgendaRoad, ACustomersCompanyNumbersAndFaxAreStoredInTheirOwnColumns)
{
    TrpsGridForm* customers = OpenAsWorker("tradelinks", "TObvGridUzivatele");
    ASSERT_NE(customers, nullptr);
    const int id =
        Stored(Demo, QStringLiteral("SELECT ID FROM OBV_UZIVATELE WHERE JMENO_UZIVATELE = 'stavby.morava'"))
            .toInt();
    TrpsEditForm* customer = OpenAgain(*customers, id);
    ASSERT_NE(customer, nullptr);
    Type(Control<QWidget>(customer, "edDIC"), QStringLiteral("CZ25123456"));
    Type(Control<QWidget>(customer, "edFAX"), QStringLiteral("+420585111223"));
    Type(Control<QWidget>(customer, "edNAZEV_FIRMY"), QStringLiteral("Stavby Morava a.s."));
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(
        Stored(Demo, QStringLiteral("SELECT TELEFON || '|' || ICO || '|' || DIC || '|' || NAZEV_FIRMY || "
                                    "'|' || FAX || '|' || E_MAIL FROM OBV_UZIVATELE WHERE ID = %1")
                         .arg(id)),
        QStringLiteral("+420585111222|25123456|CZ25123456|Stavby Morava a.s.|+420585111223|"
                       "nakup@stavby-morava.cz"));
    Close(customer);
    customers->close();
}

// The vehicles' list shows every column of a vehicle in its band: the vehicle and its model at
// first, the other bands waiting in the column chooser; the gearbox shows as a word.
TEST_F(AgendaRoad, TheVehicleListShowsItsColumnsInBands)
{
    FirebirdServer::Shared().Execute(
        Demo, {QStringLiteral("UPDATE VVO_VOZIDLA SET TYP_PREVODOVKY = 1 WHERE SPZ = '2T7 1180'")});
    TrpsGridForm* vehicles = OpenAsWorker("vehiclelog", "TVvoGridVozidla");
    ASSERT_NE(vehicles, nullptr);
    kis::ui::Grid* grid = vehicles->Grid();
    QStringList bands;
    for (const kis::ui::GridHeader::Band& band : grid->Header()->Bands())
        bands << band.Caption;
    EXPECT_EQ(bands.join(u','), QStringLiteral("Vozidlo,Model,Motor,Místa,Rozměry,Hmotnost,Pneumatiky,Euro,"
                                               "Spotřeba,Pořízení,Vyřazení,PHM,Vybavení,Čísla,Ostatní"));
    QStringList shown;
    for (int column : grid->VisualOrder())
        if (grid->ColumnVisible(column))
            shown << grid->Column(column).FieldName;
    EXPECT_EQ(shown.join(u','),
              QStringLiteral("SPZ,NAZEV,DRUH_VOZIDLA,RIDIC,TOVARNI_ZNACKA,MODEL,VYROBCE,BARVA"));
    // The gearbox's column shown as the column chooser shows it.
    const int gearbox = grid->ColumnOfField(QStringLiteral("TYP_PREVODOVKY"));
    ASSERT_GE(gearbox, 0);
    grid->SetColumnVisible(gearbox, true);
    int row = -1;
    for (int r = 0; r < grid->RecordCount() && row < 0; ++r)
        if (grid->CellValue(r, grid->ColumnOfField(QStringLiteral("SPZ"))).toString() ==
            QStringLiteral("2T7 1180"))
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(CellText(*grid, row, QStringLiteral("TYP_PREVODOVKY")), QStringLiteral("automatická"));
    SaveArtifact(*window, QStringLiteral("road-vehicle-bands.png"));
    vehicles->close();
}

// The configuration tool bar is hidden at first: the worker shows it from the list of tool bars in
// the view menu, which follows the view's sub-menus without a separator.
TEST_F(AgendaRoad, AWorkerShowsTheHiddenConfigurationBarFromTheViewMenu)
{
    TrpsGridForm* list = OpenAsWorker("globalni", "TGloGridObce");
    ASSERT_NE(list, nullptr);
    auto* configuration = list->findChild<QToolBar*>(QStringLiteral("Konfigurace"));
    ASSERT_NE(configuration, nullptr);
    EXPECT_FALSE(configuration->isVisible());

    auto* view = list->findChild<QMenu*>(QStringLiteral("siZobrazeni"));
    ASSERT_NE(view, nullptr);
    view->popup(list->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const QList<QAction*> items = view->actions();
    const auto toolBars = std::find_if(items.begin(), items.end(), [](const QAction* item) {
        return item->objectName() == QLatin1String("BarToolbarsListItem");
    });
    ASSERT_NE(toolBars, items.end());
    ASSERT_NE(toolBars, items.begin());
    EXPECT_EQ((*(toolBars - 1))->objectName(), QStringLiteral("siSumarizace"));
    ASSERT_TRUE((*toolBars)->isEnabled());
    QMenu* bars = (*toolBars)->menu();
    ASSERT_NE(bars, nullptr);
    view->setActiveAction(*toolBars);
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bars));
    QStringList shown;
    QAction* entry = nullptr;
    for (QAction* bar : bars->actions()) {
        shown << kis::test::PlainCaption(*bar) + (bar->isChecked() ? QStringLiteral(" +") : QString());
        if (kis::test::PlainCaption(*bar) == QLatin1String("Konfigurace"))
            entry = bar;
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Editace +"), QStringLiteral("Konfigurace"),
                                  QStringLiteral("Navigace +")}));
    ASSERT_NE(entry, nullptr);
    bars->setActiveAction(entry);
    QTest::keyClick(bars, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(configuration->isVisible());
    EXPECT_EQ(shown.size(), 3);
}

// A municipality's country picked from the countries' list: the button beside the country opens
// the list on the country chosen so far, Ctrl+Enter takes the focused one back into the editor.
TEST_F(AgendaRoad, AWorkerPicksAMunicipalitysCountryFromTheCountriesList)
{
    TrpsGridForm* list = OpenAsWorker("globalni", "TGloGridObce");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* editor = NewRecord(*list);
    ASSERT_NE(editor, nullptr);
    auto* country = Control<TrpsCustomGridLookup>(editor, "lcZeme");
    ASSERT_NE(country, nullptr);
    Choose(country, QStringLiteral("Rak"));
    const QVariant chosen = country->EditValue();

    QTest::mouseClick(country->Button(country->Properties()->GridButtonIndex()), Qt::LeftButton);
    auto* countries = qobject_cast<TrpsGridForm*>(Front());
    ASSERT_NE(countries, nullptr);
    EXPECT_STREQ(countries->metaObject()->className(), "TGloGridZeme");
    EXPECT_TRUE(countries->actSelectValues->isVisible());
    EXPECT_EQ(countries->GetCurrentRecordID(), chosen.toInt());
    QTest::keyClick(countries->Grid()->View(), Qt::Key_Home);
    if (countries->GetCurrentRecordID() == chosen.toInt())
        QTest::keyClick(countries->Grid()->View(), Qt::Key_End);
    const int picked = countries->GetCurrentRecordID();
    EXPECT_NE(picked, chosen.toInt());
    QTest::keyClick(countries->Grid()->View(), Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();

    EXPECT_EQ(Front(), editor);
    EXPECT_EQ(country->EditValue().toInt(), picked);
    EXPECT_EQ(country->DisplayText(),
              Stored(Demo, QStringLiteral("SELECT ZEME FROM GLO_ZEME WHERE ID = %1").arg(picked)));
    EXPECT_EQ(shown.texts, QStringList());
    Close(editor);
}

// Alt and the letters the menus underline lead to the work records; the list takes the keys on
// its grid, its tool bars show their boxes and Tab reaches them. A record is typed by the keys: a
// unit found by its first letters while its list is closed, the state chosen in its open list and
// saved from there with Ctrl+S. After Esc and "Ano" the editor is empty and takes the keys still.
TEST_F(AgendaRoad, AWorkerWorksTheWorkRecordsByTheKeysAlone)
{
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    ExpectLettersOfTheirOwn(*window->menuBar());
    TrpsGridForm* list = OpenByLetters("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list->GridTV());
    ExpectLettersOfTheirOwn(*list->GetMainMenuBar());
    // The main menu leaves the letters of the list's menus to them.
    QSet<QChar> mainLetters;
    for (const QAction* menu : window->menuBar()->actions())
        mainLetters << kis::ui::MnemonicOf(menu->text());
    for (const QAction* menu : list->GetMainMenuBar()->actions()) {
        const QChar letter = kis::ui::MnemonicOf(menu->text());
        EXPECT_TRUE(letter == kis::ui::MnemonicOf(QStringLiteral("&Nápověda")) ||
                    !mainLetters.contains(letter))
            << menu->text().toStdString();
    }
    auto* periods = Control<QWidget>(list, "cbPeriods");
    ASSERT_NE(periods, nullptr);
    EXPECT_TRUE(periods->isVisible());
    EXPECT_TRUE(TabReaches(periods));
    SaveArtifact(*window, QStringLiteral("road-work-records-by-keys.png"));

    FocusOn(list->GridTV());
    QTest::keyClick(Focused(), Qt::Key_Insert);
    auto* editor = qobject_cast<TrpsEditForm*>(Front());
    ASSERT_NE(editor, nullptr);
    auto* unit = Control<kis::ui::LookupCombo>(editor, "cbUtvar");
    ASSERT_TRUE(TabReaches(unit->Combo()));
    QTest::keyClicks(Focused(), QStringLiteral("vyr"));
    EXPECT_EQ(unit->DisplayText(), QStringLiteral("VYR - Výroba"));
    ASSERT_TRUE(TabReaches(Control<QWidget>(editor, "edPocetHodin")));
    QTest::keyClicks(Focused(), QStringLiteral("6,5"));
    auto* state = Control<QComboBox>(editor, "cbStavZaznamu");
    ASSERT_TRUE(TabReaches(state));
    QTest::keyClick(Focused(), Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(state->view()->isVisible());
    QTest::keyClick(state->view(), Qt::Key_Down);
    const QString chosen = state->view()->currentIndex().data().toString();
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    const int id = editor->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(state->currentText(), chosen);
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT STAV_ZAZNAMU || ' ' || CAST(ROUND(POCET_HODIN * 1440) AS "
                                          "INTEGER) FROM VPR_WORKREPORTS WHERE ID = %1")
                               .arg(id)),
              QStringLiteral("%1 390").arg(state->currentData().toInt()));

    QTest::keyClick(Focused(), Qt::Key_Insert);
    ASSERT_TRUE(TabReaches(Control<QWidget>(editor, "edPopis")));
    QTest::keyClicks(Focused(), QStringLiteral("Montaz"));
    {
        DialogAnswers yes;
        QTest::keyClick(Focused(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(yes.texts, QStringList{QStringLiteral("Zrušit provedené změny záznamu?")});
    }
    // The box has gone: the keys are in the editor again, which starts the next record.
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(editor->isAncestorOf(keys));
    EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Browse);
    QTest::keyClick(keys, Qt::Key_Insert);
    EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Insert);
    Close(editor);

    // The persons' type box shows its whole text.
    TrpsGridForm* persons = OpenByLetters("globalni", "TGloGridOsoby");
    ASSERT_NE(persons, nullptr);
    auto* type = Control<QComboBox>(persons, "cbPersonType");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(TabReaches(type));
    QTest::keyClick(type, Qt::Key_End);
    EXPECT_TRUE(type->isVisible());
    EXPECT_GE(type->width(), type->sizeHint().width()) << type->currentText().toStdString();
    SaveArtifact(*window, QStringLiteral("road-persons-by-keys.png"));
    EXPECT_EQ(shown.texts, QStringList());
}

// The cells of a form's grid are walked by Tab and the arrows, and what is typed goes into the
// cell reached: times after the date in a continuous form, a changed end of work after Right. A row
// the database refuses is cancelled by Esc.
TEST_F(AgendaRoad, AWorkerTabsThroughTheCellsOfTheFormsGrids)
{
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    TrpsEditForm* form = NewContinuousForm(first).second;
    ASSERT_NE(form, nullptr);
    const int id = form->GetMainEditedRecordID();
    ASSERT_GT(id, 0);
    kis::ui::Grid* rows = GridWith(form, QStringLiteral("POCET_HODIN"));
    ASSERT_NE(rows, nullptr);
    const auto typeRow = [&] {
        FocusOn(rows->View());
        QTest::keyClick(Focused(), Qt::Key_Insert);
        for (const QString& text :
             {first.toString(QStringLiteral("d.M.yyyy")), QStringLiteral("7:30"), QStringLiteral("8:15")}) {
            QTest::keyClicks(Focused(), text);
            QTest::keyClick(Focused(), Qt::Key_Tab);
        }
    };
    const auto cell = [&](const char* field) {
        return rows->CellValue(rows->FocusedSourceRow(), rows->ColumnOfField(QLatin1String(field)));
    };

    // Without its unit the database refuses the row; Esc and "Ano" cancel it.
    typeRow();
    EXPECT_EQ(cell("CAS_OD").toTime(), QTime(7, 30));
    EXPECT_EQ(cell("CAS_DO").toTime(), QTime(8, 15));
    EXPECT_EQ(cell("DATUM").toDate(), first);
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral(
                               "Záznam výkazu práce musí mít vyplněn útvar nebo mimopracovní příznak.")});
    shown.texts.clear();
    {
        DialogAnswers yes;
        QTest::keyClick(Focused(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(yes.texts, QStringList{QStringLiteral("Zrušit provedené změny záznamu?")});
    }
    EXPECT_EQ(rows->RecordCount(), 0);

    typeRow();
    PickUnitCells(*rows, rows->FocusedSourceRow());
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    // Right to the end of work, which takes what is typed there.
    FocusOn(rows->View());
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(Focused(), Qt::Key_Left);
    QTest::keyClick(Focused(), Qt::Key_Right);
    QTest::keyClick(Focused(), Qt::Key_Right);
    QTest::keyClicks(Focused(), QStringLiteral("9:00"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT LIST(DATUM || ' ' || CAS_OD || ' ' || CAS_DO) FROM "
                                          "VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_D_P = %1")
                               .arg(id)),
              first.toString(Qt::ISODate) + QStringLiteral(" 07:30:00.0000 09:00:00.0000"));
    // The times' columns show their captions and any time of the day whole, also in the rows
    // indented under their day's group.
    rows->SetGrouping({{rows->ColumnOfField(QStringLiteral("DATUM")), Qt::AscendingOrder}});
    rows->ExpandAll();
    QCoreApplication::processEvents();
    const int textMargins =
        2 * (rows->View()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, rows->View()) + 1);
    const QAbstractItemModel* shown = rows->View()->model();
    const QModelIndex row = shown->index(0, 0, shown->index(0, 0));
    ASSERT_TRUE(row.isValid());
    for (const char* field : {"CAS_OD", "CAS_DO"}) {
        EXPECT_TRUE(CaptionWhole(*rows, field));
        const QModelIndex cell = row.siblingAtColumn(rows->ColumnOfField(QLatin1String(field)));
        EXPECT_GE(rows->View()->visualRect(cell).width() - textMargins,
                  rows->View()->fontMetrics().horizontalAdvance(QStringLiteral("20:58")))
            << field;
    }
    SaveArtifact(*window, QStringLiteral("road-continuous-form-by-keys.png"));
    rows->SetGrouping({});
    Close(form);
}

// A working-time pattern's day grid takes its day by its first letters in the drop-down cell and
// the four times after it, each typed after Tab, into the cells Tab reached.
TEST_F(AgendaRoad, AWorkerTabsFromTheDayOfAWorkingTimePatternThroughItsTimes)
{
    TrpsGridForm* patterns = OpenAsWorker("workreports", "TVprGridPracovniDoba");
    ASSERT_NE(patterns, nullptr);
    TrpsEditForm* pattern = NewRecord(*patterns);
    ASSERT_NE(pattern, nullptr);
    Type(Control<QWidget>(pattern, "edNazev"), QStringLiteral("Ranni"));
    Type(Control<QWidget>(pattern, "sePracovniDoba"), QStringLiteral("8"));
    EXPECT_EQ(Save(), QStringList());
    kis::ui::Grid* days = GridWith(pattern, QStringLiteral("PRICHOD_OD"));
    ASSERT_NE(days, nullptr);
    FocusOn(days->View());
    QTest::keyClick(Focused(), Qt::Key_Insert);
    // Each Tab leaves the keyboard in the grid, on the next cell.
    const auto inGrid = [days] {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr && (focused == days->View() || days->View()->isAncestorOf(focused));
    };
    QStringList reached;
    for (const QString& text : {QStringLiteral("po"), QStringLiteral("7:00"), QStringLiteral("8:00"),
                                QStringLiteral("15:00"), QStringLiteral("16:00")}) {
        ASSERT_TRUE(QTest::qWaitFor(inGrid, 5000)) << text.toStdString();
        const int column = days->FocusedColumn();
        reached << (column >= 0 ? days->Column(column).FieldName : QString());
        QTest::keyClicks(Focused(), text);
        QTest::keyClick(Focused(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, (QStringList{QStringLiteral("DEN_V_TYDNU"), QStringLiteral("PRICHOD_OD"),
                                    QStringLiteral("PRICHOD_DO"), QStringLiteral("ODCHOD_OD"),
                                    QStringLiteral("ODCHOD_DO")}));
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(Stored(Demo, QStringLiteral(
                               "SELECT LIST(DEN_V_TYDNU || ' ' || PRICHOD_OD || ' ' || PRICHOD_DO || ' ' || "
                               "ODCHOD_OD || ' ' || ODCHOD_DO) FROM VPR_PRACOVNI_DOBA_DET WHERE "
                               "ID_VPR_PRACOVNI_DOBA = %1")
                               .arg(pattern->GetMainEditedRecordID())),
              QStringLiteral("2 07:00:00.0000 08:00:00.0000 15:00:00.0000 16:00:00.0000"));
    SaveArtifact(*window, QStringLiteral("road-working-time-pattern-by-keys.png"));
    Close(pattern);
}

// The number of an operator's statement takes the digits its mask allows (a tenth one only after
// a leading one or two) as far as its column holds them: the worker who bills the firm's calls
// types them into a new statement from the telephony menu, and the number is stored as typed.
TEST_F(AgendaRoad, AStatementsNumberTakesTheDigitsOfItsMask)
{
    const auto billing = BillFirmsCalls();
    TrpsGridForm* list = OpenAsWorker("telefony", "TTelGridDatoveVyuctovani");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* editor = NewRecord(*list);
    ASSERT_NE(editor, nullptr);
    auto* number = Control<QLineEdit>(editor, "meCislo");
    ASSERT_NE(number, nullptr);
    const struct
    {
        const char* typed;
        const char* taken;
    } cases[] = {{"3456789012", "345678901"},
                 {"2147483648", "214748364"},
                 {"0123456789", "012345678"},
                 {"1999999999", "1999999999"}};
    for (const auto& [typed, taken] : cases) {
        Type(number, QLatin1String(typed));
        EXPECT_EQ(number->text(), QLatin1String(taken)) << typed;
    }
    Choose(Control<kis::ui::LookupCombo>(editor, "lcbxOperator"), QStringLiteral("Mob"));
    const int id = SaveNew(*editor);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT CISLO FROM TEL_DATOVE_VYUCTOVANI WHERE ID = %1").arg(id)),
              QStringLiteral("1999999999"));
    Close(editor);
}

// While NOVAK, who bills the firm's calls, assigns a branch to a subject, another user renames an
// exchange and a firm: Insert in the exchange's or the subject's lookup reads its list anew and
// starts no new assignment, and F5, the key of every such lookup, does the same.
TEST_F(AgendaRoad, InsertReadsTheListsOfABranchAssignmentAnew)
{
    const auto restored = qScopeGuard([] {
        FirebirdServer::Shared().Execute(
            Demo, {QStringLiteral("UPDATE TEL_USTREDNY SET NAZEV = 'Ústředna Praha' WHERE NAZEV LIKE "
                                  "'Ústředna Praha%'"),
                   QStringLiteral("UPDATE GLO_FIRMY SET NAZEV = 'Strojírny Hranice' WHERE NAZEV LIKE "
                                  "'Strojírny Hranice%'")});
    });
    const auto billing = BillFirmsCalls();
    TrpsGridForm* list = OpenAsWorker("telefony", "TTelGridPobockyKSubjektum");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* editor = NewRecord(*list);
    ASSERT_NE(editor, nullptr);
    const struct
    {
        const char* lookup;
        const char* field;
        const char* table;
        const char* name;
        const char* renamed;
        Qt::Key key;
    } cases[] = {
        {"lcUstredna", "NAZEV", "TEL_USTREDNY", "Ústředna Praha", "Ústředna Praha-Sever", Qt::Key_Insert},
        {"lcSubjekt", "SUBJEKT", "GLO_FIRMY", "Strojírny Hranice", "Strojírny Hranice-Jih", Qt::Key_Insert},
        {"lcUstredna", "NAZEV", "TEL_USTREDNY", "Ústředna Praha-Sever", "Ústředna Praha-Jih", Qt::Key_F5}};
    for (const auto& [name, field, table, before, after, key] : cases) {
        SCOPED_TRACE(name);
        auto* lookup = Control<TrpsDBGridLookup>(editor, name);
        ASSERT_NE(lookup, nullptr);
        FirebirdServer::Shared().Execute(
            Demo, {QStringLiteral("UPDATE %1 SET NAZEV = '%2' WHERE NAZEV = '%3'")
                       .arg(QLatin1String(table), QString::fromUtf8(after), QString::fromUtf8(before))});
        EXPECT_LT(lookup->FindRow(QLatin1String(field), QString::fromUtf8(after)), 0);
        FocusOn(lookup->Combo());
        DialogAnswers answers;
        QTest::keyClick(Focused(), key);
        QCoreApplication::processEvents();
        EXPECT_GE(lookup->FindRow(QLatin1String(field), QString::fromUtf8(after)), 0);
        EXPECT_EQ(answers.texts, QStringList());
        EXPECT_EQ(Front(), editor);
    }
    EXPECT_EQ(shown.texts, QStringList());
    Close(editor);
}

// A list opened from the menu has its first row selected: what works on the selected rows is offered
// at once, without a click into the list.
TEST_F(AgendaRoad, AListOpensWithItsFirstRowSelected)
{
    TrpsGridForm* orders = OpenAsWorker("tradelinks", "TObvGridObjednavky");
    ASSERT_NE(orders, nullptr);
    ASSERT_GT(orders->Grid()->RecordCount(), 0);
    EXPECT_EQ(orders->Grid()->SelectedSourceRows(), std::vector<int>{orders->Grid()->FocusedSourceRow()});
    EXPECT_EQ(Control<QLabel>(orders, "StatusPanel1")->text(), QStringLiteral("Označeno: 1"));
    orders->UpdateActions();
    EXPECT_TRUE(orders->findChild<QAction*>(QStringLiteral("actSetToStateInserted"))->isEnabled());
    EXPECT_TRUE(orders->actUnSelcect->isEnabled());
    orders->close();
}
