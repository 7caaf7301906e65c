/*
 * Runs a dialog that creates a company or renames an existing one. Initialisation takes either the
 * companies object, for a new company, or the company object to edit, and asks the form to close
 * if the needed one is missing. On OK, Save requires both names, refuses a short name that another
 * company holds and then creates or updates the company; the form goes on to the base class's OK
 * only after that succeeds.
 */
#include "adm_dlg_CompanyProperties.h"

#include "ui_adm_dlg_CompanyProperties.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_Companies.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QTabWidget>

TAdmDlgCompanyProperties::TAdmDlgCompanyProperties(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgCompanyProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Společnost"));
    setWindowTitle(QStringLiteral("Vlastnosti společnosti"));
    SetHelpContext(8210);
    resize(480, 190);
    AdmMarkRequired(m_ui->edShortName);
    AdmMarkRequired(m_ui->edCompanyName);
    // Typing by the user sets the flag; setText during initialisation doesn't emit textEdited.
    for (QLineEdit* edit : {m_ui->edShortName, m_ui->edCompanyName})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgCompanyProperties::~TAdmDlgCompanyProperties() = default;

void TAdmDlgCompanyProperties::acFormAfterInit()
{
    try {
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        m_new = AdmIsNew(Parameters());
        const QString internalError = AdmMessage(QStringLiteral("errors.InternalError"));
        // Each mode fills just one of the two pointers: m_companies for a new company, m_company
        // for an edited one. Save relies on the same split.
        if (m_new) {
            m_ui->edShortName->clear();
            m_ui->edCompanyName->clear();
            m_companies =
                AdmObjectParameter<TaoCompanies>(ParamValue(Parameters(), QStringLiteral("Companies")));
            if (!m_companies)
                throw EfrmCompanyProperties(internalError);
        } else {
            m_company = AdmObjectParameter<TaoCompany>(ParamValue(Parameters(), QStringLiteral("Company")));
            // The wrapper object can exist while its company doesn't, so both are checked before
            // the names are read.
            const TacCompany* company = m_company ? m_company->Company() : nullptr;
            if (!company)
                throw EfrmCompanyProperties(internalError);
            m_ui->edCompanyName->setText(company->Name());
            m_ui->edShortName->setText(company->ShortName());
        }
        m_modified = false;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgCompanyProperties::Save()
{
    const QString shortName = m_ui->edShortName->text().trimmed();
    const QString name = m_ui->edCompanyName->text().trimmed();
    if (shortName.isEmpty() || name.isEmpty()) {
        acWarningMessage(AdmMessage(QStringLiteral("errors.CompanyNamesEmpty")));
        // When both names are empty, the focus goes to the short name first.
        Focus(shortName.isEmpty() ? m_ui->edShortName : m_ui->edCompanyName);
        return false;
    }
    const TacCompany* edited = m_company ? m_company->Company() : nullptr;
    // A new company is compared with the list it will join, an edited one with the list of its
    // owner. With no list the loop below doesn't run. The edited company is skipped, so it may
    // keep its own short name; for a new one "edited" is null and every company is compared. The
    // comparison is exact: "Abc" and "ABC" count as different.
    const TacCompanies* companies =
        m_new ? (m_companies ? m_companies->Companies() : nullptr) : (edited ? edited->Owner() : nullptr);
    // The short name tells the companies apart, as the configuration wizard holds too.
    for (int i = 0; companies && i < companies->GetCount(); ++i)
        if (const TacCompany* other = companies->GetCompany(i);
            other != edited && other->ShortName() == shortName) {
            acErrorMessage(AdmMessage(QStringLiteral("errors.CWCompanyAlreadyExistsError")));
            Focus(m_ui->edShortName);
            return false;
        }
    try {
        if (m_new) {
            if (!m_companies || !m_companies->Companies()->NewCompany(name, shortName))
                return false;
        } else {
            // A company that has disappeared since loading, or a refused update, returns false
            // without a message of its own.
            TacCompany* company = m_company ? m_company->Company() : nullptr;
            if (!company || !company->Update(name, shortName))
                return false;
        }
        return true;
    } catch (const std::exception& error) {
        // Errors of the write are shown here and become false, so actOKExecute needs no handler
        // and the dialog stays open with the typed text.
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

void TAdmDlgCompanyProperties::actOKExecute()
{
    // A new company always goes through Save, which catches empty names; an untouched existing one
    // is closed without a write.
    if ((m_new || m_modified) && !Save())
        return;
    TrpsPropertiesForm::actOKExecute();
}
