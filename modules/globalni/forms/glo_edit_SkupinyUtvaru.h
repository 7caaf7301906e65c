/*
 * Declares a form that owns its generated UI and lends it out by reference through Form.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditSkupinyUtvaru;
}

// The editor of one unit group.
class TGloEditSkupinyUtvaru : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditSkupinyUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    // Defined in the source file, where the Ui type is complete.
    ~TGloEditSkupinyUtvaru() override;

    Ui::TGloEditSkupinyUtvaru& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditSkupinyUtvaru> m_ui;
};
