/*
 * Declares the editor of one group assignment, which holds its generated layout and the lookup
 * list of groups.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditUtvarySkupiny;
}

class TGloLookupList;

// A unit's membership in a unit group.
class TGloEditUtvarySkupiny : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditUtvarySkupiny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    // The Ui class is only forward declared here, so the destructor's body has to be in the source
    // file.
    ~TGloEditUtvarySkupiny() override;

    Ui::TGloEditUtvarySkupiny& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditUtvarySkupiny> m_ui;
    TGloLookupList* m_groups;
};
