#include "tel_grid_Platci.h"

#include "tel_u_list.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/models/ac_ExtendedActions.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"

#include <QTimer>

TTelGridPlatci::TTelGridPlatci(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsExtGridForm(owner, parameters, internalParameters)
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
    m_reports = TelAddReports(*this, TelPaymentReports());
    for (QAction* report : m_reports)
        static_cast<TReportExecuteAction*>(report)->OnExecute = [this](TReportExecuteAction& sender) {
            sender.Parameters().Clear();
            if (const QString payers = GetSelectedRecords(); !payers.isEmpty())
                sender.Parameters().PutValue(QStringLiteral("Platce"), kis::Variant(u'(' + payers + u')'));
        };
    OnBeforeInit = [this](QObject*) {
        const TacFormInfo* info =
            AppCentre ? AppCentre->FindFormInfo(QStringLiteral("TTelGridPlatby")) : nullptr;
        m_canOpenPlatby = info && info->IsRightEnabled(0);
    };
    auto* timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &TTelGridPlatci::UpdateFunctionActions);
    timer->start();
    resize(560, 420);
}

void TTelGridPlatci::BuildMenu()
{
    TrpsExtGridForm::BuildMenu();
    TelBuildFunctionsMenu(*this, {actOpenPlatby});
    TelBuildPrintMenu(*this, m_reports);
}

void TTelGridPlatci::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    TelBuildFunctionsToolbar(*this, {actOpenPlatby});
}

void TTelGridPlatci::UpdateFunctionActions()
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    actOpenPlatby->setEnabled(m_canOpenPlatby && GetWorkWithGrid() && dataSet && dataSet->Active() &&
                              !dataSet->IsEmpty() && SelectedCount() <= 1 && FocusedRow() >= 0);
}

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
