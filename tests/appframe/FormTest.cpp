/*
 * Drives forms through their whole life: creation with its initialisation steps, true modal shows,
 * pseudo-modal shows inside an MDI area, closing, shortcuts and logger lookup. The pseudo-modal
 * tests share one path: the show returns -1 at once and locks other windows, a result or a close
 * request then starts the closing, and the close listener gets the result with both lists before
 * the child goes. As a closed form is deleted later by the event loop, these tests hold the child
 * in a QPointer and wait for it to become null. The fixture keeps the fake centre, the main window
 * and the MDI area alive around each such test.
 */
#include "FakeCentre.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_Frame.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using kis::test::FakeCentre;
using kis::test::WaitFor;

namespace {

// Released windows go when the event loop deletes them.
template <class T> bool WaitUntilGone(const QPointer<T>& object)
{
    // Qt's processEvents leaves deferred deletes in the queue, so each poll sends them by hand
    // before it looks at the pointer. Without that, a form released by deleteLater could stay
    // until the wait gives up.
    return WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    });
}

// Records the initialisation steps; each step can be told to fail or to ask the form to close.
class RecordingForm : public TacForm
{
    Q_OBJECT

public:
    // Belongs to the test, not to the form, so the steps can still be read once the form is gone.
    // It must outlive the form, which keeps a bare pointer to it.
    struct Script
    {
        QStringList Steps;
        // CloseIn and FailIn hold a step name without the plus sign; an empty one matches no step.
        QString CloseIn;
        QString FailIn;
    };

    RecordingForm(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                  Script* script)
        : TacForm(owner, parameters, internalParameters), m_script(script)
    {
        // The handlers are set in the constructor body, so initialisation can record them only if
        // it starts after construction. The FormThread override too is reached only once the
        // object is complete.
        OnBeforeInit = [this](QObject*) { Step(QStringLiteral("BeforeInit")); };
        OnAfterInit = [this](QObject*) { Step(QStringLiteral("AfterInit")); };
        OnCreate = [this](QObject*) { Step(QStringLiteral("Create")); };
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edName"));
    }

    void FormThread() override { Step(QStringLiteral("FormThread")); }

private:
    // The order matters: the step is recorded first, then the close is requested, then the
    // exception is thrown, so a failing step still shows up in Steps.
    void Step(const QString& name)
    {
        // The plus sign marks a step that ran while Initializing() was true: "AfterInit+", but
        // plain "Create", which comes when initialisation is over.
        m_script->Steps << name + (Initializing() ? QStringLiteral("+") : QString());
        if (m_script->CloseIn == name)
            SetCloseForm(true);
        if (m_script->FailIn == name)
            throw std::runtime_error("Krok selhal");
    }

    Script* m_script;
};

// A main window with an MDI area, as the host shows it.
class MdiFixture : public ::testing::Test
{
protected:
    MdiFixture()
    {
        // The main window takes ownership of the area here, and with it of the subwindows and the
        // forms inside them; nothing else has to delete them.
        m_main.setCentralWidget(m_area);
        m_main.resize(800, 600);
        m_main.show();
    }

    // Creates the form without an owner, so the subwindow that wraps it becomes its parent.
    // OpenForms is filled by hand in the order of the calls, and the locking test expects the lock
    // changes in that same order.
    template <class T = TacForm> T* AddChild(const QString& name)
    {
        T* form = CreateComponent<T>(nullptr);
        form->setObjectName(name);
        m_area->addSubWindow(form)->show();
        m_centre.OpenForms << form;
        return form;
    }

    // A widget that is no form and stays out of OpenForms; a pseudo-modal show is expected to
    // switch it off all the same.
    QWidget* AddPlainChild()
    {
        auto* widget = new QWidget;
        m_area->addSubWindow(widget)->show();
        return widget;
    }

    // Asks the parent, which is the subwindow, because the lock has to reach the whole window and
    // not just the form within it. The form must already sit in the MDI area, or there is no
    // parent to ask.
    static bool Switchedoff(QWidget* form) { return !form->parentWidget()->isEnabled(); }

    // Declared first and so destroyed last: the forms that die with m_main still find the centre
    // in place.
    FakeCentre m_centre;
    QMainWindow m_main;
    QMdiArea* m_area = new QMdiArea;
};

// The call count tells a listener that was never called from one that was called with result 0.
struct ModalOutcome
{
    int calls = 0;
    int result = 0;
    kis::Variant value;
    kis::Variant internal;
};

// The handler refers to outcome, which must therefore live as long as the handler can be called.
// Both values are taken during the call, since the child and its lists go soon after; a missing
// name leaves its field as it was.
void Listen(TacForm* form, ModalOutcome& outcome)
{
    form->OnCloseModal = [&outcome](int result, TVarList& parameters, TVarList& internalParameters) {
        ++outcome.calls;
        outcome.result = result;
        if (parameters.Exists(QStringLiteral("VYSLEDEK")))
            outcome.value = parameters.GetValue(QStringLiteral("VYSLEDEK"));
        if (internalParameters.Exists(QStringLiteral("EDITMODE")))
            outcome.internal = internalParameters.GetValue(QStringLiteral("EDITMODE"));
    };
}

} // namespace

TEST(FormTest, InitialisationRunsItsStepsInOrderAndAnswersACloseRequest)
{
    struct Case
    {
        // Steps as recorded, plus signs included; released says that the form must go by itself
        // after ShowModal.
        const char* name;
        QString closeIn;
        QString failIn;
        QStringList steps;
        int errors;
        bool released;
    };
    // A close request stops the sequence only after the loading step: asked for in BeforeInit,
    // FormThread still runs, while AfterInit and Create are dropped. An exception stops nothing:
    // it is reported once and the next steps follow.
    const Case cases[] = {
        {"plain", {}, {}, {"BeforeInit+", "FormThread+", "AfterInit+", "Create"}, 0, false},
        {"close asked before init", "BeforeInit", {}, {"BeforeInit+", "FormThread+"}, 0, true},
        {"close asked in the loading step", "FormThread", {}, {"BeforeInit+", "FormThread+"}, 0, true},
        {"failing steps go on",
         {},
         "BeforeInit",
         {"BeforeInit+", "FormThread+", "AfterInit+", "Create"},
         1,
         false},
        {"failing loading step",
         {},
         "FormThread",
         {"BeforeInit+", "FormThread+", "AfterInit+", "Create"},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCentre centre;
        RecordingForm::Script script{{}, c.closeIn, c.failIn};
        // A QPointer, because a form that was asked to close is deleted by the event loop and not
        // by this test.
        const QPointer<RecordingForm> form =
            CreateComponent<RecordingForm>(nullptr, nullptr, nullptr, &script);
        EXPECT_EQ(script.Steps, c.steps);
        // Builds a list of c.errors equal texts, so 0 errors expects an empty list.
        EXPECT_EQ(centre.ErrorMessages, QStringList(c.errors, QStringLiteral("Krok selhal")));
        // Both flags must be cleared on every path, also after a failed step or a dropped
        // sequence.
        EXPECT_FALSE(form->Initializing());
        EXPECT_FALSE(form->Creating());
        if (c.released) {
            // With a close request pending the show answers mrAbort, leaves the form hidden and
            // has it released.
            EXPECT_EQ(form->ShowModal(), mrAbort);
            EXPECT_FALSE(form->isVisible());
            EXPECT_TRUE(WaitUntilGone(form));
        } else {
            // Nobody released this form and it has no owner, so the test frees it.
            delete form.data();
        }
    }
}

TEST(FormTest, ParameterListsAreCopiesOfTheCallersLists)
{
    TVarList parameters, internalParameters;
    parameters.PutValue(QStringLiteral("ID_ZEME"), 42);
    internalParameters.PutValue(QStringLiteral("EDITMODE"), 1);
    std::unique_ptr<TacForm> form(CreateComponent<TacForm>(nullptr, &parameters, &internalParameters));
    // Changing the caller's list after creation must not reach the form, which still answers 42.
    // The lower-case name in the next line also shows that names are found without regard to case.
    parameters.PutValue(QStringLiteral("ID_ZEME"), 7);
    EXPECT_EQ(form->Parameters().GetValue(QStringLiteral("id_zeme")).AsInt(), 42);
    EXPECT_EQ(form->InternalParameters().GetValue(QStringLiteral("EDITMODE")).AsInt(), 1);
    EXPECT_TRUE(form->TaskBarButtonVisible());
}

TEST(FormTest, ModalShowCopiesTheListsBackForEveryNonZeroResult)
{
    // mrCancel is tried as well, because cancelling copies the lists back just as mrOk does.
    for (const int result : {mrOk, mrCancel}) {
        TVarList parameters, internalParameters;
        std::unique_ptr<TacForm> form(CreateComponent<TacForm>(nullptr, &parameters, &internalParameters));
        int refusals = 1;
        // Refuses exactly once: the first query compares 1 <= 0 and refuses, the second 0 <= 0 and
        // agrees.
        form->OnCloseQuery = [&refusals](QObject*, bool& canClose) { canClose = refusals-- <= 0; };
        // Must be set up before ShowModal, which blocks in its own event loop; the timer fires
        // inside that loop. The form is the timer's context, so nothing fires once the form is
        // gone.
        QTimer::singleShot(0, form.get(), [&form, result] {
            EXPECT_TRUE(form->isModal());
            form->Parameters().PutValue(QStringLiteral("VYSLEDEK"), QStringLiteral("hotovo"));
            form->InternalParameters().PutValue(QStringLiteral("EDITMODE"), 2);
            form->SetModalResult(result);
            // The first close is refused: the form stays and the result is cleared.
            QTimer::singleShot(20, form.get(), [&form, result] {
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(form->ModalResult(), 0);
                form->SetModalResult(result);
            });
        });
        // Comes back only after the second result, as the first was refused. The values put into
        // the form's own lists meanwhile must now stand in the caller's.
        EXPECT_EQ(form->ShowModal(&parameters, &internalParameters), result);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(parameters.GetValue(QStringLiteral("VYSLEDEK")).AsString(), QStringLiteral("hotovo"));
        EXPECT_EQ(internalParameters.GetValue(QStringLiteral("EDITMODE")).AsInt(), 2);
    }
}

TEST_F(MdiFixture, PseudoModalChildLocksTheOthersAndHandsItsListsToTheListener)
{
    TacForm* caller = AddChild(QStringLiteral("frmCaller"));
    TacForm* other = AddChild(QStringLiteral("frmOther"));
    QWidget* plain = AddPlainChild();
    const QPointer<TacForm> child = AddChild(QStringLiteral("frmChild"));
    child->InternalParameters().PutValue(QStringLiteral("EDITMODE"), 3);
    ModalOutcome outcome;
    Listen(child, outcome);

    // Given a calling form, ShowModal does not wait: it returns -1, and the real result reaches
    // the listener later.
    EXPECT_EQ(child->ShowModal(caller), -1);
    for (TacForm* form : {caller, other}) {
        EXPECT_TRUE(form->Locked());
        EXPECT_TRUE(Switchedoff(form));
        EXPECT_EQ(form->ModalForm(), child.data());
    }
    EXPECT_TRUE(Switchedoff(plain));
    // Each locked form is announced to the centre once; the child itself and the plain widget are
    // not in the list.
    EXPECT_EQ(m_centre.LockChanges, (QList<TacForm*>{caller, other}));

    child->Parameters().PutValue(QStringLiteral("VYSLEDEK"), 99);
    child->Close(); // a modally shown form only gets its result
    ASSERT_TRUE(WaitUntilGone(child));
    EXPECT_EQ(outcome.calls, 1);
    // Close() without a chosen result arrives at the listener as mrAbort.
    EXPECT_EQ(outcome.result, mrAbort);
    EXPECT_EQ(outcome.value.AsInt(), 99);
    EXPECT_EQ(outcome.internal.AsInt(), 3);
    for (TacForm* form : {caller, other}) {
        EXPECT_FALSE(form->Locked());
        EXPECT_FALSE(Switchedoff(form));
        EXPECT_EQ(form->ModalForm(), nullptr);
    }
    EXPECT_FALSE(Switchedoff(plain));
    // Of all the unlocked windows the caller is the one to become active again.
    EXPECT_EQ(m_area->activeSubWindow(), caller->MDISubWindow());
}

TEST_F(MdiFixture, ShownToAFormItLocksOnlyThatForm)
{
    TacForm* caller = AddChild(QStringLiteral("frmCaller"));
    TacForm* other = AddChild(QStringLiteral("frmOther"));
    const QPointer<TacForm> child = AddChild(QStringLiteral("frmChild"));
    // Unlike ShowModal, this locks just the form it is given, so frmOther stays usable.
    EXPECT_EQ(child->ShowModalToForm(caller), -1);
    EXPECT_TRUE(caller->Locked());
    EXPECT_FALSE(other->Locked());
    child->SetModalResult(mrOk);
    ASSERT_TRUE(WaitUntilGone(child));
    EXPECT_FALSE(caller->Locked());
}

TEST_F(MdiFixture, RefusedCloseKeepsTheChildOpenUntilItAgrees)
{
    TacForm* caller = AddChild(QStringLiteral("frmCaller"));
    const QPointer<TacForm> child = AddChild(QStringLiteral("frmChild"));
    ModalOutcome outcome;
    Listen(child, outcome);
    bool allow = false;
    child->OnCloseQuery = [&allow](QObject*, bool& canClose) { canClose = allow; };
    child->ShowModal(caller);

    child->SetModalResult(mrOk);
    // Gives the close time to run and be refused. The next check must be fatal, since the lines
    // after it use the child.
    QTest::qWait(100);
    ASSERT_FALSE(child.isNull());
    // A refusal resets the result to 0 but keeps the lock, and the listener hears nothing; the
    // same mrOk can then be set again and closes the form.
    EXPECT_EQ(child->ModalResult(), 0);
    EXPECT_TRUE(caller->Locked());
    EXPECT_EQ(outcome.calls, 0);

    allow = true;
    child->SetModalResult(mrOk);
    ASSERT_TRUE(WaitUntilGone(child));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result, mrOk);
    EXPECT_FALSE(caller->Locked());
}

TEST_F(MdiFixture, ClosingTheCallerSilencesTheListenerAndDestroyingTheChildFreesTheOthers)
{
    // The same must hold when no centre is linked, so the locking may not depend on one.
    for (const bool centre : {true, false}) {
        SCOPED_TRACE(centre ? "with centre" : "without centre");
        if (!centre)
            SetCentreLink(nullptr);
        const QPointer<TacForm> caller = AddChild(QStringLiteral("frmCaller"));
        const QPointer<TacForm> child = AddChild(QStringLiteral("frmChild"));
        ModalOutcome outcome;
        Listen(child, outcome);
        child->ShowModal(caller);
        // Deletes the caller along with its subwindow. The child's listener must be emptied at
        // that moment, because it usually reaches into the caller and would otherwise run on a
        // dead object.
        delete caller->MDISubWindow();
        EXPECT_FALSE(child->OnCloseModal);
        child->SetModalResult(mrOk);
        ASSERT_TRUE(WaitUntilGone(child));
        // Leaves a late call some time to arrive before the count is checked.
        QTest::qWait(20);
        EXPECT_EQ(outcome.calls, 0);
        // Links the fixture's centre again for the next round and for the second half of the test.
        SetCentreLink(&m_centre);
    }

    TacForm* caller = AddChild(QStringLiteral("frmCaller"));
    const QPointer<TacForm> child = AddChild(QStringLiteral("frmChild"));
    ModalOutcome outcome;
    Listen(child, outcome);
    child->ShowModal(caller);
    // Takes the activation away first, so that an active caller below can only come from the
    // child's destruction. The child dies here without a result, so its listener stays silent.
    m_area->setActiveSubWindow(nullptr);
    delete child->MDISubWindow();
    EXPECT_FALSE(caller->Locked());
    EXPECT_TRUE(WaitFor([&] { return m_area->activeSubWindow() == caller->MDISubWindow(); }));
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(MdiFixture, AFailingListenerIsReportedInTheExceptionDialog)
{
    TacForm* caller = AddChild(QStringLiteral("frmCaller"));
    const QPointer<TacForm> child = AddChild(QStringLiteral("frmChild"));
    child->OnCloseModal = [](int, TVarList&, TVarList&) {
        throw std::runtime_error("Výsledek nelze převzít");
    };
    child->ShowModal(caller);
    QString description;
    // Has to be prepared before the result is set: the dialog appears during the closing and is
    // modal, so only a waiting handler can read and close it.
    kis::test::WhenModal([&](QWidget* dialog) {
        description = dialog->findChild<QLabel*>(QStringLiteral("ErrorText"))->text();
        dialog->close();
    });
    child->SetModalResult(mrOk);
    ASSERT_TRUE(WaitUntilGone(child));
    EXPECT_EQ(description,
              QStringLiteral("Stručný popis chyby: Text of messages.errors.cannot_close_modal_form"));
    // The exception must not leave the caller locked for good.
    EXPECT_FALSE(caller->Locked());
}

TEST_F(MdiFixture, ActivatingTheBlockingFormBringsUpTheFormsItLocks)
{
    TacForm* caller = AddChild(QStringLiteral("frmCaller"));
    TacForm* free = AddChild(QStringLiteral("frmFree"));
    const QPointer<TacForm> child = AddChild(QStringLiteral("frmChild"));
    child->ShowModalToForm(caller);
    // Moves the activation away from the child, so that activating it below is a real change.
    m_area->setActiveSubWindow(free->MDISubWindow());
    caller->MDISubWindow()->showMinimized();
    ASSERT_TRUE(caller->MDISubWindow()->isMinimized());

    m_area->setActiveSubWindow(child->MDISubWindow());
    // The locked caller is restored from its minimised state, yet the child stays the active
    // window.
    EXPECT_FALSE(caller->MDISubWindow()->isMinimized());
    EXPECT_EQ(m_area->activeSubWindow(), child->MDISubWindow());
    child->SetModalResult(mrOk);
    ASSERT_TRUE(WaitUntilGone(child));
}

TEST(FormTest, ShortcutRunsTheFirstEnabledActionOfTheActionLists)
{
    std::unique_ptr<TacForm> form(CreateComponent<TacForm>(nullptr));
    form->show();
    QStringList ran;
    // The three actions share Ctrl+K and are added to no widget, so Qt's own shortcut handling
    // does not run them; the form has to search its action groups. The list must skip "disabled",
    // run "enabled" and stop before "later".
    const auto addList = [&](const QString& name, bool enabled) {
        auto* list = new QActionGroup(form.get());
        list->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        auto* action = new QAction(name, list);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        action->setEnabled(enabled);
        // The name is captured by value because the handler outlives this call; ran outlives the
        // handlers and is captured by reference.
        QObject::connect(action, &QAction::triggered, [&ran, name] { ran << name; });
    };
    addList(QStringLiteral("disabled"), false);
    addList(QStringLiteral("enabled"), true);
    addList(QStringLiteral("later"), true);

    QTest::keyClick(form.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList{QStringLiteral("enabled")});

    // A handler that sets handled ends the matter before the action lists are searched, so the
    // count stays at 1.
    form->OnShortCut = [](QKeyEvent*, bool& handled) { handled = true; };
    QTest::keyClick(form.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(ran.size(), 1);
}

TEST(FormTest, DisableSwitchesEveryControlOffAndEnableAllBackOn)
{
    std::unique_ptr<TacForm> form(CreateComponent<TacForm>(nullptr));
    auto* edit = new QLineEdit(form.get());
    auto* button = new QPushButton(form.get());
    // Switched off beforehand on purpose: Enable does not remember earlier states and turns this
    // button on too.
    button->setEnabled(false);
    form->Disable();
    EXPECT_FALSE(form->Enabled());
    EXPECT_FALSE(edit->isEnabled());
    // A switched-off form cannot be closed from its window.
    form->show();
    form->close();
    EXPECT_TRUE(form->isVisible());
    form->Enable();
    EXPECT_TRUE(form->Enabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

namespace {

// An owner that brings its own logger; the pointer is set by the test and not owned.
struct ModuleCentre : QObject, TacModuleCentreLink
{
    TacLogger* logger = nullptr;
    TacLogger* Logger() const override { return logger; }
};

} // namespace

TEST(FormTest, FramesFindTheirFormAndComponentsTheFormsLogger)
{
    TacLogger defaultLogger, moduleLogger;
    // Set before the form is created, because a form takes its logger at creation; a default set
    // later does not change it, as the last part of the test shows.
    SetDefaultLogger(&defaultLogger);
    std::unique_ptr<TacForm> form(CreateComponent<TacForm>(nullptr));
    auto* panel = new QWidget(form.get());
    auto* frame = new TacFrame(panel);
    EXPECT_EQ(frame->ParentForm(), form.get());
    EXPECT_EQ(FindLogger(frame), &defaultLogger);
    QWidget plain;
    // The form is looked up along the present parents, so a frame moved out of it no longer has
    // one.
    frame->setParent(&plain);
    EXPECT_EQ(frame->ParentForm(), nullptr);

    // A form owned by a module centre takes its logger, and is freed with it.
    auto module = std::make_unique<ModuleCentre>();
    module->logger = &moduleLogger;
    const QPointer<TacForm> moduleForm = CreateComponent<TacForm>(module.get());
    EXPECT_EQ(FindLogger(new QWidget(moduleForm)), &moduleLogger);
    module.reset();
    EXPECT_TRUE(moduleForm.isNull());

    // The form's own logger counts, also when it has none; its components then take the default.
    SetDefaultLogger(nullptr);
    std::unique_ptr<TacForm> withoutLogger(CreateComponent<TacForm>(nullptr));
    SetDefaultLogger(&defaultLogger);
    EXPECT_EQ(FindLogger(withoutLogger.get()), nullptr);
    EXPECT_EQ(FindLogger(new QWidget(withoutLogger.get())), &defaultLogger);
    // The loggers are local to this test, so the process-wide pointer must be cleared before they
    // go.
    SetDefaultLogger(nullptr);
}

#include "FormTest.moc"
