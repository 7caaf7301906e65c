#pragma once

#include "ac_DBComponents.h"
#include "ac_Messages.h"

#include <QObject>
#include <QPointer>

#include <memory>

class TacAppCentre;
class TacDBExceptions;

// The one application centre; none before its constructor and after its destructor.
extern TacAppCentre* AppCentre;

// The centre's two connections.
struct TacCentreDatabases
{
    TacDatabase* Base = nullptr;
    TacDatabase* Settings = nullptr;
};

// The application object: connections to the settings and company databases, message texts by
// key and the models all agendas share.
class TacAppCentre : public QObject
{
    Q_OBJECT
public:
    explicit TacAppCentre(QObject* owner = nullptr);
    ~TacAppCentre() override;

    TacLogger* DefaultLogger() const { return m_defaultLogger; }
    void SetDefaultLogger(TacLogger* logger);
    // The program folder with a trailing "/".
    const QString& ProgramPath() const { return m_programPath; }

    // Message texts of "messages.xml" in the program folder.
    QString GetMessage(const QString& key) const { return m_messages.GetMessage(key); }
    TacMessages& Messages() { return m_messages; }

    TacDatabase* BaseDatabase() const { return m_baseDatabase.get(); }
    TacDatabase* SettingsDatabase() const { return m_settingsDatabase.get(); }
    TacCentreDatabases GetDatabases() const { return {BaseDatabase(), SettingsDatabase()}; }
    // Takes over a connection (the connecting steps create them).
    void SetBaseDatabase(std::unique_ptr<TacDatabase> database);
    void SetSettingsDatabase(std::unique_ptr<TacDatabase> database);

    TacDBExceptions* DBExceptionsBaseDatabase() const { return m_dbExceptionsBase; }
    void SetDBExceptionsBaseDatabase(TacDBExceptions* exceptions) { m_dbExceptionsBase = exceptions; }
    TacDBExceptions* DBExceptionsSettingsDatabase() const { return m_dbExceptionsSettings; }
    void SetDBExceptionsSettingsDatabase(TacDBExceptions* exceptions) { m_dbExceptionsSettings = exceptions; }

    // Ends the application: the message texts close first.
    virtual void Terminate();

private:
    QPointer<TacLogger> m_defaultLogger;
    QString m_programPath;
    TacMessages m_messages;
    std::unique_ptr<TacDatabase> m_settingsDatabase;
    std::unique_ptr<TacDatabase> m_baseDatabase;
    QPointer<TacDBExceptions> m_dbExceptionsBase;
    QPointer<TacDBExceptions> m_dbExceptionsSettings;
};
