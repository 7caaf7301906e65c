/*
 * Declares an editor form that owns its generated page and lends it out by reference through
 * Form().
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TTelEditProvozovatele;
}

// The editor of one operator of outside lines.
class TTelEditProvozovatele : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditProvozovatele(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    // The Ui class is incomplete here, so the .cpp defines the destructor.
    ~TTelEditProvozovatele() override;

    Ui::TTelEditProvozovatele& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TTelEditProvozovatele> m_ui;
};
