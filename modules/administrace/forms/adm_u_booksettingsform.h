#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/models/ac_Books.h"

class TAdmBookSettings;

// A dialog that edits numbering settings of books: OK saves them only when they changed and the
// number mask is filled in; a refused save keeps the dialog open.
class TAdmBookSettingsForm : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    TAdmBookSettingsForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters);

protected:
    // The settings control of the page, once the page is set up.
    void SetSettingsControl(TAdmBookSettings* settings, QString maskEmptyKey);
    TAdmBookSettings* SettingsControl() const { return m_settings; }
    void LoadSettings(const TacBookTypeDefaults& settings);
    // Writes the settings; false when the model refused them (shown).
    virtual bool SaveSettings(const TacBookTypeDefaults& settings) = 0;
    void actOKExecute() override;

private:
    TAdmBookSettings* m_settings = nullptr;
    QString m_maskEmptyKey;
    bool m_modified = false;
};
