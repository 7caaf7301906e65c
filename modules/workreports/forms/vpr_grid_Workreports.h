#pragma once

#include "repository/lists/rps_ExtGridForm.h"

class TVprWorkerFilter;

// "Výkaz práce": every work record of the period, filtered by the worker chosen on the tool bar.
// A user who may not work with other workers' records sees and edits his own only.
class TVprGridWorkreports : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridWorkreports(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);

    TVprWorkerFilter* WorkerFilter() const { return m_workerFilter; }
    bool OnEditRecordUpdate() override;
    void EditRecord() override;

protected:
    void BuildToolbars() override;
    void AfterBuildUserInterface() override;
    void FilterDataset() override;

private:
    TVprWorkerFilter* m_workerFilter = nullptr;
    bool m_editAllWorkers = true;
};
