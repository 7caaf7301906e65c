#pragma once

#include "globalni/forms/glo_grid_Telefony.h"

class TTelBookOwner;

// The user's own phone numbers; who acts for others chooses the user whose numbers he sees.
class TTelGridMojeTelefony : public TGloGridCustomTelefony
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridMojeTelefony(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);

    TTelBookOwner& Owner() const { return *m_owner; }

protected:
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    TTelBookOwner* m_owner;
};
