#pragma once

#include "glo_u_detail.h"

#include "repository/editors/rps_MDEditForm.h"

#include <memory>

namespace Ui {
class TGloEditUtvary;
class TGloEditUtvaryVedouci;
} // namespace Ui

class TGloLookupList;

// An organisational unit: its code, name, dates and state, and below them its items, heads,
// responsible persons and groups. The heads are written in place and saved with the unit; the
// rows of the other pages each in a detail editor of their own.
class TGloEditUtvary : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditUtvary(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TGloEditUtvary() override;

    Ui::TGloEditUtvary& Form() const { return *m_ui; }
    const TGloDetailParts& Polozky() const { return m_items; }
    const TGloDetailParts& Vedouci() const { return m_heads; }
    const TGloDetailParts& OdpovedneOsoby() const { return m_responsible; }
    const TGloDetailParts& Skupiny() const { return m_groups; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    void SetUpHeads();
    void OpenLookups();

    std::unique_ptr<Ui::TGloEditUtvary> m_ui;
    TGloDetailParts m_items;
    TGloDetailParts m_heads;
    TGloDetailParts m_responsible;
    TGloDetailParts m_groups;
    TGloLookupList* m_unitTypes;
    TGloLookupList* m_costTypes;
    TGloLookupList* m_persons;
    std::unique_ptr<Ui::TGloEditUtvaryVedouci> m_headsUi;
};
