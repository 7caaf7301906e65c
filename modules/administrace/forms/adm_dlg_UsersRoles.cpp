/*
 * Offers the roles of the base database and the logins of the server in one list, and gives the
 * selected ones an entry with no rights on a single reference. acFormAfterInit() checks the
 * reference, reads the roles through m_transaction and the logins through the server's services,
 * and AddRow() marks each row as role or user. actOKExecute() later reads that mark to decide
 * which parameter of the insert procedure takes the name. Both methods use the same transaction,
 * and each leaves it finished.
 */
#include "adm_dlg_UsersRoles.h"

#include "administrace/adm_u_classes.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_ReferenceRights.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Services.h"

#include <QAction>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The item data that holds RoleType or UserType. A role and a login may have the same name, so the
// text alone would not tell them apart.
constexpr int TypeRole = Qt::UserRole + 1;
constexpr int RoleType = 0;
constexpr int UserType = 1;

// Null when there is no application centre or it has no base database; callers test for it before
// they use it.
TacDatabase* BaseDatabase()
{
    return AppCentre ? AppCentre->GetDatabases().Base : nullptr;
}

} // namespace

TAdmDlgUsersRoles::TAdmDlgUsersRoles(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters), m_model(new QStandardItemModel(this)),
      m_grid(new QTableView(tabMain())), m_transaction(new TacTransaction(this))
{
    m_transaction->setObjectName(QStringLiteral("trMain"));
    m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    setWindowTitle(QStringLiteral("Skupiny/uživatelé"));
    pcMain()->setTabText(0, QStringLiteral("Skupiny/uživatelé"));
    actOK()->setText(QStringLiteral("&Přidat"));
    resize(380, 440);
    m_grid->setObjectName(QStringLiteral("grUsersRoles"));
    m_grid->setModel(m_model);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Jméno")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    auto* layout = new QVBoxLayout(tabMain());
    layout->addWidget(m_grid);
    // Nothing is selected yet, and the signal below reports only changes, so the starting state is
    // set by hand. The selection model belongs to the model set above, so the connection has to
    // come after setModel().
    actOK()->setEnabled(false);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { actOK()->setEnabled(m_grid->selectionModel()->hasSelection()); });
    // Goes through the action, so a double click does just what the button does, and nothing while
    // the button is disabled.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (actOK()->isEnabled())
            actOK()->trigger();
    });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

void TAdmDlgUsersRoles::AddRow(const QString& name, int type)
{
    auto* item = new QStandardItem(name);
    item->setData(type, TypeRole);
    if (rpsImageList)
        item->setIcon(rpsImageList->Icon(type == RoleType ? iiRole : iiUser));
    m_model->appendRow(item);
}

// An error is shown but does not close the form, and rows added before it stay: if the roles load
// and the server then refuses its logins, the roles can still be chosen.
void TAdmDlgUsersRoles::acFormAfterInit()
{
    try {
        if (!Parameters().Exists(QStringLiteral("IDReference")))
            throw EAdmDlgUsersRoles(MessageWithParam(
                QStringLiteral("messages.errors.expected_param_not_found"), QStringLiteral("IDReference")));
        const kis::Variant reference = ParamValue(Parameters(), QStringLiteral("IDReference"));
        // An empty or null parameter counts as acEmptyID and is refused just below, as is a
        // missing base database.
        m_idReference = reference.IsEmptyOrNull() ? acEmptyID : reference.AsInt();
        if (m_idReference == acEmptyID || !BaseDatabase())
            throw EAdmDlgUsersRoles(
                CentreMessage(QStringLiteral("messages.errors.ReferenceRights_Not_Assigned")));
        const TacSQLWaitCursor cursor;
        m_transaction->SetDefaultDatabase(BaseDatabase());
        TacSelectProc roles;
        roles.SetDatabase(BaseDatabase());
        roles.SetTransaction(m_transaction);
        roles.SetProcName(QStringLiteral("P_SYS$ROLES_READ"));
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        roles.Open();
        for (; !roles.Eof(); roles.Next())
            AddRow(roles.FieldByName(QStringLiteral("ROLE_NAME")).AsString().trimmed(), RoleType);
        roles.Close();
        // The roles are complete, so the transaction ends before the server is asked for its
        // logins and is not held open during that call.
        m_transaction->Commit();
        // The server's logins, read with the system administrator's account.
        const kis::fb::Services services(kis::fb::ServiceParams{
            AppCentre->Server().trimmed(), AppCentre->Port(), SystemAdmin(), SystemPassword()});
        // System logins are left out, so they cannot be given an entry from here.
        for (const kis::fb::ServerUser& user : services.UserDetails())
            if (!IsSystemUser(user.UserName))
                AddRow(user.UserName, UserType);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    // Only a failure between the start and the commit leaves the transaction open; it is ended
    // here so that OK begins with a fresh one.
    if (m_transaction->InTransaction())
        m_transaction->Rollback();
    // Making a row current also selects it, which enables OK through the selection signal. With an
    // empty list OK stays disabled.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setFocus();
}

// Inserts one entry for each selected row, all in one transaction. If the second of three rows
// fails, the first is rolled back too, the error is shown and the dialog stays open with its
// selection. The inherited OK is reached only after the commit.
void TAdmDlgUsersRoles::actOKExecute()
{
    if (!BaseDatabase() || m_idReference == acEmptyID)
        return;
    const TacSQLWaitCursor cursor;
    TacStoredProc insert;
    insert.SetDatabase(BaseDatabase());
    insert.SetTransaction(m_transaction);
    insert.SetStoredProcName(QStringLiteral("P_SYS$REFERENCES_RIGHTS_I"));
    try {
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        for (const QModelIndex& index : m_grid->selectionModel()->selectedRows()) {
            const bool user = m_model->item(index.row())->data(TypeRole).toInt() == UserType;
            const QString name = m_model->item(index.row())->text();
            // The same procedure object serves all rows, so each pass sets every parameter again
            // and nothing is carried over from the row before.
            insert.ParamByName(QStringLiteral("AID_REFERENCE")).SetValue(m_idReference);
            insert.ParamByName(QStringLiteral("AALLOW_RIGHTS")).SetValue(QStringLiteral("0"));
            insert.ParamByName(QStringLiteral("ADENY_RIGHTS")).SetValue(QStringLiteral("0"));
            // Just one of the two names is set and the other is null. For a role R the user name
            // is null and AROLE_NAME is R; for a login it is the other way round.
            insert.ParamByName(QStringLiteral("AUSER_NAME"))
                .SetValue(user ? kis::Variant(name) : kis::Variant::Null());
            insert.ParamByName(QStringLiteral("AROLE_NAME"))
                .SetValue(user ? kis::Variant::Null() : kis::Variant(name));
            insert.ExecProc();
        }
        m_transaction->Commit();
    } catch (const std::exception& error) {
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        acShowDatabaseException(error, QString(), this);
        return;
    }
    TrpsPropertiesForm::actOKExecute();
}
