/*
 * Lists organisational units, narrows them by ticked unit groups and opens further windows on the
 * selected ones. The constructor makes the fixed actions; BuildMenu and BuildToolbars place them,
 * and CreateGroupActions adds one check action per group read from the database. FilterDataset
 * turns the ticks into two procedure parameters, and a click on a tick re-reads the data through
 * RefreshDataGrid once the form is initialised. Ticks are kept in the user settings and may be
 * loaded before or after the group actions exist, so both paths end in ApplyStoredGroups.
 */
#include "glo_grid_Utvary.h"

#include "glo_UnitRegisters.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_BarManager.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_Settings.h"
#include "appframe/models/ac_Units.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/Grid.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString FunctionsCategory = QStringLiteral("Funkce");
// Group actions are named by this prefix plus the group ID. Settings store only the rest of the
// name, so changing the prefix affects saving, restoring and GetParamFilter together.
const QString GroupPrefix = QStringLiteral("actSkupinyUtvaru");
const QString GroupsNameKey = QStringLiteral("FormSettings.GroupsName");
const QString GroupsCheckKey = QStringLiteral("FormSettings.GroupsCheck");
// Negative tags keep the two fixed toggles apart from groups, whose IDs count for the filter only
// above zero.
constexpr int AllowTag = -1;
constexpr int UnGroupTag = -2;

// An action without the property reads as 0, which SaveFormSettings skips and GetIDSkupinyUtvaru
// does not count as a group.
int Tag(const QAction* action)
{
    return action->property("tag").toInt();
}

QAction* FilterAction(QWidget* form, const char* name, const QString& caption, const QString& hint, int tag)
{
    QAction* action = NewGridAction(form, name, caption, hint, csCategoryView);
    action->setProperty("tag", tag);
    return action;
}

// Folds three cases into null: no application centre, no units model, or a model that is not
// active. Callers then need a single test.
TacUnits* ActiveUnits()
{
    TacUnits* units = AppCentre ? AppCentre->Units() : nullptr;
    return units && units->Active() ? units : nullptr;
}

} // namespace

TGloGridUtvary::TGloGridUtvary(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsExtGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(9400);
    GloSetUpUnitForm(*this, QStringLiteral(" Útvary"), QStringLiteral("GLOBALNI.UTVARY"));
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_UTVARY_EX_R_2"));
    Grid()->SetColumns({
        GloColumn("KOD", "Kód", 70),
        GloColumn("NAZEV", "Název", 200),
        GloColumn("DATUM_ZAHAJENI", "Zahájení", 85, true, true),
        GloColumn("VEDOUCI_UTVARU", "Vedoucí útvaru", 160),
        GloColumn("ODPOVEDNE_OSOBY", "Odpovědné osoby", 200),
        GloColumn("POPIS", "Popis", 220),
        GloColumn("DATUM_UKONCENI", "Ukončení", 85, false, true),
        GloColumn("TYP_UTVARU", "Typ", 100, false),
        GloColumn("TYP_NAKLADU", "Typ nákladu", 100, false),
        GloColumn("SPECIALNI", "Speciální", 60, false),
        GloColumn("CHYBA", "Chyba", 200, false),
        GloColumn("VYTVORIL", "Vytvořil", 130, false),
        GloColumn("DATUM_VYTVORENI", "Datum vytvoření", 120, false),
    });
    TrpsGridProperties& properties = *GridProperties();
    properties.TableName = QStringLiteral("GLO_UTVARY");
    properties.KeyParamName = QStringLiteral("AID");
    properties.DeleteProcedure = QStringLiteral("P_GLO_UTVARY_D");
    properties.EditClassName = QStringLiteral("TGloEditUtvary");
    properties.AllowStates = true;
    properties.AllowRecordInfo = true;
    properties.AllowFunction = true;
    properties.FieldsToStateChange = QStringLiteral("KOD,NAZEV,POPIS,DATUM_ZAHAJENI,DATUM_UKONCENI");
    properties.Sorting().Add().FieldName = QStringLiteral("NAZEV");

    // The hint is the caption without its accelerator mark, so "P&oložky útvaru" gives "Položky
    // útvaru". The slot is a generic parameter because each lambda passed in has its own type.
    const auto function = [this](const char* name, const QString& caption, auto slot) {
        QAction* action =
            NewGridAction(this, name, caption, QString(caption).remove(u'&'), FunctionsCategory);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The unit items open as an ordinary window beside the list; the other three functions open
    // modally.
    m_actPolozkyUtvaru = function("actPolozkyUtvaru", QStringLiteral("P&oložky útvaru"),
                                  [this] { VytvorOkno(QStringLiteral("TGloGridPolozkyUtvaru"), false); });
    m_actUtvarySkupiny = function("actUtvarySkupiny", QStringLiteral("Přiř&azení útvarů do skupin"),
                                  [this] { VytvorOkno(QStringLiteral("TGloUtvarySkupiny"), true); });
    m_actSablonaUtvaru = function("actSablonaUtvaru", QStringLiteral("&Přiřadit šablonu útvarům"),
                                  [this] { VytvorOkno(QStringLiteral("TGloSablonyUtvaru"), true); });
    m_actUtvarSablona = function("actUtvarSablona", QStringLiteral("&Vytvořit šablonu z útvaru"),
                                 [this] { VytvorOkno(QStringLiteral("TGloPolozkyUtvaruSablona"), true); });

    m_actAllow = FilterAction(this, "actSkupinyUtvaruAllow", QStringLiteral("Filtrovat za skupiny"),
                              QStringLiteral("Filtrovat za skupiny"), AllowTag);
    m_actUnGroup = FilterAction(this, "actSkupinyUtvaruUnGroup", QStringLiteral("Útvary mimo skupiny"),
                                QStringLiteral("Útvary mimo skupiny"), UnGroupTag);
    // The connection uses triggered, which a user's click emits but setChecked does not. Ticks set
    // from code therefore cause no refresh by themselves.
    for (QAction* toggle : {m_actAllow, m_actUnGroup}) {
        toggle->setCheckable(true);
        connect(toggle, &QAction::triggered, this, &TGloGridUtvary::RefreshDataGrid);
    }
    // By default only this fixed toggle is ticked, so GetParamFilter starts at 2 unless stored
    // settings change it.
    m_actUnGroup->setChecked(true);
    m_actCheckAll = NewGridAction(this, "actSkupinyUtvaruCheckAll", QStringLiteral("Označit vše"),
                                  QStringLiteral("Označit všechny skupiny"), csCategoryView);
    m_actUnCheckAll = NewGridAction(this, "actSkupinyUtvaruUnCheckAll", QStringLiteral("Odznačit vše"),
                                    QStringLiteral("Odznačit všechny skupiny"), csCategoryView);
    connect(m_actCheckAll, &QAction::triggered, this, &TGloGridUtvary::GroupsCheckAll);
    connect(m_actUnCheckAll, &QAction::triggered, this, &TGloGridUtvary::GroupsUnCheckAll);
}

TGloGridUtvary::~TGloGridUtvary() = default;

void TGloGridUtvary::AfterBuildUserInterface()
{
    TrpsExtGridForm::AfterBuildUserInterface();
    // Without a module centre the form assumes that units have items, which leaves the item
    // functions available.
    const TacModuleCentre* module = ModuleCentre();
    m_unitsWithItems = !module || module->UnitsSettings() == musUnitsWithItems;
    // From here on RefreshDataGrid really reloads; earlier calls do nothing.
    m_initialised = true;
}

void TGloGridUtvary::BuildMenu()
{
    TrpsExtGridForm::BuildMenu();
    // The popup is optional: without a bar manager or this submenu the functions still go into the
    // main menu.
    QMenu* popup = BarManager() ? BarManager()->FindSubItem(QStringLiteral("siPopupFunctions")) : nullptr;
    const QList<QAction*> functions = FunctionActions();
    // The index serves as the menu position, so the order in FunctionActions decides the order
    // shown. The flag is true only for the second function.
    for (int i = 0; i < functions.size(); ++i) {
        QAction* action = functions.at(i);
        CreateMenuItem(action, QStringLiteral("siFunkce"), i, i == 1);
        if (popup)
            LinkPopupMenuItem(action, popup, -1, i == 1);
    }
}

void TGloGridUtvary::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    const QString functions = GetCaption(QStringLiteral("functions")).remove(u'&');
    const QList<QAction*> actions = FunctionActions();
    for (int i = 0; i < actions.size(); ++i)
        CreateToolBarButton(actions.at(i), functions, i, i == 1);

    const QString caption =
        GetMessage(QStringLiteral("messages.modules.workreports.menus.captions.skupiny_utvaru")).remove(u'&');
    // If no tool bar is created, m_groupsMenu stays null; the group actions are still made below
    // and still take part in the filter.
    if (QToolBar* bar = CreateToolBar(caption, dsTop, 2, -1, false, true)) {
        bar->setObjectName(QStringLiteral("tbSkupinyUtvaru"));
        bar->addAction(m_actAllow);
        bar->addAction(m_actCheckAll);
        bar->addAction(m_actUnCheckAll);
        m_groupsMenu = new QMenu(caption, bar);
        m_groupsMenu->setObjectName(QStringLiteral("siSkupinyUtvaru"));
        m_groupsMenu->menuAction()->setProperty("category", csCategoryView);
        m_groupsMenu->addAction(m_actUnGroup);
        m_groupsMenu->addSeparator();
        bar->addAction(m_groupsMenu->menuAction());
        // InstantPopup opens the menu on a plain click on the button, with no need to hold it or
        // hit an arrow.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(m_groupsMenu->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    // This must follow the creation of the menu, because the group actions are appended to
    // m_groupsMenu as they are read.
    CreateGroupActions();
}

void TGloGridUtvary::CreateGroupActions()
{
    // Without a database there are no group actions, and the filter works with the two fixed
    // toggles alone.
    if (!Transaction() || !Transaction()->DefaultDatabase())
        return;
    const TacSQLWaitCursor cursor;
    try {
        TacQuery groups;
        groups.SetDatabase(Transaction()->DefaultDatabase());
        groups.SetTransaction(Transaction());
        groups.SetSQL(QStringLiteral("SELECT ID, NAZEV FROM P_GLO_SKUPINY_UTVARU_R(NULL)"));
        // The query shares the form's transaction, which may already be running, so it is started
        // only when needed.
        if (!Transaction()->InTransaction())
            Transaction()->StartTransaction();
        groups.Open();
        for (; !groups.Eof(); groups.Next()) {
            const int id = groups.FieldByName(QStringLiteral("ID")).AsInteger();
            auto* action = new QAction(groups.FieldByName(QStringLiteral("NAZEV")).AsString(), this);
            // The ID goes into both the name and the tag: group 7 becomes actSkupinyUtvaru7 with
            // tag 7. The name serves the settings, the tag serves the filter.
            action->setObjectName(GroupPrefix + QString::number(id));
            action->setProperty("tag", id);
            action->setProperty("category", csCategoryView);
            action->setCheckable(true);
            // A group starts ticked, so one that the stored settings do not know is included.
            action->setChecked(true);
            connect(action, &QAction::triggered, this, &TGloGridUtvary::RefreshDataGrid);
            m_groupActions << action;
            if (m_groupsMenu)
                m_groupsMenu->addAction(action);
        }
        groups.Close();
    } catch (const std::exception& error) {
        // A failed read is shown to the user and does not stop the form; groups added before the
        // error remain.
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
    }
    // Covers the case where the settings were loaded before these actions existed. With nothing
    // stored it changes nothing.
    ApplyStoredGroups();
}

// Searches only the actions made from the database, so the two fixed toggles are never returned.
QAction* TGloGridUtvary::GroupAction(int groupID) const
{
    for (QAction* action : m_groupActions)
        if (Tag(action) == groupID)
            return action;
    return nullptr;
}

// The one list behind both the menu and the tool bar; its order sets the positions in both.
QList<QAction*> TGloGridUtvary::FunctionActions() const
{
    return {m_actPolozkyUtvaru, m_actUtvarySkupiny, m_actSablonaUtvaru, m_actUtvarSablona};
}

// The common set for filtering, saving, restoring and bulk ticking. The tick-all and untick-all
// actions are left out, as they hold no state.
QList<QAction*> TGloGridUtvary::FilterActions() const
{
    return QList<QAction*>{m_actAllow, m_actUnGroup} + m_groupActions;
}

// Group ticks do not affect the result, since their tags match neither constant. With both fixed
// toggles ticked it is 1 | 2 = 3.
int TGloGridUtvary::GetParamFilter() const
{
    int param = 0;
    for (const QAction* action : FilterActions()) {
        if (!action->objectName().startsWith(GroupPrefix, Qt::CaseInsensitive) || !action->isChecked())
            continue;
        if (Tag(action) == AllowTag)
            param |= 1;
        else if (Tag(action) == UnGroupTag)
            param |= 2;
    }
    return param;
}

// The list is built whether or not filtering by groups is switched on; that switch travels
// separately in GetParamFilter. With no group ticked the result is a null string, not "()".
QString TGloGridUtvary::GetIDSkupinyUtvaru() const
{
    QStringList ids;
    for (const QAction* action : m_groupActions)
        if (action->isChecked() && Tag(action) > 0)
            ids << QString::number(Tag(action));
    return ids.isEmpty() ? QString() : u'(' + ids.join(u',') + u')';
}

// Runs the base filter first and then sets this form's own parameters. Each of the two is looked
// up by name and skipped when the current dataset lacks it.
void TGloGridUtvary::FilterDataset()
{
    TrpsExtGridForm::FilterDataset();
    GloNullParams(*this, {"AID_TYPU_UTVARU"});
    try {
        if (kis::data::Param* groups = FindCurrentDatasetParam(QStringLiteral("AID_GLO_SKUPINY_UTVARU")))
            groups->SetValue(GetIDSkupinyUtvaru());
        if (kis::data::Param* param = FindCurrentDatasetParam(QStringLiteral("APARAM")))
            param->SetValue(GetParamFilter());
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

// Ticks can be clicked only usefully once the interface is complete, so calls before
// AfterBuildUserInterface are ignored.
void TGloGridUtvary::RefreshDataGrid()
{
    if (m_initialised)
        RefreshData();
}

// Ticks the groups and the toggle for units outside groups, but leaves the filter switch as it
// was. Since setChecked emits no triggered signal, the data is re-read once at the end, not once
// per group.
void TGloGridUtvary::GroupsCheckAll()
{
    for (QAction* action : FilterActions())
        if (Tag(action) != AllowTag)
            action->setChecked(true);
    RefreshDataGrid();
}

// Afterwards the group list is empty and GetParamFilter gives 1 or 0, depending only on the
// untouched filter switch.
void TGloGridUtvary::GroupsUnCheckAll()
{
    for (QAction* action : FilterActions())
        if (Tag(action) != AllowTag)
            action->setChecked(false);
    RefreshDataGrid();
}

void TGloGridUtvary::VytvorOkno(const QString& className, bool modal)
{
    try {
        TrpsClassCreator& creator = ClassCreator();
        // The class name comes from the meta-object, so a derived form with Q_OBJECT passes its
        // own name.
        creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                              QString::fromLatin1(metaObject()->className()));
        if (!creator.SetClassName(className, false))
            return;
        const kis::data::DataSet* rows = GetCurrentDataSet();
        // The name is taken from the current row, even when several units are selected.
        if (const kis::data::Field* name = rows ? rows->FindField(QStringLiteral("NAZEV")) : nullptr)
            creator.Parameters().PutValue(QStringLiteral("NAZEV"), name->AsString());
        // With no or one selected row the current record's ID is passed as a single value. From
        // two rows on, the keys go as an array: selecting 12 and 15 passes "12" and "15".
        if (SelectedCount() < 2) {
            if (rows && rows->FindField(QStringLiteral("ID")))
                creator.Parameters().PutValue(QLatin1String(csEditedRecords), GetCurrentRecordID());
        } else {
            QStringList keys;
            FillSelectedRecords(keys);
            std::vector<kis::Variant> values;
            for (const QString& key : keys)
                values.emplace_back(key);
            creator.Parameters().PutValue(QLatin1String(csEditedRecords), kis::Variant(values));
        }
        if (modal) {
            // A created form is shown only if it is a TrpsForm and its CloseForm() is false.
            creator.CreateClassAndShowModal();
        } else if (auto* form = qobject_cast<TrpsForm*>(creator.CreateClass()); form && !form->CloseForm()) {
            form->ShowForm();
        }
    } catch (const std::exception& error) {
        if (AppCentre)
            AppCentre->AppException(this, error);
    }
}

// Tests one bit of the unit's rights: bit 1 is mask 2 and is used for editing, bit 2 is mask 4 and
// is used for deleting. Rights of 2 thus allow editing only, 6 allows both. A unit not found in
// the model gets false. The shift is made in 64 bits so that high bits are not lost.
bool TGloGridUtvary::FocusedUnitAllows(int bit) const
{
    const TacUnits* units = ActiveUnits();
    const TacUnit* unit = units ? units->GetUnitByID(GetCurrentRecordID()) : nullptr;
    return unit && (unit->Rights & (quint64(1) << bit)) != 0;
}

// Adding needs no focused unit; it depends on the settings of the units model. The order of the
// tests matters, as each pointer is checked before it is used.
bool TGloGridUtvary::OnNewRecordUpdate()
{
    const TacUnits* units = AppCentre ? AppCentre->Units() : nullptr;
    return units && units->Active() && units->Settings() && units->Settings()->Active() &&
           TrpsExtGridForm::OnNewRecordUpdate() && units->Settings()->UnitsAllowNew();
}

// Three conditions must hold together: the focused unit is in the active model, the base allows
// editing, and the unit's rights have bit 1.
bool TGloGridUtvary::OnEditRecordUpdate()
{
    const TacUnits* units = ActiveUnits();
    return units && units->GetUnitByID(GetCurrentRecordID()) && TrpsExtGridForm::OnEditRecordUpdate() &&
           FocusedUnitAllows(1);
}

bool TGloGridUtvary::OnDeleteRecordUpdate()
{
    // The base re-tests the record actions whenever the focus, the selection or the data change;
    // the unit functions follow the same moments.
    UpdateFunctionActions();
    const TacUnits* units = ActiveUnits();
    return units && units->GetUnitByID(GetCurrentRecordID()) && TrpsExtGridForm::OnDeleteRecordUpdate() &&
           FocusedUnitAllows(2);
}

void TGloGridUtvary::UpdateFunctionActions()
{
    const kis::data::DataSet* rows = GetCurrentDataSet();
    // Common condition of all four functions: a working grid with open, non-empty data, a table
    // name in use and no browse mode.
    const bool usable =
        GetWorkWithGrid() && DataOpen() && rows && !rows->IsEmpty() && UseTableName() && !BrowseMode();
    // A focused record counts as one selected unit: with no selection and record 12 focused the
    // result is max(0, 1) = 1. A negative ID with no selection gives 0.
    const int selected = std::max(SelectedCount(), GetCurrentRecordID() >= 0 ? 1 : 0);
    m_actPolozkyUtvaru->setEnabled(usable && selected == 1 && m_unitsWithItems);
    m_actUtvarySkupiny->setEnabled(usable && selected >= 1);
    m_actSablonaUtvaru->setEnabled(usable && selected >= 1 && m_unitsWithItems);
    // Follows the items function, so it too needs exactly one unit and a module that works with
    // unit items.
    m_actUtvarSablona->setEnabled(m_actPolozkyUtvaru->isEnabled());
}

void TGloGridUtvary::SaveFormSettings()
{
    TacUserSettings* settings = UserSettings();
    if (settings && settings->Active()) {
        QStringList names;
        QStringList checks;
        for (const QAction* action : FilterActions()) {
            if (!action->objectName().contains(GroupPrefix) || Tag(action) == 0)
                continue;
            // Names and ticks form two parallel lists. With the filter off, ungrouped units on,
            // group 3 on and group 7 off they read "Allow,UnGroup,3,7" and "0,1,1,0".
            names << QString(action->objectName()).remove(GroupPrefix);
            checks << (action->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
        settings->SetValue(GroupsNameKey, names.join(u','));
        settings->SetValue(GroupsCheckKey, checks.join(u','));
    }
    TrpsExtGridForm::SaveFormSettings();
}

void TGloGridUtvary::LoadFormSettings()
{
    TrpsExtGridForm::LoadFormSettings();
    const TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    const QString names = settings->GetValue(GroupsNameKey).AsString();
    const QString checks = settings->GetValue(GroupsCheckKey).AsString();
    // With nothing stored the ticks keep their defaults.
    if (names.isEmpty() || checks.isEmpty())
        return;
    // Kept in members because the group actions may not exist yet; CreateGroupActions applies them
    // again when it ends.
    m_storedNames = names.split(u',');
    m_storedChecks = checks.split(u',');
    ApplyStoredGroups();
}

// Matches actions to stored names, so the order of groups may change between runs. An action with
// no stored entry keeps its state, and a name without a matching tick is ignored.
void TGloGridUtvary::ApplyStoredGroups()
{
    for (QAction* action : FilterActions()) {
        for (int i = 0; i < m_storedNames.size() && i < m_storedChecks.size(); ++i)
            if (action->objectName().compare(GroupPrefix + m_storedNames.at(i), Qt::CaseInsensitive) == 0) {
                // Text that is not a number converts to 0 and unticks the action. No refresh
                // follows from here.
                action->setChecked(m_storedChecks.at(i).toInt() > 0);
                break;
            }
    }
}
