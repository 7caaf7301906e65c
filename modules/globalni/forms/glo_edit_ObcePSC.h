#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditObcePSC;
}

// One post code of a municipality, opened from the municipality's editor.
class TGloEditObcePSC : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditObcePSC(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
    ~TGloEditObcePSC() override;

private:
    std::unique_ptr<Ui::TGloEditObcePSC> m_ui;
};
