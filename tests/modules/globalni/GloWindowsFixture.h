#pragma once

#include "../../appframe/CentreFixture.h"
#include "Artifacts.h"

#include "repository/forms/rps_Form.h"

class QLineEdit;

#include <QList>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

class TrpsEditForm;
class TrpsGridForm;

namespace kis::test {

// The centre connected to a company database "Demo" with the sample data a new installation gets,
// the module's classes registered by name, the windows opened as the menu and the lists open them.
class GloWindowsFixture : public CentreFixture
{
protected:
    explicit GloWindowsFixture(QString userName = QStringLiteral("NOVAK")) : user(std::move(userName)) {}

    void SetUp() override;
    void TearDown() override;
    // What a test changes in the demo company before the user connects.
    virtual void PrepareDemo() {}

    // Who works in the windows: an ordinary user of the role USERS whom the company knows as a
    // person ("Novák Petr"), or the administrator SYSDBA where a test is about him.
    QString UserName() const { return user; }
    // The modules the centre loads, each beside the program.
    virtual QStringList Modules() const { return {QStringLiteral("globalni")}; }

    // A list window as its menu item opens it.
    TrpsGridForm* OpenList(const QString& className);
    // An editor as a list opens it (by default the list of the same register); records: one ID or
    // several.
    TrpsEditForm* OpenEditor(const QString& className, int mode, const kis::Variant& records = {},
                             const QString& callClassName = {});
    // The first value of a select on the company database.
    kis::Variant DemoValue(const QString& sql) { return Query(sql, QStringLiteral("Demo.fdb")); }
    // The texts of a list's column in the order shown (all rows fetched).
    static QStringList ShownTexts(TrpsGridForm& list, const QString& fieldName);
    // Moves the list's focus to the row whose field holds the value; false when there is none.
    static bool Focus(TrpsGridForm& list, const QString& fieldName, const QString& value);
    // Selects exactly the rows whose field holds one of the values.
    static void Select(TrpsGridForm& list, const QString& fieldName, const QStringList& values);
    // The window comes to the front, as a click on it brings it.
    static void Activate(QWidget* window);
    // A key pressed where the keyboard is now.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QList<QPointer<TrpsForm>> forms;
    const QString user;
};

// A control of the window's form data by its name (a test failure when there is none).
template <class T> T* Item(QObject* form, const char* name)
{
    T* control = form->findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Replaces the edit's text key by key, as a user types it (Czech letters too).
void Retype(QLineEdit* edit, const QString& text);

} // namespace kis::test
