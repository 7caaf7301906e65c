/*
 * Prepares a test's program folder with the agenda modules and map files, and opens editors
 * through the class creator as a list would. SetUp must run before the openers, because it puts
 * the modules and maps in place. An opened document editor is added to the shared list of forms
 * and also handed back, and Picture then sizes a window and stores its image.
 */
#include "AgdWindowsFixture.h"

#include "Artifacts.h"

#include "machinelog/vst_Registrar.h"
#include "pujcovna/puj_Registrar.h"
#include "tradelinks/obv_Registrar.h"
#include "vehiclelog/vvo_Registrar.h"

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "repository/controls/rps_SystemBarCombos.h"
#include "repository/lists/rps_DocGridForm.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace kis::test {

// Ctrl+A selects the old text so that the first typed key replaces it. The closing Tab moves the
// focus away, which makes the spin box take over the typed text as its value.
void TypeNumber(QAbstractSpinBox* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

void AgdWindowsFixture::SetUp()
{
    GloWindowsFixture::SetUp();
    // The modules the test links are the ones the centre loads from its module folder.
    for (const QList<const QMetaObject*>* classes :
         {&VvoRegisteredClasses(), &VstRegisteredClasses(), &ObvRegisteredClasses(), &PujRegisteredClasses()})
        ASSERT_FALSE(classes->isEmpty());
    const QDir built(ProgramDir());
    const QDir here(program.path());
    // Linking does not create folders, so the test's folder must already hold a modules folder.
    for (const char* module : {"vehiclelog", "machinelog", "tradelinks", "pujcovna"}) {
        const QString file = QStringLiteral("modules/%1.so").arg(QLatin1String(module));
        QFile::link(built.filePath(file), here.filePath(file));
    }
    for (const char* map : {"objects.bpl", "maps.bpl"})
        QFile::copy(built.filePath(QLatin1String(map)), here.filePath(QLatin1String(map)));
}

TrpsEditForm* AgdWindowsFixture::OpenAgendaEditor(const QString& className, const QString& listClassName,
                                                  int mode, const kis::Variant& records)
{
    return OpenEditor(className, mode, records, listClassName);
}

// The list must be a TrpsDocGridForm, since the cast below does not check it.
TrpsEditForm* AgdWindowsFixture::OpenDocumentEditor(const QString& className, TrpsGridForm& list, int mode,
                                                    const kis::Variant& records)
{
    // The book the user chooses on the list's tool bar: the only one, else the first.
    TrpsBooksBarComboBox* books = static_cast<TrpsDocGridForm&>(list).BooksComboBox();
    // EXPECT does not leave the function, and ASSERT cannot be used where a value is returned,
    // hence the separate return of null.
    EXPECT_NE(books, nullptr);
    if (!books)
        return nullptr;
    // A list that shows every book has no positive book ID.
    if (books->GetID() <= 0)
        books->SetItemIndex(1);
    EXPECT_GT(books->GetID(), 0) << list.GridProperties()->TableName.toStdString();
    TrpsClassCreator creator;
    EXPECT_TRUE(creator.SetClassName(className, true)) << className.toStdString();
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), mode);
    if (!records.IsEmpty())
        creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), records);
    creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                          QString::fromLatin1(list.metaObject()->className()));
    creator.InternalParameters().PutValue(QLatin1String(csBookID), books->GetID());
    if (list.PeriodID() > 0)
        creator.InternalParameters().PutValue(QLatin1String(csPeriodID), list.PeriodID());
    // An object of another class casts to null, which the caller has to check for.
    auto* editor = qobject_cast<TrpsEditForm*>(creator.CreateClass());
    forms << editor;
    // An editor that already asks to be closed is returned unshown, so that the caller can report
    // the errors.
    if (editor && !editor->CloseForm()) {
        editor->ShowForm();
        QCoreApplication::processEvents();
    }
    return editor;
}

void AgdWindowsFixture::Picture(QWidget& window, const QString& name, QSize size)
{
    window.resize(size);
    // Handles the pending resize and layout events, so that the picture shows the new size.
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(window, name));
}

} // namespace kis::test
