#pragma once

#include "repository/editors/rps_MDEditForm.h"

#include "glo_u_detail.h"

#include <memory>

namespace Ui {
class TGloEditObce;
class TGloEditObcePSC;
} // namespace Ui

class TGloLookupList;

// A municipality (name, district, country) with its post codes, edited in place below it or each
// in the post-code editor.
class TGloEditObce : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditObce(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
    ~TGloEditObce() override;

    Ui::TGloEditObce& Form() const { return *m_ui; }
    Ui::TGloEditObcePSC& PostCodePanel() const { return *m_postCodePanel; }
    const TGloDetailParts& PostCodes() const { return m_postCodes; }

private:
    void AfterInit();

    std::unique_ptr<Ui::TGloEditObce> m_ui;
    std::unique_ptr<Ui::TGloEditObcePSC> m_postCodePanel;
    TGloDetailParts m_postCodes;
    TGloLookupList* m_countries = nullptr;
};
