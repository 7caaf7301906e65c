/*
 * Remembers whether the numbering settings were edited and, on OK, has a changed set checked for a
 * mask and written by the derived form's SaveSettings before the base form's OK runs.
 * SetSettingsControl has to come before LoadSettings, which uses the control without a null check.
 */
#include "adm_u_booksettingsform.h"

#include "adm_u_booksettings.h"

#include "administrace/adm_u_classes.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QLineEdit>

TAdmBookSettingsForm::TAdmBookSettingsForm(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters)
{}

void TAdmBookSettingsForm::SetSettingsControl(TAdmBookSettings* settings, QString maskEmptyKey)
{
    m_settings = settings;
    m_maskEmptyKey = std::move(maskEmptyKey);
    connect(settings, &TAdmBookSettings::Changed, this, [this] { m_modified = true; });
}

void TAdmBookSettingsForm::LoadSettings(const TacBookTypeDefaults& settings)
{
    m_settings->Load(settings);
    // Cleared after the load, so a Changed signal sent while the controls are being filled does
    // not count as an edit.
    m_modified = false;
}

void TAdmBookSettingsForm::actOKExecute()
{
    if (m_modified) {
        const TacBookTypeDefaults settings = m_settings->Settings();
        if (settings.DocNoMask.isEmpty()) {
            Focus(m_settings->MaskEdit());
            acWarningMessage(AdmMessage(QStringLiteral("errors.") + m_maskEmptyKey));
            return;
        }
        try {
            if (!SaveSettings(settings))
                return;
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
            return;
        }
    }
    // Reached without edits too, so unchanged settings are neither checked for a mask nor saved.
    TrpsPropertiesForm::actOKExecute();
}
