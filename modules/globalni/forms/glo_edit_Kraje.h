/*
 * Declares a code-list editor that owns its generated controls and shows them through Form().
 */
#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditKraje;
}

// The editor of one record of the code list.
class TGloEditKraje : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditKraje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
    // Defined in the source file, because unique_ptr needs the complete Ui type to delete it.
    ~TGloEditKraje() override;

    Ui::TGloEditKraje& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TGloEditKraje> m_ui;
};
