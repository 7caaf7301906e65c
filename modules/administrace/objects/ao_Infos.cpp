/*
 * Shows the versions of a company's information as a parent node with one child per version. The
 * parent owns the only list and its transaction; children hold an ID plus copied values and look
 * their record up through the parent. Adding, editing or deleting a version also reopens the list
 * the running program uses, if it works in the same company database. Captions, grid values and
 * confirmations come from the children's copies, so a child must be refreshed after its record
 * changes.
 */
#include "ao_Infos.h"

#include "ao_Companies.h"
#include "ao_Server.h"

#include "administrace/adm_u_classes.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"

namespace {

const QString InfoPropertiesClass = QStringLiteral("TAdmDlgInfoProperties");

// The key is the part after the dot: "InfoAddCaption" asks for "captions.InfoAddCaption".
QString Caption(const char* key)
{
    return AdmMessage(QStringLiteral("captions.") + QLatin1String(key));
}

} // namespace

// --- TaoInfos ---

TaoInfos::TaoInfos(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(QStringLiteral("Informace o společnosti"));
    SetLevelID(QStringLiteral("Informations"));
    AddColumn(Caption("InfosColumn1Caption"));
    AddColumn(Caption("InfosColumn2Caption"))->ColumnValueType = vtDateTime;
    const TaoDatabase* database = DatabaseNode();
    const TaoServer* server = database ? database->ServerNode() : nullptr;
    // Without both nodes the list stays null, and Refresh, Info and Delete all test for that.
    if (database && server) {
        m_transaction = new TacTransaction(this);
        m_transaction->setObjectName(QStringLiteral("traInfos"));
        m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
        // The list lives in the settings database, so the transaction runs on the server's
        // settings connection and not on the company database itself.
        m_transaction->SetDefaultDatabase(server->SettingsConnection());
        m_infos = new TacCompanyInfos(this, database->ID());
        m_infos->SetTransaction(m_transaction);
    }
    AddAction(Caption("InfoAddCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            // The dialog's own button stores the version before OK or Cancel.
            AdmShowModal(*this, InfoPropertiesClass, {{"Infos", ObjectID()}, {"New", true}, {"IconID", 105}});
            ReloadApplicationInfos();
            Refresh();
        });
    });
}

// Children go first because they read through the list, then the list is closed, and only then is
// its transaction rolled back. A failed rollback is shown here, since an exception leaving a
// destructor would end the program.
TaoInfos::~TaoInfos()
{
    FreeChildrenAdminObjects();
    if (m_infos)
        m_infos->SetActive(false);
    try {
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

TaoDatabase* TaoInfos::DatabaseNode() const
{
    return qobject_cast<TaoDatabase*>(ParentObject());
}

TrpsAdminObject* TaoInfos::InfoNode(int infoID) const
{
    for (int i = 0; i < GetItemsCount(); ++i)
        if (auto* info = qobject_cast<TaoInfo*>(GetItem(i)); info && info->InfoID() == infoID)
            return info;
    return nullptr;
}

// Closes and opens the program's own list, which is a different object from this node's list and
// does not see its writes. It does so only if that list belongs to this company database; for
// another one nothing happens. Errors are shown here and do not reach the caller.
void TaoInfos::ReloadApplicationInfos()
{
    try {
        TacCompanyInfos* current = AppCentre ? AppCentre->CompanyInfos() : nullptr;
        const TaoDatabase* database = DatabaseNode();
        // A non-null list already proves that the centre exists, so the centre is not tested
        // again.
        if (current && database && AppCentre->Companies() &&
            AppCentre->Companies()->DatabaseByID(database->ID()) && current->DatabaseID() == database->ID()) {
            current->SetActive(false);
            current->SetActive(true);
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

void TaoInfos::Refresh()
{
    // The old children are freed before the list is touched, so the node stands empty if reading
    // fails.
    FreeChildrenAdminObjects();
    const TaoDatabase* database = DatabaseNode();
    if (database && m_infos) {
        // A list read once keeps itself current through its own writes.
        m_infos->SetDatabaseID(database->ID());
        if (!m_infos->Active())
            m_infos->SetActive(true);
        for (int i = 0; i < m_infos->GetCount(); ++i) {
            auto* node = Create<TaoInfo>(this, false);
            // The ID has to be set before the child's Refresh, which finds its record by it; with
            // the initial -1 it would look for the wrong version.
            node->SetInfoID(m_infos->GetInfo(i)->ID());
            node->SetClassCreator(ClassCreator());
            node->Refresh();
            AddItem(node);
        }
    }
    TrpsAdminObject::Refresh();
}

kis::Variant TaoInfos::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* info = qobject_cast<TaoInfo*>(GetItem(itemIndex));
    if (!info)
        return QString();
    if (columnIndex == 0)
        return info->BusinessName();
    // A version without a valid date gives Null, which keeps the date column free of a made-up
    // value.
    return info->ValidFrom().isValid() ? kis::Variant(info->ValidFrom()) : kis::Variant::Null();
}

// --- TaoInfo ---

TaoInfo::TaoInfo(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddAction(Caption("InfoDeleteCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
    AddAction(Caption("InfoPropertiesCaption"), 111,
              [this] { AdmGuarded(this, [this] { ShowProperties(); }); });
}

TaoInfos* TaoInfo::InfosNode() const
{
    return qobject_cast<TaoInfos*>(ParentObject());
}

// Looks the record up anew on each call and keeps no pointer to it, so a list that was reopened
// leaves nothing stale in the node.
TacCompanyInfo* TaoInfo::Info() const
{
    const TaoInfos* infos = InfosNode();
    return infos && infos->Infos() ? infos->Infos()->CompanyInfoByID(m_infoID) : nullptr;
}

// Copies the record's values into the node. If the record is not found, the earlier values and
// caption stay as they were; the base refresh runs in either case, even after an error.
void TaoInfo::Refresh()
{
    try {
        if (const TacCompanyInfo* info = Info()) {
            m_businessName = info->BusinessName();
            m_businessName2 = info->BusinessName2();
            m_validFrom = info->ValidFrom();
            m_address = info->Address();
            m_postCode = info->PostCode();
            m_city = info->City();
            m_ico = info->ICO();
            m_dic = info->DIC();
            m_www = info->WWW();
            m_comment = info->Comment();
            m_printText = info->PrintText();
            SetNodeCaption(m_businessName);
            SetLevelID(m_businessName);
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, AdmMessage(QStringLiteral("errors.CompanyInfoRefreshError")), this);
    }
    TrpsAdminObject::Refresh();
}

void TaoInfo::Delete()
{
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.CompanyInfoDelete"), m_businessName),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    TaoInfos* infos = InfosNode();
    if (!infos || !infos->Infos())
        return;
    try {
        // A refused deletion leaves the tree and the program's list untouched.
        if (!infos->Infos()->DeleteInfo(m_infoID))
            return;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, AdmMessage(QStringLiteral("errors.DatabaseDeleteError")), this);
        return;
    }
    SetChanged(true);
    // Must come before the node is removed from the parent, because that frees it.
    infos->ReloadApplicationInfos();
    for (int i = 0; i < infos->GetItemsCount(); ++i)
        if (infos->GetItem(i) == this) {
            infos->DeleteItem(i); // frees this node
            return;
        }
}

void TaoInfo::ShowProperties()
{
    AdmGuarded(this, [this] {
        // The dialog's own buttons store the version and its logo before OK or Cancel.
        AdmShowModal(*this, InfoPropertiesClass, {{"Info", ObjectID()}, {"New", false}, {"IconID", 105}});
        // Runs whatever the dialog returned, since a version may have been stored even when it was
        // cancelled.
        if (TaoInfos* infos = InfosNode())
            infos->ReloadApplicationInfos();
        Refresh();
    });
}
