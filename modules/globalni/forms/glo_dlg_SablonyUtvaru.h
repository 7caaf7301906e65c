#pragma once

#include "repository/forms/rps_DialogForm.h"

#include <memory>

namespace Ui {
class TGloSablonyUtvaru;
}

class QAction;
class TGloUnitsWork;

// Applies a template of items to the selected units: its items are added to the units' items, or
// overwrite them in the chosen respects.
class TGloSablonyUtvaru : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloSablonyUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
    ~TGloSablonyUtvaru() override;

    Ui::TGloSablonyUtvaru& Form() const { return *m_ui; }
    QAction* actOk() const { return m_actOk; }
    // Bit 0 adds, bit 1 overwrites, bits 2 to 5 overwrite the name, description, cost type, kind.
    int GetParam() const;
    // Applies the template to the units and closes with OK whatever came of it.
    void Apply();

private:
    void OpenTemplates();
    void UpdateControls();

    std::unique_ptr<Ui::TGloSablonyUtvaru> m_ui;
    std::unique_ptr<TGloUnitsWork> m_work;
    QAction* m_actOk;
};
