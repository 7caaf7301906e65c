/*
 * Lists the balance rows that one stored procedure returns, in a fixed set of columns where only
 * the object's field and the captions of object and date vary by agenda. The constructor sets up
 * the procedure, columns and sorting from the Description. FilterDataset() then narrows the rows
 * to the records handed over by the window that opened the list.
 */
#include "agd_GridBilance.h"

#include "agd_GridForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_SelectProc.h"

#include "data/Params.h"
#include "ui/Grid.h"

TAgdGridBilance::TAgdGridBilance(const Description& description, QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(description.Caption);
    SetHelpContext(description.HelpContext);
    SecurityTags().SecurityTags().Add().SecurityTag = description.SecurityTag;
    spSeznam()->SetStoredProcName(description.Procedure);
    kis::ui::GridColumn day(QStringLiteral("DATUM_CINNOSTI"), description.DateCaption, 90);
    day.DisplayFormat = QStringLiteral("dd.mm.yyyy");
    kis::ui::GridColumn amount(QStringLiteral("CASTKA"), QStringLiteral("Částka"), 100);
    amount.DisplayFormat = QStringLiteral(",#0.00");
    amount.FooterSummary = kis::ui::SummaryKind::Sum;
    Grid()->SetColumns({{description.ObjectField, description.ObjectCaption, 180},
                        day,
                        {QStringLiteral("UTVAR_KOD_NAZEV"), QStringLiteral("Útvar"), 170},
                        {QStringLiteral("POLOZKA_KOD_NAZEV"), QStringLiteral("Položka útvaru"), 170},
                        {QStringLiteral("POCET_MJ"), QStringLiteral("Počet M.J."), 80},
                        {QStringLiteral("MJ_KOD"), QStringLiteral("M.J."), 50},
                        amount,
                        {QStringLiteral("TYP_STR"), QStringLiteral("Typ"), 90}});
    TrpsGridProperties& properties = *GridProperties();
    properties.GridColumnAutoWidth = false;
    properties.Sorting().Add().FieldName = QStringLiteral("DATUM_CINNOSTI");
}

// The base class goes first, so that what is set here is not overwritten by it. AID is emptied and
// the choice of rows rests on AID_SELECTION, which AgdApplyEditedRecords() fills; it stays null if
// no records were handed over.
void TAgdGridBilance::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    if (kis::data::Param* id = FindCurrentDatasetParam(QStringLiteral("AID")))
        id->Clear();
    AgdApplyEditedRecords(*this);
}
