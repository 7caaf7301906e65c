#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgOsobaEdit;
}

class TacDatabase;
class TacTransaction;

class EAdmDlgOsobaEdit : public EacException
{
public:
    explicit EAdmDlgOsobaEdit(const QString& message) : EacException(message) {}
};

// A person of a company database as the administration edits it: surname and first name, on the
// connection "Database" of the persons' frame; a new one ("New") or the person "IDOsoby". The
// user of the person stays as it was (the user choice is not shown).
class TAdmDlgOsobaEdit : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgOsobaEdit(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
    ~TAdmDlgOsobaEdit() override;

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    bool Save();

    std::unique_ptr<Ui::TAdmDlgOsobaEdit> m_ui;
    QPointer<TacDatabase> m_database;
    TacTransaction* m_transaction;
    bool m_new = false;
    int m_personID = -1;
};
