#pragma once

#include "FirebirdServer.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "appframe/models/ac_CompanyDatabaseFile.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kis::test {

// What the program's start needs to work on a server: KestrovanIS.ini naming it, and no way to the
// server administrator's password (a workstation does not know it).
class ServerStart
{
public:
    explicit ServerStart(const FirebirdServer& server)
    {
        QSettings ini(IniFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Connection/Server"), server.Host());
        ini.setValue(QStringLiteral("Connection/Port"), server.Port());
        qunsetenv("KIS_SYSTEM_PASSWORD");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("config"))));
    }

    QString IniFile() const { return m_folder.filePath(QStringLiteral("KestrovanIS.ini")); }
    QString DataFolder() const { return m_folder.filePath(QStringLiteral("data")); }

private:
    QTemporaryDir m_folder;
};

// A firm with one company database on the server, as the program's set-up leaves them, holding the
// demonstration data; `name` is how the settings database names the company database.
inline void AddDemoFirm(const QString& settings, const QString& company, const QString& name,
                        const QStringList& moreSettings = {})
{
    FirebirdServer& server = FirebirdServer::Shared();
    server.AddDatabase(kis::fb::DatabaseKind::Settings, settings);
    server.AddDatabase(kis::fb::DatabaseKind::Base, company);
    server.Execute(settings, QStringList{QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Firma')"),
                                         QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) "
                                                        "VALUES (1, 1, '%1')")
                                             .arg(name)} +
                                 moreSettings);
    LoadSampleData(server.Params(company), QDir(ProgramDir()).filePath(QStringLiteral("DemoData.sql")));
}

// The demonstration firm unless a case of the executable that ran before has made it.
inline void EnsureDemoFirm(const QString& settings, const QString& company, const QString& name)
{
    if (!QFileInfo::exists(QDir(FirebirdServer::Shared().DataDir()).filePath(company)))
        AddDemoFirm(settings, company, name);
}

// A login of the server who is a person of the company database and a member of roles in the
// settings database only: nothing is copied into the company database.
inline void AddServerUser(const QString& settings, const QString& company, const QString& user,
                          const QString& password, const QStringList& roles)
{
    FirebirdServer& server = FirebirdServer::Shared();
    server.CreateUser(user, password);
    QStringList grants;
    for (const QString& role : roles)
        grants << QStringLiteral("GRANT %1 TO %2").arg(role, user);
    server.Execute(settings, grants);
    server.Execute(company, {QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) VALUES "
                                            "(NEXT VALUE FOR G_GLO_OSOBY, '%1', 'Test', '%1')")
                                 .arg(user)});
}

// Types the user and the password into the login window, as a user does, and logs in.
inline void LogIn(QWidget* login, const QString& user, const QString& password)
{
    ASSERT_EQ(login->objectName(), QStringLiteral("frmLogin"));
    auto* userEdit = login->findChild<QLineEdit*>(QStringLiteral("edUser"));
    auto* passwordEdit = login->findChild<QLineEdit*>(QStringLiteral("edPassword"));
    ASSERT_TRUE(userEdit && passwordEdit);
    userEdit->clear();
    QTest::keyClicks(userEdit, user);
    passwordEdit->clear();
    QTest::keyClicks(passwordEdit, password);
    auto* button = login->findChild<QAbstractButton*>(QStringLiteral("btnLogin"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The next login window logs in so.
inline void WhenLoginAsks(const QString& user, const QString& password)
{
    WhenModal([user, password](QWidget* login) { LogIn(login, user, password); });
}

inline void CancelLogin(QWidget* login)
{
    ASSERT_EQ(login->objectName(), QStringLiteral("frmLogin"));
    for (QAbstractButton* button : login->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Zrušit"))
            button->click();
}

} // namespace kis::test
