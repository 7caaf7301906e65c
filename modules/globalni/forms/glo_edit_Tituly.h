/*
 * Declares the title editor, which owns its generated UI.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditTituly;
}

// The editor of one record of the code list.
class TGloEditTituly : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditTituly(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    // Defaulted in the source file, since unique_ptr cannot delete the Ui type while it is only
    // forward declared.
    ~TGloEditTituly() override;

    Ui::TGloEditTituly& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditTituly> m_ui;
};
