#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <memory>

namespace Ui {
class TAdmDlgServerProperties;
}

class EfrmServerProperties : public EacException
{
public:
    explicit EfrmServerProperties(const QString& message) : EacException(message) {}
};

// What the database server says of itself: version, implementation, base location, service
// version and port, attachments and the databases it has open. Changes nothing.
class TAdmDlgServerProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgServerProperties(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
    ~TAdmDlgServerProperties() override;

private:
    void acFormAfterInit();

    std::unique_ptr<Ui::TAdmDlgServerProperties> m_ui;
};
