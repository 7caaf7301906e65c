#include "TelWindowsFixture.h"

#include "TestEnvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolBar>

namespace kis::test {

void TelWindowsFixture::SetUp()
{
    GloWindowsFixture::SetUp();
    if (HasFatalFailure() || UserName() == QLatin1String("SYSDBA"))
        return;
    // The help pages the build puts beside the program.
    QFile::link(QDir(ProgramDir()).filePath(QStringLiteral("help")),
                QDir(program.path()).filePath(QStringLiteral("help")));
    const QString demo = QStringLiteral("Demo.fdb");
    Execute(demo, QStringLiteral("UPDATE GLO_OSOBY_VSECHNY SET USER_NAME = NULL WHERE USER_NAME = '%1'")
                      .arg(UserName()));
    Execute(demo, QStringLiteral("UPDATE GLO_OSOBY_VSECHNY SET USER_NAME = '%1' WHERE PRIJMENI = 'Procházka'")
                      .arg(UserName()));
    // The program started anew, and the user logs in as Procházka.
    StartAgain();
    ASSERT_TRUE(centre->ConnectSettings({}, UserName(), {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->ConnectBase({}, 70, UserName(), {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->LoadModules()) << Errors().toStdString();
    ASSERT_TRUE(centre->UserFullName().startsWith(QStringLiteral("Procházka")));
}

void TelWindowsFixture::ClickToolButton(QWidget* form, QAction* action)
{
    for (QToolBar* bar : form->findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(action); button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no button of " << action->objectName().toStdString();
}

} // namespace kis::test
