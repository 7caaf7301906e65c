#pragma once

#include "repository/forms/rps_DialogForm.h"

#include <memory>

namespace Ui {
class TGloPolozkyUtvaruSablona;
}

class QAction;
class TGloUnitsWork;

// Turns the items of the selected unit into a new template or into an existing one.
class TGloPolozkyUtvaruSablona : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloPolozkyUtvaruSablona(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
    ~TGloPolozkyUtvaruSablona() override;

    Ui::TGloPolozkyUtvaruSablona& Form() const { return *m_ui; }
    QAction* actOk() const { return m_actOk; }
    // The bits of the choice; with special items taken along bit 4 as well.
    int GetParam(bool withSpecial) const;
    // Writes the template (asking first whether special items go with it) and closes with OK.
    void Apply();

private:
    void OpenTemplates();
    void UpdateControls();
    // The unit holds items the user may keep special.
    bool UnitHasSpecialItems(int unitID) const;

    std::unique_ptr<Ui::TGloPolozkyUtvaruSablona> m_ui;
    std::unique_ptr<TGloUnitsWork> m_work;
    QAction* m_actOk;
};
