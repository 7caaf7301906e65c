#pragma once

#include "tel_u_importdialog.h"

#include <memory>

namespace Ui {
class TTelImportHovoru;
}

// Imports an operator's statement as a new statement: its number (the next free one offered), date,
// operator and description, then the file.
class TTelImportHovoru : public TTelImportDialog
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelImportHovoru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
    ~TTelImportHovoru() override;

    Ui::TTelImportHovoru& Form() const { return *m_ui; }

protected:
    bool CanImport() const override;
    void ImportHovoru() override;

private:
    void FormAfterInit();

    std::unique_ptr<Ui::TTelImportHovoru> m_ui;
};
