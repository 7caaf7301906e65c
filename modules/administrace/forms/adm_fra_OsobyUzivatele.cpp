/*
 * Pairs the persons of a company database with the server's logins: one grid lists the persons,
 * the other the logins no person holds. The constructor finds the database's node; AfterCreate
 * calls Open, which connects, loads the persons and then the logins. m_users keeps the logins with
 * a Used mark, ComputeUsed derives the marks from the loaded persons, and ShowFreeUsers lists the
 * unmarked ones. Each change is written to the database first, then the persons are reloaded and
 * the free logins shown anew, while UpdateActions keeps the buttons in step.
 */
#include "adm_fra_OsobyUzivatele.h"

#include "ui_adm_fra_OsobyUzivatele.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_Persons.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_ObjectReference.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>

namespace {

const QString UserNameField = QStringLiteral("USER_NAME");
const QString FullNameField = QStringLiteral("PLNE_JMENO");

QString Error(const char* key)
{
    // Keys are given without their group: InternalError is looked up as errors.InternalError.
    return AdmMessage(QStringLiteral("errors.") + QLatin1String(key));
}

} // namespace

TAdmFraOsobyUzivatele::TAdmFraOsobyUzivatele(QWidget* parent, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsFrame(parent, parameters, internalParameters), m_ui(std::make_unique<Ui::TAdmFraOsobyUzivatele>()),
      m_database(new TacDatabase(this)), m_transaction(new TacTransaction(this)),
      m_osoby(new TacSelectProc(this)), m_osobyModel(new kis::data::DataSetModel(m_osoby, this)),
      m_freeUsers(new QStandardItemModel(this)), m_popup(new QMenu(this))
{
    m_ui->setupUi(this);
    m_database->setObjectName(QStringLiteral("acDatabase"));
    m_transaction->setObjectName(QStringLiteral("acTransaction"));
    // With nowait a record locked by somebody else raises an error at once, which Save shows, and
    // the program does not hang waiting.
    m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    m_transaction->SetDefaultDatabase(m_database);
    m_osoby->setObjectName(QStringLiteral("spOsoby"));
    m_osoby->SetTransaction(m_transaction);

    kis::ui::Grid* persons = m_ui->grOsoby;
    persons->SetGroupByBoxVisible(false);
    persons->SetFilterRowVisible(false);
    persons->SetColumnFilterButtons(false);
    persons->SetMultiSelect(false);
    persons->SetColumnAutoWidth(true);

    kis::ui::Grid* users = m_ui->grUzivatele;
    users->SetGroupByBoxVisible(false);
    users->SetFilterRowVisible(false);
    users->SetColumnFilterButtons(false);
    users->SetMultiSelect(false);
    users->SetColumnAutoWidth(true);
    // The model's header carries the field name, the same one the grid's column below is given;
    // the caption the user sees is set there.
    m_freeUsers->setHorizontalHeaderLabels({UserNameField});
    users->SetSourceModel(m_freeUsers);
    users->SetColumns({{UserNameField, QStringLiteral("Uživatelské jméno"), 150}});

    CreateActions();
    // The frame's object: its company database.
    try {
        const kis::Variant id = ParamValue(InternalParameters(), QLatin1String(csAdminObject));
        // A missing node is thrown and shown right here, and the frame is still built. Open then
        // finds no connection string and refuses as well.
        m_node = AdmObjectParameter<TaoPersons>(id);
        if (!m_node)
            throw EfraOsobyUzivatele(Error("InternalError"));
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

TAdmFraOsobyUzivatele::~TAdmFraOsobyUzivatele()
{
    // The data set goes before its transaction and the transaction before the connection. Work not
    // yet committed is rolled back.
    m_freeUsers->clear();
    m_osoby->Close();
    try {
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        m_database->Close();
    } catch (const std::exception&) {
        // The connection goes with the frame either way.
    }
}

void TAdmFraOsobyUzivatele::CreateActions()
{
    // Makes an action and ties a button to it: a click triggers the action, and the button copies
    // the action's enabled state whenever that changes. UpdateActions therefore sets the actions
    // only.
    const auto make = [this](const char* name, const QString& caption, QAbstractButton* button) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        addAction(action);
        if (button) {
            connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
            connect(action, &QAction::changed, button,
                    [button, action] { button->setEnabled(action->isEnabled()); });
        }
        return action;
    };
    m_actAddPerson = make("actAddPerson", QStringLiteral("&Přidat osobu..."), m_ui->btnPridat);
    m_actEditPerson = make("actEditPerson", QStringLiteral("&Editovat osobu..."), m_ui->btnEditovat);
    m_actDeletePerson = make("actDeletePerson", QStringLiteral("&Smazat osobu"), m_ui->btnSmazat);
    m_actAssignUser = make("actAssignUser", QStringLiteral("Přiřadit uživatele"), m_ui->btnPriradit);
    m_actUnassignUser = make("actUnassignUser", QStringLiteral("Odřadit uživatele"), m_ui->btnVyradit);
    // The lambda drops the checked flag that triggered carries; connected directly, it would
    // arrive as isNew and be false.
    connect(m_actAddPerson, &QAction::triggered, this, [this] { EditPerson(true); });
    connect(m_actEditPerson, &QAction::triggered, this, [this] { EditPerson(false); });
    connect(m_actDeletePerson, &QAction::triggered, this, &TAdmFraOsobyUzivatele::DeletePerson);
    connect(m_actAssignUser, &QAction::triggered, this, &TAdmFraOsobyUzivatele::AssignUser);
    connect(m_actUnassignUser, &QAction::triggered, this, &TAdmFraOsobyUzivatele::UnassignUser);

    m_popup->addAction(m_actEditPerson);
    m_popup->addAction(m_actAddPerson);
    m_popup->addAction(m_actDeletePerson);
    QAbstractItemView* persons = m_ui->grOsoby->View();
    persons->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(persons, &QWidget::customContextMenuRequested, this, [this, persons](const QPoint& position) {
        // For a scroll area Qt gives the position in the viewport's coordinates, so it is mapped
        // from the viewport and not from the view.
        m_popup->exec(persons->viewport()->mapToGlobal(position));
    });
    connect(persons, &QAbstractItemView::doubleClicked, this, [this] { EditPerson(false); });
    // The person's record moves after the grid's focus: the buttons follow the record.
    connect(m_osoby, &kis::data::DataSet::CurrentRowChanged, this, &TAdmFraOsobyUzivatele::UpdateActions);
    connect(m_ui->grUzivatele, &kis::ui::Grid::FocusedRowChanged, this,
            &TAdmFraOsobyUzivatele::UpdateActions);
    // The signals above are connected only once all the actions exist, as UpdateActions uses each
    // of them. No persons are open yet, so this first call disables everything.
    UpdateActions();
}

void TAdmFraOsobyUzivatele::AfterCreate()
{
    TrpsFrame::AfterCreate();
    try {
        Open();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    // Runs after a failure too, so the buttons match however far Open got.
    UpdateActions();
}

// Throws on failure; AfterCreate shows the error. The steps depend on each other: the connection
// must be open before the procedure is named, and the procedure named before ReopenPersons sets
// its parameters.
void TAdmFraOsobyUzivatele::Open()
{
    const QString connection = m_node ? m_node->DatabaseConnection() : QString();
    if (connection.isEmpty())
        throw EfraOsobyUzivatele(Error("InternalError"));
    const TacSQLWaitCursor cursor;
    m_database->SetDatabaseName(connection);
    m_database->SetParams({QStringLiteral("user_name=") + (AppCentre ? AppCentre->User() : SystemAdmin()),
                           QStringLiteral("password=") + (AppCentre ? AppCentre->Password() : QString()),
                           QStringLiteral("sql_role_name=USERS")});
    try {
        m_database->Open();
    } catch (const std::exception& error) {
        throw EfraOsobyUzivatele(FailureMessage(Error("DatabaseOpenError"), error));
    }
    // The frame's construction bound its transactions to the application's company database:
    // this frame works in the database of its object.
    m_transaction->SetDefaultDatabase(m_database);
    m_osoby->SetDatabase(m_database);
    // Named once connected: the procedure's parameters come from the database.
    m_osoby->SetProcName(QStringLiteral("P_GLO_OSOBY_READ"));
    // Persons come before logins: ReadUsers marks the logins by the loaded persons, and without
    // them ComputeUsed would take every login as used.
    ReopenPersons(-1);
    ReadUsers();
}

// Reloads the persons in a new transaction, after committing whatever the old one still held, and
// returns to the person with the given id. With -1, or an id no longer in the list, the first
// person becomes current.
void TAdmFraOsobyUzivatele::ReopenPersons(int focusedPersonID)
{
    if (m_transaction->InTransaction())
        m_transaction->Commit();
    m_transaction->StartTransaction();
    m_osoby->Close();
    m_osoby->ParamByName(QStringLiteral("AID")).SetValue(kis::Variant::Null());
    // Private contacts are nobody's login.
    m_osoby->ParamByName(QStringLiteral("AVLASTNI")).SetValue(0);
    m_osoby->ParamByName(QStringLiteral("APRACOVNIK")).SetValue(kis::Variant::Null());
    m_osoby->ParamByName(QStringLiteral("AKMENOVY")).SetValue(kis::Variant::Null());
    m_osoby->ParamByName(QStringLiteral("AAKTIVNI")).SetValue(kis::Variant::Null());
    m_osoby->Open();
    // All rows are brought in before Locate searches them for the person.
    m_osoby->FetchAll();
    // The grid binds its columns to the fields the open procedure gives.
    if (m_ui->grOsoby->SourceModel() != m_osobyModel) {
        m_ui->grOsoby->SetSourceModel(m_osobyModel);
        std::vector<kis::ui::GridColumn> columns{{FullNameField, QStringLiteral("Příjmení a jméno"), 200},
                                                 {UserNameField, QStringLiteral("Uživatelské jméno"), 120}};
        for (const char* hidden : {"ID", "PRIJMENI", "JMENO"}) {
            kis::ui::GridColumn column{QString::fromLatin1(hidden)};
            column.Visible = false;
            column.Customizable = false;
            columns.push_back(column);
        }
        m_ui->grOsoby->SetColumns(columns);
    }
    if (focusedPersonID < 0 || !m_osoby->Locate(QStringLiteral("ID"), focusedPersonID))
        m_osoby->First();
    UpdateActions();
}

// Takes the logins from the node afresh, each entered as free; ComputeUsed then corrects the
// marks, and only after that may they be shown. Without a node the list stays empty.
void TAdmFraOsobyUzivatele::ReadUsers()
{
    m_users.clear();
    if (m_node)
        for (const QString& name : m_node->Logins())
            m_users.push_back({name, false});
    ComputeUsed();
    ShowFreeUsers();
}

// Derives every Used mark from the persons' login names. It needs the persons loaded; otherwise
// nobody can tell which logins are taken, so all count as used and none is offered.
void TAdmFraOsobyUzivatele::ComputeUsed()
{
    QStringList taken;
    const bool loaded = m_osoby->Active();
    if (loaded) {
        // Walked on a copy of the position: the persons' grid keeps its row.
        const int row = m_osoby->RecNo();
        // Names are compared trimmed and in upper case: a person's " novak " takes the login
        // Novak. A person without a login adds an empty text, which matches no named login.
        for (m_osoby->First(); !m_osoby->Eof(); m_osoby->Next())
            taken << m_osoby->FieldByName(UserNameField).AsString().trimmed().toUpper();
        m_osoby->SetRecNo(row);
    }
    for (ServerUser& user : m_users)
        user.Used = !loaded || taken.contains(user.Name.toUpper());
}

// Rebuilds the grid of free logins from the Used marks, so these must be up to date before the
// call. The given login gets the focus if it is free, otherwise the first row does.
void TAdmFraOsobyUzivatele::ShowFreeUsers(const QString& focusedUser)
{
    m_freeUsers->removeRows(0, m_freeUsers->rowCount());
    int focused = -1;
    for (const ServerUser& user : m_users) {
        if (user.Used)
            continue;
        // The row count before the append is the row this login is about to get: with one free
        // login already listed, it is row 1.
        if (user.Name.compare(focusedUser, Qt::CaseInsensitive) == 0)
            focused = m_freeUsers->rowCount();
        auto* item = new QStandardItem(user.Name);
        item->setEditable(false);
        m_freeUsers->appendRow(item);
    }
    if (m_freeUsers->rowCount() > 0)
        m_ui->grUzivatele->SetFocusedSourceRow(focused >= 0 ? focused : 0);
    UpdateActions();
}

// Reads the names back from the grid's model, so it gives just what is offered, in the shown
// order.
QStringList TAdmFraOsobyUzivatele::FreeUsers() const
{
    QStringList names;
    for (int row = 0; row < m_freeUsers->rowCount(); ++row)
        names << m_freeUsers->item(row)->text();
    return names;
}

// Gives -1 when the list is closed, is empty or the record has no id, so callers need only test
// for a negative number.
int TAdmFraOsobyUzivatele::FocusedPersonID() const
{
    if (!m_osoby->Active() || m_osoby->RecordCount() == 0)
        return -1;
    const kis::Variant id = m_osoby->FieldByName(QStringLiteral("ID")).Value();
    return id.IsEmptyOrNull() ? -1 : id.AsInt();
}

QString TAdmFraOsobyUzivatele::FocusedPersonField(const QString& fieldName) const
{
    // Without a focused person the field is never read and the result is empty, the same as for an
    // empty field.
    return FocusedPersonID() < 0 ? QString() : m_osoby->FieldByName(fieldName).AsString().trimmed();
}

// One selected row wins, and with none selected the focused row counts. Several selected rows give
// an empty name, as a person takes one login only.
QString TAdmFraOsobyUzivatele::SelectedFreeUser() const
{
    const std::vector<int> rows = m_ui->grUzivatele->SelectedSourceRows();
    const int row = rows.size() == 1 ? rows.front() : m_ui->grUzivatele->FocusedSourceRow();
    if (rows.size() > 1 || row < 0 || row >= m_freeUsers->rowCount())
        return {};
    return m_freeUsers->item(row)->text();
}

// Works out all the enabled states from the current person, the selected login and the connection.
// Call it after any change to these that sends no signal of its own.
void TAdmFraOsobyUzivatele::UpdateActions()
{
    const bool person = FocusedPersonID() >= 0;
    const bool hasUser = person && !FocusedPersonField(UserNameField).isEmpty();
    // Assigning needs a person without a login and unassigning one with a login, so the two are
    // never enabled together.
    m_actAssignUser->setEnabled(person && !hasUser && !SelectedFreeUser().isEmpty());
    m_actUnassignUser->setEnabled(hasUser);
    m_actEditPerson->setEnabled(person);
    m_actDeletePerson->setEnabled(person);
    m_actAddPerson->setEnabled(m_database->Connected());
}

// Writes the person's login; an empty name stores null and so takes the login away. A failure is
// rolled back and shown here, and callers learn of it only from the false result.
bool TAdmFraOsobyUzivatele::Save(int personID, const QString& userName)
{
    try {
        // Ends the transaction the persons were read in, so a rollback below concerns this write
        // alone. Callers must therefore reload with ReopenPersons whether or not the write
        // succeeded.
        if (m_transaction->InTransaction())
            m_transaction->Commit();
        ExecuteModelProc(
            this, m_transaction, QStringLiteral("P_ADM_OSOBY_UPDATE_USERNAME"),
            {{QStringLiteral("AID"), personID},
             {QStringLiteral("AUSER_NAME"), userName.isEmpty() ? kis::Variant::Null() : userName}});
        return true;
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        // The message names the login concerned: the new one when assigning, the one the person
        // still has when unassigning.
        const QString person = userName.isEmpty() ? FocusedPersonField(UserNameField) : userName;
        acShowDatabaseException(error,
                                AdmMessage(userName.isEmpty() ? QStringLiteral("errors.CannotUnassignUser")
                                                              : QStringLiteral("errors.CannotAssignUser"),
                                           person),
                                this);
        return false;
    }
}

void TAdmFraOsobyUzivatele::AssignUser()
{
    // Both values are taken before anything is written, as the reload moves the current record and
    // rebuilds the free logins.
    const int personID = FocusedPersonID();
    const QString user = SelectedFreeUser();
    if (personID < 0 || user.isEmpty())
        return;
    // The mark changes only after a successful write, without asking the server for its logins
    // again. The name came from m_users itself, so an exact comparison finds it.
    if (Save(personID, user))
        for (ServerUser& serverUser : m_users)
            if (serverUser.Name == user)
                serverUser.Used = true;
    try {
        ReopenPersons(personID);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    ShowFreeUsers();
}

void TAdmFraOsobyUzivatele::UnassignUser()
{
    const int personID = FocusedPersonID();
    const QString user = FocusedPersonField(UserNameField);
    if (personID < 0 || user.isEmpty())
        return;
    // The name comes from the person's record and may differ in case from the server's, as NOVAK
    // does from Novak, so case is ignored here.
    if (Save(personID, QString()))
        for (ServerUser& serverUser : m_users)
            if (serverUser.Name.compare(user, Qt::CaseInsensitive) == 0)
                serverUser.Used = false;
    try {
        ReopenPersons(personID);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    // The freed login gets the focus, so it can be given to another person at once.
    ShowFreeUsers(user);
}

// Opens the dialog for a new person or for the focused one; only editing needs a focused person.
// Anything but OK leaves the lists as they are.
void TAdmFraOsobyUzivatele::EditPerson(bool isNew)
{
    const int personID = FocusedPersonID();
    if (!isNew && personID < 0)
        return;
    try {
        const QMetaObject* dialog = AdmGetClass(QStringLiteral("TAdmDlgOsobaEdit"));
        if (!dialog)
            return;
        TrpsClassCreator& creator = ClassCreator();
        // The dialog is handed this frame's connection, so it works in the same company database.
        // The person's id is passed only when editing.
        creator.Parameters().PutValue(QStringLiteral("Database"), ObjectReference(m_database));
        creator.Parameters().PutValue(QStringLiteral("New"), isNew);
        if (!isNew)
            creator.Parameters().PutValue(QStringLiteral("IDOsoby"), personID);
        creator.SetClassToCreate(dialog);
        if (creator.CreateClassAndShowModal() != mrOk)
            return;
        // After adding, the person focused before stays current, or the first one if there was
        // none. The logins are marked again from the reloaded persons.
        ReopenPersons(personID);
        ComputeUsed();
        ShowFreeUsers();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, Error("InternalError"), this);
    }
}

void TAdmFraOsobyUzivatele::DeletePerson()
{
    const int personID = FocusedPersonID();
    if (personID < 0)
        return;
    // Read before the deletion, since both the question and a later error message name the person.
    const QString name = FocusedPersonField(FullNameField);
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.PersonDelete"), name), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    const TacHourGlassCursor cursor;
    // The deletion has a transaction of its own, so a failure is rolled back without touching the
    // one the persons' list is open in; the list stays as it was.
    TacTransaction work(this);
    work.SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    work.SetDefaultDatabase(m_database);
    try {
        ExecuteModelProc(this, &work, QStringLiteral("P_ADM_OSOBY_DELETE"),
                         {{QStringLiteral("AID"), personID}});
    } catch (const std::exception& error) {
        RollbackQuietly(&work);
        ShowFailure(error, AdmMessage(QStringLiteral("errors.PersonDeleteError"), name), this);
        return;
    }
    try {
        // The deleted id can no longer be found, so the first person becomes current. The order
        // matters: the marks are worked out from the reloaded persons, and the free logins are
        // listed from the marks.
        ReopenPersons(-1);
        // The user of the deleted person is free again.
        ComputeUsed();
        ShowFreeUsers();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}
