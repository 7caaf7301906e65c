/*
 * Exercises the creator that turns a class name and two parameter lists into a window, dialog,
 * frame or data module. A caller sets the class name, fills the lists and then creates or shows;
 * the tests follow what becomes of the lists, which may be consumed, kept or filled with returned
 * values. Real dialogs answer at once with a modal result, whereas a window shown inside the main
 * window answers later through a callback and locks only the form that opened it.
 */
#include "../appframe/FakeCentre.h"
#include "RepositoryTestSupport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_DialogForm.h"
#include "repository/forms/rps_Frame.h"
#include "repository/forms/rps_MenuForm.h"

#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_DataModule.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::FakeCentre;
using kis::test::WaitFor;
using kis::test::WhenModal;

namespace {

// A window the tests open other windows from.
class TCallingForm : public TrpsMenuForm
{
public:
    using TrpsMenuForm::TrpsMenuForm;
};

class ClassCreatorTest : public ::testing::Test
{
protected:
    // The body runs after all members are built, so the log, the centre and the main window are in
    // place by then.
    ClassCreatorTest() { kis::test::LoadZkouska(); }

    // Keeps only the lines about creation, so other log output can't upset a comparison.
    QStringList CreateLines() const { return log.lines.filter(QStringLiteral(".Create ")); }

    // Stands first so that it exists before the other members and is destroyed after them.
    LoggedLines log;
    FakeCentre centre;
    kis::test::MainWindow main;
    TrpsClassCreator creator;
};

TEST(ClassCreatorDump, ShowsEveryValueAndHidesSecrets)
{
    TVarList parameters;
    TVarList internal;
    EXPECT_EQ(TrpsClassCreator::ParametersDump(parameters, internal), QStringLiteral("[][]"));

    // The dump writes names in upper case, whatever case they were stored in.
    parameters.PutValue(QStringLiteral("id"), 5);
    // A null and a never assigned value are told apart: #NULL against #EMPTY.
    parameters.PutValue(QStringLiteral("Poznamka"), Variant::Null());
    parameters.PutValue(QStringLiteral("Prazdna"), Variant());
    // Masking goes by the name of the parameter: both names show *** in place of the value.
    parameters.PutValue(QStringLiteral("DbPassword"), QStringLiteral("tajne"));
    parameters.PutValue(QStringLiteral("HesloUzivatele"), QStringLiteral("tajne"));
    internal.PutValue(QStringLiteral("EDITMODE"), 1);
    internal.PutValue(QStringLiteral("EDITEDRECORDS"), std::vector<Variant>{5, 6});
    // Lists are written recursively, each level in its own brackets, so this one becomes
    // [#NULL,[True]].
    internal.PutValue(QStringLiteral("Vnorene"),
                      std::vector<Variant>{Variant::Null(), std::vector<Variant>{true}});
    EXPECT_EQ(TrpsClassCreator::ParametersDump(parameters, internal),
              QStringLiteral("[ID=5, POZNAMKA=#NULL, PRAZDNA=#EMPTY, DBPASSWORD=***, HESLOUZIVATELE=***]"
                             "[EDITMODE=1, EDITEDRECORDS=[5,6], VNORENE=[#NULL,[True]]]"));
}

TEST_F(ClassCreatorTest, NoClassCreatesNothingLogsNothingAndClearsTheLists)
{
    creator.Parameters().PutValue(QStringLiteral("ID"), 5);
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), emOpen);
    EXPECT_EQ(creator.CreateClass(), nullptr);
    // The lists are emptied even though nothing was created, so old values can't slip into a later
    // window.
    EXPECT_EQ(creator.Parameters().GetCount(), 0);
    EXPECT_EQ(creator.InternalParameters().GetCount(), 0);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(creator.SetClassName(QStringLiteral("TZkoNeznama")));
    EXPECT_EQ(creator.CreateClassAndShowModal(), 0);
}

TEST_F(ClassCreatorTest, AClassThatIsNoWindowIsRefusedAndTheListsStay)
{
    // The name is known, so setting it succeeds; the refusal comes only when the object is to be
    // created.
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoNeniOkno")));
    creator.Parameters().PutValue(QStringLiteral("ID"), 5);
    try {
        creator.CreateClass();
        ADD_FAILURE() << "created";
    } catch (const EClassCreator& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unknown type of class"));
    }
    // In contrast to a call with no class, a refused class leaves the parameters as they were.
    EXPECT_EQ(creator.Parameters().GetValue(QStringLiteral("ID")), Variant(5));
}

TEST_F(ClassCreatorTest, MenuWindowOfTheModuleOpensAsAnMDIChildAndCloses)
{
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoGridZaznamy")));
    creator.Parameters().PutValue(QStringLiteral("ID"), 7);
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), emBrowse);
    // Watched by a QPointer because the form is freed some time after Close(), not necessarily
    // within it.
    const QPointer<TacForm> form = qobject_cast<TacForm*>(creator.CreateClass());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->IsMDIChild());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(main.area->activeSubWindow(), form->MDISubWindow());
    EXPECT_EQ(form->Parameters().GetValue(QStringLiteral("ID")), Variant(7));
    EXPECT_EQ(creator.Parameters().GetCount(), 0);
    EXPECT_EQ(CreateLines(), QStringList{QStringLiteral("TZkoGridZaznamy.Create [ID=7][EDITMODE=2]")});
    // The parameters were consumed: a second window needs them again.
    const QPointer<TacForm> second = qobject_cast<TacForm*>(creator.CreateClass());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Parameters().GetCount(), 0);
    form->Close();
    second->Close();
    EXPECT_TRUE(kis::test::WaitUntilGone(form));
    EXPECT_TRUE(kis::test::WaitUntilGone(second));
    EXPECT_TRUE(main.area->subWindowList().isEmpty());
}

TEST_F(ClassCreatorTest, ModalDialogGivesItsParametersBackAndIsFreed)
{
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoDlgVyber")));
    QPointer<QWidget> dialog;
    // Has to be arranged before the dialog is shown, since the showing call returns only once the
    // dialog is closed.
    WhenModal([&dialog](QWidget* shown) {
        dialog = shown;
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Výběr"));
        shown->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    EXPECT_EQ(creator.CreateClassAndShowModal(), mrOk);
    // The caller never put an ID in; 42 comes from the dialog, through the creator's own list.
    EXPECT_EQ(creator.Parameters().GetValue(QStringLiteral("ID")), Variant(42));
    EXPECT_TRUE(kis::test::WaitUntilGone(dialog));

    // The returned values go to the next window unless the caller clears them.
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoVlastnosti")));
    WhenModal([](QWidget* shown) { shown->findChild<QPushButton*>(QStringLiteral("Button2"))->click(); });
    EXPECT_EQ(creator.CreateClassAndShowModal(), mrCancel);
    // Still 42 after a second dialog that was cancelled, so a caller who reuses the creator must
    // clear the list when the old values are unwanted.
    EXPECT_EQ(creator.Parameters().GetValue(QStringLiteral("ID")), Variant(42));
}

TEST_F(ClassCreatorTest, FrameStandsOnTheOwnerAndDataModuleRunsAndFreesItself)
{
    QWidget owner;
    creator.SetClassOwner(&owner);
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoFraParametry")));
    creator.InternalParameters().PutValue(QStringLiteral("ReportName"), QStringLiteral("Přehled"));
    auto* frame = qobject_cast<TrpsFrame*>(creator.CreateClass());
    ASSERT_NE(frame, nullptr);
    // The frame is a child of the local widget and is destroyed with it, so the test needs no
    // delete.
    EXPECT_EQ(frame->parentWidget(), &owner);
    // Stored as ReportName and found as REPORTNAME: parameter names ignore case.
    EXPECT_EQ(frame->InternalParameters().GetValue(QStringLiteral("REPORTNAME")), Variant("Přehled"));

    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoDataModule")));
    creator.SetClassOwner(nullptr);
    // Nobody owns the module now, so the QPointer becoming null shows that it freed itself.
    const QPointer<QObject> module = creator.CreateClass();
    ASSERT_TRUE(module);
    EXPECT_NE(qobject_cast<TacDataModule*>(module.data()), nullptr);
    EXPECT_TRUE(kis::test::WaitUntilGone(module));
    // The class name is still set, so this asks for the data module again; having no modal result,
    // it gives 0.
    EXPECT_EQ(creator.CreateClassAndShowModal(), 0);
}

TEST_F(ClassCreatorTest, PseudoModalWindowWithoutCallingFormIsRefusedButStaysOpen)
{
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TZkoConfig")));
    // The calling form is named by class and caption, but this creator belongs to no form, so the
    // call must fail.
    creator.InternalParameters().PutValue(QLatin1String(csCallFormClassName),
                                          QStringLiteral("TZkoGridZaznamy"));
    creator.InternalParameters().PutValue(QLatin1String(csCallFormCaption), QStringLiteral("Záznamy"));
    try {
        creator.CreateClassAndShowModal();
        ADD_FAILURE() << "shown without a calling form";
    } catch (const EClassCreator& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Call form not specified"));
    }
    // Carries out pending deletions first; a window merely waiting to be deleted would otherwise
    // pass for one that stayed open.
    kis::test::FlushDeletes();
    const QList<QMdiSubWindow*> windows = main.area->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_TRUE(windows.front()->isEnabled());
    EXPECT_EQ(windows.front()->widget()->metaObject()->className(), QByteArray("TZkoConfig"));
}

TEST_F(ClassCreatorTest, PseudoModalWindowBlocksOnlyItsOwner)
{
    // Both forms have the same class, so the class name alone can't tell which one to lock; it
    // must be the one whose creator is used.
    auto* owner = CreateComponent<TCallingForm>(nullptr);
    auto* other = CreateComponent<TCallingForm>(nullptr);
    owner->ShowForm();
    other->ShowForm();
    TrpsClassCreator& ownCreator = owner->ClassCreator();
    // Means that the callback has not run yet; zero would not do, as the creator uses it as a
    // result.
    int closedWith = -1;
    QString returned;
    // Runs after the showing call has returned and writes to these locals by reference, so the
    // test must wait for it before it ends.
    ownCreator.OnCloseModal = [&](int result, TVarList&, TVarList& internal) {
        closedWith = result;
        returned = internal.GetValue(QLatin1String(csCallFormCaption)).AsString();
    };
    ASSERT_TRUE(ownCreator.SetClassName(QStringLiteral("TZkoConfig")));
    ownCreator.InternalParameters().PutValue(QLatin1String(csCallFormClassName),
                                             QStringLiteral("TCallingForm"));
    ownCreator.InternalParameters().PutValue(QLatin1String(csCallFormCaption), QStringLiteral("Záznamy"));
    // Returns 0 at once without waiting for the window; the real result arrives through
    // OnCloseModal.
    EXPECT_EQ(ownCreator.CreateClassAndShowModal(), 0);
    // The two calling forms and the new window.
    ASSERT_EQ(main.area->subWindowList().size(), 3);
    auto* config = qobject_cast<TacForm*>(main.area->activeSubWindow()->widget());
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(owner->Locked());
    EXPECT_FALSE(other->Locked());
    EXPECT_TRUE(other->MDISubWindow()->isEnabled());

    config->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    EXPECT_TRUE(WaitFor([&] { return closedWith != -1; }));
    EXPECT_EQ(closedWith, mrCancel);
    EXPECT_EQ(returned, QStringLiteral("Záznamy"));
    EXPECT_FALSE(owner->Locked());
}

} // namespace
