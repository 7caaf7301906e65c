#pragma once

#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_NotifyEvent.h"

#include "appframe/db/ac_DBComponents.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TacCompanies;
class TacCompany;
enum class TacCompanyDatabaseFileState;
class TacCompanyDatabases;
class TacModelProc;
class TacSelectProc;
class TacTransaction;

namespace kis::fb {
class EventListener;
}

class ECompanyException : public EacException
{
public:
    explicit ECompanyException(const QString& message) : EacException(message) {}
};

// One company database; the centre connects to it under its Name on the settings server.
class TacCompanyDatabase
{
public:
    TacCompanyDatabase(TacCompanyDatabases* owner, int id, QString name, QString description);

    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    const QString& Description() const { return m_description; }
    TacCompanyDatabases* Owner() const { return m_owner; }
    TacCompany* GetCompany() const;

    // False when the transaction is not usable (shown); ECompanyException when the database refuses.
    bool Update(const QString& name, const QString& description);

private:
    friend class TacCompanyDatabases;
    friend class TacCompanies;

    TacCompanyDatabases* m_owner;
    int m_id;
    QString m_name;
    QString m_description;
};

// The databases of one company, in the order they were read or added.
class TacCompanyDatabases
{
public:
    explicit TacCompanyDatabases(TacCompany* company) : m_company(company) {}
    ~TacCompanyDatabases();
    TacCompanyDatabases(const TacCompanyDatabases&) = delete;
    TacCompanyDatabases& operator=(const TacCompanyDatabases&) = delete;

    TacCompany* Company() const { return m_company; }
    int GetCount() const { return static_cast<int>(m_databases.size()); }
    // None outside the list.
    TacCompanyDatabase* GetDatabases(int index) const;
    TacCompanyDatabase* DatabaseByID(int id) const;
    // Takes the database over without any database call; its index.
    int AddDatabase(std::unique_ptr<TacCompanyDatabase> database);
    void Clear();

    // Builds the company database file from the script archive, with the sample data when asked
    // and the administrator (a login) as a known person when given, and registers it. None when
    // the database reported an error it knows (its message has been shown); ECompanyException for
    // any other failure, after which neither the registration nor the new file remain.
    TacCompanyDatabase* NewDatabase(const QString& name, const QString& description, bool insertDemoData,
                                    const QString& administrator = {});
    // Registers a company database file that lies on the server already (one left when its
    // database was taken off a list). None when the database reported an error it knows (its
    // message has been shown); ECompanyException for any other failure.
    TacCompanyDatabase* RegisterDatabase(const QString& name, const QString& description);
    // What lies on the server under the name of a database to be added.
    TacCompanyDatabaseFileState FileState(const QString& name) const;
    // Unregisters the database (its file stays on the server). False when the transaction is not
    // usable; ECompanyException for an ID the company does not hold or a refusal.
    bool DeleteDatabase(int id);

private:
    friend class TacCompanies;
    std::unique_ptr<TacCompanyDatabase> Take(const TacCompanyDatabase* database);
    // Runs the registration procedure (uncommitted); the new database's ID.
    int Register(TacModelProc& proc, const QString& name, const QString& description,
                 bool insertDemoData) const;
    // The database the registration gives, in the list; none when the database reported an error it
    // knows (shown), ECompanyException for any other failure.
    TacCompanyDatabase* Registered(const QString& name, const QString& description,
                                   const std::function<int()>& registration);

    TacCompany* m_company;
    std::vector<std::unique_ptr<TacCompanyDatabase>> m_databases;
};

class TacCompany
{
public:
    TacCompany(TacCompanies* owner, int id, QString name, QString shortName);
    ~TacCompany();
    TacCompany(const TacCompany&) = delete;
    TacCompany& operator=(const TacCompany&) = delete;

    TacCompanies* Owner() const { return m_owner; }
    TacCompanyDatabases& Databases() const { return *m_databases; }
    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    const QString& ShortName() const { return m_shortName; }

    // False when the transaction is not usable (shown); ECompanyException when the database refuses.
    bool Update(const QString& name, const QString& shortName);

private:
    friend class TacCompanies;

    TacCompanies* m_owner;
    std::unique_ptr<TacCompanyDatabases> m_databases;
    int m_id;
    QString m_name;
    QString m_shortName;
};

// The companies of the settings database with their company databases, loaded whole when
// activated. Writes run one procedure each and are committed at once; the model then holds the
// new state without reading again. While active it follows the changes other clients commit:
// on each of their events it reads both lists again and compares them by ID, and OnChange fires
// only when something changed, so the event of its own write tells nobody.
class TacCompanies : public QObject
{
    Q_OBJECT
public:
    explicit TacCompanies(QObject* owner = nullptr);
    ~TacCompanies() override;

    bool Active() const { return m_active; }
    // True loads both lists (nothing but the error dialog when the transaction is not usable;
    // ECompanyException when reading fails); False empties them. OnChange fires once either way.
    void SetActive(bool active);
    TacTransaction* Transaction() const { return m_transaction; }
    // The transaction on the settings database; the events are heard on its default database.
    void SetTransaction(TacTransaction* transaction);

    int GetCount() const { return static_cast<int>(m_companies.size()); }
    // None outside the list.
    TacCompany* GetCompany(int index) const;
    TacCompany* CompanyByID(int id) const;
    int IndexOf(int id) const;
    // The first company database with the ID, searched company by company.
    TacCompanyDatabase* DatabaseByID(int id) const;
    // The ID of the company that holds the database; -1 when none does.
    int CompanyIDByDatabaseID(int databaseID) const;

    // None when the transaction is not usable (shown); ECompanyException when the database refuses.
    TacCompany* NewCompany(const QString& name, const QString& shortName);
    // False when the transaction is not usable; ECompanyException for an unknown ID or a refusal.
    bool DeleteCompany(int id);
    // Takes the company over without any database call; its index.
    int AddCompany(std::unique_ptr<TacCompany> company);
    // Frees every company, then ChangeProc.
    void Clear();
    // OnChange, while active.
    void ChangeProc();

    // The script archive new company databases are built from: "UpdateScripts.zip" in the
    // program folder unless set.
    QString UpdateArchiveFile() const;
    void SetUpdateArchiveFile(const QString& file) { m_updateArchiveFile = file; }
    // The sample data of new company databases with demonstration data: "DemoData.sql" in the
    // program folder unless set.
    QString SampleDataFile() const;
    void SetSampleDataFile(const QString& file) { m_sampleDataFile = file; }

    TNotifyEvent OnChange;

private:
    friend class TacCompanyDatabases;
    struct CompanyRow;
    struct DatabaseRow;

    void ReadRows(std::vector<CompanyRow>& companies, std::vector<DatabaseRow>& databases);
    // Each answers whether it changed the lists.
    bool MergeCompanies(const std::vector<CompanyRow>& rows);
    bool MergeDatabases(const std::vector<DatabaseRow>& rows);
    void ListenToEvents();
    void DBEventAlert(const QStringList& eventNames);
    void RollbackQuietly() noexcept;
    // Runs the slow part of a write whose registration waits uncommitted in the transaction; an
    // event arriving meanwhile is read once it is over, so that it commits nothing early.
    void RunWhileRegistering(const std::function<void()>& work);

    bool m_active = false;
    bool m_registering = false;
    QStringList m_eventsWhileRegistering;
    std::vector<std::unique_ptr<TacCompany>> m_companies;
    TacSelectProc* m_companyReader;
    TacSelectProc* m_databaseReader;
    QPointer<TacTransaction> m_transaction;
    std::unique_ptr<kis::fb::EventListener> m_events;
    QString m_updateArchiveFile;
    QString m_sampleDataFile;
};
