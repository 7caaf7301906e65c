#pragma once

#include "glo_edit_CustomOsoby.h"

namespace Ui {
class TGloEditOsoby;
}

class TGloContactAssignments;

// The person editor of the menu: every person stored here is a company person and active; the page
// "Pracovník" (its own security tag) says whether the person works for the company and is its
// employee, preset by the form parameter "PersonType" for a new person.
class TGloEditOsoby : public TGloEditCustomOsoby
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
    ~TGloEditOsoby() override;

    Ui::TGloEditOsoby& WorkerPage() const { return *m_worker; }
    bool WorkerPageEditable() const { return m_workerEditable; }
    TGloContactAssignments& Contacts() const { return *m_contacts; }

protected:
    bool OpenLookups() override;

private:
    void SetWorkerPageRights();
    void PresetPersonType();
    // Couples the worker and employee boxes after the user's click on one of them.
    void WorkerChanged(bool employeeClicked);

    std::unique_ptr<Ui::TGloEditOsoby> m_worker;
    TGloContactAssignments* m_contacts = nullptr;
    bool m_workerEditable = true;
    // Set while the program itself changes the worker and employee boxes.
    bool m_settingKind = false;
};
