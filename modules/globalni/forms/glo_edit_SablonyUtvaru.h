#pragma once

#include "glo_u_detail.h"

#include "repository/editors/rps_MDEditForm.h"

#include <memory>

namespace Ui {
class TGloEditSablonyUtvaru;
}

class TGloLookupList;

namespace kis::ui {
class Grid;
}

// A template of unit items: its code and name, and below them the items it gives a unit.
class TGloEditSablonyUtvaru : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditSablonyUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TGloEditSablonyUtvaru() override;

    Ui::TGloEditSablonyUtvaru& Form() const { return *m_ui; }
    kis::ui::Grid* PolozkyGrid() const;

private:
    void OpenLookups();

    std::unique_ptr<Ui::TGloEditSablonyUtvaru> m_ui;
    TGloDetailParts m_items;
    TGloLookupList* m_costTypes;
    TGloLookupList* m_kinds;
};
