/*
 * Registers the module's windows and administration object classes by the mere existence of one
 * static object. Two functions supply the tables: a flat list of window classes, and parent and
 * child pairs that form two trees, one rooted at the server and one at the connected company
 * database. The static registrar turns each entry into a registrar object and keeps these for as
 * long as the library stays loaded. The window list is also handed out to callers, while the
 * object pairs are used up during construction.
 */
#include "adm_Registrar.h"

#include "forms/adm_dlg_Administration.h"
#include "forms/adm_dlg_BookDetailProperties.h"
#include "forms/adm_dlg_BookProperties.h"
#include "forms/adm_dlg_BookTypeProperties.h"
#include "forms/adm_dlg_CompanyProperties.h"
#include "forms/adm_dlg_ConfigurationWizard.h"
#include "forms/adm_dlg_DatabaseProperties.h"
#include "forms/adm_dlg_GroupProperties.h"
#include "forms/adm_dlg_InfoProperties.h"
#include "forms/adm_dlg_OsobaEdit.h"
#include "forms/adm_dlg_PeriodProperties.h"
#include "forms/adm_dlg_PeriodSegmentProperties.h"
#include "forms/adm_dlg_ReportFolders.h"
#include "forms/adm_dlg_ReportReport.h"
#include "forms/adm_dlg_ServerProperties.h"
#include "forms/adm_dlg_UserProperties.h"
#include "forms/adm_dlg_UsersRoles.h"
#include "forms/adm_fra_AdministracePravUP.h"
#include "forms/adm_fra_DBSettings.h"
#include "forms/adm_fra_Logging.h"
#include "forms/adm_fra_OsobyUzivatele.h"
#include "forms/adm_fra_ReferenceRights.h"
#include "forms/adm_frm_ReportExplorer.h"
#include "objects/ao_Books.h"
#include "objects/ao_Companies.h"
#include "objects/ao_Connections.h"
#include "objects/ao_DBSettings.h"
#include "objects/ao_DatabaseRoot.h"
#include "objects/ao_Infos.h"
#include "objects/ao_Logging.h"
#include "objects/ao_Periods.h"
#include "objects/ao_Persons.h"
#include "objects/ao_ReferenceRights.h"
#include "objects/ao_Server.h"
#include "objects/ao_UnitRights.h"
#include "objects/ao_UsersGroups.h"

#include "appframe/centre/ac_CentreLink.h"

#include <memory>
#include <vector>

namespace {

// A window, dialog or frame missing here is not registered by this module, so a lookup by its
// class name cannot rely on it. A new form needs its include above and an entry in this list.
QList<const QMetaObject*> ModuleClasses()
{
    return {
        &TAdmDlgAdministration::staticMetaObject,
        &TAdmDlgServerProperties::staticMetaObject,
        &TAdmDlgCompanyProperties::staticMetaObject,
        &TAdmDlgDatabaseProperties::staticMetaObject,
        &TAdmDlgInfoProperties::staticMetaObject,
        &TAdmFraOsobyUzivatele::staticMetaObject,
        &TAdmDlgOsobaEdit::staticMetaObject,
        &TAdmDlgConfigurationWizard::staticMetaObject,
        &TAdmFraLogging::staticMetaObject,
        &TAdmDlgBookProperties::staticMetaObject,
        &TAdmDlgBookTypeProperties::staticMetaObject,
        &TAdmDlgBookDetailProperties::staticMetaObject,
        &TAdmDlgPeriodProperties::staticMetaObject,
        &TAdmDlgPeriodSegmentProperties::staticMetaObject,
        &TAdmDlgUserProperties::staticMetaObject,
        &TAdmDlgGroupProperties::staticMetaObject,
        &TAdmFraDBSettings::staticMetaObject,
        &TAdmFraAdministracePravUP::staticMetaObject,
        &TAdmFraReferenceRights::staticMetaObject,
        &TAdmDlgUsersRoles::staticMetaObject,
        &TadmReportExplorer::staticMetaObject,
        &TadmReportFolders::staticMetaObject,
        &TadmReportReport::staticMetaObject,
    };
}

// One link of a tree. A null Parent marks a root; Object must be set, because the registrar
// dereferences it. The same Object may stand in several links: TaoPersons is listed below
// TaoDatabase and again below TaoDatabaseRoot.
struct AdminObjectRegistration
{
    const QMetaObject* Object;
    const QMetaObject* Parent;
};

// The server's tree, parents before their children, in the order children are made.
std::vector<AdminObjectRegistration> AdminObjects()
{
    // The order of entries matters twice: a parent stands before its children, and siblings follow
    // the order wanted in the tree. For example TaoCompanies, TaoUsersGroups and TaoConnections
    // come in that order below TaoServer.
    return {
        {&TaoServer::staticMetaObject, nullptr},
        {&TaoCompanies::staticMetaObject, &TaoServer::staticMetaObject},
        {&TaoCompany::staticMetaObject, &TaoCompanies::staticMetaObject},
        {&TaoDatabases::staticMetaObject, &TaoCompany::staticMetaObject},
        {&TaoDatabase::staticMetaObject, &TaoDatabases::staticMetaObject},
        {&TaoInfos::staticMetaObject, &TaoDatabase::staticMetaObject},
        {&TaoInfo::staticMetaObject, &TaoInfos::staticMetaObject},
        {&TaoPersons::staticMetaObject, &TaoDatabase::staticMetaObject},
        {&TaoLogging::staticMetaObject, &TaoDatabase::staticMetaObject},
        {&TaoUsersGroups::staticMetaObject, &TaoServer::staticMetaObject},
        {&TaoUsers::staticMetaObject, &TaoUsersGroups::staticMetaObject},
        {&TaoUser::staticMetaObject, &TaoUsers::staticMetaObject},
        {&TaoGroups::staticMetaObject, &TaoUsersGroups::staticMetaObject},
        {&TaoGroup::staticMetaObject, &TaoGroups::staticMetaObject},
        {&TaoConnections::staticMetaObject, &TaoServer::staticMetaObject},
        {&TaoDatabaseConnections::staticMetaObject, &TaoConnections::staticMetaObject},
        {&TaoConnection::staticMetaObject, &TaoDatabaseConnections::staticMetaObject},
        // The tree of the company database the program is connected to.
        {&TaoDatabaseRoot::staticMetaObject, nullptr},
        {&TaoBookTypes::staticMetaObject, &TaoDatabaseRoot::staticMetaObject},
        {&TaoBookType::staticMetaObject, &TaoBookTypes::staticMetaObject},
        {&TaoBook::staticMetaObject, &TaoBookType::staticMetaObject},
        {&TaoBookDetail::staticMetaObject, &TaoBook::staticMetaObject},
        {&TaoPeriods::staticMetaObject, &TaoDatabaseRoot::staticMetaObject},
        {&TaoPeriod::staticMetaObject, &TaoPeriods::staticMetaObject},
        {&TaoPeriodSegment::staticMetaObject, &TaoPeriod::staticMetaObject},
        {&TaoDBSettings::staticMetaObject, &TaoDatabaseRoot::staticMetaObject},
        {&TaoUnitRightsEditor::staticMetaObject, &TaoDatabaseRoot::staticMetaObject},
        {&TaoReferencesRights::staticMetaObject, &TaoDatabaseRoot::staticMetaObject},
        // Logins are given to persons without the server administrator's password too.
        {&TaoPersons::staticMetaObject, &TaoDatabaseRoot::staticMetaObject},
    };
}

// Ties registration to an object's lifetime: the constructor makes the registrars and the
// destructor releases them through the unique pointers, so no separate cleanup call is needed.
class TAdmRegistrar
{
public:
    TAdmRegistrar() : m_classes(ModuleClasses())
    {
        for (const QMetaObject* metaObject : m_classes)
            m_classRegistrars.push_back(std::make_unique<TacClassRegistrar>(*metaObject));
        // The table is a temporary that dies after the loop. That is harmless, since the pointers
        // passed on refer to staticMetaObject members, which live as long as the library.
        for (const AdminObjectRegistration& registration : AdminObjects())
            m_objectRegistrars.push_back(
                std::make_unique<TrpsAdminObjectRegistrar>(*registration.Object, registration.Parent));
    }

    const QList<const QMetaObject*>& Classes() const { return m_classes; }

private:
    // Declared first because the constructor body walks it to make the class registrars. Members
    // are destroyed in reverse order, so the object registrars go first, then the class
    // registrars, and this list last.
    QList<const QMetaObject*> m_classes;
    std::vector<std::unique_ptr<TacClassRegistrar>> m_classRegistrars;
    std::vector<std::unique_ptr<TrpsAdminObjectRegistrar>> m_objectRegistrars;
};

// Constructed during the library's static initialisation and destroyed with its other static
// objects, which is what makes loading and unloading register and unregister.
const TAdmRegistrar registrar;

} // namespace

// The reference points into the static registrar, so it must not be kept beyond the unloading of
// the module. Nor may another source file's static initialiser call this, as the order between the
// two is not fixed.
const QList<const QMetaObject*>& AdmRegisteredClasses()
{
    return registrar.Classes();
}
