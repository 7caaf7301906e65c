#pragma once

#include "repository/forms/rps_DialogForm.h"

#include <memory>

namespace Ui {
class TExmEditOsoba;
}

// The pattern of the system's windows: the layout is form data (exm_edit_Osoba.ui, compiled by
// uic), its object names are the component names, and every data control names its field by
// the dynamic property "dataField", which the data binder connects to the edited record. The
// code does only what the form data cannot.
class TExmEditOsoba : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TExmEditOsoba(QObject* owner, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
    ~TExmEditOsoba() override;

private:
    std::unique_ptr<Ui::TExmEditOsoba> m_ui;
};
