/*
 * Prepares a test's session by changing the demo database directly, then driving the program's
 * windows with real mouse and key events. Rights and the tie between login and person are written
 * with SQL first, and the program is started anew afterwards so that it works with them. Helpers
 * that use ASSERT macros return only from themselves on failure, so a caller has to check
 * HasFatalFailure() before it relies on their result.
 */
#include "TelWindowsFixture.h"

#include "TestEnvironment.h"

#include "repository/lists/rps_GridForm.h"

#include "ui/DateEdit.h"
#include "ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace kis::test {

void TelWindowsFixture::SetUp()
{
    GloWindowsFixture::SetUp();
    // The administrator keeps the plain login of the base fixture and is tied to no person here.
    if (HasFatalFailure() || UserName() == QLatin1String("SYSDBA"))
        return;
    LogInAs(QStringLiteral("Procházka"));
}

void TelWindowsFixture::LogInAs(const QString& surname)
{
    const QString demo = QStringLiteral("Demo.fdb");
    // The login is first taken from whoever holds it, so that one person alone has it after the
    // next update. In the opposite order this statement would wipe the new tie as well.
    Execute(demo, QStringLiteral("UPDATE GLO_OSOBY_VSECHNY SET USER_NAME = NULL WHERE USER_NAME = '%1'")
                      .arg(UserName()));
    Execute(demo, QStringLiteral("UPDATE GLO_OSOBY_VSECHNY SET USER_NAME = '%1' WHERE PRIJMENI = '%2'")
                      .arg(UserName(), surname));
    StartAgainLoggedIn();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(centre->UserFullName().startsWith(surname)) << centre->UserFullName().toStdString();
}

void TelWindowsFixture::StartAgainLoggedIn()
{
    StartAgain();
    // The three steps build on each other: settings, then the company database, then the modules.
    // The first one to fail ends the method.
    ASSERT_TRUE(centre->ConnectSettings({}, UserName(), {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->ConnectBase({}, 70, UserName(), {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->LoadModules()) << Errors().toStdString();
}

void TelWindowsFixture::ClickToolButton(QWidget* form, QAction* action)
{
    // A bar without the action yields null, and a hidden button is passed over, so the click lands
    // on the first visible one.
    for (QToolBar* bar : form->findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(action); button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no button of " << action->objectName().toStdString();
}

void TelWindowsFixture::Type(QWidget* target, const QString& text)
{
    for (const QChar letter : text) {
        // The letter travels as the event's text with key code 0, so "ř" needs no key code of its
        // own.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(target, &press);
    }
}

void TelWindowsFixture::Choose(QWidget* form, const char* lookup, const QString& letters)
{
    QComboBox* combo = Item<kis::ui::LookupCombo>(form, lookup)->Combo();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_TRUE(combo->view()->isVisible()) << lookup;
    // A user pauses between two choices: the letters start a new search.
    combo->view()->keyboardSearch(QString());
    Type(combo->view(), letters);
    // Return takes the row that the typed letters made current.
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The closed list gives the keyboard back to its window.
    Activate(form);
    combo->setFocus();
}

void TelWindowsFixture::GrantActingForOthers()
{
    // The value -1 has all bits set, so -1 & 32 gives 32. If no resource has this key, the SELECT
    // is empty and nothing is granted, without an SQL error.
    Execute(
        QStringLiteral("Demo.fdb"),
        QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                       "SELECT ID_REFERENCE, '%1', -1 FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.TELEFONY'")
            .arg(UserName()));
}

void TelWindowsFixture::ActForOthers()
{
    GrantActingForOthers();
    StartAgainLoggedIn();
}

void TelWindowsFixture::GrantTags(const QStringList& tags)
{
    // The tag completes the resource key: "IMPORT_Z_USTREDNY" gives
    // 'MODULES.TELEFONY.TELEFONY.IMPORT_Z_USTREDNY'.
    for (const QString& tag : tags)
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                               "SELECT ID_REFERENCE, '%1', -1 FROM SYS$RESOURCES WHERE NAME_KEY = "
                               "'MODULES.TELEFONY.TELEFONY.%2'")
                    .arg(UserName(), tag));
    // One restart after the loop serves all the tags; an empty list still restarts.
    StartAgainLoggedIn();
}

QAction* TelWindowsFixture::PrintMenuItem(TrpsGridForm& list, const char* name)
{
    auto* menu = list.findChild<QMenu*>(QStringLiteral("siTisk"));
    if (!menu)
        return nullptr;
    // Only the menu's own entries are compared, not those inside submenus.
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

void TelWindowsFixture::TypeDate(QWidget* dialog, const char* name, const QDate& date)
{
    auto* edit = Item<kis::ui::DateEdit>(dialog, name);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting everything first lets the typed date replace the old text, such as "05.03.2024"
    // for 5 March 2024.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, date.toString(QStringLiteral("dd.MM.yyyy")));
    edit->Commit();
}

} // namespace kis::test
