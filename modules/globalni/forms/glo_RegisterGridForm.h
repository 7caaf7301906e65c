#pragma once

#include "repository/lists/rps_ExtGridForm.h"

class TGloRegisterList;

// The base of the persons, firms and subjects lists: it owns their register part (inactive
// filter, approval, reports) and wires it into the window's rights, menus, tool bars, filter and
// settings.
class TGloRegisterGridForm : public TrpsExtGridForm
{
    Q_OBJECT
public:
    TGloRegisterList& Register() const { return *m_register; }

protected:
    // `keyParameter`, `inactiveName` and `withdraw` as the register list takes them.
    TGloRegisterGridForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                         const QString& keyParameter, const char* inactiveName, bool withdraw);

    // Whether the inactive filter is stored with the user's settings of the window (it is unless
    // a list turns it off).
    void SetRemembersInactive(bool remembers) { m_remembersInactive = remembers; }

    void SetRights() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    TGloRegisterList* m_register = nullptr;
    bool m_remembersInactive = true;
};
