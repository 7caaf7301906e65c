#pragma once

#include "TestEnvironment.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBEvents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Logger.h"

#include <QRegularExpression>
#include <QStringList>

// A connection as the application centre makes it: the user, the role USERS (not for SYSDBA) and
// a "nowait", "read_committed" transaction.
class TestConnection
{
public:
    TestConnection(const kis::test::TestDatabase& db, const QString& user)
    {
        database.setObjectName(QStringLiteral("dbTest"));
        database.SetDatabaseName(db.Path());
        QStringList params{QStringLiteral("user_name=") + user, QStringLiteral("lc_ctype=WIN1250")};
        if (user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0)
            params << QStringLiteral("sql_role_name=USERS");
        database.SetParams(params);
        database.Open();
        transaction.setObjectName(QStringLiteral("traTest"));
        transaction.SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
        transaction.SetDefaultDatabase(&database);
    }

    TacDatabase database;
    TacTransaction transaction;
};

// What the error boxes and exception dialogs would show, instead of showing it.
class ShownErrors
{
public:
    ShownErrors()
    {
        SetErrorDisplay([this](const QString& text) { texts << text; });
    }
    ~ShownErrors() { SetErrorDisplay({}); }
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;

    QStringList texts;
};

// The default logger for a test, its lines kept without their time stamps.
class LoggedLines
{
public:
    LoggedLines()
    {
        m_logger.SetLoggingInterval(TacLoggerInterval::Manual);
        m_logger.SetEnabled(true);
        m_logger.OnChangeText = [this](QObject*, const QString& text) {
            static const QRegularExpression stamp(QStringLiteral("^\\S+  \\S+   "));
            for (QString line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                lines << line.remove(stamp);
        };
        SetDefaultLogger(&m_logger);
    }
    ~LoggedLines()
    {
        m_logger.OnChangeText = nullptr;
        SetDefaultLogger(nullptr);
    }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    TacLogger& Logger() { return m_logger; }
    QStringList lines;

private:
    TacLogger m_logger;
};

// While one lives, models hear every delivery of their events at once: for tests of what the events
// bring, not of their pace.
class UnpacedEvents
{
public:
    UnpacedEvents() : m_previous(EventRereadInterval()) { SetEventRereadInterval(0); }
    ~UnpacedEvents() { SetEventRereadInterval(m_previous); }
    UnpacedEvents(const UnpacedEvents&) = delete;
    UnpacedEvents& operator=(const UnpacedEvents&) = delete;

private:
    int m_previous;
};
