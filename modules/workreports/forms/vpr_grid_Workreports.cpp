/*
 * Sets up the list of work records on top of the common worker list. Two local helpers build the
 * column declarations, and the constructor puts them together with the procedures, table, edit
 * form and sorting that the base class works with. Two columns do not show their field as it is:
 * the hours are turned into text row by row, and the entry source is worked out from two link
 * fields of the row.
 */
#include "vpr_grid_Workreports.h"

#include "vpr_u_columneditors.h"

#include "../vpr_u_utils.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

namespace {

using Column = kis::ui::GridColumn;

// Field names are plain ASCII and go through Latin-1, while captions carry Czech letters and must
// be read as UTF-8. Without a format the column keeps its default one.
Column Shown(const char* field, const char* caption, int width, const char* format = nullptr)
{
    Column column(QLatin1String(field), QString::fromUtf8(caption), width);
    if (format)
        column.DisplayFormat = QLatin1String(format);
    return column;
}

// The column is still declared to the grid, only not visible; the width of 80 counts once it is
// shown.
Column Hidden(const char* field, const char* caption)
{
    Column column = Shown(field, caption, 80);
    column.Visible = false;
    return column;
}

} // namespace

TVprGridWorkreports::TVprGridWorkreports(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TVprGridWorkerList(owner, parameters, internalParameters, TFilterWorkers::All)
{
    setWindowTitle(QStringLiteral("Výkaz práce"));
    SetHelpContext(11000);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("WORKREPORTS.WORKREPORTS");
    spSeznam()->SetStoredProcName(QStringLiteral("P_VPR_WORKREPORTS_R_EXT"));

    const auto [unit, item] = VprUnitColumns(140, 160);
    Column hours = Shown("POCET_HODIN", "Počet hodin", 80, "[h]:nn");
    hours.FooterSummary = kis::ui::SummaryKind::Sum;
    Column confirmed = Shown("SCHVALENO", "Schváleno", 70);
    confirmed.CheckBox = true;
    // The entry source is the text of the row's form links: shown, sorted, grouped and filtered by.
    Column source = Shown("ID_VPR_VYKAZ_M_P", "Zdroj zadání", 170);
    // The column is bound to one link field, but its value depends on two, so it is computed from
    // the whole row. A row with ID_VPR_VYKAZ_M_P null and ID_VPR_VYKAZ_D_P filled calls
    // VprSourceType(false, true). The data set is asked for on each call instead of being kept, so
    // a replaced one is picked up.
    source.RowValue = [this](int row) -> QVariant {
        const kis::data::DataSet* rows = GetCurrentDataSet();
        // A row may be asked for while the data set is closed or after it has shrunk; an empty
        // value is returned instead of reading out of range.
        if (!rows || !rows->Active() || row < 0 || row >= rows->RecordCount())
            return {};
        return VprSourceType(!VprRowValue(*rows, row, "ID_VPR_VYKAZ_M_P").IsEmptyOrNull(),
                             !VprRowValue(*rows, row, "ID_VPR_VYKAZ_D_P").IsEmptyOrNull());
    };
    Grid()->SetColumns({Shown("NAZEV_FIRMY", "Firma", 120), Shown("PLNE_JMENO_PRACOVNIKA", "Pracovník", 150),
                        Shown("DATUM", "Datum", 80, "dd.mm.yyyy"), Shown("CAS_OD", "Od", 50, "hh:nn"),
                        Shown("CAS_DO", "Do", 50, "hh:nn"), hours, unit, item, Shown("POPIS", "Popis", 220),
                        confirmed, Shown("MIMOPRAC_PRIZNAK", "Mimopracovní příznak", 150), source,
                        Hidden("ID", "ID"), Hidden("ID_PRACOVNIKA", "ID pracovníka"),
                        Hidden("CHYBA", "Chyba"), Hidden("DATOVY_ZDROJ", "Datový zdroj"),
                        Hidden("PLNE_JMENO_ZADAVATELE", "Zadal")});
    // Works on a copy of the declaration already in the grid, so the footer sum and the format set
    // above are kept.
    VprShowColumnAsHours(*Grid(), QStringLiteral("POCET_HODIN"));

    TrpsGridProperties& properties = *GridProperties();
    properties.SetAllowPeriods(true);
    properties.SetAllowPeriodsSegments(true);
    properties.AllowRecordInfo = true;
    properties.AllowStates = true;
    properties.TableName = QStringLiteral("VPR_WORKREPORTS");
    properties.DeleteProcedure = QStringLiteral("P_VPR_WORKREPORTS_D");
    properties.EditClassName = QStringLiteral("TVprEditWorkreports");
    properties.FieldsToStateChange = QStringLiteral("DATUM,PLNE_JMENO_PRACOVNIKA,NAZEV_FIRMY");
    properties.GridColumnAutoWidth = false;
    properties.GridFooter = true;
    // Day, then worker, then start time: one worker's records of a day stand together in the order
    // they began.
    for (const char* field : {"DATUM", "PLNE_JMENO_PRACOVNIKA", "CAS_OD"})
        properties.Sorting().Add().FieldName = QLatin1String(field);
}
