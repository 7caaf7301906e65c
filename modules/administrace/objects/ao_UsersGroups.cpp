/*
 * Lists the logins known to the server's services and the groups, which are roles of the settings
 * database, and lets the user add and delete both. Nodes reach the services and the shared
 * transaction by walking up their parents to the server; a missing link gives null. Logins are
 * changed through the services, roles through ExecuteStatement. After a properties dialog closed
 * with OK or a dropped group, SynchronizeDBRoles brings the company databases up to date. An
 * addition or deletion is followed by Refresh, which frees the old nodes and builds new ones, so
 * pointers to them must not be kept.
 */
#include "ao_UsersGroups.h"

#include "ao_Server.h"

#include "administrace/adm_u_classes.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"

namespace {

QString Caption(const char* key)
{
    return AdmMessage(QStringLiteral("captions.") + QLatin1String(key));
}

// Case does not matter: "Administrator" and "ADMINISTRATOR" both match. SetUser and Delete rely on
// this to keep the account from being deleted.
bool IsAdministrator(const QString& userName)
{
    return userName.compare(QLatin1String("administrator"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Doubles the quotes inside the name, so that they cannot end the identifier early: a"b becomes
// "a""b". A quoted identifier is case-sensitive in SQL, so the name must be passed exactly as it
// is stored.
QString AdmQuotedIdentifier(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// --- TaoUsersGroups ---

TaoUsersGroups::TaoUsersGroups(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(Caption("UsersGroupsAdminObjectCaption"));
    SetLevelID(QStringLiteral("UsersGroups"));
    const TaoServer* server = GetServerAdminObject();
    // Without a connected settings database m_transaction stays null; Roles then returns an empty
    // list and ExecuteStatement throws.
    if (server && server->SettingsConnection() && server->SettingsConnection()->Connected()) {
        m_transaction = new TacTransaction(this);
        m_transaction->setObjectName(QStringLiteral("traUsersGroups"));
        // With nowait a lock held by another transaction fails the statement at once instead of
        // blocking the window; read_committed lets it see what others have committed meanwhile.
        m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
        m_transaction->SetDefaultDatabase(server->SettingsConnection());
    }
}

TaoUsersGroups::~TaoUsersGroups()
{
    // Children find the services and the transaction through this node, so they are freed while it
    // is still whole. The server frees its own children before it closes the connection, so the
    // rollback below still has one.
    FreeChildrenAdminObjects();
    try {
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

TaoServer* TaoUsersGroups::GetServerAdminObject() const
{
    return qobject_cast<TaoServer*>(ParentObject());
}

const kis::fb::Services* TaoUsersGroups::Services() const
{
    const TaoServer* server = GetServerAdminObject();
    return server ? server->Services() : nullptr;
}

// Reads in a local transaction with the parameters of the shared one, so work open on the shared
// one is left alone. A database error passes to the caller.
QStringList TaoUsersGroups::Roles() const
{
    QStringList roles;
    if (!m_transaction)
        return roles;
    TacTransaction reading;
    reading.SetParams(m_transaction->Params());
    reading.SetDefaultDatabase(m_transaction->DefaultDatabase());
    reading.StartTransaction();
    // Declared after the transaction and so destroyed before it, also when an exception leaves the
    // method.
    TacSQL query;
    query.SetTransaction(&reading);
    query.SetSQL(QStringLiteral("SELECT ROLE_NAME FROM P_ROLES_READ"));
    // Blanks around a name are cut off, because the name ends up in the node's caption and from
    // there, quoted, in DROP ROLE.
    for (query.ExecQuery(); !query.Eof(); query.Next())
        roles << query.FieldByName(QStringLiteral("ROLE_NAME")).AsString().trimmed();
    query.Close();
    // Nothing was written, so there is nothing to commit.
    reading.Rollback();
    return roles;
}

void TaoUsersGroups::ExecuteStatement(const QString& sql) const
{
    if (!m_transaction)
        throw ErpsAdminObjectError(AdmMessage(QStringLiteral("errors.InternalError")));
    // Work still open on the shared transaction is discarded here. Whoever uses Transaction() must
    // commit before calling this method.
    if (m_transaction->InTransaction())
        m_transaction->Rollback();
    m_transaction->StartTransaction();
    try {
        TacSQL statement;
        statement.SetTransaction(m_transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
        statement.Close();
        m_transaction->Commit();
    } catch (...) {
        // Reached when the statement or the commit failed. The transaction is ended before the
        // error goes on, so the next call starts from a closed one.
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        throw;
    }
}

// --- TaoUsers ---

TaoUsers::TaoUsers(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(Caption("UsersAdminObjectCaption"));
    SetLevelID(QStringLiteral("Users"));
    SetRefreshOnDemand(true);
    AddColumn(Caption("UsersColumnUserName"));
    AddColumn(Caption("UsersColumnFullName"));
    AddAction(Caption("UsersAddUserActionCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            if (AdmShowModal(*this, QStringLiteral("TAdmDlgUserProperties"),
                             {{"AdminObject", ObjectID()}, {"New", true}}) != mrOk)
                return;
            // The new login may have been given groups, so the memberships are copied before the
            // list is rebuilt.
            if (TaoServer* server = UsersGroups() ? UsersGroups()->GetServerAdminObject() : nullptr)
                server->SynchronizeDBRoles();
            SetChanged(true);
            Refresh();
        });
    });
}

void TaoUsers::Refresh()
{
    // The old nodes go even when the services are missing or fail: the list is then empty rather
    // than out of date.
    FreeChildrenAdminObjects();
    const TaoUsersGroups* usersGroups = UsersGroups();
    const kis::fb::Services* services = usersGroups ? usersGroups->Services() : nullptr;
    if (services) {
        try {
            // UserDetails is called once, before the first node is made.
            for (const kis::fb::ServerUser& user : services->UserDetails()) {
                if (IsSystemUser(user.UserName))
                    continue;
                auto* node = Create<TaoUser>(this, false);
                node->SetUser(user);
                node->SetClassCreator(ClassCreator());
                AddItem(node);
            }
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
    // Called last, when the new children are in place, and also after a failure.
    TrpsAdminObject::Refresh();
}

// Column 0 is the login name, any other column the full name. Trimming removes the joining blank
// when the first or last name is empty. An index without a user gives an empty string.
kis::Variant TaoUsers::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* user = qobject_cast<TaoUser*>(GetItem(itemIndex));
    if (!user)
        return QString();
    if (columnIndex == 0)
        return user->User().UserName;
    return (user->User().FirstName + QLatin1Char(' ') + user->User().LastName).trimmed();
}

bool TaoUsers::AddUser(const kis::fb::ServerUser& user, const QString& password) const
{
    const TaoUsersGroups* usersGroups = UsersGroups();
    const kis::fb::Services* services = usersGroups ? usersGroups->Services() : nullptr;
    if (!services)
        throw ErpsAdminObjectError(AdmMessage(QStringLiteral("errors.UserAddError")));
    try {
        // The server's own answer to a taken name says only that the record could not be stored.
        if (services->Users().contains(user.UserName, Qt::CaseInsensitive)) {
            acWarningMessage(AdmMessage(QStringLiteral("errors.UserExistsError"), user.UserName));
            return false;
        }
        services->AddUser(user, password);
        return true;
    } catch (const std::exception& error) {
        // Callers get one type of exception, with the general message and the server's error put
        // together by FailureMessage.
        throw ErpsAdminObjectError(FailureMessage(AdmMessage(QStringLiteral("errors.UserAddError")), error));
    }
}

// --- TaoUser ---

TaoUser::TaoUser(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    // Must stay the first action added: SetUser reaches it as GetAction(0).
    AddAction(Caption("UserDeleteActionCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
    AddAction(Caption("UserPropertiesActionCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            if (AdmShowModal(*this, QStringLiteral("TAdmDlgUserProperties"),
                             {{"AdminObject", ObjectID()}, {"New", false}}) != mrOk)
                return;
            TaoUsers* users = UsersNode();
            if (TaoServer* server =
                    users && users->UsersGroups() ? users->UsersGroups()->GetServerAdminObject() : nullptr)
                server->SynchronizeDBRoles();
        });
    });
}

void TaoUser::SetUser(const kis::fb::ServerUser& user)
{
    m_user = user;
    SetNodeCaption(user.UserName);
    SetLevelID(user.UserName);
    // Greyed out for the administrator; Delete checks the name again for itself.
    GetAction(0)->setEnabled(!IsAdministrator(user.UserName));
}

void TaoUser::Update(const QString& firstName, const QString& lastName, const QString& password)
{
    const TaoUsers* users = UsersNode();
    const kis::fb::Services* services =
        users && users->UsersGroups() ? users->UsersGroups()->Services() : nullptr;
    if (!services)
        throw ErpsAdminObjectError(AdmMessage(QStringLiteral("errors.InternalError")));
    // The change is made on a copy and kept only once ModifyUser has returned, so after an error
    // m_user still holds the old names. The login name is not changed, so caption and level ID
    // stay valid.
    kis::fb::ServerUser changed = m_user;
    changed.FirstName = firstName;
    changed.LastName = lastName;
    services->ModifyUser(changed, password);
    m_user = changed;
}

void TaoUser::Delete()
{
    if (IsAdministrator(m_user.UserName)) {
        acMessageDlg(AdmMessage(QStringLiteral("confirmations.CannotDeleteAdministrator"), m_user.UserName),
                     mtInformation, {mbOK}, 0);
        return;
    }
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.UserDelete"), m_user.UserName), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    TaoUsers* users = UsersNode();
    const TaoUsersGroups* usersGroups = users ? users->UsersGroups() : nullptr;
    const kis::fb::Services* services = usersGroups ? usersGroups->Services() : nullptr;
    if (!services)
        return;
    try {
        // His memberships go first: a login made later under the same name must not find them.
        usersGroups->ExecuteStatement(QStringLiteral("REVOKE ALL ON ALL FROM ") +
                                      AdmQuotedIdentifier(m_user.UserName));
        services->DeleteUser(m_user.UserName);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return;
    }
    // Rebuilding the users frees this node: done once the action has finished, whose end the window
    // has shown by then.
    QMetaObject::invokeMethod(
        users,
        [users] {
            // The list is the context object of the queued call: if it is destroyed first, Qt
            // drops the call and the captured pointer is not used.
            users->Refresh();
            users->AfterExecuteAction(users);
        },
        Qt::QueuedConnection);
}

// --- TaoGroups ---

TaoGroups::TaoGroups(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    SetNodeCaption(QStringLiteral("Skupiny"));
    SetLevelID(QStringLiteral("Groups"));
    AddColumn(Caption("GroupColumn1Caption"));
    AddAction(Caption("GroupAddCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            // 104 is also the image index of the groups and of each group.
            if (AdmShowModal(*this, QStringLiteral("TAdmDlgGroupProperties"),
                             {{"Groups", ObjectID()}, {"New", true}, {"IconID", 104}}) != mrOk)
                return;
            // The new group can be given rights in every company database at once.
            if (TaoServer* server = UsersGroups() ? UsersGroups()->GetServerAdminObject() : nullptr)
                server->SynchronizeDBRoles();
            SetChanged(true);
            Refresh();
        });
    });
}

// Rebuilds the groups from Roles, which returns the complete list before the first node is made;
// if it throws, the error is shown and the list stays empty.
void TaoGroups::Refresh()
{
    FreeChildrenAdminObjects();
    try {
        if (const TaoUsersGroups* usersGroups = UsersGroups())
            for (const QString& role : usersGroups->Roles()) {
                auto* node = Create<TaoGroup>(this, false);
                // The caption must stay the bare role name: GetItemValue shows it and Delete drops
                // the role by it.
                node->SetNodeCaption(role);
                node->SetLevelID(role);
                node->SetClassCreator(ClassCreator());
                AddItem(node);
            }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    TrpsAdminObject::Refresh();
}

kis::Variant TaoGroups::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* group = qobject_cast<TaoGroup*>(GetItem(itemIndex));
    return group && columnIndex == 0 ? group->NodeCaption() : QString();
}

// --- TaoGroup ---

TaoGroup::TaoGroup(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddAction(Caption("GroupDeleteCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
}

// Drops the role after a confirmation. On an error it is shown and the method ends, so neither the
// company databases nor the list are touched.
void TaoGroup::Delete()
{
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.GroupDelete"), NodeCaption()), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    auto* groups = qobject_cast<TaoGroups*>(ParentObject());
    const TaoUsersGroups* usersGroups = groups ? groups->UsersGroups() : nullptr;
    if (!usersGroups)
        return;
    try {
        // The name comes from the catalogue of roles.
        usersGroups->ExecuteStatement(QStringLiteral("DROP ROLE ") + AdmQuotedIdentifier(NodeCaption()));
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return;
    }
    // Runs after the drop is committed, so the role is already gone from the settings database
    // when the memberships are copied.
    if (TaoServer* server = usersGroups->GetServerAdminObject())
        server->SynchronizeDBRoles();
    // Refresh frees this group, so it is queued until the running action has returned, as in
    // TaoUser::Delete. The lambda captures only the parent, not this node.
    QMetaObject::invokeMethod(
        groups,
        [groups] {
            groups->Refresh();
            groups->AfterExecuteAction(groups);
        },
        Qt::QueuedConnection);
}
