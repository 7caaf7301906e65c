/*
 * Opens dialog, configuration and frame windows through a class creator and checks their layout,
 * keyboard handling, close results and stored settings. The fixture holds the settings store, the
 * main window and one creator; windows are made by class name after their parameters are filled
 * in. Modal questions are answered by a callback registered beforehand, because showing the dialog
 * blocks or the question appears in the middle of a click. Closing can finish later than the call
 * that starts it, so results are awaited through a captured result code or a guarded pointer
 * before the store is read.
 */
#include "RepositoryTestSupport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_ConfigForm.h"
#include "repository/forms/rps_Frame.h"
#include "repository/forms/rps_MenuForm.h"
#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>

using kis::Variant;
using kis::test::WaitFor;
using kis::test::WhenModal;

namespace {

// A list window that opens its configuration.
class TOwnerForm : public TrpsMenuForm
{
public:
    using TrpsMenuForm::TrpsMenuForm;
};

class DialogFormsTest : public ::testing::Test
{
protected:
    // The members below are built before this body runs, so the test module loads with the
    // settings and the main window already in place.
    DialogFormsTest() { kis::test::LoadZkouska(); }

    // A window of the test module, made by its class name.
    template <class T> T* Create(const QString& className, const TVarList* parameters = nullptr)
    {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a pointer.
        EXPECT_TRUE(creator.SetClassName(className, false));
        // Parameters go in before CreateClass, so that the window can read them while it is being
        // made.
        creator.Parameters().Assign(parameters);
        // A window of another type gives null here, which is why callers assert the result before
        // they use it.
        return qobject_cast<T*>(creator.CreateClass());
    }

    // Looks the edit up by its object name; the result is null if the page has no edit of that
    // name.
    static QLineEdit* Columns(TrpsConfigForm* config)
    {
        return config->findChild<QLineEdit*>(QStringLiteral("edSloupce"));
    }

    // The order matters: members are destroyed from the last to the first, so the creator goes
    // before the main window and the settings go last.
    kis::test::CentreWithSettings env;
    kis::test::MainWindow main;
    TrpsClassCreator creator;
};

TEST_F(DialogFormsTest, PropertiesShowTabsFromTwoPagesOnAndKeepTheirMargins)
{
    // One page first, then two: the tab bar and its place in the focus order appear with the
    // second page, while the margins must be the same in both passes.
    for (const bool twoPages : {false, true}) {
        TVarList parameters;
        parameters.PutValue(QStringLiteral("DVE_STRANKY"), twoPages);
        auto* form = Create<TrpsPropertiesForm>(QStringLiteral("TZkoVlastnosti"), &parameters);
        ASSERT_NE(form, nullptr);
        form->resize(600, 450);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->pcMain()->tabBar()->isVisible(), twoPages);
        EXPECT_EQ(form->pcMain()->focusPolicy() == Qt::NoFocus, !twoPages);
        // Both positions are mapped into the form's coordinates, because the widgets may sit in
        // nested parents. QRect::right() and bottom() give the last pixel inside: at a width of
        // 600 with a margin of 8, right() is 591 and 600 - 591 - 1 = 8.
        const QRect pages(form->pcMain()->mapTo(form, QPoint()), form->pcMain()->size());
        EXPECT_EQ(pages.left(), 8);
        EXPECT_EQ(pages.top(), 8);
        EXPECT_EQ(form->width() - pages.right() - 1, 8);
        EXPECT_EQ(pages.bottom() + 1 + 8, form->pnlBottom()->mapTo(form, QPoint()).y());
        EXPECT_EQ(form->pnlBottom()->height(), 34);
        if (!twoPages) {
            EXPECT_TRUE(kis::test::SaveArtifact(*form, QStringLiteral("rps-properties-form.png")));
        }
        delete form;
    }
}

// A properties dialog opened from a window where the user works: what he types goes into the first
// field, Enter moves on to OK and then confirms.
TEST_F(DialogFormsTest, PropertiesOpenOnTheirFirstFieldAndEnterConfirms)
{
    // Focus starts in another window on purpose, so the test proves that opening the dialog moves
    // it to the first field.
    auto* elsewhere = new QLineEdit(main.area);
    elsewhere->show();
    main.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
    elsewhere->setFocus();
    auto* form = Create<TrpsPropertiesForm>(QStringLiteral("TZkoVlastnosti"));
    ASSERT_NE(form, nullptr);
    // The pointer turns null if closing already destroyed the form, and the delete at the end then
    // does nothing.
    const QPointer<TrpsPropertiesForm> guard(form);
    QString typed;
    // Registered before ShowModal, which does not return until the dialog is closed.
    WhenModal([&typed, form](QWidget* dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Looked up again for every key, because Enter moves the focus. If the focus lies outside
        // the dialog, the key goes to the dialog itself.
        const auto focused = [dialog] {
            QWidget* focus = QApplication::focusWidget();
            return focus && dialog->isAncestorOf(focus) ? focus : dialog;
        };
        QTest::keyClicks(focused(), QStringLiteral("Sklad"));
        typed = dialog->findChild<QLineEdit*>()->text();
        // The first Enter leaves the field for OK, the second presses it.
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Return);
        // Keys lost elsewhere leave it open.
        if (form->ModalResult() == 0)
            form->Button2()->click();
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(typed, QStringLiteral("Sklad"));
    delete guard.data();
}

TEST_F(DialogFormsTest, DialogButtonsAndEscape)
{
    auto* dialog = Create<TrpsDialogForm>(QStringLiteral("TZkoDlgVyber"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Button1()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog->Button2()->text(), QStringLiteral("Sto&rno"));
    const QPointer<TrpsDialogForm> guard(dialog);
    // The zero timer fires once ShowModal runs its event loop. With the dialog as context, the
    // call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // Freed once the event that closed it is over.
    EXPECT_TRUE(kis::test::WaitUntilGone(guard));
}

// Opens the configuration of the owner's class through the owner's class creator.
void OpenConfig(TrpsForm& owner, int& closedWith)
{
    TrpsClassCreator& creator = owner.ClassCreator();
    // The result is written through a reference when the window closes, which is after this
    // function returns, so the caller's variable must live until then.
    creator.OnCloseModal = [&closedWith](int result, TVarList&, TVarList&) { closedWith = result; };
    EXPECT_TRUE(creator.SetClassName(QStringLiteral("TZkoConfig"), false));
    creator.InternalParameters().PutValue(QLatin1String(csCallFormClassName),
                                          QStringLiteral("TZkoGridZaznamy"));
    creator.InternalParameters().PutValue(QLatin1String(csCallFormCaption), QStringLiteral("Záznamy"));
    // -1 stands for "not closed yet". It is set before the window opens, so that a result from an
    // earlier round cannot be taken for this one.
    closedWith = -1;
    creator.CreateClassAndShowModal();
}

TEST_F(DialogFormsTest, ConfigurationAsksBeforeItDropsChanges)
{
    const QString key = QStringLiteral("Forms.TZkoGridZaznamy.Zkouska.Sloupce");
    env.Store(key, QStringLiteral("ID;NAZEV"));
    auto* owner = CreateComponent<TOwnerForm>(nullptr);
    owner->ShowForm();
    int closedWith = -1;
    // The call returns with the configuration still open, and the window is then picked up as the
    // active subwindow. Each round needs a new pointer, since the previous window has closed.
    const auto open = [&]() -> TrpsConfigForm* {
        OpenConfig(*owner, closedWith);
        return qobject_cast<TrpsConfigForm*>(main.area->activeSubWindow()->widget());
    };
    const auto closeBy = [&](TrpsConfigForm* config) {
        config->Button2()->click();
        QCoreApplication::processEvents();
    };

    TrpsConfigForm* config = open();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->windowTitle(), QStringLiteral(" Konfigurace formuláře \"Záznamy\""));
    EXPECT_EQ(config->pnlTitle()->text(), QStringLiteral("  Sloupce"));
    EXPECT_EQ(Columns(config)->text(), QStringLiteral("ID;NAZEV"));
    EXPECT_FALSE(config->Modified());
    EXPECT_FALSE(config->actOK()->isEnabled());
    EXPECT_FALSE(config->PC()->tabBar()->isVisible());
    EXPECT_TRUE(config->NavBar()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(config->NavBar()->topLevelItem(1)->isExpanded());
    // The owner is locked as long as its configuration is open; the end of the test checks that
    // the lock is released.
    EXPECT_TRUE(owner->Locked());
    config->MDISubWindow()->resize(560, 420);
    EXPECT_TRUE(kis::test::SaveArtifact(*config->MDISubWindow(), QStringLiteral("rps-config-form.png")));
    // Choosing a section shows its page.
    config->NavBar()->setCurrentItem(config->NavBar()->topLevelItem(0)->child(1));
    // Setting the current item does not emit itemClicked, so the signal that a mouse click would
    // send is emitted by hand.
    emit config->NavBar()->itemClicked(config->NavBar()->topLevelItem(0)->child(1), 0);
    EXPECT_EQ(config->PC()->currentIndex(), 1);
    EXPECT_EQ(config->pnlTitle()->text(), QStringLiteral("  Pohledy"));

    // Unchanged: it closes without a question.
    closeBy(config);
    EXPECT_TRUE(WaitFor([&] { return closedWith == mrCancel; }));

    // Changed: Cancel keeps it open, No closes it without writing.
    config = open();
    Columns(config)->setText(QStringLiteral("ID"));
    EXPECT_TRUE(config->actOK()->isEnabled());
    // The answer must be waiting before the click, because the question opens while the click is
    // being handled.
    WhenModal([](QWidget* box) { kis::test::Press(box, "Cancel"); });
    closeBy(config);
    EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    // Leaves time for a late close to arrive; without the wait, the check for -1 could pass too
    // early.
    QTest::qWait(120);
    EXPECT_EQ(closedWith, -1);
    WhenModal([](QWidget* box) { kis::test::Press(box, "No"); });
    closeBy(config);
    EXPECT_TRUE(WaitFor([&] { return closedWith == mrCancel; }));
    EXPECT_EQ(env.Stored(key), Variant("ID;NAZEV"));

    // Yes writes and closes; OK writes at once.
    config = open();
    Columns(config)->setText(QStringLiteral("NAZEV"));
    WhenModal([](QWidget* box) { kis::test::Press(box, "Yes"); });
    closeBy(config);
    EXPECT_TRUE(WaitFor([&] { return closedWith != -1; }));
    EXPECT_EQ(env.Stored(key), Variant("NAZEV"));
    config = open();
    // A newly opened window shows the value just written, so the text comes from the store and not
    // from the earlier window.
    EXPECT_EQ(Columns(config)->text(), QStringLiteral("NAZEV"));
    Columns(config)->setText(QStringLiteral("ID;NAZEV;POPIS"));
    config->Button1()->click();
    EXPECT_TRUE(WaitFor([&] { return closedWith == mrOk; }));
    EXPECT_EQ(env.Stored(key), Variant("ID;NAZEV;POPIS"));
    EXPECT_FALSE(owner->Locked());
}

// The class name is passed but the caption is left out: the user gets one message naming the
// missing parameter, and the window goes away by itself.
TEST_F(DialogFormsTest, ConfigurationWithoutItsParametersCloses)
{
    auto* owner = CreateComponent<TOwnerForm>(nullptr);
    TrpsClassCreator& configs = owner->ClassCreator();
    ASSERT_TRUE(configs.SetClassName(QStringLiteral("TZkoConfig"), false));
    configs.InternalParameters().PutValue(QLatin1String(csCallFormClassName),
                                          QStringLiteral("TZkoGridZaznamy"));
    const QPointer<QObject> config = configs.CreateClass();
    EXPECT_EQ(env.shown.texts, QStringList{QStringLiteral("Chybí očekávaný parametr \"CALLFORMCAPTION\"!")});
    EXPECT_TRUE(kis::test::WaitUntilGone(config));
    delete owner;
}

TEST_F(DialogFormsTest, FrameKeepsItsSettingsPerReportAndWritesThemWhenTheWindowCloses)
{
    struct Case
    {
        // No value means that the parameter is not passed at all, unlike a null that is passed.
        // Both must lead to the domain without a report name.
        std::optional<Variant> report;
        QString domain;
    };
    const Case cases[] = {
        {Variant("Přehled hovorů"), QStringLiteral("Frames.TZkoFraParametry.Přehled hovorů")},
        {Variant::Null(), QStringLiteral("Frames.TZkoFraParametry")},
        {std::nullopt, QStringLiteral("Frames.TZkoFraParametry")},
    };
    for (const Case& c : cases) {
        auto* owner = CreateComponent<TOwnerForm>(nullptr);
        owner->ShowForm();
        TrpsClassCreator& frames = owner->ClassCreator();
        frames.SetClassOwner(owner->ClientArea());
        ASSERT_TRUE(frames.SetClassName(QStringLiteral("TZkoFraParametry"), false));
        if (c.report)
            frames.InternalParameters().PutValue(QStringLiteral("ReportName"), *c.report);
        auto* frame = qobject_cast<TrpsFrame*>(frames.CreateClass());
        ASSERT_NE(frame, nullptr);
        // The class owner is the client area inside the window, yet the calling form is still the
        // window itself.
        EXPECT_EQ(frame->ClassCreator().CallForm(), owner);
        // Nothing saves the text explicitly; closing the owner has to write it. With a report the
        // key becomes "Frames.TZkoFraParametry.Přehled hovorů.Hodnota".
        frame->findChild<QLineEdit*>(QStringLiteral("edHodnota"))->setText(QStringLiteral("31.12.2024"));
        const QPointer<TOwnerForm> guard(owner);
        owner->Close();
        EXPECT_TRUE(kis::test::WaitUntilGone(guard));
        EXPECT_EQ(env.Stored(c.domain + QStringLiteral(".Hodnota")), Variant("31.12.2024"))
            << c.domain.toStdString();
        // The last two cases share one key. Without this reset, the third would pass on the value
        // left by the second.
        env.Store(c.domain + QStringLiteral(".Hodnota"), QString());
    }
}

} // namespace
