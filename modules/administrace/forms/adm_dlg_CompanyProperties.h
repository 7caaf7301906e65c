/*
 * Declares the dialog for a company's short and full name, together with the exception its
 * initialisation throws when the companies object or the company is missing.
 */
#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgCompanyProperties;
}

class TaoCompanies;
class TaoCompany;

class EfrmCompanyProperties : public EacException
{
public:
    explicit EfrmCompanyProperties(const QString& message) : EacException(message) {}
};

// A company's short and full name: a new company of the companies object "Companies" ("New"),
// or the company of the object "Company".
class TAdmDlgCompanyProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgCompanyProperties(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
    ~TAdmDlgCompanyProperties() override;

    bool IsNew() const { return m_new; }
    // This tells whether the user has typed, not whether the names differ: text typed and then put
    // back still counts, and a successful save doesn't clear it.
    bool Modified() const { return m_modified; }

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    bool Save();

    std::unique_ptr<Ui::TAdmDlgCompanyProperties> m_ui;
    // Just one of these two is set, depending on m_new. Both are non-owning and turn null if their
    // object is destroyed.
    QPointer<TaoCompanies> m_companies;
    QPointer<TaoCompany> m_company;
    bool m_new = false;
    bool m_modified = false;
};
