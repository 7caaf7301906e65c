/*
 * Keeps the companies of the settings database and their databases in memory, and carries edits
 * back through stored procedures. Reading goes in two steps: ReadRows copies rows into plain
 * structs, then MergeCompanies and MergeDatabases fit them into the object lists, so a failed read
 * leaves the lists untouched. Activation and database events share that path, while edits run
 * their procedure first and change the objects afterwards. The reads and writes go through the one
 * TacTransaction the model holds, which is why events that arrive while a new database file is
 * being built are put off until later. Companies own their database lists and those own their
 * databases, so removing a company frees everything below it.
 */
#include "ac_Companies.h"

#include "ac_CompanyDatabaseFile.h"
#include "ac_Listeners.h"
#include "appframe/appframeStrings.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_SystemInfo.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Events.h"

#include <QDir>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

using kis::Variant;

using appframeStrings::Text;

namespace {

const QString CompanyTable = QStringLiteral("COMPANY");
const QString DatabaseTable = QStringLiteral("COMPANY_DATABASE");

// Combines both tables with the three suffixes into six names, from COMPANY_I to
// COMPANY_DATABASE_D. DBEventAlert later gets the table back out of such a name, so the names and
// its table check have to stay in step.
QStringList EventNames()
{
    QStringList names;
    for (const QString& table : {CompanyTable, DatabaseTable})
        for (const char* suffix : {"_I", "_U", "_D"})
            names << table + QLatin1String(suffix);
    return names;
}

QString Column(const TacSelectProc& row, const char* name)
{
    return row.FieldByName(QString::fromLatin1(name)).AsString();
}

int IntColumn(const TacSelectProc& row, const char* name)
{
    return row.FieldByName(QString::fromLatin1(name)).AsInteger();
}

// Whether the settings database lists a company database besides `id` (seen in `transaction`).
bool ListsOtherCompanyDatabase(TacCompanies& model, TacTransaction* transaction, int id)
{
    TacSelectProc reader(&model);
    bool other = false;
    // Null for both parameters narrows the read to no single database or company. The row the
    // caller has just inserted is visible in its own transaction, hence the comparison with `id`:
    // rows 3 and 7 with id 7 give true, row 7 alone gives false.
    ReadProcRows(reader, transaction, QStringLiteral("PCOMPANY_DATABASE_READ"),
                 {{"AID", Variant::Null()}, {"AID_COMPANY", Variant::Null()}},
                 [&](const TacSelectProc& row) { other = other || IntColumn(row, "ID") != id; });
    return other;
}

// An index outside the list gives null, so the -1 that IndexOf returns for a missing ID can be
// passed on to GetCompany.
template <class T> T* At(const std::vector<std::unique_ptr<T>>& items, int index)
{
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index].get() : nullptr;
}

template <class T> T* FirstWithID(const std::vector<std::unique_ptr<T>>& items, int id)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const auto& item) { return item->ID() == id; });
    return found == items.end() ? nullptr : found->get();
}

} // namespace

// --- TacCompanyDatabase ---

TacCompanyDatabase::TacCompanyDatabase(TacCompanyDatabases* owner, int id, QString name, QString description)
    : m_owner(owner), m_id(id), m_name(std::move(name)), m_description(std::move(description))
{}

// The owner is null for a database that has not been put into a list yet, as MergeDatabases
// creates them; AddDatabase fills it in.
TacCompany* TacCompanyDatabase::GetCompany() const
{
    return m_owner ? m_owner->Company() : nullptr;
}

bool TacCompanyDatabase::Update(const QString& name, const QString& description)
{
    TacCompanies* model = GetCompany() ? GetCompany()->Owner() : nullptr;
    const QString failure = Text(appframeStrings::ECompanyDatabaseUpdateError);
    if (!CanWrite(model, failure))
        return false;
    RaiseAs<ECompanyException>(failure, [&] {
        ExecuteModelProc(model, model->Transaction(), QStringLiteral("PCOMPANY_DATABASE_UPDATE"),
                         {{"AID", m_id}, {"ANAME", name}, {"ADESCRIPTION", description}});
    });
    // Reached only when the procedure went through, so a refusal leaves the old name and
    // description in memory. ChangeProc is not called here, so a caller that shows these values
    // has to refresh itself.
    m_name = name;
    m_description = description;
    return true;
}

// --- TacCompanyDatabases ---

TacCompanyDatabases::~TacCompanyDatabases() = default;

TacCompanyDatabase* TacCompanyDatabases::GetDatabases(int index) const
{
    return At(m_databases, index);
}

TacCompanyDatabase* TacCompanyDatabases::DatabaseByID(int id) const
{
    return FirstWithID(m_databases, id);
}

int TacCompanyDatabases::AddDatabase(std::unique_ptr<TacCompanyDatabase> database)
{
    // The owner is overwritten whatever it was before, which lets the same call accept a database
    // created without an owner and one taken from another company's list.
    database->m_owner = this;
    m_databases.push_back(std::move(database));
    return GetCount() - 1;
}

void TacCompanyDatabases::Clear()
{
    m_databases.clear();
}

// Hands ownership to the caller, or null when the database is not in this list. MergeDatabases
// passes the result on to another list, while DeleteDatabase drops it and thereby frees the
// object.
std::unique_ptr<TacCompanyDatabase> TacCompanyDatabases::Take(const TacCompanyDatabase* database)
{
    const auto found = std::find_if(m_databases.begin(), m_databases.end(),
                                    [database](const auto& item) { return item.get() == database; });
    if (found == m_databases.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the database along with its slot.
    std::unique_ptr<TacCompanyDatabase> taken = std::move(*found);
    m_databases.erase(found);
    return taken;
}

TacCompanyDatabase* TacCompanyDatabases::NewDatabase(const QString& name, const QString& description,
                                                     bool insertDemoData, const QString& administrator)
{
    TacCompanies* model = m_company->Owner();
    return Registered(name, description, [&] {
        // Registered first: the procedure checks the caller's rights and the name before any file
        // exists; the registration is committed only once the file stands.
        TacModelProc proc(model, model->Transaction(), QStringLiteral("PCOMPANY_DATABASE_INSERT"));
        const int id = Register(proc, name, description, insertDemoData);
        // The new file is created with the connection parameters of the settings database, so it
        // goes to the same server under the same login settings.
        const kis::fb::ConnectionParams settings =
            model->Transaction()->DefaultDatabase()->kis::fb::Attachment::Params();
        TacNewCompanyDatabaseContent content{insertDemoData ? model->SampleDataFile() : QString(),
                                             administrator};
        // Has to follow Register, because the check needs the new ID to leave this database's own
        // row out. The flag becomes true for sample data when no other company database is listed.
        if (insertDemoData)
            content.SamplePbxOnSerialPort = !ListsOtherCompanyDatabase(*model, model->Transaction(), id);
        const QString archive = model->UpdateArchiveFile();
        model->RunWhileRegistering([&] { CreateCompanyDatabaseFile(settings, name, archive, content); });
        // From here on the file exists. A failed commit would leave it without a registration, so
        // it is dropped and the exception goes on to Registered, which reports it.
        try {
            proc.Commit();
        } catch (...) {
            DropCompanyDatabaseFile(settings, name);
            throw;
        }
        return id;
    });
}

// Takes the same registration path as NewDatabase but creates no file, and passes false for the
// demo data since the file's content is already there.
TacCompanyDatabase* TacCompanyDatabases::RegisterDatabase(const QString& name, const QString& description)
{
    TacCompanies* model = m_company->Owner();
    return Registered(name, description, [&] {
        TacModelProc proc(model, model->Transaction(), QStringLiteral("PCOMPANY_DATABASE_INSERT"));
        const int id = Register(proc, name, description, false);
        proc.Commit();
        return id;
    });
}

// Leaves the commit to the caller: RegisterDatabase commits straight away, NewDatabase after the
// file has been built. The ID is read from the procedure's output and is therefore known before
// the commit.
int TacCompanyDatabases::Register(TacModelProc& proc, const QString& name, const QString& description,
                                  bool insertDemoData) const
{
    proc.Param(QStringLiteral("AID_COMPANY"), m_company->ID())
        .Param(QStringLiteral("ANAME"), name)
        .Param(QStringLiteral("ADESCRIPTION"), description)
        .Param(QStringLiteral("AINSERT_DEMO_DATA"), insertDemoData ? 1 : 0);
    proc.Execute();
    return proc.Output(QStringLiteral("ID")).AsInt();
}

// Shared frame of NewDatabase and RegisterDatabase. The callback must return the ID after its own
// commit, because the object is added to the list as soon as it returns; a failure leaves the list
// as it was.
TacCompanyDatabase* TacCompanyDatabases::Registered(const QString& name, const QString& description,
                                                    const std::function<int()>& registration)
{
    // The -1 does not reach the list: when the callback throws, the function is left by the null
    // return or by an exception.
    int id = -1;
    try {
        id = registration();
    } catch (const std::exception& error) {
        if (HandleDatabaseError(error, {}))
            return nullptr;
        throw ECompanyException(FailureMessage(Text(appframeStrings::ECompanyDatabaseInsertError), error));
    }
    AddDatabase(std::make_unique<TacCompanyDatabase>(this, id, name, description));
    // The vector holds pointers to separately allocated objects, so the returned pointer stays
    // valid when the list grows. It ends when the database is removed from the model.
    return m_databases.back().get();
}

TacCompanyDatabaseFileState TacCompanyDatabases::FileState(const QString& name) const
{
    const TacTransaction* transaction = m_company->Owner()->Transaction();
    return CompanyDatabaseFileState(transaction->DefaultDatabase()->kis::fb::Attachment::Params(), name);
}

bool TacCompanyDatabases::DeleteDatabase(int id)
{
    TacCompanies* model = m_company->Owner();
    const QString failure = Text(appframeStrings::ECompanyDatabaseDeleteError);
    if (!CanWrite(model, failure))
        return false;
    // Looked up before the procedure runs, so an ID belonging to another company is refused
    // without touching the database.
    const TacCompanyDatabase* database = DatabaseByID(id);
    if (!database)
        throw ECompanyException(Text(appframeStrings::ECompanyDatabaseNotFoundError));
    RaiseAs<ECompanyException>(failure, [&] {
        ExecuteModelProc(model, model->Transaction(), QStringLiteral("PCOMPANY_DATABASE_DELETE"),
                         {{"AID", id}});
    });
    // The returned owner is discarded, which frees the database here. Pointers to it that callers
    // still hold must not be used after this call.
    Take(database);
    return true;
}

// --- TacCompany ---

TacCompany::TacCompany(TacCompanies* owner, int id, QString name, QString shortName)
    : m_owner(owner), m_databases(std::make_unique<TacCompanyDatabases>(this)), m_id(id),
      m_name(std::move(name)), m_shortName(std::move(shortName))
{}

TacCompany::~TacCompany() = default;

bool TacCompany::Update(const QString& name, const QString& shortName)
{
    const QString failure = Text(appframeStrings::ECompanyUpdateError);
    if (!CanWrite(m_owner, failure))
        return false;
    RaiseAs<ECompanyException>(failure, [&] {
        ExecuteModelProc(m_owner, m_owner->Transaction(), QStringLiteral("PCOMPANY_UPDATE"),
                         {{"AID", m_id}, {"ANAME", name}, {"ASHORT_NAME", shortName}});
    });
    // As with databases, the fields change after the procedure has succeeded, and OnChange is not
    // fired.
    m_name = name;
    m_shortName = shortName;
    return true;
}

// --- TacCompanies ---

struct TacCompanies::CompanyRow
{
    // A row is held as plain values so that both reads can finish before an object in the lists is
    // touched.
    int ID;
    QString Name;
    QString ShortName;
};

struct TacCompanies::DatabaseRow
{
    // Links the row to its company; MergeDatabases looks this ID up among the companies merged
    // just before.
    int CompanyID;
    int ID;
    QString Name;
    QString Description;
};

TacCompanies::TacCompanies(QObject* owner)
    : QObject(owner), m_companyReader(new TacSelectProc(this)), m_databaseReader(new TacSelectProc(this))
{
    m_companyReader->setObjectName(QStringLiteral("spCompanyRead"));
    m_databaseReader->setObjectName(QStringLiteral("spCompanyDatabaseRead"));
}

TacCompanies::~TacCompanies()
{
    // Listeners are not told: whoever set them may be half destroyed by now.
    OnChange = nullptr;
    // The listener's callback calls into this model, so listening ends before the members are torn
    // down.
    m_events.reset();
}

// On an active model this moves the listening to the new transaction's database. It does not read
// the lists again; they keep what was loaded through the previous transaction.
void TacCompanies::SetTransaction(TacTransaction* transaction)
{
    if (transaction == m_transaction)
        return;
    m_transaction = transaction;
    if (m_active)
        ListenToEvents();
}

void TacCompanies::ListenToEvents()
{
    // The old listener ends before the new one is requested, so two never run side by side, and if
    // the request throws none is left.
    m_events.reset();
    m_events = ListenToDatabaseEvents(m_transaction, EventNames(), this,
                                      [this](const QStringList& names) { DBEventAlert(names); });
}

void TacCompanies::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (!active) {
        m_events.reset();
        // Clear runs while m_active is still true, because ChangeProc stays silent on an inactive
        // model. Lowering the flag first would empty the lists without OnChange firing.
        Clear();
        m_active = false;
        return;
    }
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    TacSQLWaitCursor cursor;
    const QString failure = Text(appframeStrings::ECompanyActivateError);
    if (!IsTransactionActive(this, m_transaction, failure, false))
        return;
    std::vector<CompanyRow> companies;
    std::vector<DatabaseRow> databases;
    try {
        // Listening starts before reading, so that no change committed meanwhile goes unheard.
        ListenToEvents();
        // Work still open in the transaction is discarded, so that the read starts in a fresh one.
        // DBEventAlert commits in the same place instead.
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        m_transaction->StartTransaction();
        ReadRows(companies, databases);
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly();
        // Undoes the listening started above. m_active is still false and the lists have not been
        // touched, so a failed activation leaves the model inactive as before.
        m_events.reset();
        throw ECompanyException(FailureMessage(failure, error));
    }
    // Drops companies that were added while the model was inactive. m_active is still false, so
    // this Clear is silent and OnChange fires once, from the ChangeProc at the end.
    Clear();
    MergeCompanies(companies);
    // Must come after MergeCompanies: a database row whose company is not in the list is skipped.
    MergeDatabases(databases);
    m_active = true;
    ChangeProc();
}

void TacCompanies::ReadRows(std::vector<CompanyRow>& companies, std::vector<DatabaseRow>& databases)
{
    ReadProcRows(
        *m_companyReader, m_transaction, QStringLiteral("PCOMPANY_READ"), {{"AID", Variant::Null()}},
        [&](const TacSelectProc& row) {
            companies.push_back({IntColumn(row, "ID"), Column(row, "NAME"), Column(row, "SHORT_NAME")});
        });
    ReadProcRows(*m_databaseReader, m_transaction, QStringLiteral("PCOMPANY_DATABASE_READ"),
                 {{"AID", Variant::Null()}, {"AID_COMPANY", Variant::Null()}}, [&](const TacSelectProc& row) {
                     databases.push_back({IntColumn(row, "ID_COMPANY"), IntColumn(row, "ID"),
                                          Column(row, "NAME"), Column(row, "DESCRIPTION")});
                 });
}

// Updates known companies in place, so pointers to the ones that remain stay valid, and appends
// new ones at the end whatever their place in the rows. With companies 1 and 2 in the list and
// rows 2 and 3, company 2 is compared, 3 is appended, 1 is removed, and the result is true.
bool TacCompanies::MergeCompanies(const std::vector<CompanyRow>& rows)
{
    bool changed = false;
    std::set<int> read;
    for (const CompanyRow& row : rows) {
        read.insert(row.ID);
        if (TacCompany* company = CompanyByID(row.ID)) {
            if (company->m_name != row.Name || company->m_shortName != row.ShortName) {
                company->m_name = row.Name;
                company->m_shortName = row.ShortName;
                changed = true;
            }
        } else {
            AddCompany(std::make_unique<TacCompany>(this, row.ID, row.Name, row.ShortName));
            changed = true;
        }
    }
    const auto gone = std::remove_if(m_companies.begin(), m_companies.end(),
                                     [&read](const auto& company) { return !read.contains(company->ID()); });
    // Has to be evaluated before the erase, which invalidates `gone`. The erase also frees the
    // databases of each removed company.
    changed = changed || gone != m_companies.end();
    m_companies.erase(gone, m_companies.end());
    return changed;
}

// Searches by ID across all companies, so a database that changed company is moved as the same
// object. If its former company was removed by MergeCompanies a moment ago, the object went with
// it and a new one is created here.
bool TacCompanies::MergeDatabases(const std::vector<DatabaseRow>& rows)
{
    bool changed = false;
    std::set<int> read;
    for (const DatabaseRow& row : rows) {
        // A row without a known company is skipped before its ID is noted as read, so a database
        // held under that ID is removed in the sweep below.
        TacCompany* company = CompanyByID(row.CompanyID);
        if (!company)
            continue;
        read.insert(row.ID);
        TacCompanyDatabase* database = DatabaseByID(row.ID);
        if (!database) {
            company->Databases().AddDatabase(
                std::make_unique<TacCompanyDatabase>(nullptr, row.ID, row.Name, row.Description));
            changed = true;
            continue;
        }
        if (database->GetCompany() != company) {
            // Take releases the object from the old list and AddDatabase sets its new owner. The
            // object itself does not move in memory, so `database` can still be used for the
            // comparison that follows.
            company->Databases().AddDatabase(database->m_owner->Take(database));
            changed = true;
        }
        if (database->m_name != row.Name || database->m_description != row.Description) {
            database->m_name = row.Name;
            database->m_description = row.Description;
            changed = true;
        }
    }
    // The sweep waits until all rows are handled, because a database may have moved between
    // companies meanwhile. It visits every company, including those that had no rows at all.
    for (const auto& company : m_companies) {
        auto& databases = company->Databases().m_databases;
        const auto gone = std::remove_if(databases.begin(), databases.end(), [&read](const auto& database) {
            return !read.contains(database->ID());
        });
        changed = changed || gone != databases.end();
        databases.erase(gone, databases.end());
    }
    return changed;
}

void TacCompanies::RunWhileRegistering(const std::function<void()>& work)
{
    m_registering = true;
    // The guard also runs when `work` throws, so the flag cannot stay set and hold back later
    // events.
    const auto heard = qScopeGuard([this] {
        m_registering = false;
        if (!m_eventsWhileRegistering.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, events = std::exchange(m_eventsWhileRegistering, {})] { DBEventAlert(events); },
                Qt::QueuedConnection);
    });
    // Building takes a while: the windows keep painting meanwhile.
    RunResponsively(work);
}

void TacCompanies::DBEventAlert(const QStringList& eventNames)
{
    // An alert queued by RunWhileRegistering can arrive after the model was deactivated, and is
    // dropped here.
    if (!m_active)
        return;
    // Names are collected once each, since one later read covers any number of events. Hearing
    // COMPANY_U twice and COMPANY_I once leaves two names.
    if (m_registering) {
        for (const QString& eventName : eventNames)
            if (!m_eventsWhileRegistering.contains(eventName))
                m_eventsWhileRegistering << eventName;
        return;
    }
    // Events for other tables are turned away before the transaction is touched, so they neither
    // commit nor read anything.
    if (std::none_of(eventNames.begin(), eventNames.end(), [](const QString& eventName) {
            const QString table = GetIBEventRecord(eventName).TableName;
            return table == CompanyTable || table == DatabaseTable;
        }))
        return;
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::ECompanyReadError), false))
        return;
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    TacSQLWaitCursor cursor;
    std::vector<CompanyRow> companies;
    std::vector<DatabaseRow> databases;
    try {
        // Commits work that is open in the transaction instead of discarding it. This is the early
        // commit that the m_registering check above keeps away from a registration whose file is
        // not finished.
        if (m_transaction->InTransaction())
            m_transaction->Commit();
        m_transaction->StartTransaction();
        ReadRows(companies, databases);
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly();
        // The lists stay as they were; logged when created.
        ECompanyException(FailureMessage(Text(appframeStrings::ECompanyReadError), error));
        return;
    }
    // Both merges are stored in variables first. Joined directly with ||, a change among the
    // companies would skip the merge of the databases.
    const bool companiesChanged = MergeCompanies(companies);
    const bool databasesChanged = MergeDatabases(databases);
    if (companiesChanged || databasesChanged)
        ChangeProc();
}

// Called from catch blocks, where a second exception would hide the first error, so a failing
// rollback is swallowed. The pointer is checked because a QPointer turns null when the transaction
// is destroyed.
void TacCompanies::RollbackQuietly() noexcept
{
    try {
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (...) {
    }
}

TacCompany* TacCompanies::GetCompany(int index) const
{
    return At(m_companies, index);
}

TacCompany* TacCompanies::CompanyByID(int id) const
{
    return FirstWithID(m_companies, id);
}

// The position is good until the list next changes; removing a company shifts those behind it down
// by one.
int TacCompanies::IndexOf(int id) const
{
    const auto found = std::find_if(m_companies.begin(), m_companies.end(),
                                    [id](const auto& company) { return company->ID() == id; });
    return found == m_companies.end() ? -1 : static_cast<int>(found - m_companies.begin());
}

TacCompanyDatabase* TacCompanies::DatabaseByID(int id) const
{
    for (const auto& company : m_companies)
        if (TacCompanyDatabase* database = company->Databases().DatabaseByID(id))
            return database;
    return nullptr;
}

int TacCompanies::CompanyIDByDatabaseID(int databaseID) const
{
    const TacCompanyDatabase* database = DatabaseByID(databaseID);
    // A database found in a list has an owner, set by AddDatabase, so its company can be used
    // without a null check.
    return database ? database->GetCompany()->ID() : -1;
}

TacCompany* TacCompanies::NewCompany(const QString& name, const QString& shortName)
{
    const QString failure = Text(appframeStrings::ECompanyInsertError);
    if (!CanWrite(this, failure))
        return nullptr;
    // The procedure's result is the new company's ID, so the object can be added without reading
    // the table again.
    const int id = RaiseAs<ECompanyException>(failure, [&] {
        return ExecuteModelProc(this, m_transaction, QStringLiteral("PCOMPANY_INSERT"),
                                {{"ANAME", name}, {"ASHORT_NAME", shortName}})
            .AsInt();
    });
    return GetCompany(AddCompany(std::make_unique<TacCompany>(this, id, name, shortName)));
}

bool TacCompanies::DeleteCompany(int id)
{
    const QString failure = Text(appframeStrings::ECompanyDeleteError);
    if (!CanWrite(this, failure))
        return false;
    if (!CompanyByID(id))
        throw ECompanyException(Text(appframeStrings::ECompanyNotFoundError));
    RaiseAs<ECompanyException>(failure, [&] {
        ExecuteModelProc(this, m_transaction, QStringLiteral("PCOMPANY_DELETE"), {{"AID", id}});
    });
    // IndexOf gives -1 for a missing ID, which would make an invalid iterator; the lookup before
    // the procedure has already turned unknown IDs away. Erasing frees the company with its
    // database objects.
    m_companies.erase(m_companies.begin() + IndexOf(id));
    return true;
}

int TacCompanies::AddCompany(std::unique_ptr<TacCompany> company)
{
    company->m_owner = this;
    m_companies.push_back(std::move(company));
    return GetCount() - 1;
}

// Whether this is heard depends on m_active, which SetActive uses to be silent when loading and
// heard when unloading.
void TacCompanies::Clear()
{
    m_companies.clear();
    ChangeProc();
}

// The one place that calls OnChange. Adding, editing or deleting through the model does not pass
// through here, so the caller of those methods learns of the result from the return value.
void TacCompanies::ChangeProc()
{
    if (m_active && OnChange)
        OnChange(this);
}

namespace {

// Falls back to the folder of the executable while there is no AppCentre object. The path is put
// together without checking that the file exists.
QString ProgramFile(const QString& name)
{
    const QString folder = AppCentre ? AppCentre->ProgramPath() : AppInfo().ExePath();
    return QDir(folder).filePath(name);
}

} // namespace

QString TacCompanies::UpdateArchiveFile() const
{
    return m_updateArchiveFile.isEmpty() ? ProgramFile(QStringLiteral("UpdateScripts.zip"))
                                         : m_updateArchiveFile;
}

QString TacCompanies::SampleDataFile() const
{
    return m_sampleDataFile.isEmpty() ? ProgramFile(QStringLiteral("DemoData.sql")) : m_sampleDataFile;
}
