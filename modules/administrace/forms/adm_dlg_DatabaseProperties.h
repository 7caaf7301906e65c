#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgDatabaseProperties;
}

class TaoCompany;
class TaoDatabase;
class TacCompanies;
class TacCompany;
class TacCompanyDatabase;

class EAdmDlgDatabaseProperties : public EacException
{
public:
    explicit EAdmDlgDatabaseProperties(const QString& message) : EacException(message) {}
};

// A company database's name and description: a new database of the company object "Company"
// ("New"; the database is built on the server, its name a file of the server's database folder:
// letters, digits and underscores; a company database already there under the name is registered
// again, once the user agrees), or the description of the database object "Database" (its name
// stays).
class TAdmDlgDatabaseProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgDatabaseProperties(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
    ~TAdmDlgDatabaseProperties() override;

    bool IsNew() const { return m_new; }

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    bool Save();
    // False when refused (the user has been told).
    bool SaveNew(TacCompany& company, const QString& name, const QString& description);
    // The database of any company registered under the name; none when there is none.
    static const TacCompanyDatabase* RegisteredDatabase(const TacCompanies& companies, const QString& name);

    std::unique_ptr<Ui::TAdmDlgDatabaseProperties> m_ui;
    QPointer<TaoCompany> m_company;
    QPointer<TaoDatabase> m_database;
    bool m_new = false;
    bool m_modified = false;
};
