/*
 * Declares the address type editor, a thin form around its generated UI.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditTypyAdres;
}

// The editor of one record of the code list.
class TGloEditTypyAdres : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditTypyAdres(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
    // Kept out of the header because deleting the Ui object needs its complete type.
    ~TGloEditTypyAdres() override;

    Ui::TGloEditTypyAdres& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditTypyAdres> m_ui;
};
