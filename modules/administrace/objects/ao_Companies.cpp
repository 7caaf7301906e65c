/*
 * Builds the administration branch that runs from the companies of the settings database down to
 * each company's databases. TaoCompanies owns the one model and transaction. The nodes below copy
 * IDs and names for display and look their record up in that model by ID whenever they need it.
 * Refreshing a node frees its children and builds them anew, so an action that refreshes its
 * parent destroys the node it runs on and must do so last. Dialogs do the adding and editing,
 * while deleting is done here after a confirmation.
 */
#include "ao_Companies.h"

#include "ao_DatabaseFile.h"
#include "ao_Server.h"

#include "administrace/adm_u_classes.h"

#include "repository/lists/rps_ObjectReference.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"

namespace {

// Looks the text up under its group: "CompanyAddCaption" is read as "captions.CompanyAddCaption".
QString Caption(const char* key)
{
    return AdmMessage(QStringLiteral("captions.") + QLatin1String(key));
}

void ShowRefreshError(const std::exception& error, const char* key, QObject* sender)
{
    acShowDatabaseException(error, AdmMessage(QStringLiteral("errors.") + QLatin1String(key)), sender);
}

// The dialogs are opened by class name, so none of their headers is included here.
const QString CompanyPropertiesClass = QStringLiteral("TAdmDlgCompanyProperties");
const QString DatabasePropertiesClass = QStringLiteral("TAdmDlgDatabaseProperties");
const QString WizardClass = QStringLiteral("TAdmDlgConfigurationWizard");

} // namespace

// --- TaoCompanies ---

TaoCompanies::TaoCompanies(TrpsAdminObject* parent)
    : TrpsAdminObject(parent), m_server(qobject_cast<TaoServer*>(parent)),
      m_companies(new TacCompanies(this)), m_transaction(new TacTransaction(this))
{
    m_transaction->setObjectName(QStringLiteral("traCompanies"));
    // With nowait a lock held by someone else fails at once instead of hanging the window; with
    // read_committed a reopened model sees what others have committed meanwhile.
    m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    // Under a parent that is not a TaoServer the cast gives null and the transaction is left
    // without a database.
    if (m_server) {
        TacDatabase* settings = m_server->SettingsConnection();
        m_transaction->SetDefaultDatabase(settings);
        // Without the settings database there is nothing to administer.
        if (!settings->Connected())
            settings->Open();
    }
    // Set only after the transaction has its database, and before anything activates the model.
    m_companies->SetTransaction(m_transaction);
    SetNodeCaption(Caption("CompaniesObjectCaption"));
    SetLevelID(QStringLiteral("Companies"));
    AddColumn(Caption("CompaniesColumn1Caption"));
    AddColumn(Caption("CompaniesColumn2Caption"));
    AddAction(Caption("CompanyAddCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            if (AdmShowModal(*this, CompanyPropertiesClass,
                             {{"Companies", ObjectID()}, {"New", true}, {"IconID", 26}}) == mrOk)
                Refresh();
        });
    });
    // The wizard gets a reference to the model itself, not the node's ID. Mode 1 starts from the
    // list of companies; TaoDatabases uses mode 2 and adds the company's ID.
    AddAction(Caption("CompanyAddWizardAction"), 171, [this] {
        AdmGuarded(this, [this] {
            if (AdmShowModal(*this, WizardClass,
                             {{"WizardMode", 1}, {"Companies", ObjectReference(m_companies)}}) == mrOk)
                Refresh();
        });
    });
}

TaoCompanies::~TaoCompanies()
{
    // Taken down from the top of the dependencies: first the nodes that look records up in the
    // model, then the model that reads through the transaction, and last the transaction.
    FreeChildrenAdminObjects();
    m_companies->SetActive(false);
    try {
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (const std::exception& error) {
        // The error is shown here because an exception leaving a destructor would terminate the
        // program.
        acShowDatabaseException(error, QString(), this);
    }
}

void TaoCompanies::Refresh()
{
    FreeChildrenAdminObjects();
    try {
        // Closing and opening again makes the model read its data anew; activating an already
        // active model could leave the old rows.
        m_companies->SetActive(false);
        m_companies->SetActive(true);
        for (int i = 0; i < m_companies->GetCount(); ++i) {
            const TacCompany* company = m_companies->GetCompany(i);
            auto* node = Create<TaoCompany>(this, false);
            // The node takes copies, not the TacCompany pointer, since the next refresh reopens
            // the model.
            node->SetCompany(company->ID(), company->Name(), company->ShortName());
            node->SetClassCreator(ClassCreator());
            AddItem(node);
        }
    } catch (const std::exception& error) {
        ShowRefreshError(error, "CompaniesRefreshError", this);
    }
    // Runs after a failed read as well, with whatever nodes were added before the error.
    TrpsAdminObject::Refresh();
}

kis::Variant TaoCompanies::GetItemValue(int itemIndex, int columnIndex)
{
    // An index without a company node gives an empty text. Column 0 is the short name and every
    // other column the full name, both taken from the node, so the grid follows SetCompany without
    // asking the model.
    const auto* company = qobject_cast<TaoCompany*>(GetItem(itemIndex));
    if (!company)
        return QString();
    return columnIndex == 0 ? company->ShortName() : company->Name();
}

// --- TaoCompany ---

TaoCompany::TaoCompany(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddAction(Caption("CompanyDeleteCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
    // Refreshing this node is enough after an edit: it takes the new names from the model, and the
    // parent's grid reads them from here.
    AddAction(Caption("CompanyPropertiesCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            if (AdmShowModal(*this, CompanyPropertiesClass,
                             {{"Company", ObjectID()}, {"New", false}, {"IconID", 26}}) == mrOk)
                Refresh();
        });
    });
}

void TaoCompany::SetCompany(int id, const QString& name, const QString& shortName)
{
    m_id = id;
    m_name = name;
    m_shortName = shortName;
    // The short name serves as both caption and level ID, so renaming a company changes its level
    // ID too.
    SetNodeCaption(shortName);
    SetLevelID(shortName);
}

TaoCompanies* TaoCompany::CompaniesNode() const
{
    return qobject_cast<TaoCompanies*>(ParentObject());
}

TacCompany* TaoCompany::Company() const
{
    const TaoCompanies* companies = CompaniesNode();
    // Searched on each call and not kept, because TaoCompanies::Refresh() reopens the model.
    // Callers must expect null when the company is no longer in it.
    return companies ? companies->Companies()->CompanyByID(m_id) : nullptr;
}

void TaoCompany::Refresh()
{
    // Outside a companies branch there is no model to read, so the children are left alone and
    // only the inherited refresh runs.
    if (CompaniesNode()) {
        FreeChildrenAdminObjects();
        try {
            // Takes the names as the model holds them now, without reading the database again. If
            // the company is gone the old names stay, and the databases node added below lists
            // nothing.
            if (const TacCompany* company = Company())
                SetCompany(m_id, company->Name(), company->ShortName());
            auto* databases = Create<TaoDatabases>(this, true);
            databases->SetClassCreator(ClassCreator());
            AddItem(databases);
        } catch (const std::exception& error) {
            ShowRefreshError(error, "CompanyRefreshError", this);
        }
    }
    TrpsAdminObject::Refresh();
}

void TaoCompany::Delete()
{
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.CompanyDelete"), m_shortName), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    const TacCompany* company = Company();
    // A company must lose its databases one by one before it can go; even a single one refuses the
    // deletion. This is checked after the question, against the model's current list.
    if (company && company->Databases().GetCount() > 0)
        throw EAdmRefusal(AdmMessage(QStringLiteral("errors.CompanyHasDatabase")));
    TaoCompanies* companies = CompaniesNode();
    if (!companies)
        return;
    try {
        if (companies->Companies()->DeleteCompany(m_id))
            companies->Refresh(); // frees this node
    } catch (const std::exception& error) {
        // The companies node is given as the sender because it outlives this one.
        ShowRefreshError(error, "CompanyDeleteError", companies);
    }
}

// --- TaoDatabases ---

TaoDatabases::TaoDatabases(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(Caption("DatabasesObjectCaption"));
    SetLevelID(QStringLiteral("Databases"));
    AddColumn(Caption("DatabasesColumn1Caption"));
    AddColumn(Caption("DatabasesColumn2Caption"));
    AddAction(Caption("DatabaseAddCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            TaoCompany* company = CompanyNode();
            // A company the model no longer holds cannot take a database, so the action ends
            // without opening the dialog.
            if (!company || !company->Company())
                return;
            if (AdmShowModal(*this, DatabasePropertiesClass,
                             {{"Company", company->ObjectID()}, {"New", true}, {"IconID", 107}}) == mrOk)
                company->Refresh(); // frees this node
        });
    });
    AddAction(Caption("DatabaseAddWizardAction"), 171, [this] {
        AdmGuarded(this, [this] {
            TaoCompany* company = CompanyNode();
            TaoCompanies* companies = CompaniesNode();
            if (!company || !companies || !company->Company())
                return;
            if (AdmShowModal(*this, WizardClass,
                             {{"CompanyID", company->ID()},
                              {"Companies", ObjectReference(companies->Companies())},
                              {"WizardMode", 2}}) == mrOk)
                company->Refresh();
        });
    });
}

TaoCompany* TaoDatabases::CompanyNode() const
{
    return qobject_cast<TaoCompany*>(ParentObject());
}

TaoCompanies* TaoDatabases::CompaniesNode() const
{
    const TaoCompany* company = CompanyNode();
    return company ? company->CompaniesNode() : nullptr;
}

void TaoDatabases::Refresh()
{
    FreeChildrenAdminObjects();
    try {
        const TaoCompany* companyNode = CompanyNode();
        // Without a company node or its record the list simply ends up empty.
        if (const TacCompany* company = companyNode ? companyNode->Company() : nullptr) {
            const TacCompanyDatabases& databases = company->Databases();
            for (int i = 0; i < databases.GetCount(); ++i) {
                const TacCompanyDatabase* database = databases.GetDatabases(i);
                auto* node = Create<TaoDatabase>(this, true);
                node->SetDatabase(database->ID(), database->Name(), database->Description());
                node->SetClassCreator(ClassCreator());
                AddItem(node);
            }
        }
    } catch (const std::exception& error) {
        ShowRefreshError(error, "DatabasesRefreshError", this);
    }
    TrpsAdminObject::Refresh();
}

kis::Variant TaoDatabases::GetItemValue(int itemIndex, int columnIndex)
{
    // Column 0 is the name, any other column the description; an index that holds no database node
    // gives an empty text.
    const auto* database = qobject_cast<TaoDatabase*>(GetItem(itemIndex));
    if (!database)
        return QString();
    return columnIndex == 0 ? database->Name() : database->Description();
}

// --- TaoDatabase ---

TaoDatabase::TaoDatabase(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddAction(Caption("DatabaseDeleteCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
    AddAction(Caption("DatabasePropertiesCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            // The parent is looked up before the dialog opens. It is the one refreshed because the
            // name and description here are copies that only SetDatabase changes.
            TaoDatabases* databases = DatabasesNode();
            if (AdmShowModal(*this, DatabasePropertiesClass,
                             {{"Database", ObjectID()}, {"New", false}, {"IconID", 107}}) == mrOk &&
                databases)
                databases->Refresh(); // frees this node
        });
    });
}

void TaoDatabase::SetDatabase(int id, const QString& name, const QString& description)
{
    m_id = id;
    m_name = name;
    m_description = description;
    SetNodeCaption(name);
    SetLevelID(name);
}

TaoDatabases* TaoDatabase::DatabasesNode() const
{
    return qobject_cast<TaoDatabases*>(ParentObject());
}

// This and the two lookups below climb one parent at a time: database, databases, company,
// companies, server. A missing step gives null all the way, so callers check only the final
// result.
TaoCompany* TaoDatabase::CompanyNode() const
{
    const TaoDatabases* databases = DatabasesNode();
    return databases ? databases->CompanyNode() : nullptr;
}

TaoCompanies* TaoDatabase::CompaniesNode() const
{
    const TaoDatabases* databases = DatabasesNode();
    return databases ? databases->CompaniesNode() : nullptr;
}

TaoServer* TaoDatabase::ServerNode() const
{
    const TaoCompanies* companies = CompaniesNode();
    return companies ? companies->Server() : nullptr;
}

bool TaoDatabase::IsOpenInProgram() const
{
    // The administration's server is the one the program works on: the same settings database.
    TacDatabase* base = AppCentre ? AppCentre->BaseDatabase() : nullptr;
    // A base that is not null implies that AppCentre is set, so the last term may use it. With the
    // base database disconnected, no database counts as open.
    return base && base->Connected() && AppCentre->CompanyDatabaseID() == m_id;
}

void TaoDatabase::Delete()
{
    // Without it the program could neither open it at its next start nor register it again.
    if (IsOpenInProgram())
        throw EAdmRefusal(AdmMessage(QStringLiteral("errors.DatabaseInUse"), m_name));
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.DatabaseDelete"), m_name), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    TaoDatabases* databasesNode = DatabasesNode();
    const TaoCompany* companyNode = CompanyNode();
    TacCompany* company = companyNode ? companyNode->Company() : nullptr;
    // If the record has left the model by the time the user confirms, nothing is removed and no
    // file is offered.
    if (!company)
        return;
    // The node goes with the refresh at the end: what comes after the removal is taken now.
    const QString name = m_name;
    TaoServer* server = ServerNode();
    // The list entry goes first and the file is a separate question. Answering No there, or a
    // failed backup, leaves the file on the server but the database stays off the company's list.
    company->Databases().DeleteDatabase(m_id);
    if (server)
        OfferDatabaseFileRemoval(*server, name);
    if (databasesNode)
        databasesNode->Refresh();
}
