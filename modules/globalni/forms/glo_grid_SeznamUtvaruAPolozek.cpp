#include "glo_grid_SeznamUtvaruAPolozek.h"

#include "glo_UnitRegisters.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_SelectProc.h"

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
    Grid()->SetColumns({
        GloColumn("GU_KOD", "Kód útvaru", 80, true),
        GloColumn("GU_NAZEV", "Název útvaru", 180, true),
        GloColumn("GU_DATUM_ZAHAJENI", "Zahájení", 85, true, true),
        GloColumn("GU_DATUM_UKONCENI", "Ukončení", 85, true, true),
        GloColumn("GU_POPIS", "Popis útvaru", 160, false),
        GloColumn("GU_TYP_UTVARU", "Typ útvaru", 100, false),
        GloColumn("GU_TYP_NAKLADU", "Typ nákladu", 100, false),
        GloColumn("GU_CHYBA", "Chyba útvaru", 160, false),
        GloColumn("GPU_KOD", "Kód položky útvaru", 90, true),
        GloColumn("GPU_NAZEV", "Název položky útvaru", 180, true),
        GloColumn("GPU_DATUM_UKONCENI", "Ukončení položky", 85, true, true),
        GloColumn("GPU_POPIS", "Popis položky", 160, true),
        GloColumn("GPU_TYP_NAKLADU", "Typ nákladu položky", 100, false),
        GloColumn("GPU_DRUH", "Druh položky", 140, true),
        GloColumn("GPU_CHYBA", "Chyba položky", 160, false),
        GloColumn("GOE_PLNE_JMENO", "Vedoucí útvaru", 160, true),
        GloColumn("GOOU_ODPOVEDNE_OSOBY", "Odpovědné osoby útvaru", 200, true),
    });
    TrpsGridProperties& properties = *GridProperties();
    properties.KeyFieldNames = QStringLiteral("GU_ID;GPU_ID");
    properties.AllowNotations = false;
    properties.AllowRecordInfo = false;
    properties.Sorting().Add().FieldName = QStringLiteral("GU_NAZEV");
    properties.Sorting().Add().FieldName = QStringLiteral("GPU_NAZEV");
}

void TGloGridSeznamUtvaruAPolozek::BuildMenu()
{
    TrpsGridForm::BuildMenu();
    for (QAction* action : {actNewRecord, actOpenRecord, actEditRecord, actDeleteRecord})
        action->setVisible(false);
}

void TGloGridSeznamUtvaruAPolozek::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    GloNullParams(*this, {"ADATUM", "ASTAV_UZAVRENOSTI"});
}
