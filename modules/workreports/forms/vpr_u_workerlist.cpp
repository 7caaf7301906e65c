/*
 * Adds a worker filter to a grid list and holds users without the wider right to their own rows.
 * The bar must exist before AfterBuildUserInterface fills it and applies the right, and
 * FilterDataset then passes the choice to the query at each reload. m_editAllWorkers is read once,
 * and both editing methods depend on it.
 */
#include "vpr_u_workerlist.h"

#include "vpr_u_columneditors.h"
#include "vpr_u_workerfilter.h"

#include "../vpr_u_utils.h"

#include "data/Params.h"
#include "ui/Grid.h"

TVprGridWorkerList::TVprGridWorkerList(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters, TFilterWorkers workers)
    : TrpsExtGridForm(owner, parameters, internalParameters), m_filterWorkers(workers)
{}

void TVprGridWorkerList::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    const kis::Variant ownEmployees =
        m_filterWorkers == TFilterWorkers::OwnEmployees ? kis::Variant(1) : kis::Variant::Null();
    m_workerFilter =
        new TVprWorkerFilter(*this, {QStringLiteral("Pracovníci "), true, true, ownEmployees, true});
    m_workerFilter->OnChange = [this] { RefreshData(); };
}

void TVprGridWorkerList::AfterBuildUserInterface()
{
    TrpsExtGridForm::AfterBuildUserInterface();
    m_editAllWorkers = VprEditAllWorkers(*this);
    // Filling comes first: it clears the combo and would undo a choice made by ApplyRight.
    m_workerFilter->Fill(Transaction());
    m_workerFilter->ApplyRight(m_editAllWorkers);
    VprActivateUnitColumns(*Grid());
}

void TVprGridWorkerList::FilterDataset()
{
    TrpsExtGridForm::FilterDataset();
    if (kis::data::Param* id = FindCurrentDatasetParam(QStringLiteral("AID")))
        id->Clear();
    VprApplyPresetSelection(*this);
    // States or confirmation the list offers no filter of: every record counts.
    for (const char* every : {"ASTAV_ZAZNAMU", "ASCHVALENO"})
        if (kis::data::Param* param = FindCurrentDatasetParam(QLatin1String(every));
            param && !param->IsAssigned())
            param->Clear();
    VprSetWorkerParam(FindCurrentDatasetParam(QStringLiteral("AID_PRACOVNIKA")), m_workerFilter);
}

bool TVprGridWorkerList::OnEditRecordUpdate()
{
    return TrpsExtGridForm::OnEditRecordUpdate() &&
           (m_editAllWorkers || VprWorkerOfRow(*this, FocusedRow()) == VprUserPersonID());
}

void TVprGridWorkerList::EditRecord()
{
    // OnEditRecordUpdate checks just the focused row, so other workers' rows may still be
    // selected; they are dropped before the base class edits.
    if (!m_editAllWorkers)
        VprKeepOwnRowsSelected(*this);
    TrpsExtGridForm::EditRecord();
}
