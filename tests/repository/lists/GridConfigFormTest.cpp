/*
 * Opens the grid options dialog in a test main window and compares its check boxes with the stored
 * settings, in both directions. A test stores a value, opens the dialog through the class creator
 * of an owner window, clicks, then reads the store again. The modal result arrives through the
 * creator's callback in closedWith, so events are processed after the closing click and before the
 * checks.
 */
#include "../RepositoryTestSupport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_MenuForm.h"
#include "repository/lists/rps_GridConfigForm.h"

#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString Domain = QStringLiteral("Forms.TGridFaktury.");

// The list window whose options the dialog edits.
class TGridFaktury : public TrpsMenuForm
{
public:
    using TrpsMenuForm::TrpsMenuForm;
};

class GridConfigFormTest : public ::testing::Test
{
protected:
    // The body runs before the members go, so the owner window is deleted while main and env still
    // exist. If Open was not called, the pointer is null and the delete does nothing.
    ~GridConfigFormTest() override { delete owner; }

    // Opened as a list window opens it, through its class creator.
    TrpsGridConfigForm* Open()
    {
        if (!owner) {
            owner = CreateComponent<TGridFaktury>(nullptr);
            owner->ShowForm();
        }
        TrpsClassCreator& creator = owner->ClassCreator();
        creator.OnCloseModal = [this](int result, TVarList&, TVarList&) { closedWith = result; };
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TrpsGridConfigForm"), false));
        creator.InternalParameters().PutValue(QLatin1String(csCallFormClassName),
                                              QStringLiteral("TGridFaktury"));
        creator.InternalParameters().PutValue(QLatin1String(csCallFormCaption), QStringLiteral("Faktury"));
        creator.CreateClassAndShowModal();
        // The call returns with the dialog open as a subwindow, so the test can click in it. A
        // null result means that no dialog of this class became active.
        QMdiSubWindow* sub = main.area->activeSubWindow();
        return sub ? qobject_cast<TrpsGridConfigForm*>(sub->widget()) : nullptr;
    }

    kis::test::CentreWithSettings env;
    kis::test::MainWindow main;
    QPointer<TGridFaktury> owner;
    int closedWith = -1;
};

TEST_F(GridConfigFormTest, StoredOptionsShowUnmodifiedAndOkWritesThem)
{
    env.Store(Domain + "AutoAlignColumns", QStringLiteral("True"));
    TrpsGridConfigForm* config = Open();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->cbAutoAlignColumns()->isChecked());
    EXPECT_FALSE(config->cbCopyFieldCaptions()->isChecked());
    EXPECT_FALSE(config->Modified());
    EXPECT_FALSE(config->Button1()->isEnabled());
    EXPECT_EQ(config->PC()->currentWidget(), config->tsFunctions());
    EXPECT_EQ(config->pnlTitle()->text().trimmed(), QStringLiteral("Funkce"));
    config->actDesign()->trigger();
    EXPECT_EQ(config->PC()->currentWidget(), config->tsDesign());
    config->actFunkce()->trigger();
    config->resize(config->minimumSize());
    EXPECT_TRUE(kis::test::SaveArtifact(*config, QStringLiteral("rps-grid-config-form.png")));

    config->cbCopyFieldCaptions()->click();
    // This box was loaded as checked, so the click clears it, while the click above sets the
    // other; OK must write both directions.
    config->cbAutoAlignColumns()->click();
    EXPECT_TRUE(config->Modified());
    config->Button1()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(closedWith, mrOk);
    EXPECT_FALSE(env.Stored(Domain + "AutoAlignColumns").AsBool());
    EXPECT_TRUE(env.Stored(Domain + "CopyFieldCaptions").AsBool());
}

TEST_F(GridConfigFormTest, CancelChangesNothingAndOddValuesReadAsFalse)
{
    env.Store(Domain + "CopyFieldCaptions", QStringLiteral("nesmysl"));
    TrpsGridConfigForm* config = Open();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->cbCopyFieldCaptions()->isChecked());
    EXPECT_FALSE(config->cbAutoAlignColumns()->isChecked());
    config->cbAutoAlignColumns()->click();
    // The answer is arranged before the click, because the changed dialog asks before it closes.
    kis::test::WhenModal([](QWidget* question) { kis::test::Press(question, "No"); });
    config->Button2()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(closedWith, mrCancel);
    // Cancel must leave no row at all, not even one that says False.
    EXPECT_FALSE(env.HasRow(Domain + "AutoAlignColumns"));
}

} // namespace
