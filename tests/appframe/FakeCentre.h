#pragma once

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/runtime/ac_ExceptionInfo.h"
#include "appframe/ui/ac_Form.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace kis::test {

// Stands in for the application centre for the life of the object and records what it is told.
class FakeCentre : public TacCentreLink
{
public:
    FakeCentre() { SetCentreLink(this); }
    ~FakeCentre() override { SetCentreLink(nullptr); }
    FakeCentre(const FakeCentre&) = delete;
    FakeCentre& operator=(const FakeCentre&) = delete;

    void ShowErrorMessage(const QString& text) override { ErrorMessages << text; }
    QString GetMessage(const QString& key) override { return QStringLiteral("Text of ") + key; }
    const QMetaObject* GetClass(const QString& className, bool) override { return FindClass(className); }
    void AppException(QObject*, const std::exception& exception) override
    {
        AppExceptions << ExceptionMessage(exception);
    }
    void ShowHelp(int helpContext) override { HelpContexts << helpContext; }
    void FormCloseNotification(TacForm* form) override
    {
        for (const QPointer<TacForm>& open : std::as_const(OpenForms)) {
            if (open)
                open->FormCloseNotification(form);
        }
    }
    void FormLockChanged(TacForm* form) override { LockChanges << form; }
    void FormClosed(const QObject* sender) override { ClosedForms << sender; }
    void NextFormActivated(TacForm*) override {}

    QStringList ErrorMessages;
    QStringList AppExceptions;
    QList<int> HelpContexts;
    QList<TacForm*> LockChanges;
    QList<const QObject*> ClosedForms;
    // Forms told about every closing form, as the centre tells every open base form.
    QList<QPointer<TacForm>> OpenForms;
};

} // namespace kis::test
