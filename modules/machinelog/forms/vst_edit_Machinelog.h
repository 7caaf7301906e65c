#pragma once

#include "agenda/agd_EditForm.h"

class QLabel;

// A machine's work for a day. An ordinary user books his own work as the operator unless he is a
// responsible person of the machine; the motor hours and the times are required where the machine
// records them; the contract price shows the unit price times the number of units.
class TVstEditMachinelog : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstEditMachinelog(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
    ~TVstEditMachinelog() override;

    QLabel* ContractPrice() const { return m_contractPrice; }

protected:
    void AfterInit() override;

private:
    void MachineChanged();
    void OperatorRule();
    // The motor hours and the times the machine records are required.
    void RecordingRule();
    void ShowContractPrice();

    QLabel* m_contractPrice;
};
