/*
 * Shows units and their items side by side in one read-only grid, where GU_ fields describe the
 * unit and GPU_ fields the item. The constructor declares the columns, two of which are composed
 * from a code and a name instead of showing their own field. Once the user interface is built, the
 * state columns get their texts from the application's state model. The menu then loses its record
 * actions, matching the overrides that refuse them, and the filter leaves two of the procedure's
 * parameters open.
 */
#include "glo_grid_SeznamUtvaruAPolozek.h"

#include "glo_UnitRegisters.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_States.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "ui/Grid.h"

#include <QAction>

TGloGridSeznamUtvaruAPolozek::TGloGridSeznamUtvaruAPolozek(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(9450);
    GloSetUpUnitForm(*this, QStringLiteral("Seznam útvarů a položek útvarů"),
                     QStringLiteral("GLOBALNI.UTVARY"));
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_SEZNAM_UTVARU_A_POLOZEK"));
    // Makes a column bound to one field but showing two others found by the prefix: GU_ leads to
    // GU_KOD and GU_NAZEV, so code 100 and name Sklad read 100 - Sklad.
    const auto codeName = [this](const char* field, const char* caption, const char* prefix, int width) {
        kis::ui::GridColumn column = GloColumn(field, caption, width);
        const QString code = QLatin1String(prefix) + QStringLiteral("KOD");
        const QString name = QLatin1String(prefix) + QStringLiteral("NAZEV");
        // Code and name as the unit selectors show them.
        column.RowValue = [this, code, name](int row) -> QVariant {
            // The data set and its fields are looked up on each call, so the column follows
            // whichever data set is current.
            const kis::data::DataSet* rows = GetCurrentDataSet();
            const kis::data::Field* codeField = rows ? rows->FindField(code) : nullptr;
            const kis::data::Field* nameField = rows ? rows->FindField(name) : nullptr;
            // A row without a code gives an empty cell rather than a lone dash. An absent field
            // ends the same way.
            if (!codeField || !nameField || rows->ValueAt(row, codeField->FieldNo()).IsEmptyOrNull())
                return {};
            return QStringLiteral("%1 - %2").arg(rows->ValueAt(row, codeField->FieldNo()).AsString(),
                                                 rows->ValueAt(row, nameField->FieldNo()).AsString());
        };
        // The cell holds text although the column is bound to an identity field, so the alignment
        // is set outright.
        column.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        return column;
    };
    Grid()->SetColumns({
        codeName("GU_ID", "Útvar", "GU_", 220),
        GloColumn("GU_KOD", "Kód útvaru", 80, false),
        GloColumn("GU_NAZEV", "Název útvaru", 180, false),
        GloColumn("GU_DATUM_ZAHAJENI", "Zahájení", 85, true, true),
        GloColumn("GU_DATUM_UKONCENI", "Ukončení", 85, true, true),
        GloColumn("GU_POPIS", "Popis útvaru", 160, false),
        GloColumn("GU_TYP_UTVARU", "Typ útvaru", 100, false),
        GloColumn("GU_TYP_NAKLADU", "Typ nákladu", 100, false),
        GloColumn("GU_DATUM_PORIZENO", "Útvar pořízen", 120, false),
        GloColumn("GU_DATUM_ZARAZENO", "Útvar zařazen", 120, false),
        GloColumn("GU_DATUM_KONTROLOVANO", "Útvar kontrolován", 120, false),
        GloColumn("GU_DATUM_UZAVRENO", "Útvar uzavřen", 120, false),
        GloColumn("GU_STAV_ZAZNAMU", "Stav útvaru", 90, false),
        GloColumn("GU_CHYBA", "Chyba útvaru", 160, false),
        codeName("GPU_ID", "Položka útvaru", "GPU_", 220),
        GloColumn("GPU_KOD", "Kód položky útvaru", 90, false),
        GloColumn("GPU_NAZEV", "Název položky útvaru", 180, false),
        GloColumn("GPU_DATUM_UKONCENI", "Ukončení položky", 85, true, true),
        GloColumn("GPU_POPIS", "Popis položky", 160, true),
        GloColumn("GPU_TYP_NAKLADU", "Typ nákladu položky", 100, false),
        GloColumn("GPU_DRUH", "Druh položky", 140, true),
        GloColumn("GPU_DATUM_PORIZENO", "Položka pořízena", 120, false),
        GloColumn("GPU_DATUM_ZARAZENO", "Položka zařazena", 120, false),
        GloColumn("GPU_DATUM_KONTROLOVANO", "Položka kontrolována", 120, false),
        GloColumn("GPU_DATUM_UZAVRENO", "Položka uzavřena", 120, false),
        GloColumn("GPU_STAV_ZAZNAMU", "Stav položky", 90, false),
        GloColumn("GPU_CHYBA", "Chyba položky", 160, false),
        GloColumn("GOE_PLNE_JMENO", "Vedoucí útvaru", 160, true),
        GloColumn("GOOU_ODPOVEDNE_OSOBY", "Odpovědné osoby útvaru", 200, true),
    });
    // These columns record a moment, not just a day, so they show the time too. In the format mm
    // is the month and nn the minutes.
    for (const char* stateDate :
         {"GU_DATUM_PORIZENO", "GU_DATUM_ZARAZENO", "GU_DATUM_KONTROLOVANO", "GU_DATUM_UZAVRENO",
          "GPU_DATUM_PORIZENO", "GPU_DATUM_ZARAZENO", "GPU_DATUM_KONTROLOVANO", "GPU_DATUM_UZAVRENO"}) {
        const int column = Grid()->ColumnOfField(QLatin1String(stateDate));
        // The declaration is a copy; a change reaches the grid only through UpdateColumn.
        kis::ui::GridColumn declaration = Grid()->Column(column);
        declaration.DisplayFormat = QStringLiteral("dd.mm.yyyy hh:nn");
        Grid()->UpdateColumn(column, declaration);
    }
    TrpsGridProperties& properties = *GridProperties();
    // A unit is repeated on the row of each of its items, so its identity alone does not tell rows
    // apart: unit 5 with items 11 and 12 gives the keys 5;11 and 5;12.
    properties.KeyFieldNames = QStringLiteral("GU_ID;GPU_ID");
    properties.AllowNotations = false;
    properties.AllowRecordInfo = false;
    // Units come first by name, then the items within a unit.
    properties.Sorting().Add().FieldName = QStringLiteral("GU_NAZEV");
    properties.Sorting().Add().FieldName = QStringLiteral("GPU_NAZEV");
}

void TGloGridSeznamUtvaruAPolozek::AfterBuildUserInterface()
{
    TrpsGridForm::AfterBuildUserInterface();
    // The record states by their names, as the state model knows them.
    TacStates* states = AppCentre ? AppCentre->States() : nullptr;
    // Without an active state model the two columns simply keep showing the stored state values.
    if (!states || !states->Active() || !states->DataSource())
        return;
    // Unit and item states share one source of names, so both columns get the same lookup.
    for (const char* field : {"GU_STAV_ZAZNAMU", "GPU_STAV_ZAZNAMU"}) {
        const int column = Grid()->ColumnOfField(QLatin1String(field));
        kis::ui::GridColumn declaration = Grid()->Column(column);
        declaration.Lookup = {states->DataSource(), 0, 1};
        declaration.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        Grid()->UpdateColumn(column, declaration);
    }
}

void TGloGridSeznamUtvaruAPolozek::BuildMenu()
{
    TrpsGridForm::BuildMenu();
    // Hidden after the base form has built its menu, so its set-up cannot show them again.
    for (QAction* action : {actNewRecord, actOpenRecord, actEditRecord, actDeleteRecord})
        action->setVisible(false);
}

void TGloGridSeznamUtvaruAPolozek::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    // Comes after the base filter, so a value it may have put into these parameters does not stay.
    GloNullParams(*this, {"ADATUM", "ASTAV_UZAVRENOSTI"});
}
