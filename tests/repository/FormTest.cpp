/*
 * Exercises the base window class with a form of ordinary Qt fields: Enter as a step to the next
 * field, the information box, deferred calls, the look given to fields, rights, and closing when a
 * parameter is missing. The fixture creates the form through CreateComponent against a fake
 * centre, then shows and activates it so that fields can hold the focus. The order in which the
 * form receives its fields matters, because the Enter test follows it as the tab order. Tests that
 * need another life cycle create a second form of their own.
 */
#include "../appframe/FakeCentre.h"
#include "RepositoryTestSupport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_Form.h"

#include "appframe/runtime/ac_Component.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kis::test::FakeCentre;
using kis::test::WaitFor;
using kis::test::WhenModal;

namespace {

// A small window with the fields the key and look tests need.
class TFieldsForm : public TrpsForm
{
public:
    explicit TFieldsForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                         const TVarList* internalParameters = nullptr)
        : TrpsForm(owner, parameters, internalParameters)
    {
        auto* layout = new QVBoxLayout(this);
        // The braced list is evaluated from left to right, and adding a field to the layout makes
        // it a child of the form. This gives the tab order edName, mmNote, cbKind, edCount,
        // edAmount, btnOk, edLast, followed by the boxes created below.
        for (QWidget* field : std::initializer_list<QWidget*>{edName = new QLineEdit,
                              mmNote = new QPlainTextEdit, cbKind = new QComboBox, edCount = new QSpinBox,
                              edAmount = new QDoubleSpinBox, btnOk = new QPushButton, edLast = new QLineEdit})
            layout->addWidget(field);
        cbKind->addItems({QStringLiteral("jeden"), QStringLiteral("dva")});
        // A maximum of 0 is expected to be lifted to the largest int during creation, while the 50
        // of the next field must survive. LookOfTheFields checks both.
        edCount->setMaximum(0);
        edAmount->setMaximum(50);
        chChecked = new QCheckBox(this);
        // This caption is expected to be replaced by "Ano"; "Nepravda" and "Yes" below must be
        // kept as they are.
        chChecked->setProperty("DisplayChecked", QStringLiteral("TRUE"));
        chChecked->setProperty("DisplayUnChecked", QStringLiteral("Nepravda"));
        chYes = new QCheckBox(this);
        chYes->setProperty("DisplayChecked", QStringLiteral("Yes"));
        rbChoice = new QRadioButton(this);
        // POVINNY must be present and true to install the hook. The hook asks for EDITMODE, which
        // no test passes, so such a form closes itself.
        if (const TVariable* required = InternalParameters().FindVariable(QStringLiteral("POVINNY"));
            required && required->Value().AsBool())
            OnBeforeInit = [this](QObject*) { ExpectedParamNotExist(QStringLiteral("EDITMODE")); };
    }

    QLineEdit* edName;
    QPlainTextEdit* mmNote;
    QComboBox* cbKind;
    QSpinBox* edCount;
    QDoubleSpinBox* edAmount;
    QPushButton* btnOk;
    QLineEdit* edLast;
    QCheckBox* chChecked;
    QCheckBox* chYes;
    QRadioButton* rbChoice;
    // Tells whether initialisation ran: 1 after a normal creation, 0 when the form was stopped
    // before it.
    int built = 0;

protected:
    void BuildUserInterface() override { ++built; }
};

class FormTest : public ::testing::Test
{
protected:
    FormTest()
    {
        // A false value leaves the hook out, so the fixture's form is created normally and reports
        // no error.
        TVarList internal;
        internal.PutValue(QStringLiteral("POVINNY"), false);
        form = CreateComponent<TFieldsForm>(nullptr, nullptr, &internal);
        form->show();
        form->activateWindow();
        // QApplication::focusWidget() gives a widget only while its window is the active one, so
        // the tests depend on this.
        QApplication::setActiveWindow(form);
    }
    // The form is deleted in the destructor's body, before the members are destroyed, so the
    // centre still exists while it goes.
    ~FormTest() override { delete form; }

    void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
    }

    FakeCentre centre;
    TFieldsForm* form;
};

TEST_F(FormTest, EnterMovesToTheNextFieldButNotOutOfATextOrAPushButton)
{
    EXPECT_EQ(form->built, 1);
    Press(form->edName, Qt::Key_Return);
    // The memo takes Enter as a line break.
    EXPECT_EQ(QApplication::focusWidget(), form->mmNote);
    Press(form->mmNote, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->mmNote);
    EXPECT_EQ(form->mmNote->toPlainText(), QStringLiteral("\n"));
    // The memo keeps Enter, so the test sets the focus on the combo box itself before going on.
    Press(form->cbKind, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form->edCount);
    // A button presses itself.
    int pressed = 0;
    QObject::connect(form->btnOk, &QPushButton::clicked, [&pressed] { ++pressed; });
    form->btnOk->setAutoDefault(true);
    Press(form->btnOk, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->btnOk);
    // A check box and a radio button move on like edits, and keep their state.
    Press(form->chChecked, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->chYes);
    Press(form->chYes, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form->rbChoice);
    Press(form->rbChoice, Qt::Key_Return);
    // The radio button was the last field created, so the test checks just that the focus leaves
    // it and not where it lands.
    EXPECT_NE(QApplication::focusWidget(), form->rbChoice);
    EXPECT_FALSE(form->chChecked->isChecked());
    EXPECT_FALSE(form->rbChoice->isChecked());
    // With a modifier Enter is the field's own.
    Press(form->edName, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->edName);
    EXPECT_TRUE(form->CanSetNextControl(form->edName));
    EXPECT_FALSE(form->CanSetNextControl(nullptr));
}

TEST_F(FormTest, ShiftCtrlF1ShowsTheFormInformation)
{
    form->setObjectName(QStringLiteral("frmPole"));
    // TFieldsForm has no Q_OBJECT macro, so its meta-object is the one of TrpsForm, and that is
    // the class name reported. The lines are separated by \r here, while the box shows them with
    // \n.
    EXPECT_EQ(form->GetFormInformation(),
              QStringLiteral("Form name: frmPole\rClass name: TrpsForm\rWidth: %1\rHeight: %2")
                  .arg(form->width())
                  .arg(form->height()));
    QString shown;
    WhenModal([&shown](QWidget* box) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("lblMessage")))
            shown = label->text();
        // The text is also looked for by its content, so the test does not depend on the label's
        // object name.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text().contains(QLatin1String("Form name")))
                shown = label->text();
        kis::test::Press(box, "OK");
    });
    Press(form->edName, Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Form name: frmPole\nClass name: "))) << shown.toStdString();
}

TEST_F(FormTest, LaterRunsAfterTheCurrentEventAndNeverAfterTheForm)
{
    QStringList steps;
    form->Later([&steps] { steps << QStringLiteral("později"); });
    // Added directly, and still first in the list, because the function given to Later waits for
    // the event loop.
    steps << QStringLiteral("teď");
    EXPECT_TRUE(WaitFor([&steps] { return steps.size() == 2; }));
    EXPECT_EQ(steps, (QStringList{"teď", "později"}));

    auto* other = CreateComponent<TFieldsForm>(nullptr);
    bool ran = false;
    other->Later([&ran] { ran = true; });
    delete other;
    // Gives the pending call its chance to run; it must have been dropped along with the deleted
    // form.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);

    // The form's after-show event comes after the show.
    int afterShow = 0;
    auto* shown = CreateComponent<TFieldsForm>(nullptr);
    shown->OnAfterShow = [&afterShow](QObject*) { ++afterShow; };
    shown->show();
    // The handler must not run inside show() itself but from an event handled later.
    EXPECT_EQ(afterShow, 0);
    EXPECT_TRUE(WaitFor([&afterShow] { return afterShow == 1; }));
    delete shown;
}

TEST_F(FormTest, LookOfTheFields)
{
    EXPECT_EQ(form->edCount->maximum(), 2147483647);
    EXPECT_EQ(form->edAmount->maximum(), 50);
    EXPECT_TRUE(form->edAmount->isGroupSeparatorShown());
    EXPECT_EQ(form->chChecked->property("DisplayChecked").toString(), QStringLiteral("Ano"));
    EXPECT_EQ(form->chChecked->property("DisplayUnChecked").toString(), QStringLiteral("Nepravda"));
    EXPECT_EQ(form->chYes->property("DisplayChecked").toString(), QStringLiteral("Yes"));
    auto* date = new QDateEdit(form);
    // The date field was added after the form had been set up, so the look has to be applied again
    // by hand. Qt leaves the calendar popup off by default.
    form->HackComponents(form);
    EXPECT_TRUE(date->calendarPopup());

    QList<QObject*> boxes;
    // The return value is the number found, and the list holds the boxes in the order of their
    // creation. Without a type nothing is found.
    EXPECT_EQ(form->GetCompsByType(&QCheckBox::staticMetaObject, &boxes), 2);
    EXPECT_EQ(boxes, (QList<QObject*>{form->chChecked, form->chYes}));
    EXPECT_EQ(form->GetCompsByType(nullptr, &boxes), 0);
}

TEST_F(FormTest, WithoutFormInformationNoRightIsGranted)
{
    EXPECT_FALSE(form->RightOpen());
    EXPECT_FALSE(form->RightEdit());
    EXPECT_FALSE(form->RightDelete());
    EXPECT_EQ(form->FormInfo(), nullptr);
    EXPECT_EQ(form->UserSettings(), nullptr);
    // Even without form information the creator knows its form.
    EXPECT_EQ(form->ClassCreator().CallForm(), form);
}

TEST_F(FormTest, MissingParameterClosesTheForm)
{
    TVarList internal;
    internal.PutValue(QStringLiteral("POVINNY"), true);
    // The hook runs inside CreateComponent, so the error is already recorded when it returns. The
    // deletion comes later, which is why the form can still be examined before the wait.
    const QPointer<TFieldsForm> closing = CreateComponent<TFieldsForm>(nullptr, nullptr, &internal);
    EXPECT_EQ(centre.ErrorMessages,
              QStringList{QStringLiteral("Text of messages.errors.expected_param_not_found EDITMODE")});
    // Its initialisation did not run.
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->built, 0);
    EXPECT_TRUE(kis::test::WaitUntilGone(closing));
}

} // namespace
