/*
 * Prepares a program folder and a company database, connects the centre to them as the chosen
 * user, and then opens and drives the module's windows as a user would. SetUp depends on its
 * order: data first, then the module links, then the connections. OpenList and OpenEditor create
 * windows by class name and note them in a shared list, which TearDown empties of living windows
 * before the centre goes. The other helpers read and move through a list by field values, or send
 * keys to whatever has the focus.
 */
#include "GloWindowsFixture.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_ModuleCentre.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Attachment.h"
#include "fb/ScriptRunner.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/GroupingProxy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace kis::test {

// A failed ASSERT leaves SetUp at once; the test body is then skipped, but TearDown still runs,
// possibly with no windows opened.
void GloWindowsFixture::SetUp()
{
    // The help pages the build puts beside the program, there when the program starts.
    QFile::link(QDir(ProgramDir()).filePath(QStringLiteral("help")),
                QDir(program.path()).filePath(QStringLiteral("help")));
    CentreFixture::SetUp();
    AddCompanyDatabase(70, QStringLiteral("Demo"), false);
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) "
                           "VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Správce', 'Jan', 'SYSDBA')"));
    const QString user = UserName();
    // SYSDBA already has a person from the insert above; any other user needs an account and a
    // person of his own.
    if (user != QLatin1String("SYSDBA"))
        AddOrdinaryUser(user, QStringLiteral("Demo.fdb"), QStringLiteral("Novák"), QStringLiteral("Petr"));
    QFile script(QDir(ProgramDir()).filePath(QStringLiteral("DemoData.sql")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    {
        // The block ends the life of this connection before PrepareDemo and before the centre
        // connects.
        fb::Attachment database;
        fb::ConnectionParams params;
        params.Database = DataFile(QStringLiteral("Demo.fdb"));
        database.Attach(params);
        fb::ScriptRunner(database).Run(QString::fromUtf8(script.readAll()));
    }
    // The sample data is in place by now, so an override can change its rows.
    PrepareDemo();
    // The modules where the centre looks for them: the same libraries the test links, loaded once.
    QDir(program.path()).mkdir(QStringLiteral("modules"));
    for (const QString& module : Modules())
        QFile::link(QDir(ProgramDir()).filePath(QStringLiteral("modules/%1.so").arg(module)),
                    QDir(program.path()).filePath(QStringLiteral("modules/%1.so").arg(module)));
    // Beside the modules the program's shared libraries, where a module looks for the ones it needs
    // (as an installation has them).
    for (const QFileInfo& library :
         QDir(ProgramDir()).entryInfoList({QStringLiteral("lib*.so")}, QDir::Files))
        QFile::link(library.filePath(), QDir(program.path()).filePath(library.fileName()));
    ASSERT_TRUE(centre->ConnectSettings({}, user, {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->ConnectBase({}, 70, user, {}, 0, false)) << Errors().toStdString();
    // The modules may be loaded already; finding the last of the list is taken to mean that all
    // are.
    if (!centre->GetModuleByName(Modules().constLast())) {
        ASSERT_TRUE(centre->LoadModules()) << Errors().toStdString();
    }
    // Shows that the module has registered its forms, without which no window can be opened by
    // class name.
    ASSERT_NE(centre->FindFormInfo(QStringLiteral("TGloGridKraje")), nullptr);
}

void GloWindowsFixture::TearDown()
{
    // A window the test has already closed and destroyed left a null pointer here, and deleting
    // that does nothing.
    for (const QPointer<TrpsForm>& form : forms)
        delete form.data();
    // Objects given to deleteLater wait for the event loop. They are destroyed now, while the
    // centre they may refer to still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CentreFixture::TearDown();
}

// Returns null when the class is not a list. A form that asks to be closed while it is created is
// returned without being shown.
TrpsGridForm* GloWindowsFixture::OpenList(const QString& className)
{
    TrpsClassCreator creator;
    EXPECT_TRUE(creator.SetClassName(className, true)) << className.toStdString();
    auto* list = qobject_cast<TrpsGridForm*>(creator.CreateClass());
    forms << list;
    if (list && !list->CloseForm()) {
        list->ShowForm();
        list->GridTV()->setFocus();
        QCoreApplication::processEvents();
    }
    return list;
}

// The parameters must be set before CreateClass, as the form is created with them. Without a
// caller's name one is derived: "TGloEditKraje" gives "TGloGridKraje". Empty records leave their
// parameter out altogether.
TrpsEditForm* GloWindowsFixture::OpenEditor(const QString& className, int mode, const Variant& records,
                                            const QString& callClassName)
{
    TrpsClassCreator creator;
    EXPECT_TRUE(creator.SetClassName(className, true)) << className.toStdString();
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), mode);
    // The list of the same register opened it, unless told otherwise.
    QString caller = callClassName;
    if (caller.isEmpty())
        caller = QString(className).replace(QLatin1String("TGloEdit"), QLatin1String("TGloGrid"));
    creator.InternalParameters().PutValue(QLatin1String(csCallClassName), caller);
    if (!records.IsEmpty())
        creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), records);
    auto* editor = qobject_cast<TrpsEditForm*>(creator.CreateClass());
    forms << editor;
    if (editor && !editor->CloseForm()) {
        editor->ShowForm();
        QCoreApplication::processEvents();
    }
    return editor;
}

// Goes through the rows as filtered and sorted, and maps each back to its record: if the first row
// shown is record 7, the text of record 7 comes first. Rows are fetched beforehand, or the end of
// a long list would be missing.
QStringList GloWindowsFixture::ShownTexts(TrpsGridForm& list, const QString& fieldName)
{
    list.FetchAllRows();
    QStringList texts;
    const ui::FilterProxy* rows = list.Grid()->FilterModel();
    const data::DataSet* dataSet = list.GetCurrentDataSet();
    const int field = dataSet->FieldByName(fieldName).FieldNo();
    for (int r = 0; r < rows->rowCount(); ++r)
        texts << dataSet->ValueAt(rows->mapToSource(rows->index(r, 0)).row(), field).AsString();
    return texts;
}

// Takes the first match in the order of the data set, not of the screen, and does not fetch
// further rows first. The actions are updated at once, so a test can use them right after.
bool GloWindowsFixture::Focus(TrpsGridForm& list, const QString& fieldName, const QString& value)
{
    const data::DataSet* dataSet = list.GetCurrentDataSet();
    const int field = dataSet->FieldByName(fieldName).FieldNo();
    for (int row = 0; row < dataSet->RecordCount(); ++row)
        if (dataSet->ValueAt(row, field).AsString() == value) {
            list.Grid()->SetFocusedSourceRow(row);
            list.UpdateActions();
            return true;
        }
    return false;
}

// All matches are handed over in one call; values that no row holds are passed over.
void GloWindowsFixture::Select(TrpsGridForm& list, const QString& fieldName, const QStringList& values)
{
    ui::Grid& grid = *list.Grid();
    const data::DataSet* dataSet = list.GetCurrentDataSet();
    const int field = dataSet->FieldByName(fieldName).FieldNo();
    std::vector<int> rows;
    for (int row = 0; row < dataSet->RecordCount(); ++row)
        if (values.contains(dataSet->ValueAt(row, field).AsString()))
            rows.push_back(row);
    grid.SelectSourceRows(rows);
}

// A window inside the main window must first become the active one of its MDI area. Setting the
// active window in Qt itself does not wait for the window system to agree.
void GloWindowsFixture::Activate(QWidget* window)
{
    if (auto* form = qobject_cast<TacForm*>(window); form && form->MDISubWindow())
        form->MDISubWindow()->mdiArea()->setActiveSubWindow(form->MDISubWindow());
    window->activateWindow();
    QApplication::setActiveWindow(window->window());
    QCoreApplication::processEvents();
}

// An open popup takes the key before the window behind it, even when nothing inside the popup has
// the focus.
void GloWindowsFixture::Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->focusWidget()
                                                        : QApplication::focusWidget();
    if (!target)
        target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                   : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << key;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
}

// Each letter travels as the text of a key event with key code 0, so letters without a key code of
// their own, such as "ř", get in too. An empty text just clears the edit.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(edit, &press);
    }
}

} // namespace kis::test
