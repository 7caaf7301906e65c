/*
 * Lists the payers and starts two jobs from them: opening one payer's payments and founding
 * payments for many payers at once. Rights are read once before initialisation into two flags, and
 * a timer combines them with the state of the grid to enable the actions. Both jobs go through
 * TrpsClassCreator, whose parameter list carries values into the opened form and, for the modal
 * dialog, the user's choices back. The founding then turns the selected rows into one parameter
 * set per payer and runs them together through TelExecuteAll.
 */
#include "tel_grid_Platci.h"

#include "tel_u_list.h"
#include "tel_u_procedurecalls.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_ExtendedActions.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"

#include <QTimer>

TTelGridPlatci::TTelGridPlatci(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    TelSetUpList(*this, {QStringLiteral(" Plátci hovorného"),
                         9170,
                         QStringLiteral("TELEFONY.PLATCI"),
                         QStringLiteral("P_TEL_PLATCI_READ"),
                         QStringLiteral("TEL_PLATCI"),
                         QStringLiteral("TTelEditPlatciOsoby"),
                         QStringLiteral("P_TEL_PLATCI_DELETE"),
                         {TelColumn(QStringLiteral("SUBJEKT"), QStringLiteral("Plátce"), 260),
                          TelColumn(QStringLiteral("POCET_PRIRAZENYCH_SUBJEKTU"),
                                    QStringLiteral("Počet hrazených subjektů"), 150)},
                         {}});
    GridProperties()->AllowFunction = true;
    GridProperties()->AllowPrint = true;
    actOpenPlatby = NewGridAction(this, "actOpenPlatby", QStringLiteral("&Otevřít platby..."),
                                  QStringLiteral("Otevřít platby..."), QStringLiteral("Funkce"), 164,
                                  QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(actOpenPlatby, &QAction::triggered, this, &TTelGridPlatci::OpenPlatby);
    actHromadneZalozeniPlateb =
        NewGridAction(this, "actHromadneZalozeniPlateb", QStringLiteral("Hromadné založení plateb"),
                      QStringLiteral("Hromadné založení plateb"), QStringLiteral("Funkce"), 133);
    connect(actHromadneZalozeniPlateb, &QAction::triggered, this, &TTelGridPlatci::HromadneZalozeniPlateb);
    m_reports = TelAddReports(*this, TelPaymentReports());
    // Here the rows are the payers themselves, so the selected record keys serve directly as the
    // report's list. An empty selection sends no parameter, and the Clear before it keeps the
    // previous run's list from being used again.
    for (QAction* report : m_reports)
        static_cast<TReportExecuteAction*>(report)->OnExecute = [this](TReportExecuteAction& sender) {
            sender.Parameters().Clear();
            if (const QString payers = GetSelectedRecords(); !payers.isEmpty())
                sender.Parameters().PutValue(QStringLiteral("Platce"), kis::Variant(u'(' + payers + u')'));
        };
    // The rights of the two target forms decide about the actions, not the rights of this list. A
    // form that is not registered, or a missing AppCentre, leaves its flag false and the action
    // disabled.
    OnBeforeInit = [this](QObject*) {
        const TacFormInfo* info =
            AppCentre ? AppCentre->FindFormInfo(QStringLiteral("TTelGridPlatby")) : nullptr;
        m_canOpenPlatby = info && info->IsRightEnabled(0);
        const TacFormInfo* dialog =
            AppCentre ? AppCentre->FindFormInfo(QStringLiteral("TTelHromadneZalozeniPlateb")) : nullptr;
        m_canFoundPayments = dialog && dialog->IsRightEnabled(0);
    };
    // Selection, focus and the state of the dataset are polled four times a second instead of
    // being followed by signals. The timer is a child of the form and ends with it.
    auto* timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &TTelGridPlatci::UpdateFunctionActions);
    timer->start();
    resize(560, 420);
}

void TTelGridPlatci::BuildMenu()
{
    TrpsExtGridForm::BuildMenu();
    // The base has to build the menu first; the functions and reports are then added to it.
    TelBuildFunctionsMenu(*this, {actOpenPlatby, actHromadneZalozeniPlateb});
    TelBuildPrintMenu(*this, m_reports);
}

void TTelGridPlatci::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    TelBuildFunctionsToolbar(*this, {actOpenPlatby, actHromadneZalozeniPlateb});
}

void TTelGridPlatci::UpdateFunctionActions()
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    // A focused row is enough even with nothing selected; two or more selected rows disable the
    // action, since the payments of one payer are opened. The tests run left to right, so the
    // dataset is asked only once it is known to exist.
    actOpenPlatby->setEnabled(m_canOpenPlatby && GetWorkWithGrid() && dataSet && dataSet->Active() &&
                              !dataSet->IsEmpty() && SelectedCount() <= 1 && FocusedRow() >= 0);
    actHromadneZalozeniPlateb->setEnabled(m_canFoundPayments);
}

// Opens the payments for the focused row. The row tests repeat those of UpdateFunctionActions
// because the enabled state can be up to a quarter of a second old when the action is triggered.
void TTelGridPlatci::OpenPlatby()
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const int row = FocusedRow();
    if (!dataSet || row < 0 || SelectedCount() > 1 || !dataSet->FindField(QStringLiteral("ID")))
        return;
    const TacHourGlassCursor cursor;
    TrpsClassCreator creator;
    if (!creator.SetClassName(QStringLiteral("TTelGridPlatby"), true))
        return;
    // These two names are a contract with TTelGridPlatby: it filters its query and fills new
    // payments by ID_PLATCE, and shows JMENO_PLATCE in its title.
    creator.Parameters().PutValue(
        QStringLiteral("ID_PLATCE"),
        dataSet->ValueAt(row, dataSet->FieldByName(QStringLiteral("ID")).FieldNo()));
    creator.Parameters().PutValue(
        QStringLiteral("JMENO_PLATCE"),
        dataSet->ValueAt(row, dataSet->FieldByName(QStringLiteral("SUBJEKT")).FieldNo()));
    try {
        creator.CreateClass();
    } catch (const std::exception& error) {
        if (AppCentre)
            AppCentre->AppException(this, error);
    }
}

// Runs in three steps: the user chooses the common values in a modal dialog, the selected payers
// are turned into parameter sets, and all sets go to the database in one call. Leaving the dialog
// other than by OK changes nothing.
void TTelGridPlatci::HromadneZalozeniPlateb()
{
    // The creator lives outside the block below because its parameters are read after the dialog
    // closes. The block itself ends the hourglass cursor before the dialog is shown, so the user
    // does not work under a wait cursor.
    TrpsClassCreator creator;
    {
        const TacHourGlassCursor cursor;
        if (!creator.SetClassName(QStringLiteral("TTelHromadneZalozeniPlateb"), true))
            return;
        creator.SetClassOwner(this);
        creator.SetCallForm(this);
    }
    if (creator.CreateClassAndShowModal() != mrOk)
        return;
    const TVarList& chosen = creator.Parameters();
    // The dialog returns its choices in the creator's own parameter list. All five are needed by
    // the procedure, so one missing ends the job before any payment is made.
    for (const char* name : {"ID_KNIHY", "ID_OBDOBI", "DATUM", "DATUM_OD", "DATUM_DO"})
        if (!chosen.Exists(QLatin1String(name)))
            return;
    // The dataset and the selection are taken after the dialog, so the row numbers used below
    // match the list as it is at that moment.
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const kis::data::Field* id = dataSet ? dataSet->FindField(QStringLiteral("ID")) : nullptr;
    TacDatabase* database = Transaction() ? Transaction()->DefaultDatabase() : nullptr;
    if (!id || !database)
        return;
    std::vector<TTelCallParams> payments;
    // Rows without a usable key are left out: selected keys 3, null and 7 give two parameter sets,
    // for payers 3 and 7. Everything but the payer is the same in each set, and the new payments
    // get record state 0.
    for (const int row : Grid()->SelectedSourceRows())
        if (const kis::Variant payer = dataSet->ValueAt(row, id->FieldNo());
            !payer.IsEmptyOrNull() && payer.AsInt() >= 0)
            payments.push_back({{QStringLiteral("AID_KNIHY"), chosen.GetValue(QStringLiteral("ID_KNIHY"))},
                                {QStringLiteral("AID_OBDOBI"), chosen.GetValue(QStringLiteral("ID_OBDOBI"))},
                                {QStringLiteral("ASTAV_ZAZNAMU"), 0},
                                {QStringLiteral("ADATUM"), chosen.GetValue(QStringLiteral("DATUM"))},
                                {QStringLiteral("AID_PLATCE"), payer},
                                {QStringLiteral("ADATUM_OD"), chosen.GetValue(QStringLiteral("DATUM_OD"))},
                                {QStringLiteral("ADATUM_DO"), chosen.GetValue(QStringLiteral("DATUM_DO"))}});
    try {
        const TacHourGlassCursor cursor;
        // One call takes all the sets, so an exception from it concerns the whole batch and is
        // reported once, not per payer.
        TelExecuteAll(
            *database,
            QStringLiteral("execute procedure P_TEL_PLATBY_INSERT_HROM_ZALOZ(:AID_KNIHY, :AID_OBDOBI, "
                           ":ASTAV_ZAZNAMU, :ADATUM, :AID_PLATCE, :ADATUM_OD, :ADATUM_DO)"),
            payments);
    } catch (const std::exception& error) {
        const QString text =
            GetMessage(QStringLiteral("messages.modules.telefony.errors.error_create_multiple_payments"));
        // HandleDatabaseError gets the first chance; the general database message is shown only
        // when it reports the error as not handled.
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, this);
    }
}
