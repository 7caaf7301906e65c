/*
 * Declares a plain editor form that adds to its base only the construction and ownership of its
 * controls.
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditDruhyPolozekUtvaru;
}

// The editor of one kind of unit items.
class TGloEditDruhyPolozekUtvaru : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditDruhyPolozekUtvaru(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);
    // Defined in the source file, where the Ui type is complete, as unique_ptr needs for deleting
    // it.
    ~TGloEditDruhyPolozekUtvaru() override;

    Ui::TGloEditDruhyPolozekUtvaru& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditDruhyPolozekUtvaru> m_ui;
};
