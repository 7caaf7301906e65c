/*
 * Declares the dialog for a new group. Its life runs from acFormAfterInit, which takes the groups
 * node from the parameters, to actOKExecute, which creates the role through it.
 */
#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgGroupProperties;
}

class TaoGroups;

class EAdmDlgGroupProperties : public EacException
{
public:
    explicit EAdmDlgGroupProperties(const QString& message) : EacException(message) {}
};

// A new group of users (a role of the settings database) of the groups object "Groups".
class TAdmDlgGroupProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgGroupProperties(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
    ~TAdmDlgGroupProperties() override;

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();

    std::unique_ptr<Ui::TAdmDlgGroupProperties> m_ui;
    // Not owned: a QPointer turns null by itself if the node is destroyed while the dialog exists.
    QPointer<TaoGroups> m_groups;
};
