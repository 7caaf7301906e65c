#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditCustomAdresy;
}

class TGloAddressFields;

// One dated address of a person or a firm, opened from their editors. Its municipality, post code
// and country are chosen from the registers so that they stay consistent.
class TGloEditCustomAdresy : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditCustomAdresy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
    ~TGloEditCustomAdresy() override;

    Ui::TGloEditCustomAdresy& Form() const { return *m_ui; }
    TGloAddressFields& Fields() const { return *m_fields; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    void AfterInit();

    std::unique_ptr<Ui::TGloEditCustomAdresy> m_ui;
    TGloAddressFields* m_fields = nullptr;
};
