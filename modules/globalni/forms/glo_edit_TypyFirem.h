/*
 * Declares the firm type editor, whose generated UI lives as long as the form.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditTypyFirem;
}

// The editor of one record of the code list.
class TGloEditTypyFirem : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditTypyFirem(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
    // Its body stands in the source file, where the generated header completes the Ui type.
    ~TGloEditTypyFirem() override;

    Ui::TGloEditTypyFirem& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditTypyFirem> m_ui;
};
