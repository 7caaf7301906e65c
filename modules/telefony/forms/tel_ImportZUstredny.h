#pragma once

#include "tel_u_importdialog.h"

#include <memory>

namespace Ui {
class TTelImportZUstredny;
}

// Imports the calls of the chosen PBX: from its own database when it keeps them there, else from
// an output file. The window closes after the import.
class TTelImportZUstredny : public TTelImportDialog
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelImportZUstredny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
    ~TTelImportZUstredny() override;

    Ui::TTelImportZUstredny& Form() const { return *m_ui; }

protected:
    bool CanImport() const override;
    void ImportHovoru() override;

private:
    std::unique_ptr<Ui::TTelImportZUstredny> m_ui;
};
