/*
 * Shows which databases the server has open and who is connected to them, and lets the
 * administrator end a connection. Control runs down three levels: TaoConnections asks the server's
 * services for the open databases, each TaoDatabaseConnections asks them for its attachments, and
 * each TaoConnection holds a copy of one attachment. The services pointer is fetched through the
 * parents on every use and may be null, in which case the lists stay empty and ending a connection
 * raises an error.
 */
#include "ao_Connections.h"

#include "ao_Server.h"

#include "administrace/adm_u_classes.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QFileInfo>
#include <QMetaObject>

namespace {

QString Caption(const char* key)
{
    return AdmMessage(QStringLiteral("captions.") + QLatin1String(key));
}

// A new child of the node, as its refresh makes them.
template <class T> T* AddChild(TrpsAdminObject& parent)
{
    auto* node = TrpsAdminObject::Create<T>(&parent, false);
    // The child gets its parent's class creator before it joins the list. Callers fill in the
    // caption and data afterwards, on the returned node.
    node->SetClassCreator(parent.ClassCreator());
    parent.AddItem(node);
    return node;
}

} // namespace

// --- TaoConnections ---

TaoConnections::TaoConnections(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(Caption("ConnectionsAdminObjectCaption"));
    SetLevelID(QStringLiteral("Connections"));
    // Leaves the reading until the node is opened, so building the tree does not query the
    // services.
    SetRefreshOnDemand(true);
}

TaoServer* TaoConnections::Server() const
{
    return qobject_cast<TaoServer*>(ParentObject());
}

const kis::fb::Services* TaoConnections::Services() const
{
    const TaoServer* server = Server();
    // Null both when the parent is not a server and when the server has no services.
    return server ? server->Services() : nullptr;
}

void TaoConnections::Refresh()
{
    FreeChildrenAdminObjects();
    if (const kis::fb::Services* services = Services()) {
        try {
            // What the server has open now, not what it had when the window opened.
            for (const QString& database : services->DatabaseInfo().Databases)
                AddChild<TaoDatabaseConnections>(*this)->SetDatabase(database);
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
    TrpsAdminObject::Refresh();
}

// --- TaoDatabaseConnections ---

TaoDatabaseConnections::TaoDatabaseConnections(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddColumn(Caption("ConnectionsColumnUser"));
    AddColumn(Caption("ConnectionsColumnStarted"));
    AddColumn(Caption("ConnectionsColumnAddress"));
    AddColumn(Caption("ConnectionsColumnProcess"));
}

void TaoDatabaseConnections::SetDatabase(const QString& database)
{
    m_database = database;
    // The server names its databases by their files.
    SetNodeCaption(QFileInfo(database).fileName());
    // The full name is the level ID because file names can repeat: /a/firm.fdb and /b/firm.fdb
    // both show as firm.fdb. It is also the name the services are called with.
    SetLevelID(database);
}

void TaoDatabaseConnections::Refresh()
{
    FreeChildrenAdminObjects();
    const TaoConnections* connections = ConnectionsNode();
    if (const kis::fb::Services* services = connections ? connections->Services() : nullptr) {
        TacSQLWaitCursor cursor;
        try {
            // Lists only the attachments of this node's database, asked for by the server's own
            // name for it.
            for (const kis::fb::ServerAttachment& attachment : services->Attachments(m_database))
                AddChild<TaoConnection>(*this)->SetAttachment(attachment);
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
    TrpsAdminObject::Refresh();
}

kis::Variant TaoDatabaseConnections::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* connection = qobject_cast<TaoConnection*>(GetItem(itemIndex));
    if (!connection)
        return QString();
    const kis::fb::ServerAttachment& attachment = connection->Attachment();
    switch (columnIndex) {
    case 0:
        return attachment.User;
    case 1:
        return attachment.Started.toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    case 2:
        return attachment.RemoteAddress;
    case 3:
        // The process arrives with its path; only the program's file name is shown.
        return QFileInfo(attachment.RemoteProcess).fileName();
    default:
        return QString();
    }
}

// --- TaoConnection ---

TaoConnection::TaoConnection(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddAction(Caption("ConnectionEndActionCaption"), 109, [this] { AdmGuarded(this, [this] { End(); }); });
}

void TaoConnection::SetAttachment(const kis::fb::ServerAttachment& attachment)
{
    m_attachment = attachment;
    // One user can have several connections, so the caption adds the attachment ID, as in "SYSDBA
    // (42)", and the level ID is the number alone, "42".
    SetNodeCaption(QStringLiteral("%1 (%2)").arg(attachment.User).arg(attachment.ID));
    SetLevelID(QString::number(attachment.ID));
}

void TaoConnection::End()
{
    TaoDatabaseConnections* database = DatabaseNode();
    const TaoConnections* connections = database ? database->ConnectionsNode() : nullptr;
    const kis::fb::Services* services = connections ? connections->Services() : nullptr;
    // Checked before the question, so the user is not asked to confirm something that cannot be
    // carried out.
    if (!services)
        throw ErpsAdminObjectError(AdmMessage(QStringLiteral("errors.InternalError")));
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.ConnectionEnd"))
                         .arg(m_attachment.User, database->Database()),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    {
        TacSQLWaitCursor cursor;
        // A refusal only warns. The list is read again either way, so it shows whether the
        // connection is still there.
        if (!services->EndAttachment(database->Database(), m_attachment.ID))
            acWarningMessage(AdmMessage(QStringLiteral("errors.ConnectionEndError"), m_attachment.User));
    }
    // Reading the connections again frees this node: done once the action has finished.
    QMetaObject::invokeMethod(
        database,
        [database] {
            database->Refresh();
            database->AfterExecuteAction(database);
        },
        Qt::QueuedConnection);
}
