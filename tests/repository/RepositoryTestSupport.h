#pragma once

#include "../appframe/CentreTestSupport.h"
#include "../db/DbSession.h"
#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kis::test {

// The test module "zkouska", loaded once: its classes are registered by name from then on.
inline void LoadZkouska()
{
    static QLibrary library(QStringLiteral(KIS_TEST_ZKOUSKA_MODULE));
    if (!library.isLoaded() && !library.load())
        ADD_FAILURE() << library.errorString().toStdString();
}

// Released windows go when the event loop deletes them.
template <class T> bool WaitUntilGone(const QPointer<T>& object)
{
    return WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    });
}

// Deletes what the event loop was asked to delete.
inline void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The host's main window: an MDI area of a given size in its centre.
class MainWindow
{
public:
    explicit MainWindow(QSize size = {1000, 700})
    {
        window.setObjectName(QStringLiteral("TfrmMain"));
        area = new QMdiArea;
        window.setCentralWidget(area);
        window.resize(size);
        window.show();
        QCoreApplication::processEvents();
    }
    ~MainWindow()
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
        FlushDeletes();
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    QMainWindow window;
    QMdiArea* area;
};

// The application centre in a program folder of its own.
class Centre
{
public:
    Centre()
    {
        QFile::copy(QDir(ProgramDir()).filePath(QStringLiteral("messages.xml")),
                    QDir(program.path()).filePath(QStringLiteral("messages.xml")));
        centre = std::make_unique<TacAppCentre>(nullptr, program.path());
        centre->SetDefaultLogger(&log.Logger());
    }
    Centre(const Centre&) = delete;
    Centre& operator=(const Centre&) = delete;

    QTemporaryDir program;
    LoggedLines log;
    ShownErrors shown;
    std::unique_ptr<TacAppCentre> centre;
};

// A centre connected to a settings database as the user NOVAK, whose form settings the tests
// read back.
class CentreWithSettings : public Centre
{
public:
    CentreWithSettings()
    {
        GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        auto settings = std::make_unique<TacDatabase>();
        settings->setObjectName(QStringLiteral("dbSettings"));
        settings->SetDatabaseName(db.Path());
        settings->SetParams({QStringLiteral("user_name=NOVAK"), QStringLiteral("lc_ctype=WIN1250"),
                             QStringLiteral("sql_role_name=USERS")});
        settings->Open();
        centre->SetSettingsDatabase(std::move(settings));
    }

    // The stored value of NOVAK's setting, null when there is none.
    Variant Stored(const QString& fullName)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        const auto rows = sysdba.Select(QStringLiteral("SELECT \"VALUE\" FROM USER_SETTINGS WHERE NAME_KEY = "
                                                       "UPPER(:N) AND USER_NAME = 'NOVAK'"),
                                        {{"N", fullName}});
        return rows.empty() ? Variant::Null() : rows.front().value(QStringLiteral("VALUE"));
    }
    bool HasRow(const QString& fullName)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        return !sysdba
                    .Select(QStringLiteral("SELECT 1 FROM USER_SETTINGS WHERE NAME_KEY = UPPER(:N) AND "
                                           "USER_NAME = 'NOVAK'"),
                            {{"N", fullName}})
                    .empty();
    }
    void Store(const QString& fullName, const QString& value)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(
            QStringLiteral("UPDATE OR INSERT INTO USER_SETTINGS (USER_NAME, NAME, NAME_KEY, \"VALUE\") "
                           "VALUES ('NOVAK', :N, UPPER(:N), :V) MATCHING (USER_NAME, NAME_KEY)"),
            {{"N", fullName}, {"V", value}});
        sysdba.Commit();
    }

    TestDatabase db{fb::DatabaseKind::Settings};
};

// Presses the message box's button of that name ("Yes", "No", "Cancel", "OK").
inline void Press(QWidget* dialog, const char* button)
{
    if (auto* control = dialog->findChild<QAbstractButton*>(QLatin1String(button)))
        control->click();
    else
        ADD_FAILURE() << "no button " << button;
}

} // namespace kis::test
