#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

class QStandardItemModel;
class QTableView;
class TacTransaction;

class EAdmDlgUsersRoles : public EacException
{
public:
    explicit EAdmDlgUsersRoles(const QString& message) : EacException(message) {}
};

// Picks groups (roles of the company database) and users of the server and gives each of them an
// empty grant on the record whose reference the parameter "IDReference" names.
class TAdmDlgUsersRoles : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgUsersRoles(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);

    QTableView* Grid() const { return m_grid; }

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    void AddRow(const QString& name, int type);

    QStandardItemModel* m_model;
    QTableView* m_grid;
    TacTransaction* m_transaction;
    int m_idReference = -1;
};
