#include "GloRoadFixture.h"

#include "RoadMachine.h"

#include "MainWindow.h"

#include "repository/editors/rps_EditForm.h"

#include "ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

namespace kis::test {

namespace {

// The machine these roads run on.
const bool machine = UseRoadMachine(KIS_ROAD_SCREEN);

// The keys of a text, Czech letters too (which have no key of their own here).
void Keys(QWidget* target, const QString& text)
{
    for (const QChar letter : text) {
        if (letter.unicode() > 32 && letter.unicode() < 127) {
            QTest::keyClick(target, letter.toLatin1());
        } else if (letter == u' ') {
            QTest::keyClick(target, Qt::Key_Space);
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(target, &release);
        }
    }
}

// Where a click lands: the text part of an edit (not its calendar button), the box of a check box.
QPoint ClickPoint(const QWidget* control)
{
    return {std::min(12, control->width() / 2), control->height() / 2};
}

} // namespace

GloRoadFixture::GloRoadFixture() : GloWindowsFixture(QStringLiteral("NOVAK")) {}

GloRoadFixture::~GloRoadFixture() = default;

void GloRoadFixture::SetUp()
{
    GloWindowsFixture::SetUp();
    if (HasFatalFailure())
        return;
    mainWindow = std::make_unique<TfrmMain>(*centre);
    mainWindow->showMaximized();
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
}

void GloRoadFixture::TearDown()
{
    for (const QPointer<TrpsForm>& form : forms)
        delete form.data();
    forms.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mainWindow.reset();
    GloWindowsFixture::TearDown();
}

QWidget* GloRoadFixture::OpenFromMenu(const QString& className)
{
    mainWindow->BuildModuleMenus();
    QAction* item = nullptr;
    QStringList items;
    for (QAction* action : mainWindow->findChildren<QAction*>()) {
        items << action->objectName();
        if (action->objectName().compare(QStringLiteral("act") + className, Qt::CaseInsensitive) == 0)
            item = action;
    }
    EXPECT_NE(item, nullptr) << className.toStdString() << " " << items.join(u' ').toStdString();
    if (!item)
        return nullptr;
    item->trigger();
    QWidget* opened = Front();
    if (auto* form = qobject_cast<TrpsForm*>(opened))
        forms << form;
    return opened;
}

QWidget* GloRoadFixture::Front() const
{
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = mainWindow->MdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

TrpsEditForm* GloRoadFixture::OpenNew(const QString& className, const QString& callClassName)
{
    TrpsEditForm* editor = OpenEditor(className, emNew, {}, callClassName);
    QCoreApplication::processEvents();
    return editor;
}

TrpsEditForm* GloRoadFixture::OpenRecord(const QString& className, const Variant& id,
                                         const QString& callClassName)
{
    TrpsEditForm* editor = OpenEditor(className, emOpen, id, callClassName);
    QCoreApplication::processEvents();
    return editor;
}

QWidget* GloRoadFixture::Focused()
{
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, nullptr);
    return focused;
}

void GloRoadFixture::ClickInto(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    QWidget* target = control;
    if (auto* lookup = qobject_cast<ui::LookupCombo*>(control))
        target = lookup->Combo();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        target = spin->findChild<QLineEdit*>();
    // A click brings its window to the front, as after a message box has closed.
    if (!target->window()->isActiveWindow()) {
        target->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(target->window()));
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, ClickPoint(target));
    QCoreApplication::processEvents();
}

void GloRoadFixture::Press(const QKeySequence& keys)
{
    const QKeyCombination key = keys[0];
    QWidget* target = Focused();
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    // Qt Test lets go of Ctrl in an event that still says Ctrl is down; the user's hand is off the
    // keys afterwards (a window opened with Ctrl down keeps its designed place).
    if (key.keyboardModifiers() != Qt::NoModifier) {
        QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        QTest::keyRelease(receiver, Qt::Key_Control);
    }
    QCoreApplication::processEvents();
}

void GloRoadFixture::TypeOver(const QString& text)
{
    QWidget* target = Focused();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    Keys(target, text);
    QCoreApplication::processEvents();
}

void GloRoadFixture::Fill(QWidget& window, const std::vector<Typed>& fields)
{
    bool byTab = true;
    for (const Typed& field : fields) {
        const bool last = &field == &fields.back();
        auto* control = window.findChild<QWidget*>(QLatin1String(field.Control));
        ASSERT_NE(control, nullptr) << field.Control;
        ClickInto(control);
        if (qobject_cast<QCheckBox*>(control))
            continue; // the click itself checked or cleared it
        if (auto* lookup = qobject_cast<ui::LookupCombo*>(control)) {
            // The click opened the list: the first letters find the item, Enter takes it.
            QComboBox* combo = lookup->Combo();
            ASSERT_TRUE(combo->view()->isVisible()) << field.Control;
            Keys(combo->view(), field.Text);
            QTest::keyClick(combo->view(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_FALSE(combo->view()->isVisible()) << field.Control;
            if (!last) {
                Press(QKeySequence(Qt::Key_Tab));
                EXPECT_FALSE(combo->hasFocus()) << field.Control;
            }
            continue;
        }
        TypeOver(field.Text);
        const auto* memo = qobject_cast<QPlainTextEdit*>(control);
        if (last || (memo && !memo->tabChangesFocus()))
            continue; // the user saves from the last field, and leaves a memo with the mouse
        QWidget* left = Focused();
        Press(QKeySequence(byTab || memo ? Qt::Key_Tab : Qt::Key_Return));
        EXPECT_NE(QApplication::focusWidget(), left) << field.Control << " kept the focus";
        byTab = !byTab;
    }
}

QString GloRoadFixture::Stored(const QString& sql)
{
    const Variant value = DemoValue(sql);
    return value.IsEmptyOrNull() ? QString() : value.AsString();
}

} // namespace kis::test
