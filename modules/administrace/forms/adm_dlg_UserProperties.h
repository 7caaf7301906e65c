#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgUserProperties;
}

class TaoUser;
class TaoUsers;

class EfrmUserProperties : public EacException
{
public:
    explicit EfrmUserProperties(const QString& message) : EacException(message) {}
};

// A server login with its password, names and groups: a new login of the users object
// "AdminObject" ("New"), or the login of the user object "AdminObject".
class TAdmDlgUserProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgUserProperties(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TAdmDlgUserProperties() override;

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    void LoadRoles(const QString& userName);
    bool Save();
    bool Refuse(QWidget* field, const char* key);

    std::unique_ptr<Ui::TAdmDlgUserProperties> m_ui;
    QPointer<TaoUsers> m_users;
    QPointer<TaoUser> m_user;
    bool m_new = false;
    bool m_valuesChanged = false;
    bool m_rolesChanged = false;
};
