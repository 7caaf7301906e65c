/*
 * Shows a company database's name and description and writes them when the user confirms.
 * acFormAfterInit picks one of two modes from the parameters, and m_new steers what follows. OK
 * runs Save, which checks the name and then either hands a new database to SaveNew or updates the
 * description through the companies model. SaveNew registers a company database the server already
 * has, or builds one when the file is missing. The base class's OK is reached only after a
 * successful save or when there was nothing to write.
 */
#include "adm_dlg_DatabaseProperties.h"

#include "ui_adm_dlg_DatabaseProperties.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_Companies.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyDatabaseFile.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QTabWidget>

TAdmDlgDatabaseProperties::TAdmDlgDatabaseProperties(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgDatabaseProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Databáze"));
    setWindowTitle(QStringLiteral("Vlastnosti databáze"));
    SetHelpContext(8210);
    resize(480, 190);
    AdmMarkRequired(m_ui->edDatabaseName);
    // textEdited fires for typing but not for setText, so filling the fields in acFormAfterInit
    // does not count as a change.
    for (QLineEdit* edit : {m_ui->edDatabaseName, m_ui->edDescription})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgDatabaseProperties::~TAdmDlgDatabaseProperties() = default;

// Runs through OnAfterInit. A new database needs the company node, an existing one its own node;
// without it the error is shown and the form is told to close.
void TAdmDlgDatabaseProperties::acFormAfterInit()
{
    try {
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        m_new = AdmIsNew(Parameters());
        const QString internalError = AdmMessage(QStringLiteral("errors.InternalError"));
        if (m_new) {
            m_ui->edDatabaseName->clear();
            m_ui->edDescription->clear();
            m_ui->edDatabaseName->setEnabled(true);
            AdmTakeDatabaseNamesOnly(m_ui->edDatabaseName);
            m_company = AdmObjectParameter<TaoCompany>(ParamValue(Parameters(), QStringLiteral("Company")));
            if (!m_company)
                throw EAdmDlgDatabaseProperties(internalError);
        } else {
            m_ui->edDatabaseName->setEnabled(false);
            m_database =
                AdmObjectParameter<TaoDatabase>(ParamValue(Parameters(), QStringLiteral("Database")));
            if (!m_database)
                throw EAdmDlgDatabaseProperties(internalError);
            m_ui->edDatabaseName->setText(m_database->NodeCaption());
            m_ui->edDescription->setText(m_database->Description());
        }
        m_modified = false;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgDatabaseProperties::Save()
{
    const QString name = m_ui->edDatabaseName->text().trimmed();
    const QString description = m_ui->edDescription->text().trimmed();
    if (name.isEmpty()) {
        acInformationMessage(AdmMessage(QStringLiteral("errors.DatabaseNameEmpty")));
        Focus(m_ui->edDatabaseName);
        return false;
    }
    // Refused in any letter case, so "Settings" and "SETTINGS" stop here too.
    if (name.compare(QLatin1String("settings"), Qt::CaseInsensitive) == 0) {
        acInformationMessage(AdmMessage(QStringLiteral("errors.DatabaseNameCannotSettings")));
        Focus(m_ui->edDatabaseName);
        return false;
    }
    try {
        if (m_new) {
            TacCompany* company = m_company ? m_company->Company() : nullptr;
            if (!company)
                throw EAdmDlgDatabaseProperties(AdmMessage(QStringLiteral("errors.InternalError")));
            // A refusal keeps the dialog open with what was typed.
            if (!SaveNew(*company, name, description)) {
                Focus(m_ui->edDatabaseName);
                return false;
            }
            return true;
        }
        // The node supplies only the ID; the record is looked up in the companies model. If either
        // is gone, the internal error is raised and nothing is written.
        const TaoCompanies* companies = m_database ? m_database->CompaniesNode() : nullptr;
        TacCompanyDatabase* database =
            companies ? companies->Companies()->DatabaseByID(m_database->ID()) : nullptr;
        if (!database)
            throw EAdmDlgDatabaseProperties(AdmMessage(QStringLiteral("errors.InternalError")));
        // The stored name is passed back unchanged, so only the description can differ.
        return database->Update(database->Name(), description);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

// Checks the registered names first, then the file on the server, and creates only after both. A
// "no" from the user or a null database also gives false, which makes Save keep the dialog open.
bool TAdmDlgDatabaseProperties::SaveNew(TacCompany& company, const QString& name, const QString& description)
{
    if (const TacCompanyDatabase* registered = RegisteredDatabase(*company.Owner(), name)) {
        // AdmMessage gets just the database name; the second placeholder is filled here with the
        // short name of the company that holds it.
        acErrorMessage(AdmMessage(QStringLiteral("errors.DatabaseNameExists"), name)
                           .replace(QLatin1String("%2"), registered->GetCompany()->ShortName()));
        return false;
    }
    TacCompanyDatabases& databases = company.Databases();
    TacCompanyDatabaseFileState file;
    {
        // The wait cursor is confined to this block so that it is gone before a message or the
        // question below appears.
        const TacSQLWaitCursor cursor;
        file = databases.FileState(name);
    }
    switch (file) {
    case TacCompanyDatabaseFileState::OtherFile:
        acErrorMessage(AdmMessage(QStringLiteral("errors.DatabaseFileNotCompany"), name));
        return false;
    case TacCompanyDatabaseFileState::CompanyDatabase:
        // A database taken off a list keeps its file: it comes back with its data.
        if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.DatabaseFileRegister"), name),
                         mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
            return false;
        return databases.RegisterDatabase(name, description) != nullptr;
    case TacCompanyDatabaseFileState::Missing:
        break;
    }
    const TacSQLWaitCursor cursor;
    // A database error the translator has shown gives no database.
    return databases.NewDatabase(name, description, false, AppCentre ? AppCentre->User() : QString()) !=
           nullptr;
}

// Goes through the databases of each company, because the name may be taken by a company other
// than the one getting the new database.
const TacCompanyDatabase* TAdmDlgDatabaseProperties::RegisteredDatabase(const TacCompanies& companies,
                                                                        const QString& name)
{
    for (int i = 0; i < companies.GetCount(); ++i) {
        const TacCompanyDatabases& databases = companies.GetCompany(i)->Databases();
        for (int j = 0; j < databases.GetCount(); ++j)
            if (databases.GetDatabases(j)->Name() == name)
                return databases.GetDatabases(j);
    }
    return nullptr;
}

// A new database is saved even if nothing was typed, so that an empty name is refused; an existing
// one without edits closes without a write.
void TAdmDlgDatabaseProperties::actOKExecute()
{
    if ((m_new || m_modified) && !Save())
        return;
    TrpsPropertiesForm::actOKExecute();
}
