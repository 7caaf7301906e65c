#pragma once

#include "tel_u_actsforothers.h"

#include "repository/editors/rps_ExtEditForm.h"

#include <memory>

namespace Ui {
class TTelEditSablonyVyuctovani;
}

class TGloLookupList;

// A billing template: whether the firm pays calls to its contacts and the other calls within a limit,
// each perhaps only in a time interval. A choice that no longer applies is cleared with its box.
class TTelEditSablonyVyuctovani : public TTelActingForOthersForm<TrpsExtEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditSablonyVyuctovani(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
    ~TTelEditSablonyVyuctovani() override;

    Ui::TTelEditSablonyVyuctovani& Form() const { return *m_ui; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    // The lookups follow the boxes; a user's change of a box clears what it no longer allows.
    void FiremniChanged(bool byUser);
    void OstatniChanged(bool byUser);
    bool Editing() const;

    std::unique_ptr<Ui::TTelEditSablonyVyuctovani> m_ui;
    TGloLookupList* m_intervals;
    TGloLookupList* m_limits;
};
