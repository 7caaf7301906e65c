#pragma once

#include "globalni/forms/glo_grid_CustomOsoby.h"

class TTelBookOwner;

// The user's own contacts, with the public flag and the contact reports; who acts for others
// chooses the user whose contacts he sees.
class TTelGridMojeOsoby : public TGloGridCustomOsoby
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridMojeOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);

    TTelBookOwner& Owner() const { return *m_owner; }

protected:
    void SetRights() override;
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    TTelBookOwner* m_owner;
};
