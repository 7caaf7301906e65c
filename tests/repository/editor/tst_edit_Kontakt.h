#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TTstEditKontakt;
}

// The detail editor of a customer's contact, opened from the customer's master-detail editor.
class TTstEditKontakt : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTstEditKontakt(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
    ~TTstEditKontakt() override;

    Ui::TTstEditKontakt& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TTstEditKontakt> m_ui;
};
