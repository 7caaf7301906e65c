#pragma once

#include "repository/lists/rps_ExtGridForm.h"

class TVprWorkerFilter;

// A list of the period's rows of workers, filtered by the worker chosen on its tool bar. A user
// who may not work with other workers' records sees only his own and edits only his own.
class TVprGridWorkerList : public TrpsExtGridForm
{
    Q_OBJECT
public:
    TVprWorkerFilter* WorkerFilter() const { return m_workerFilter; }
    bool EditAllWorkers() const { return m_editAllWorkers; }
    bool OnEditRecordUpdate() override;
    void EditRecord() override;

protected:
    // Whom the worker filter offers: every worker, whose records any list of them may hold, or the
    // company's own employees where the list is about them alone.
    enum class TFilterWorkers
    {
        All,
        OwnEmployees
    };
    TVprGridWorkerList(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                       TFilterWorkers workers);

    void BuildToolbars() override;
    void AfterBuildUserInterface() override;
    void FilterDataset() override;

private:
    const TFilterWorkers m_filterWorkers;
    TVprWorkerFilter* m_workerFilter = nullptr;
    bool m_editAllWorkers = true;
};
