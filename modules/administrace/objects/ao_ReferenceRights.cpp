/*
 * Builds the tree of records whose rights can be set: modules, report folders and units below one
 * root. The root owns the transaction and the nodes below borrow it from their parent. Each node
 * carries a reference ID, by which its children are read when it is refreshed. The root finds its
 * three sections with a different procedure, then creates them in a fixed order.
 */
#include "ao_ReferenceRights.h"

#include "ao_DatabaseRoot.h"

#include "administrace/adm_u_classes.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_ReferenceRights.h"

#include "fb/Error.h"

namespace {

QString Caption(const char* key)
{
    return AdmMessage(QStringLiteral("captions.") + QLatin1String(key));
}

// A report's name joins its folder's with "."; folder names hold none.
bool IsFolder(const TaoReferenceChild& child)
{
    // A child named "Sales" is kept as a folder, while "Sales.Monthly" is a report and is left
    // out.
    return !child.Name.contains(u'.');
}

} // namespace

// Reads the rows below one reference into a vector, so the reading is over before the caller
// creates any nodes. An empty ID is passed as Null, not as a number. Errors are left to the
// caller.
std::vector<TaoReferenceChild> AdmReadReferenceChildren(const TacTransaction& branch, int idReference)
{
    std::vector<TaoReferenceChild> children;
    AdmReadBaseProc(
        branch, QStringLiteral("P_SYS$REFERENCES_CHILD_BY_REF"),
        {{"AID_REFERENCE", idReference == acEmptyID ? kis::Variant::Null() : kis::Variant(idReference)}},
        [&children](const TacSelectProc& row) {
            children.push_back({row.FieldByName(QStringLiteral("ID")).AsInteger(),
                                row.FieldByName(QStringLiteral("ID_REFERENCE")).AsInteger(),
                                row.FieldByName(QStringLiteral("NAME")).AsString().trimmed(),
                                row.FieldByName(QStringLiteral("DESCRIPTION")).AsString().trimmed()});
        });
    return children;
}

// --- TaoReferenceRights ---

TaoReferenceRights::TaoReferenceRights(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    // Takes the pointer once, on construction: the parent must have its transaction by then, or
    // this node builds no children.
    if (const auto* branch = qobject_cast<TaoReferenceRights*>(parent))
        m_transaction = branch->Transaction();
    // Built when its parent's node is expanded.
    SetRefreshOnDemand(true);
}

// Replaces the children with one node of the given type per row. The filter may be null, which
// takes all rows. The base refresh runs even after an error or without a transaction.
template <class Child>
void TaoReferenceRights::BuildChildren(bool (*take)(const TaoReferenceChild&), const QString& exceptionText)
{
    FreeChildrenAdminObjects();
    if (m_transaction) {
        try {
            for (const TaoReferenceChild& row : AdmReadReferenceChildren(*m_transaction, m_idReference)) {
                if (take && !take(row))
                    continue;
                auto* child = Create<Child>(this, false);
                child->SetID(row.ID);
                // The child's own Refresh reads by this value, not by the row's ID, so the two
                // must not be swapped.
                child->SetIDReference(row.IDReference);
                child->SetNodeCaption(row.Description);
                child->SetLevelID(row.Name);
                child->SetClassCreator(ClassCreator());
                AddItem(child);
            }
        } catch (const kis::fb::Error& error) {
            // The caller's text is used only if it gave one and the procedure itself raised an
            // exception; a lost connection, for instance, is shown without it.
            const bool raised = !exceptionText.isEmpty() && error.HasCode(kis::fb::gds::Except);
            acShowDatabaseException(error, raised ? exceptionText : QString(), this);
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
    TrpsAdminObject::Refresh();
}

// --- TaoReferencesRights ---

TaoReferencesRights::TaoReferencesRights(TrpsAdminObject* parent) : TaoReferenceRights(parent)
{
    auto* transaction = new TacTransaction(this);
    transaction->setObjectName(QStringLiteral("trRights"));
    transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    // Under another parent the transaction gets no database, and Refresh then creates no sections.
    if (qobject_cast<TaoDatabaseRoot*>(parent) && AppCentre)
        transaction->SetDefaultDatabase(AppCentre->GetDatabases().Base);
    // Has to be set before any section is created, because the sections copy the pointer in their
    // constructor.
    SetTransaction(transaction);
    SetNodeCaption(Caption("RightsObjectCaption"));
    SetLevelID(QStringLiteral("ReferenceRightsAdminObject"));
    // The sections are few: read with the database's tree.
    SetRefreshOnDemand(false);
}

// The children hold a plain pointer to the transaction, so they go before it does.
TaoReferencesRights::~TaoReferencesRights()
{
    FreeChildrenAdminObjects();
    if (Transaction() && Transaction()->InTransaction()) {
        try {
            Transaction()->Rollback();
        } catch (const std::exception&) {
            // Only reads ran in it.
        }
    }
}

// Notes the sections while reading and creates their nodes only afterwards. The order shown is
// thus modules, reports, units, whatever order the rows come in, and a section without a row gets
// no node.
void TaoReferencesRights::Refresh()
{
    FreeChildrenAdminObjects();
    TacTransaction* transaction = Transaction();
    if (transaction && transaction->DefaultDatabase()) {
        struct Section
        {
            int ID = 0;
            int IDReference = -1;
            bool Found = false;
        };
        Section modules, reports, units;
        try {
            AdmReadBaseProc(
                *transaction, QStringLiteral("P_SYS$GLOBAL_RIGHTS_R"), {}, [&](const TacSelectProc& row) {
                    // Trimmed and upper-cased so that padding or letter case in the stored name
                    // does not hide a section.
                    const QString name =
                        row.FieldByName(QStringLiteral("NAME")).AsString().trimmed().toUpper();
                    Section* section = name == QLatin1String("SYS$RESOURCES") ? &modules
                                       : name == QLatin1String("SYS$REPORTS") ? &reports
                                       : name == QLatin1String("GLO_UTVARY")  ? &units
                                                                              : nullptr;
                    // The first row of a name wins; later rows with the same name are ignored.
                    if (section && !section->Found)
                        *section = {row.FieldByName(QStringLiteral("ID")).AsInteger(),
                                    row.FieldByName(QStringLiteral("ID_REFERENCE")).AsInteger(), true};
                });
            // Passes on both IDs: the section's Refresh reads its children by the reference ID.
            const auto add = [this](TaoReferenceRights* child, const Section& section) {
                child->SetID(section.ID);
                child->SetIDReference(section.IDReference);
                child->SetClassCreator(ClassCreator());
                AddItem(child);
            };
            if (modules.Found)
                add(Create<TaoModulesRights>(this, false), modules);
            if (reports.Found)
                add(Create<TaoReportsRights>(this, false), reports);
            if (units.Found)
                add(Create<TaoUnitsRights>(this, false), units);
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
    TrpsAdminObject::Refresh();
}

// --- the sections and their records ---

TaoModulesRights::TaoModulesRights(TrpsAdminObject* parent) : TaoReferenceRights(parent)
{
    SetNodeCaption(Caption("RightsModulesObjectCaption"));
    SetLevelID(QStringLiteral("ModulesRightsAdminObject"));
}

void TaoModulesRights::Refresh()
{
    // Takes all rows, and supplies a message for the case where the procedure raises an exception.
    BuildChildren<TaoModuleRights>(nullptr, QStringLiteral("Systém neobsahuje žádný modul!"));
}

TaoModuleRights::TaoModuleRights(TrpsAdminObject* parent) : TaoReferenceRights(parent) {}

TaoReportsRights::TaoReportsRights(TrpsAdminObject* parent) : TaoReferenceRights(parent)
{
    SetNodeCaption(Caption("RightsReportsObjectCaption"));
    SetLevelID(QStringLiteral("ReportRightsAdminObject"));
}

void TaoReportsRights::Refresh()
{
    // Reports themselves get no node here; only their folders do.
    BuildChildren<TaoReportFolderRights>(IsFolder);
}

TaoReportFolderRights::TaoReportFolderRights(TrpsAdminObject* parent) : TaoReferenceRights(parent) {}

void TaoReportFolderRights::Refresh()
{
    // Builds the same type again, so folders nest as deep as the data goes, one level per refresh.
    BuildChildren<TaoReportFolderRights>(IsFolder);
}

TaoUnitsRights::TaoUnitsRights(TrpsAdminObject* parent) : TaoReferenceRights(parent)
{
    SetNodeCaption(Caption("RightsUnitsColumnLabel"));
    SetLevelID(QStringLiteral("UnitsRightsAdminObject"));
}

void TaoUnitsRights::Refresh()
{
    // Uses neither a filter nor a text of its own, so a raised exception is shown without an added
    // message.
    BuildChildren<TaoUnitRights>();
}

TaoUnitRights::TaoUnitRights(TrpsAdminObject* parent) : TaoReferenceRights(parent) {}
