/*
 * Checks that a window's placement, show state and tool bar layout are stored when it closes and
 * taken back when it opens again, and when they are refused, deleted or left alone. The fixture
 * opens a small list window through CreateComponent and closes it by waiting until the object is
 * gone; the tests then read the stored rows, or write rows before opening. A main window has to
 * exist before a form is opened, because the form's sub-window is placed inside it. The stored
 * rows belong to the fixture, so they outlive the windows made within one test.
 */
#include "RepositoryTestSupport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_MenuForm.h"

#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Component.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::WhenModal;

// A list window as the modules make them; with ExtraButton its tool bar has one button more.
class TPlacedForm : public TrpsMenuForm
{
    Q_OBJECT
public:
    explicit TPlacedForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                         const TVarList* internalParameters = nullptr)
        : TrpsMenuForm(owner, parameters, internalParameters),
          actNovy(new QAction(QStringLiteral("&Nový"), this)),
          actExport(new QAction(QStringLiteral("&Export"), this))
    {
        actNovy->setObjectName(QStringLiteral("actNovy"));
        actExport->setObjectName(QStringLiteral("actExport"));
        resize(420, 300);
        auto* layout = new QVBoxLayout(ClientArea());
        layout->addWidget(new QLabel(QStringLiteral("Záznamy"), ClientArea()));
        // The presence of ZAVRIT decides, not its value. The constructor merely installs the hook;
        // it has to run before CreateComponent returns, because Open asks CloseForm() right after
        // that.
        if (const TVariable* close = InternalParameters().FindVariable(QStringLiteral("ZAVRIT")); close)
            OnBeforeInit = [this](QObject*) { SetCloseForm(true); };
    }

    // BuildToolbars reads this while a window is being opened, so a test has to set it before
    // calling Open. Being static, it outlives the window and would reach the next test if it were
    // not put back.
    static inline bool ExtraButton = false;
    QAction* actNovy;
    QAction* actExport;

protected:
    void BuildToolbars() override
    {
        // BarLayoutSavedWithOneActionMoreIsRefused finds the QToolBar by this text as its object
        // name, so both must stay the same.
        CreateToolBar(QStringLiteral("Nástroje"), dsTop, 0, -1, false, true);
        CreateToolBarButton(actNovy, QStringLiteral("Nástroje"), -1, false);
        if (ExtraButton)
            CreateToolBarButton(actExport, QStringLiteral("Nástroje"), -1, true);
    }
};

namespace {

// Stored keys are this prefix plus a name such as FormSettings.NormPos or BarSettings. It contains
// the class name of the window, so renaming TPlacedForm means changing it here too.
const QString Domain = QStringLiteral("Forms.TPlacedForm.");

class FormSettingsTest : public ::testing::Test
{
protected:
    // Runs even when a test ends early, so the switch cannot leak into the next one.
    ~FormSettingsTest() override { TPlacedForm::ExtraButton = false; }

    TPlacedForm* Open(const TVarList* internal = nullptr)
    {
        auto* form = CreateComponent<TPlacedForm>(nullptr, nullptr, internal);
        // A window that asked to be closed during its creation is not shown; it is left to go away
        // by itself.
        if (!form->CloseForm())
            form->ShowForm();
        QCoreApplication::processEvents();
        return form;
    }
    void Close(TPlacedForm* form)
    {
        // The guarded pointer is taken before Close(), since the form may be deleted as a result;
        // it turns null at that moment, and that is what the wait looks for.
        const QPointer<TPlacedForm> closing(form);
        form->Close();
        EXPECT_TRUE(kis::test::WaitUntilGone(closing));
    }

    kis::test::CentreWithSettings env;
};

TEST_F(FormSettingsTest, PlacementComesBackAfterARestartOnASmallerScreen)
{
    {
        // The inner block ends the first run: the main window is destroyed with it, while env
        // keeps the stored values for the next one.
        kis::test::MainWindow main({1200, 800});
        TPlacedForm* form = Open();
        form->MDISubWindow()->setGeometry(600, 400, 420, 300);
        Close(form);
    }
    // The four numbers are left, top, right and bottom, not a size: 600 + 420 = 1020 and 400 + 300
    // = 700.
    EXPECT_EQ(env.Stored(Domain + QStringLiteral("FormSettings.NormPos")), Variant("600,400,1020,700"));
    EXPECT_EQ(env.Stored(Domain + QStringLiteral("FormSettings.ShowCmd")), Variant("1"));
    EXPECT_EQ(env.Stored(Domain + QStringLiteral("FormSettings.Flags")), Variant("0"));

    // The same size, moved into the smaller area; the user gets his window whole.
    {
        kis::test::MainWindow main({1200, 800});
        TPlacedForm* form = Open();
        EXPECT_EQ(form->MDISubWindow()->geometry(), QRect(600, 400, 420, 300));
        Close(form);
    }
    kis::test::MainWindow small({640, 480});
    TPlacedForm* form = Open();
    const QRect area = small.area->viewport()->rect();
    const QRect placed = form->MDISubWindow()->geometry();
    // A window of 420 by 300 fits into the smaller area, so it must be moved and not shrunk.
    EXPECT_EQ(placed.size(), QSize(420, 300));
    EXPECT_TRUE(area.contains(placed))
        << placed.x() << ',' << placed.y() << " in " << area.width() << 'x' << area.height();
    // It moves no further than needed, so it ends flush with the right and bottom edges. In a
    // viewport of the full 640 by 480 its corner would be at 220,180.
    EXPECT_EQ(placed.right(), area.right());
    EXPECT_EQ(placed.bottom(), area.bottom());
    Close(form);
}

TEST_F(FormSettingsTest, StoredPlacementsAndShowCommands)
{
    struct Case
    {
        const char* normPos;
        const char* showCmd;
        QRect geometry; // empty: left as the window was made
        Qt::WindowStates state;
    };
    // Sizes are differences of the edges: 10,20,400,300 gives 390 by 280. The second row shows
    // that blanks separate as well as commas, and that one unreadable number spoils its own
    // dimension alone: the height is still 300 - 20 = 280.
    const Case cases[] = {
        {"10,20,400,300", "1", QRect(10, 20, 390, 280), Qt::WindowNoState},
        {"10 20 x 300", "1", QRect(10, 20, 0, 280), Qt::WindowNoState}, // a bad word: the current width
        {"100,0,100,0", "7", QRect(), Qt::WindowMinimized},
        {"30,40,330,240", "3", QRect(30, 40, 300, 200), Qt::WindowMaximized},
    };
    kis::test::MainWindow main({1000, 700});
    for (const Case& c : cases) {
        env.Store(Domain + QStringLiteral("FormSettings.NormPos"), QLatin1String(c.normPos));
        env.Store(Domain + QStringLiteral("FormSettings.ShowCmd"), QLatin1String(c.showCmd));
        TPlacedForm* form = Open();
        QMdiSubWindow* sub = form->MDISubWindow();
        // The mask drops other state flags, such as the one for the active window, which would
        // break the comparison.
        EXPECT_EQ(sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.state) << c.normPos;
        if (c.state == Qt::WindowNoState) {
            EXPECT_EQ(sub->geometry().topLeft(), c.geometry.topLeft()) << c.normPos;
            EXPECT_EQ(sub->geometry().height(), c.geometry.height()) << c.normPos;
            // A width of 0 in the table means that the width is not compared.
            if (c.geometry.width() > 0) {
                EXPECT_EQ(sub->geometry().width(), c.geometry.width()) << c.normPos;
            }
        }
        Close(form);
        // Cleared after each case, so that a maximized state remembered by the centre cannot
        // decide how the next window opens.
        env.centre->SetIsMDIMaximized(false);
    }
    // Unreadable stored text is passed over without a message to the user.
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'\n').toStdString();
}

TEST_F(FormSettingsTest, FirstOpeningIsCentredInTheMainWindowsClientArea)
{
    kis::test::MainWindow main({1000, 700});
    main.window.setProperty("ClientHeightDiff", 100);
    main.window.setProperty("ClientWidthDiff", 20);
    TPlacedForm* form = Open();
    const QSize size = form->MDISubWindow()->size();
    // The two differences are taken off the main window's size before halving. A sub-window of 420
    // by 300 would stand at (1000 - 420 - 20) / 2 = 280 and (700 - 100 - 300) / 2 = 150.
    EXPECT_EQ(form->MDISubWindow()->pos(),
              QPoint((1000 - size.width() - 20) / 2, (700 - 100 - size.height()) / 2));
    Close(form);
}

TEST_F(FormSettingsTest, BaseSettingDeletesEverythingStoredWhenTheWindowCloses)
{
    kis::test::MainWindow main;
    TPlacedForm* form = Open();
    Close(form);
    // Without rows to begin with, their absence at the end would prove nothing.
    ASSERT_TRUE(env.HasRow(Domain + QStringLiteral("FormSettings.NormPos")));
    ASSERT_TRUE(env.HasRow(Domain + QStringLiteral("BarSettings")));

    // Declined: everything stays and is saved again.
    form = Open();
    // The answer is arranged before the action is triggered, because the trigger does not return
    // while the question is open.
    WhenModal([](QWidget* box) { kis::test::Press(box, "No"); });
    form->actBaseSetting()->trigger();
    Close(form);
    EXPECT_FALSE(env.Stored(Domain + QStringLiteral("FormSettings.NormPos")).IsNull());

    form = Open();
    WhenModal([](QWidget* box) { kis::test::Press(box, "Yes"); });
    form->actBaseSetting()->trigger();
    // Nothing changes until the window closes.
    EXPECT_FALSE(env.Stored(Domain + QStringLiteral("FormSettings.NormPos")).IsNull());
    // Closing normally saves the settings, so this also shows that the deleted rows are not
    // written again.
    Close(form);
    for (const char* key :
         {"FormSettings.NormPos", "FormSettings.ShowCmd", "FormSettings.Flags", "BarSettings"})
        EXPECT_FALSE(env.HasRow(Domain + QLatin1String(key))) << key;
}

TEST_F(FormSettingsTest, WindowClosedBeforeItsInitialisationKeepsTheStoredSettings)
{
    env.Store(Domain + QStringLiteral("FormSettings.NormPos"), QStringLiteral("10,20,400,300"));
    kis::test::MainWindow main;
    TVarList internal;
    internal.PutValue(QStringLiteral("ZAVRIT"), true);
    const QPointer<TPlacedForm> form = Open(&internal);
    EXPECT_TRUE(kis::test::WaitUntilGone(form));
    EXPECT_EQ(env.Stored(Domain + QStringLiteral("FormSettings.NormPos")), Variant("10,20,400,300"));
    // An ordinary close would have written ShowCmd as well. Its absence shows that nothing was
    // saved, and not just that the same position was written back.
    EXPECT_TRUE(env.Stored(Domain + QStringLiteral("FormSettings.ShowCmd")).IsNull());
}

TEST_F(FormSettingsTest, BarLayoutSavedWithOneActionMoreIsRefused)
{
    kis::test::MainWindow main;
    const auto toolsArea = [](TPlacedForm* form) {
        auto* bar = form->findChild<QToolBar*>(QStringLiteral("Nástroje"));
        return form->BarManager()->Host().toolBarArea(bar);
    };
    const auto moveTools = [](TPlacedForm* form) {
        auto* bar = form->findChild<QToolBar*>(QStringLiteral("Nástroje"));
        form->BarManager()->Host().addToolBar(Qt::BottomToolBarArea, bar);
    };

    // Saved by a program version with one button more: this one does not take it.
    TPlacedForm::ExtraButton = true;
    TPlacedForm* form = Open();
    // The bar is moved away from the top, where BuildToolbars puts it, so that a layout wrongly
    // taken over would show in its area.
    moveTools(form);
    Close(form);
    TPlacedForm::ExtraButton = false;
    form = Open();
    EXPECT_EQ(toolsArea(form), Qt::TopToolBarArea);
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'\n').toStdString();

    // Saved by the same structure: taken back.
    moveTools(form);
    // This close stores the layout again, now with one button, so the next window has the same
    // structure and accepts it.
    Close(form);
    form = Open();
    EXPECT_EQ(toolsArea(form), Qt::BottomToolBarArea);
    Close(form);
    EXPECT_FALSE(env.Stored(Domain + QStringLiteral("FormSettings.NormPos")).IsNull());
}

TEST_F(FormSettingsTest, AModuleRunOnItsOwnGrantsEveryRight)
{
    kis::test::MainWindow main;
    // Set before the window is opened, so that its rights are worked out with the module already
    // on its own.
    env.centre->SetTestModul(true);
    TPlacedForm* form = Open();
    EXPECT_TRUE(form->RightOpen());
    EXPECT_TRUE(form->RightEdit());
    EXPECT_TRUE(form->RightDelete());
    EXPECT_EQ(form->ClassCreator().ClassOwner(), &main.window);
    Close(form);
}

} // namespace

#include "FormSettingsTest.moc"
