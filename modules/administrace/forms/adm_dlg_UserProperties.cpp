/*
 * Creates a server login or edits an existing one, together with the roles granted to it.
 * acFormAfterInit() finds the users object and, when editing, the user object, fills the edits and
 * lets LoadRoles() tick the granted roles. Two flags then record what was touched, and
 * actOKExecute() uses them to decide whether Save() has to run. Save() checks the input first,
 * writes the login next and the roles last, since a role can be granted only to a login that
 * exists.
 */
#include "adm_dlg_UserProperties.h"

#include "ui_adm_dlg_UserProperties.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_UsersGroups.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QTabWidget>

TAdmDlgUserProperties::TAdmDlgUserProperties(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgUserProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Uživatel"));
    setWindowTitle(QStringLiteral("Vlastnosti uživatele"));
    resize(420, 400);
    // User names are capitals.
    connect(m_ui->edUzivatel, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText() moves the cursor to the end, so the position is read before and put back
        // after; otherwise typing in the middle of a name would jump. setText() does not emit
        // textEdited, so this handler does not call itself.
        const int cursor = m_ui->edUzivatel->cursorPosition();
        m_ui->edUzivatel->setText(text.toUpper());
        m_ui->edUzivatel->setCursorPosition(cursor);
    });
    for (QLineEdit* edit :
         {m_ui->edUzivatel, m_ui->edHeslo1, m_ui->edHeslo2, m_ui->edJmeno, m_ui->edPrijmeni})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_valuesChanged = true; });
    // Unlike textEdited, itemChanged also fires for changes made by code, so LoadRoles() sets this
    // flag as well; acFormAfterInit() clears it afterwards.
    connect(m_ui->lbRole, &QListWidget::itemChanged, this, [this] { m_rolesChanged = true; });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgUserProperties::~TAdmDlgUserProperties() = default;

void TAdmDlgUserProperties::acFormAfterInit()
{
    try {
        const QString internalError = AdmMessage(QStringLiteral("errors.InternalError"));
        const kis::Variant object = ParamValue(Parameters(), QStringLiteral("AdminObject"));
        m_user = AdmObjectParameter<TaoUser>(object);
        // "AdminObject" may hold a user or the users object. A user leads to its users object
        // through UsersNode(); if it is not a user, m_user stays null and the object is tried as
        // the users object itself.
        m_users = m_user ? m_user->UsersNode() : AdmObjectParameter<TaoUsers>(object);
        m_new = AdmIsNew(Parameters());
        for (QLineEdit* edit :
             {m_ui->edUzivatel, m_ui->edHeslo1, m_ui->edHeslo2, m_ui->edJmeno, m_ui->edPrijmeni})
            edit->clear();
        m_ui->edUzivatel->setEnabled(m_new);
        if (m_new) {
            for (QWidget* required : {m_ui->edUzivatel, m_ui->edHeslo1, m_ui->edHeslo2})
                AdmMarkRequired(required);
            if (!m_users)
                throw EfrmUserProperties(internalError);
            LoadRoles({});
            // A new login starts with the role USERS ticked, if the list has it; the user may
            // untick it before saving.
            for (int i = 0; i < m_ui->lbRole->count(); ++i)
                if (m_ui->lbRole->item(i)->text() == QLatin1String("USERS"))
                    m_ui->lbRole->item(i)->setCheckState(Qt::Checked);
            m_ui->edUzivatel->setFocus();
        } else {
            if (!m_user)
                throw EfrmUserProperties(internalError);
            m_ui->edUzivatel->setText(m_user->User().UserName);
            m_ui->edJmeno->setText(m_user->User().FirstName);
            m_ui->edPrijmeni->setText(m_user->User().LastName);
            LoadRoles(m_user->User().UserName);
            m_ui->edHeslo1->setFocus();
        }
        // Has to follow LoadRoles(), whose ticking counts as a change; with the flags left set, an
        // untouched login would be saved on OK.
        m_valuesChanged = false;
        m_rolesChanged = false;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

// Lists every role the users-and-groups object knows and ticks those granted to userName. An empty
// name, used for a new login, skips the query and leaves all of them unticked; without the object
// or its transaction the list stays empty.
void TAdmDlgUserProperties::LoadRoles(const QString& userName)
{
    m_ui->lbRole->clear();
    const TaoUsersGroups* usersGroups = m_users ? m_users->UsersGroups() : nullptr;
    if (!usersGroups || !usersGroups->Transaction())
        return;
    QStringList granted;
    if (!userName.isEmpty()) {
        // The grants are read in a separate transaction with the same parameters and database, so
        // the shared one is left as it is. It only reads, so it ends with a rollback.
        TacTransaction reading;
        reading.SetParams(usersGroups->Transaction()->Params());
        reading.SetDefaultDatabase(usersGroups->Transaction()->DefaultDatabase());
        reading.StartTransaction();
        TacSQL roles;
        roles.SetTransaction(&reading);
        roles.SetSQL(QStringLiteral("SELECT ROLE_NAME FROM PUSER_ROLES(:AUSER_NAME)"));
        roles.SetParam(QStringLiteral("AUSER_NAME"), userName);
        // Trimmed because the comparison with Roles() below is exact: a padded name would leave
        // its role unticked.
        for (roles.ExecQuery(); !roles.Eof(); roles.Next())
            granted << roles.FieldByName(QStringLiteral("ROLE_NAME")).AsString().trimmed();
        roles.Close();
        reading.Rollback();
    }
    for (const QString& role : usersGroups->Roles()) {
        auto* item = new QListWidgetItem(role, m_ui->lbRole);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(granted.contains(role) ? Qt::Checked : Qt::Unchecked);
    }
    if (m_ui->lbRole->count() > 0)
        m_ui->lbRole->setCurrentRow(0);
}

// Puts the focus on the field, shows the message "errors." plus key, and returns false so that
// Save() can refuse and leave in one statement.
bool TAdmDlgUserProperties::Refuse(QWidget* field, const char* key)
{
    Focus(field);
    acWarningMessage(AdmMessage(QStringLiteral("errors.") + QLatin1String(key)));
    return false;
}

bool TAdmDlgUserProperties::Save()
{
    const QString userName = m_ui->edUzivatel->text().trimmed();
    const QString password = m_ui->edHeslo1->text();
    const QString confirmation = m_ui->edHeslo2->text();
    // Passwords stay in the edits no longer than the checks.
    m_ui->edHeslo1->clear();
    m_ui->edHeslo2->clear();
    if (!CheckUserName(userName))
        return Refuse(m_ui->edUzivatel, "UserDisallowedCharacters");
    if (userName.isEmpty())
        return Refuse(m_ui->edUzivatel, "UserNameEmpty");
    // Only a new login must have a password. For an existing one two empty edits match, and the
    // empty text goes on to CheckPassword() and Update().
    if (m_new && password.isEmpty())
        return Refuse(m_ui->edHeslo1, "PasswordEmpty");
    if (password != confirmation)
        return Refuse(m_ui->edHeslo1, "PasswordConfirmationError");
    if (!CheckPassword(password))
        return Refuse(m_ui->edHeslo1, "PasswordDisallowedCharacters");
    try {
        const QString firstName = m_ui->edJmeno->text().trimmed();
        const QString lastName = m_ui->edPrijmeni->text().trimmed();
        if (m_new) {
            kis::fb::ServerUser user;
            user.UserName = userName;
            user.FirstName = firstName;
            user.LastName = lastName;
            if (!m_users->AddUser(user, password)) {
                Focus(m_ui->edUzivatel);
                return false;
            }
        } else {
            m_user->Update(firstName, lastName, password);
        }
        // A new login always gets its roles written, because the preset USERS tick does not count
        // as a change. The loop sends one statement for each listed role, not only for changed
        // ones: ticked roles are granted, the others revoked.
        if (m_rolesChanged || m_new) {
            const TaoUsersGroups* usersGroups = m_users->UsersGroups();
            // The user name passed its check; role names come from the catalogue.
            for (int i = 0; i < m_ui->lbRole->count(); ++i) {
                const QListWidgetItem* role = m_ui->lbRole->item(i);
                usersGroups->ExecuteStatement(
                    role->checkState() == Qt::Checked
                        ? QStringLiteral("GRANT %1 TO %2")
                              .arg(AdmQuotedIdentifier(role->text()), AdmQuotedIdentifier(userName))
                        : QStringLiteral("REVOKE %1 FROM %2")
                              .arg(AdmQuotedIdentifier(role->text()), AdmQuotedIdentifier(userName)));
            }
        }
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

// An existing login with nothing touched goes straight to the inherited OK. When Save() fails the
// inherited method is not called, so the dialog stays open for a correction.
void TAdmDlgUserProperties::actOKExecute()
{
    if ((m_new || m_valuesChanged || m_rolesChanged) && !Save())
        return;
    TrpsPropertiesForm::actOKExecute();
}
