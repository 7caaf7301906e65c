/*
 * Declares the form for one template item. It owns its generated UI and holds two lookup lists
 * that serve the form's combo boxes.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditPolozkySablonyUtvaru;
}

class TGloLookupList;

// One item of a unit template, opened from the template's items page.
class TGloEditPolozkySablonyUtvaru : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditPolozkySablonyUtvaru(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);
    // Defined in the source file, as the Ui type is only forward declared here.
    ~TGloEditPolozkySablonyUtvaru() override;

    Ui::TGloEditPolozkySablonyUtvaru& Form() const { return *m_ui; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    std::unique_ptr<Ui::TGloEditPolozkySablonyUtvaru> m_ui;
    // Neither list is deleted by this class, whose destructor is defaulted.
    TGloLookupList* m_costTypes;
    TGloLookupList* m_kinds;
};
