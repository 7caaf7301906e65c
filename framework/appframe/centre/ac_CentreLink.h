#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

class QMetaObject;
class QObject;
class TacForm;
class TacLogger;

// What the framework's base classes need of the application centre. The centre registers itself
// with SetCentreLink when it is created and removes itself when it is destroyed; while none is
// registered the bases behave as the system does without a centre.
class TacCentreLink
{
public:
    virtual ~TacCentreLink() = default;

    // Log line and error box.
    virtual void ShowErrorMessage(const QString& text) = 0;
    // The text of a message key ("messages.errors.cannot_close_modal_form").
    virtual QString GetMessage(const QString& key) = 0;
    // The class registered under the name, loading its module when needed; nullptr when the
    // class is unknown or, with checkRights, the user may not open it.
    virtual const QMetaObject* GetClass(const QString& className, bool checkRights) = 0;
    // The application's exception handling: database errors translated, others in the exception dialog.
    virtual void AppException(QObject* sender, const std::exception& exception) = 0;
    // Opens the help page of a help context.
    virtual void ShowHelp(int helpContext) = 0;

    // Tells every open base form that `form` is closing.
    virtual void FormCloseNotification(TacForm* form) = 0;
    // The centre's events OnFormLockChange, OnFormClose and OnNextFormActivated. The sender of
    // FormClosed only identifies a form that is gone.
    virtual void FormLockChanged(TacForm* form) = 0;
    virtual void FormClosed(const QObject* sender) = 0;
    virtual void NextFormActivated(TacForm* form) = 0;
};

// A module centre: forms and data modules owned by one take its logger.
class TacModuleCentreLink
{
public:
    virtual ~TacModuleCentreLink() = default;
    virtual TacLogger* Logger() const = 0;
};

TacCentreLink* CentreLink();
void SetCentreLink(TacCentreLink* centre);

// The centre's message text of a key; without a centre the key's last part.
QString CentreMessage(const QString& key);
// The application's exception handling for an error no caller took care of: the centre's, or
// an error box with the message when there is no centre.
void HandleApplicationException(QObject* sender, const std::exception& exception);

// Classes known by name without a centre. A class registers itself once, usually from a static
// registrar in its unit.
void RegisterClass(const QMetaObject& metaObject);
void UnRegisterClass(const QMetaObject& metaObject);
const QMetaObject* FindClass(const QString& className);

// Registers a class for the life of the unit that holds the registrar.
class TacClassRegistrar
{
public:
    explicit TacClassRegistrar(const QMetaObject& metaObject) : m_metaObject(metaObject)
    {
        RegisterClass(metaObject);
    }
    ~TacClassRegistrar() { UnRegisterClass(m_metaObject); }
    TacClassRegistrar(const TacClassRegistrar&) = delete;
    TacClassRegistrar& operator=(const TacClassRegistrar&) = delete;

private:
    const QMetaObject& m_metaObject;
};

// The classes a module's plugin offers by name, registered while the plugin's static object lives.
class TacClassRegistrars
{
public:
    explicit TacClassRegistrars(QList<const QMetaObject*> classes) : m_classes(std::move(classes))
    {
        for (const QMetaObject* metaObject : m_classes)
            m_registrars.push_back(std::make_unique<TacClassRegistrar>(*metaObject));
    }

    const QList<const QMetaObject*>& Classes() const { return m_classes; }

private:
    QList<const QMetaObject*> m_classes;
    std::vector<std::unique_ptr<TacClassRegistrar>> m_registrars;
};
