#include "AgdWindowsFixture.h"

#include "MenuCaptions.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "tradelinks/forms/obv_edit_Uzivatele.h"
#include "tradelinks/obv_u_password.h"
#include "vehiclelog/forms/vvo_edit_Jizdy.h"
#include "vehiclelog/forms/vvo_edit_Vydaje.h"
#include "vehiclelog/forms/vvo_frm_Mapa.h"
#include "vehiclelog/vvo_u_mapview.h"

#include "repository/controls/rps_SystemCombos.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using kis::Variant;
using kis::test::AgdWindowsFixture;
using kis::test::Item;
using kis::test::Retype;
using kis::test::TypeNumber;
using kis::test::WhenModal;

namespace {

using AgdBehaviourTest = AgdWindowsFixture;

// Novák as the administration lets him book trips for other drivers (bit 32 of the module).
class AgdActingForOthersTest : public AgdWindowsFixture
{
protected:
    void PrepareDemo() override
    {
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                               "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME_KEY = "
                               "'MODULES.VEHICLELOG'"));
    }
};

} // namespace

// The distance of a trip follows the odometer as the user types: a distance moves the end, a new end
// gives the distance, an end below the start leaves it 0, and a changed start moves the end by the
// distance.
TEST_F(AgdActingForOthersTest, TripDistanceFollowsTheOdometer)
{
    auto* trip = qobject_cast<TVvoEditJizdy*>(
        OpenAgendaEditor(QStringLiteral("TVvoEditJizdy"), QStringLiteral("TVvoGridKnihyJizd"), emNew));
    ASSERT_NE(trip, nullptr);
    ASSERT_FALSE(trip->CloseForm()) << Errors().toStdString();
    auto* start = Item<QSpinBox>(trip, "edPOC_STAV_TACHOMETRU");
    auto* end = Item<QSpinBox>(trip, "edKON_STAV_TACHOMETRU");
    QSpinBox* distance = trip->DistanceEdit();
    // -1 while the field is empty.
    const auto reading = [trip](const char* field) {
        const Variant value = trip->qMain()->FieldByName(QLatin1String(field)).Value();
        return value.IsEmptyOrNull() ? -1 : value.AsInt();
    };
    // The distance shows nothing without an end, and 0 for an end at or below the start.
    const struct
    {
        QAbstractSpinBox* Typed;
        const char* Text;
        int Start, End;
        const char* Distance;
    } steps[] = {
        {start, "1000", 1000, -1, ""},    {distance, "150", 1000, 1150, "150"},
        {end, "1100", 1000, 1100, "100"}, {end, "900", 1000, 900, "0"},
        {end, "1150", 1000, 1150, "150"}, {start, "1200", 1200, 1350, "150"},
        {distance, "0", 1200, 1200, "0"}, {start, "1300", 1300, 0, "0"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.Text));
        TypeNumber(step.Typed, QString::fromLatin1(step.Text));
        EXPECT_EQ(reading("POC_STAV_TACHOMETRU"), step.Start);
        EXPECT_EQ(reading("KON_STAV_TACHOMETRU"), step.End);
        EXPECT_EQ(distance->text().trimmed(), QLatin1String(step.Distance));
    }
    // Choosing a vehicle starts the trip where its last trip ended.
    const Variant octavia = DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '3M2 4521'");
    const Variant last =
        DemoValue("SELECT MAX(KON_STAV_TACHOMETRU) FROM VVO_CESTY WHERE ID_VOZIDLA = (SELECT ID FROM "
                  "VVO_VOZIDLA WHERE SPZ = '3M2 4521')");
    trip->qMain()->FieldByName("ID_VOZIDLA").SetValue(octavia);
    EXPECT_EQ(reading("POC_STAV_TACHOMETRU"), last.AsInt());
    // The Octavia records the times of its trips, the Transit does not.
    EXPECT_TRUE(trip->qMain()->FieldByName("CAS_OD").Required());
    EXPECT_TRUE(trip->qMain()->FieldByName("CAS_DO").Required());
    trip->qMain()
        ->FieldByName("ID_VOZIDLA")
        .SetValue(DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '2T7 1180'"));
    EXPECT_FALSE(trip->qMain()->FieldByName("CAS_OD").Required());
    // The user may act for others: the driver stays his choice.
    EXPECT_TRUE(Item<QWidget>(trip, "edID_RIDICE")->isEnabled());
    kis::test::AgdWindowsFixture::Picture(*trip, QStringLiteral("agenda-trip-typed.png"), trip->size());
}

// The expense editor shows the statement's total: 100.00 for 3 units at 33.33 with a difference of 0.01.
TEST_F(AgdBehaviourTest, ExpenseShowsItsTotal)
{
    auto* expense = qobject_cast<TVvoEditVydaje*>(
        OpenAgendaEditor(QStringLiteral("TVvoEditVydaje"), QStringLiteral("TVvoGridVydaje"), emNew));
    ASSERT_NE(expense, nullptr);
    ASSERT_FALSE(expense->CloseForm()) << Errors().toStdString();
    TypeNumber(Item<QDoubleSpinBox>(expense, "edPOCET_JEDNOTEK"), "3");
    // Typed with the decimal point of the program's language.
    const QString point = QLocale().decimalPoint();
    TypeNumber(Item<QDoubleSpinBox>(expense, "edCENA_MJ"), "33" + point + "33");
    TypeNumber(Item<QDoubleSpinBox>(expense, "edHALEROVE_VYROVNANI"), "0" + point + "01");
    EXPECT_EQ(expense->TotalLabel()->text(), QLocale().toString(100.0, 'f', 2));
}

// The expense list's "Funkce" menu imports a fuel-card statement chosen in the file dialog: the list then
// shows each line with the statement's unit price and total, money as money, and its footer grows by the
// statement's total.
TEST_F(AgdBehaviourTest, FuelCardStatementImportsFromTheExpenseListsFunctionsMenu)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vypis-ccs.csv"));
    {
        // The demo Octavia's card; quantities and prices of three decimals, as the issuer writes them.
        // Early January of last year: the demo's oldest accounting period, older than its expenses.
        const QString year = QString::number(QDate::currentDate().year() - 1);
        const QStringList lines{
            "Karta;P2;P3;Datum;P5;Misto;Kod;Produkt;Mnozstvi;P10;P11;P12;P13;CenaMJ;Celkem;DPH;P17;Tach;P19;",
            "7080001234567;A;B;0201" + year +
                "0800;C;Olomouc;1;Nafta;35,873;D;E;F;0;40,12;1439,22;249,78;0;50000;0;",
            "7080001234567;A;B;0301" + year +
                "0800;C;Olomouc;36;Kapalina;3;D;E;F;0;33,333;100,00;17,36;0;50100;0;",
            "7080001234567;A;B;0401" + year +
                "0800;C;Olomouc;13;Mytí;1;D;E;F;0;12,345;12,35;2,14;0;50200;0;"};
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    TrpsGridForm* list = OpenList(QStringLiteral("TVvoGridVydaje"));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->CloseForm()) << Errors().toStdString();
    // The statement's days lie in January: the list shows every period.
    auto* periods = list->findChild<TrpsPeriodsComboBox*>(QStringLiteral("cbPeriods"));
    ASSERT_NE(periods, nullptr);
    periods->setCurrentIndex(0);
    kis::ui::Grid* grid = list->Grid();
    const int total = grid->ColumnOfField(QStringLiteral("CELKEM"));
    const int unitPrice = grid->ColumnOfField(QStringLiteral("CENA_MJ"));
    const int rows = list->RecordCount();
    const double before = grid->FooterValue(total).toDouble();
    // The action is on the functions tool bar too.
    auto* functionsBar = qobject_cast<QToolBar*>(list->GetBars(QStringLiteral("Funkce")));
    ASSERT_NE(functionsBar, nullptr);
    EXPECT_TRUE(functionsBar->actions().contains(list->findChild<QAction*>(QStringLiteral("actImportCCS"))));

    QString told;
    WhenModal([path](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(path);
        files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    });
    WhenModal([&told](QWidget* box) {
        for (const QLabel* label : box->findChildren<QLabel*>())
            told += label->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    Activate(list);
    grid->View()->setFocus();
    Press(Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < menu->actions().size() &&
                    (!menu->activeAction() ||
                     kis::test::PlainCaption(*menu->activeAction()) != QStringLiteral("Importovat z CCS"));
         ++i)
        Press(Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(kis::test::PlainCaption(*menu->activeAction()), QStringLiteral("Importovat z CCS"));
    Press(Qt::Key_Return);
    ASSERT_TRUE(kis::test::WaitFor([] { return kis::test::pendingModalSteps == 0; }));
    EXPECT_TRUE(told.contains(QStringLiteral("Výdaje byly úspěšně naimportovány do databáze.")))
        << told.toStdString();

    ASSERT_EQ(list->RecordCount(), rows + 3);
    const auto shown = [grid](int row, int column) {
        return grid->FilterModel()->index(row, column).data().toString().replace(QChar(0xA0), u' ');
    };
    // The statement's lines come first: they are the oldest.
    const QStringList totals{shown(0, total), shown(1, total), shown(2, total)};
    EXPECT_EQ(totals, (QStringList{"1 439,22", "100,00", "12,35"}));
    const QStringList prices{shown(0, unitPrice), shown(1, unitPrice), shown(2, unitPrice)};
    EXPECT_EQ(prices, (QStringList{"40,12", "33,333", "12,345"}));
    EXPECT_TRUE(grid->FooterVisible());
    EXPECT_NEAR(grid->FooterValue(total).toDouble() - before, 1551.57, 0.001);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    Picture(*list, QStringLiteral("agenda-expenses-imported.png"));
}

// The activities the fuel-card import books to can be neither changed nor deleted from the list;
// a user's own activity can.
TEST_F(AgdBehaviourTest, SystemActivitiesStayAsShipped)
{
    TrpsEditForm* editor = OpenAgendaEditor(QStringLiteral("TVvoEditAktivityVozidel"),
                                            QStringLiteral("TVvoGridAktivityVozidel"), emNew);
    ASSERT_NE(editor, nullptr);
    Retype(Item<QLineEdit>(editor, "edNAZEV"), QStringLiteral("Dálniční známka"));
    ASSERT_TRUE(editor->MainDataPost()) << Errors().toStdString();
    editor->close();

    TrpsGridForm* list = OpenList(QStringLiteral("TVvoGridAktivityVozidel"));
    ASSERT_NE(list, nullptr);
    const struct
    {
        const char* Activity;
        bool Changeable;
    } rows[] = {{"Pohonné hmoty", false}, {"Ostatní zboží", false}, {"Dálniční známka", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Activity);
        ASSERT_TRUE(Focus(*list, "NAZEV", QString::fromUtf8(row.Activity)));
        EXPECT_EQ(list->actEditRecord->isEnabled(), row.Changeable);
        EXPECT_EQ(list->actDeleteRecord->isEnabled(), row.Changeable);
        EXPECT_TRUE(list->actNewRecord->isEnabled());
    }
}

// A customer's password is stored as a salted slow hash of what the user typed, never as the text;
// saving him again without typing one keeps it.
TEST_F(AgdBehaviourTest, CustomerPasswordIsStoredAsAHash)
{
    auto* customer = qobject_cast<TObvEditUzivatele*>(
        OpenAgendaEditor(QStringLiteral("TObvEditUzivatele"), QStringLiteral("TObvGridUzivatele"), emNew));
    ASSERT_NE(customer, nullptr);
    ASSERT_FALSE(customer->CloseForm()) << Errors().toStdString();
    Retype(Item<QLineEdit>(customer, "edJMENO_UZIVATELE"), QStringLiteral("novy.zakaznik"));
    Retype(customer->PasswordEdit(), QStringLiteral("Tajné-heslo1"));
    ASSERT_TRUE(customer->MainDataPost()) << Errors().toStdString();
    const QString query =
        QStringLiteral("SELECT HESLO FROM OBV_UZIVATELE WHERE JMENO_UZIVATELE = 'novy.zakaznik'");
    const QString stored = Query(query, QStringLiteral("Demo.fdb")).AsString();
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("Tajné")));
    EXPECT_TRUE(ObvPasswordMatches(QStringLiteral("Tajné-heslo1"), stored));
    EXPECT_FALSE(ObvPasswordMatches(QStringLiteral("tajné-heslo1"), stored));
    EXPECT_TRUE(customer->PasswordEdit()->text().isEmpty());
    // The editor shows no stored password; another save keeps it.
    Retype(Item<QLineEdit>(customer, "edPRIJMENI"), QStringLiteral("Nový"));
    ASSERT_TRUE(customer->MainDataPost()) << Errors().toStdString();
    EXPECT_EQ(Query(query, QStringLiteral("Demo.fdb")).AsString(), stored);
}

// The map window opens from the menu on the demo map: it zooms by its scales, finds "Plzen" as
// "Plzeň" in its search dialog, and plans and lists the route between the chosen towns.
TEST_F(AgdBehaviourTest, MapFindsPlacesAndShowsARoute)
{
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TVvoFrmMapa"), true));
    auto* map = qobject_cast<TVvoFrmMapa*>(creator.CreateClass());
    forms << map;
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->CloseForm()) << Errors().toStdString();
    map->ShowForm();
    map->resize(1300, 700);
    QCoreApplication::processEvents();
    const int zoom = map->MapView()->ZoomIndex();
    EXPECT_TRUE(map->actZoomIn()->isEnabled());
    map->actZoomIn()->trigger();
    EXPECT_EQ(map->MapView()->ZoomIndex(), zoom + 1);
    map->actZoomOut()->trigger();
    EXPECT_TRUE(map->MapView()->ZoomScale().startsWith(QLatin1String("1:")));

    // The user presses "Přidat objekt do trasy", types the towns without diacritics and confirms.
    for (const char* typed : {"Plzen", "ostrava"}) {
        WhenModal([typed](QWidget* dialog) {
            auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("edHledat"));
            QTest::keyClicks(text, QLatin1String(typed));
            QTest::keyClick(text, Qt::Key_Return);
        });
        QTest::mouseClick(map->findChild<QPushButton*>(QStringLiteral("btnPridat")), Qt::LeftButton);
    }
    auto* destinations = map->findChild<QListWidget*>(QStringLiteral("lbCile"));
    ASSERT_EQ(destinations->count(), 2);
    EXPECT_EQ(destinations->item(0)->text(), "Plzeň");
    EXPECT_EQ(destinations->item(1)->text(), "Ostrava");

    map->findChild<QComboBox*>(QStringLiteral("cbKriterium"))->setCurrentIndex(0);
    QTest::mouseClick(map->findChild<QPushButton*>(QStringLiteral("btnZobrazit")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(map->Route().LengthKm, 474);
    auto* itinerary = map->findChild<QTreeWidget*>(QStringLiteral("tvItinerar"));
    EXPECT_EQ(itinerary->topLevelItemCount(), 6);
    EXPECT_EQ(itinerary->topLevelItem(0)->text(0), "Plzeň – Praha");
    EXPECT_EQ(map->MapView()->RouteLineCount(), 6);
    EXPECT_TRUE(map->findChild<QLabel*>(QStringLiteral("lblSouhrn"))->text().contains("474 km"));
    kis::test::AgdWindowsFixture::Picture(*map, QStringLiteral("agenda-map-route.png"), QSize(1300, 700));

    map->findChild<QComboBox*>(QStringLiteral("cbKriterium"))->setCurrentIndex(1);
    QTest::mouseClick(map->findChild<QPushButton*>(QStringLiteral("btnZobrazit")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(map->Route().LengthKm, 481);
}

// A damaged map file closes the window with a message naming the file and the line.
TEST_F(AgdBehaviourTest, DamagedMapClosesTheWindowWithAMessage)
{
    QFile roads(QDir(program.path()).filePath(QStringLiteral("maps.bpl")));
    ASSERT_TRUE(roads.open(QIODevice::Append));
    roads.write("1;99;10;90;nikam\n");
    roads.close();
    QString told;
    WhenModal([&told](QWidget* box) {
        told = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                   ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text()
                   : box->windowTitle();
        for (const QLabel* label : box->findChildren<QLabel*>())
            told += u'\n' + label->text();
        box->close();
    });
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TVvoFrmMapa"), true));
    auto* map = qobject_cast<TVvoFrmMapa*>(creator.CreateClass());
    forms << map;
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->CloseForm());
    EXPECT_TRUE(told.contains("maps.bpl")) << told.toStdString();
    EXPECT_TRUE(told.contains("silnice mezi neznámými místy")) << told.toStdString();
}

// A user who may not act for others, as a new user is, books his own trips: he is the driver and
// cannot change it, unless he is a responsible person of the vehicle.
TEST_F(AgdBehaviourTest, OrdinaryUserIsTheDriverOfHisTrips)
{
    const Variant novak = DemoValue("SELECT ID FROM GLO_OSOBY_VSECHNY WHERE USER_NAME = 'NOVAK'");
    auto* trip = qobject_cast<TVvoEditJizdy*>(
        OpenAgendaEditor(QStringLiteral("TVvoEditJizdy"), QStringLiteral("TVvoGridKnihyJizd"), emNew));
    ASSERT_NE(trip, nullptr);
    ASSERT_FALSE(trip->CloseForm()) << Errors().toStdString();
    QWidget* driver = Item<QWidget>(trip, "edID_RIDICE");
    trip->qMain()
        ->FieldByName("ID_VOZIDLA")
        .SetValue(DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '3M2 4521'"));
    EXPECT_EQ(trip->qMain()->FieldByName("ID_RIDICE").Value().AsInt(), novak.AsInt());
    EXPECT_FALSE(driver->isEnabled());
    // Made a responsible person of the Transit, he may choose its driver.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO VVO_VOZ_ODP_OSOBY (ID_VOZIDLA, ID_OSOBY) SELECT V.ID, O.ID FROM VVO_VOZIDLA V, "
                "GLO_OSOBY_VSECHNY O WHERE V.SPZ = '2T7 1180' AND O.USER_NAME = 'NOVAK'"));
    trip->qMain()
        ->FieldByName("ID_VOZIDLA")
        .SetValue(DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '2T7 1180'"));
    EXPECT_TRUE(driver->isEnabled());
}

// A trip's places are typed freely or picked from the place names; a business trip is booked to a
// unit and item and names its places, a private one is booked to no unit, even one chosen before.
TEST_F(AgdBehaviourTest, PrivateTripIsBookedToNoUnit)
{
    auto* trip = qobject_cast<TVvoEditJizdy*>(
        OpenAgendaEditor(QStringLiteral("TVvoEditJizdy"), QStringLiteral("TVvoGridKnihyJizd"), emNew));
    ASSERT_NE(trip, nullptr);
    ASSERT_FALSE(trip->CloseForm()) << Errors().toStdString();
    kis::data::DataSet& record = *trip->qMain();
    auto* from = Item<QComboBox>(trip, "edODKUD");
    auto* to = Item<QComboBox>(trip, "edKAM");
    EXPECT_EQ(from->count(), DemoValue("SELECT COUNT(DISTINCT OBEC) FROM GLO_OBCE").AsInt());
    ASSERT_GT(from->count(), 0);
    // Picking a name and typing a place of one's own.
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Down);
    EXPECT_EQ(record.FieldByName("ODKUD").AsString(), from->itemText(0));
    to->setFocus();
    QTest::keyClicks(to, "Lhota pod Horami");
    EXPECT_EQ(record.FieldByName("KAM").AsString(), QStringLiteral("Lhota pod Horami"));

    QWidget* unit = Item<QWidget>(trip, "edID_UTVARU");
    QWidget* unitItem = Item<QWidget>(trip, "edID_POLOZKY_UTVARU");
    const auto required = [&record](const char* field) { return record.FieldByName(field).Required(); };
    // The places stay optional until the trip is marked one way or the other.
    EXPECT_TRUE(unit->isEnabled());
    EXPECT_TRUE(required("ID_UTVARU"));
    EXPECT_TRUE(required("ID_POLOZKY_UTVARU"));
    EXPECT_FALSE(required("ODKUD"));
    const Variant item = DemoValue("SELECT FIRST 1 ID FROM GLO_POLOZKY_UTVARU ORDER BY ID");
    record.FieldByName("ID_UTVARU")
        .SetValue(DemoValue("SELECT ID_GLO_UTVARY FROM GLO_POLOZKY_UTVARU WHERE ID = " +
                            QString::number(item.AsInt())));
    record.FieldByName("ID_POLOZKY_UTVARU").SetValue(item);

    auto* privateTrip = Item<QCheckBox>(trip, "edSOUKROMA");
    for (const bool isPrivate : {true, false, true}) {
        SCOPED_TRACE(isPrivate ? "private" : "business");
        privateTrip->setFocus();
        QTest::keyClick(privateTrip, Qt::Key_Space);
        EXPECT_EQ(record.FieldByName("SOUKROMA").Value().AsInt(), isPrivate ? 1 : 0);
        EXPECT_EQ(unit->isEnabled(), !isPrivate);
        EXPECT_EQ(unitItem->isEnabled(), !isPrivate);
        for (const char* field : {"ID_UTVARU", "ID_POLOZKY_UTVARU", "ODKUD", "KAM"})
            EXPECT_EQ(required(field), !isPrivate) << field;
    }
    kis::test::AgdWindowsFixture::Picture(*trip, QStringLiteral("agenda-trip-private.png"), trip->size());

    record.FieldByName("ID_VOZIDLA").SetValue(DemoValue("SELECT ID FROM VVO_VOZIDLA WHERE SPZ = '2T7 1180'"));
    record.FieldByName("ID_RIDICE")
        .SetValue(DemoValue("SELECT ID FROM GLO_OSOBY_VSECHNY WHERE USER_NAME = 'NOVAK'"));
    TypeNumber(trip->DistanceEdit(), "42");
    ASSERT_TRUE(trip->MainDataPost()) << Errors().toStdString();
    const QString saved = QStringLiteral(" FROM VVO_CESTY WHERE ID = ") +
                          QString::number(record.FieldByName("ID").Value().AsInt());
    EXPECT_TRUE(DemoValue("SELECT ID_UTVARU" + saved).IsNull());
    EXPECT_TRUE(DemoValue("SELECT ID_POLOZKY_UTVARU" + saved).IsNull());
    EXPECT_EQ(DemoValue("SELECT KAM" + saved).AsString(), QStringLiteral("Lhota pod Horami"));
}
