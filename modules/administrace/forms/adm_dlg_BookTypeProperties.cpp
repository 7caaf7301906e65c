/*
 * Runs a dialog that edits the default settings of one book type. Initialisation finds the type
 * through the book-types object given in the parameters, shows its name and description and hands
 * its defaults to the inherited settings form. SaveSettings finds the type again by its remembered
 * ID and updates its defaults. If the type can't be found at the start, the error is shown and the
 * form is asked to close.
 */
#include "adm_dlg_BookTypeProperties.h"

#include "ui_adm_dlg_BookTypeProperties.h"

#include "administrace/adm_u_classes.h"

#include "administrace/objects/ao_Books.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_ErrorDisplay.h"

#include <QTabWidget>

TAdmDlgBookTypeProperties::TAdmDlgBookTypeProperties(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TAdmBookSettingsForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgBookTypeProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Typ knihy"));
    setWindowTitle(QStringLiteral("Vlastnosti typu knihy"));
    resize(460, 560);
    SetSettingsControl(m_ui->gbValues, QStringLiteral("BookTypeMaskEmpty"));
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgBookTypeProperties::~TAdmDlgBookTypeProperties() = default;

void TAdmDlgBookTypeProperties::acFormAfterInit()
{
    try {
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        m_bookTypes = AdmObjectParameter<TaoBookTypes>(ParamValue(Parameters(), QStringLiteral("Books")));
        const kis::Variant id = ParamValue(Parameters(), QStringLiteral("BookTypeID"));
        // A parameter that is no book-types object, an empty ID and an unknown ID all lead to the
        // same null type and the one error below.
        const TacBookType* type = m_bookTypes && !id.IsEmptyOrNull()
                                      ? m_bookTypes->Books()->BookTypes().BookTypeByID(id.AsInt())
                                      : nullptr;
        if (!type)
            throw EAdmDlgBookTypeProperties(AdmMessage(QStringLiteral("errors.InternalError")));
        // Only the ID is kept, not the pointer, so SaveSettings doesn't depend on this type object
        // staying in place while the dialog is open.
        m_bookTypeID = type->ID();
        m_ui->edNazev->setText(type->Name());
        m_ui->edPopis->setText(type->Description());
        LoadSettings(type->Defaults());
        m_ui->gbValues->CodeEdit()->setFocus();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgBookTypeProperties::SaveSettings(const TacBookTypeDefaults& settings)
{
    // The book-types object may have been destroyed since loading; then, as for a type no longer
    // found, nothing is written and the result is false.
    TacBookType* type = m_bookTypes ? m_bookTypes->Books()->BookTypes().BookTypeByID(m_bookTypeID) : nullptr;
    return type && type->UpdateDefaults(settings);
}
