/*
 * Lists work-report forms, continuous or monthly, from one shared class set up by a
 * TVprFormulareList. The two constructors at the end pass their own list, and the shared
 * constructor turns it into columns, procedures and grid properties. After the interface is built,
 * the user's right to other workers' records is read; opening and editing then depend on it.
 * Deleting first asks the database whether records will stay, tells the user if so, and leaves the
 * delete itself to the base.
 */
#include "vpr_grid_Formulare.h"

#include "vpr_u_workerfilter.h"

#include "../vpr_u_utils.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridHeader.h"

#include <QPalette>

// The list is copied into m_list because the callers pass a temporary, while RecordsStay needs the
// check procedure's name long after construction.
TVprGridFormulare::TVprGridFormulare(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters, const TVprFormulareList& list)
    : TrpsDocGridForm(owner, parameters, internalParameters), m_list(list)
{
    setWindowTitle(list.Caption);
    SetHelpContext(list.HelpContext);
    SecurityTags().SecurityTags().Add().SecurityTag = list.SecurityTag;
    spSeznam()->SetStoredProcName(list.Procedure);
    Grid()->SetColumns({{QStringLiteral("CISLO_DOKLADU_UZIVATEL"), QStringLiteral("Číslo výkazu"), 85},
                        {QStringLiteral("PLNE_CISLO_DOKLADU"), QStringLiteral("Číslo dokladu"), 110},
                        {QStringLiteral("DATUM"), QStringLiteral("Datum"), 80},
                        {QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 80},
                        {QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 80},
                        {QStringLiteral("PLNE_JMENO_PRACOVNIKA"), QStringLiteral("Pracovník"), 170},
                        {QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Vykázáno na firmu"), 150},
                        {QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 220}});
    TrpsGridProperties& properties = *GridProperties();
    properties.SetAllowPeriods(true);
    properties.AllowRecordInfo = true;
    properties.AllowStates = true;
    properties.AllowNotations = list.AllowNotations;
    properties.EditClassName = list.EditClassName;
    properties.TableName = list.TableName;
    properties.DeleteProcedure = list.DeleteProcedure;
    // The procedure reads one form by its key, all of them without it.
    properties.KeyParamName = QStringLiteral("AID");
    properties.FieldsToStateChange =
        QStringLiteral("DATUM,DATUM_DO,PLNE_JMENO_PRACOVNIKA,NAZEV_FIRMY,CISLO_DOKLADU_UZIVATEL");
    properties.Sorting().Add().FieldName = QStringLiteral("CISLO_DOKLADU");
}

void TVprGridFormulare::AfterBuildUserInterface()
{
    TrpsDocGridForm::AfterBuildUserInterface();
    // Until this line runs m_editAllWorkers holds its default, true, so the restriction to own
    // forms applies only from here on.
    m_editAllWorkers = VprEditAllWorkers(*this);
}

// A refusal by the base is final. Otherwise a user with the right to all workers passes at once,
// and for others the worker of the focused row must be the user's own person.
bool TVprGridFormulare::OnEditRecordUpdate()
{
    return TrpsDocGridForm::OnEditRecordUpdate() &&
           (m_editAllWorkers || VprWorkerOfRow(*this, FocusedRow()) == VprUserPersonID());
}

// The selection is narrowed before the base acts on it, so a selection mixing several workers'
// forms opens only the user's own.
void TVprGridFormulare::EditRecord()
{
    if (!m_editAllWorkers)
        VprKeepOwnRowsSelected(*this);
    TrpsDocGridForm::EditRecord();
}

// Passes the IDs to the check procedure as a stored selection, and reads RESULT, where 1 means
// that records stay. All of it runs in a separate transaction that is rolled back on success and
// on failure, so the selection leaves nothing behind and the list's own transaction is untouched.
bool TVprGridFormulare::RecordsStay(const QStringList& ids)
{
    TacTransaction* listTransaction = Transaction();
    TacTransaction check(this);
    check.SetDefaultDatabase(listTransaction->DefaultDatabase());
    // With nowait a lock conflict raises an error at once instead of blocking the window;
    // read_committed with rec_version reads the last committed version of a row even while another
    // transaction is changing it.
    check.SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                     QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    check.StartTransaction();
    bool stay = false;
    try {
        const int selection = SetRecordsSelection(&check, &ids);
        // With -1 there is no selection to check, so the procedure is not run and the answer stays
        // false.
        if (selection != -1) {
            TacStoredProc procedure(this);
            procedure.SetDatabase(check.DefaultDatabase());
            procedure.SetTransaction(&check);
            procedure.SetStoredProcName(m_list.CheckProcedure);
            procedure.ParamByName(QStringLiteral("AID_SELECTION")).SetValue(selection);
            procedure.ExecProc();
            stay = procedure.ParamByName(QStringLiteral("RESULT")).Value().AsInt() == 1;
        }
    } catch (...) {
        // The transaction is ended before the error goes on to DeleteRecord, which reports it.
        check.Rollback();
        throw;
    }
    check.Rollback();
    return stay;
}

// The message only informs: after OK the delete goes on. A failed check, however, ends the method
// before anything is deleted.
void TVprGridFormulare::DeleteRecord()
{
    QStringList ids;
    FillSelectedRecords(ids);
    // With no rows selected the current record stands in: a current ID of 42 gives the list "42",
    // while 0 or less leaves it empty and the check is skipped.
    if (ids.isEmpty() && GetCurrentRecordID() > 0)
        ids << QString::number(GetCurrentRecordID());
    if (!ids.isEmpty()) {
        try {
            if (RecordsStay(ids))
                acMessageDlg(
                    GetMessage(
                        QStringLiteral("messages.informations.delete_records_with_details_in_stateno1plus"))
                        .arg(QStringLiteral("\n")),
                    mtInformation, {mbOK}, 0);
        } catch (const std::exception& error) {
            const QString text = GetMessage(QStringLiteral("messages.errors.cannot_open_data"));
            // The general error dialog appears only when HandleDatabaseError has not dealt with
            // the error itself.
            if (!HandleDatabaseError(error, text))
                acShowDatabaseException(error, text, this);
            return;
        }
    }
    TrpsDocGridForm::DeleteRecord();
}

namespace {

// The values are matched to the members of TVprFormulareList by position. Most are strings, so two
// swapped ones, such as the check and the delete procedure, would still compile.
TVprFormulareList DenniList()
{
    return {QStringLiteral("Formuláře výkazů práce"),
            11020,
            QStringLiteral("WORKREPORTS.FORMULARE_VYKAZU_PRACE"),
            QStringLiteral("P_VPR_VYKAZ_D_P_R"),
            QStringLiteral("VPR_VYKAZ_D_P"),
            QStringLiteral("TVprEditDenniPracovnik"),
            QStringLiteral("P_VPR_VYKAZ_D_P_CHECK_DET_STATE"),
            QStringLiteral("P_VPR_VYKAZ_D_P_D"),
            true};
}

// Besides its own names and help context, the monthly list differs in the last value, which turns
// notations off.
TVprFormulareList MesicniList()
{
    return {QStringLiteral("Formuláře měsíčních výkazů práce"),
            11030,
            QStringLiteral("WORKREPORTS.FORMULARE_VYKAZU_PRACE_MESICNI"),
            QStringLiteral("P_VPR_VYKAZ_M_P_R"),
            QStringLiteral("VPR_VYKAZ_M_P"),
            QStringLiteral("TVprEditMesicniPracovnik"),
            QStringLiteral("P_VPR_VYKAZ_M_P_CHECK_DET_STATE"),
            QStringLiteral("P_VPR_VYKAZ_M_P_D"),
            false};
}

} // namespace

TVprGridDenniPracovnik::TVprGridDenniPracovnik(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TVprGridFormulare(owner, parameters, internalParameters, DenniList())
{}

TVprGridMesicniPracovnik::TVprGridMesicniPracovnik(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TVprGridFormulare(owner, parameters, internalParameters, MesicniList())
{
    // The monthly forms' column captions stand on red.
    QWidget& header = *Grid()->Header();
    // The palette is a copy, so the new colour shows only after setPalette hands it back to the
    // header.
    QPalette red = header.palette();
    red.setColor(QPalette::Button, Qt::red);
    header.setPalette(red);
}
