/*
 * Declares the phone type editor, which holds its generated UI and gives access to it through
 * Form.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditTypyTelefonu;
}

// The editor of one record of the code list.
class TGloEditTypyTelefonu : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditTypyTelefonu(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
    // Must stay defined in the source file, as the Ui type is incomplete here.
    ~TGloEditTypyTelefonu() override;

    Ui::TGloEditTypyTelefonu& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditTypyTelefonu> m_ui;
};
