#include "glo_grid_SeznamUtvaruAPolozek.h"

#include "glo_UnitRegisters.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/ac_SelectProc.h"

#include "ui/Grid.h"

#include <QAction>

TGloGridSeznamUtvaruAPolozek::TGloGridSeznamUtvaruAPolozek(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpUnitForm(*this, QStringLiteral("Seznam útvarů a položek útvarů"),
                     QStringLiteral("GLOBALNI.UTVARY"));
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_SEZNAM_UTVARU_A_POLOZEK"));
    const auto column = [](const char* field, const char* caption, int width, bool visible,
                           bool date = false) {
        kis::ui::GridColumn declaration(QLatin1String(field), QString::fromUtf8(caption), width);
        declaration.Visible = visible;
        if (date)
            declaration.DisplayFormat = QStringLiteral("dd.mm.yyyy");
        return declaration;
    };
    Grid()->SetColumns({
        column("GU_KOD", "Kód útvaru", 80, true),
        column("GU_NAZEV", "Název útvaru", 180, true),
        column("GU_DATUM_ZAHAJENI", "Zahájení", 85, true, true),
        column("GU_DATUM_UKONCENI", "Ukončení", 85, true, true),
        column("GU_POPIS", "Popis útvaru", 160, false),
        column("GU_TYP_UTVARU", "Typ útvaru", 100, false),
        column("GU_TYP_NAKLADU", "Typ nákladu", 100, false),
        column("GU_CHYBA", "Chyba útvaru", 160, false),
        column("GPU_KOD", "Kód položky útvaru", 90, true),
        column("GPU_NAZEV", "Název položky útvaru", 180, true),
        column("GPU_DATUM_UKONCENI", "Ukončení položky", 85, true, true),
        column("GPU_POPIS", "Popis položky", 160, true),
        column("GPU_TYP_NAKLADU", "Typ nákladu položky", 100, false),
        column("GPU_DRUH", "Druh položky", 140, true),
        column("GPU_CHYBA", "Chyba položky", 160, false),
        column("GOE_PLNE_JMENO", "Vedoucí útvaru", 160, true),
        column("GOOU_ODPOVEDNE_OSOBY", "Odpovědné osoby útvaru", 200, true),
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
