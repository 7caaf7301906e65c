/*
 * Publishes the application object through a global pointer, loads the message texts from the
 * program folder and owns both connections, which are released before the texts and the pointer.
 */
#include "ac_AppCentre.h"

#include <QCoreApplication>
#include <QDir>

TacAppCentre* AppCentre = nullptr;

TacAppCentre::TacAppCentre(QObject* owner) : QObject(owner)
{
    AppCentre = this;
    m_programPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';
    m_messages.Load(m_programPath + QStringLiteral("messages.xml"));
}

TacAppCentre::~TacAppCentre()
{
    m_baseDatabase.reset();
    m_settingsDatabase.reset();
    m_messages.Close();
    // A centre constructed later has taken over the pointer, and its registration must outlive
    // this one.
    if (AppCentre == this)
        AppCentre = nullptr;
}

void TacAppCentre::SetDefaultLogger(TacLogger* logger)
{
    m_defaultLogger = logger;
    ::SetDefaultLogger(logger);
}

void TacAppCentre::SetBaseDatabase(std::unique_ptr<TacDatabase> database)
{
    m_baseDatabase = std::move(database);
}

void TacAppCentre::SetSettingsDatabase(std::unique_ptr<TacDatabase> database)
{
    m_settingsDatabase = std::move(database);
}

void TacAppCentre::Terminate()
{
    m_messages.Close();
    QCoreApplication::exit(0);
}
