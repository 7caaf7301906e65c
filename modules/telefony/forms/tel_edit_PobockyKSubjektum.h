#pragma once

#include "tel_u_actsforothers.h"

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TTelEditPobockyKSubjektum;
}

class TGloLookupList;

// A PBX branch assigned to a subject from one day to another.
class TTelEditPobockyKSubjektum : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditPobockyKSubjektum(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
    ~TTelEditPobockyKSubjektum() override;

    Ui::TTelEditPobockyKSubjektum& Form() const { return *m_ui; }

private:
    // The branches offered are those of the chosen PBX.
    void FilterBranches();

    std::unique_ptr<Ui::TTelEditPobockyKSubjektum> m_ui;
    TGloLookupList* m_pbxs;
    TGloLookupList* m_branches;
    TGloLookupList* m_subjects;
};
