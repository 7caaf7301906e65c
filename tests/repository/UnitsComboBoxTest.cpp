#include "UnitsFixture.h"

#include "repository/controls/rps_UnitsComboBox.h"

#include "appframe/models/ac_DBSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QMetaProperty>
#include <QStandardItemModel>
#include <QTest>

#include <optional>

namespace {

using kis::test::DbSession;
using kis::test::WaitFor;

// The unit and item selectors of a form over NOVAK's units.
class UnitsComboBoxTest : public UnitsFixture
{
protected:
    void SetUp() override
    {
        UnitsFixture::SetUp();
        form.setLayout(new QFormLayout);
        static_cast<QFormLayout*>(form.layout())->addRow(QStringLiteral("Útvar:"), unit);
        static_cast<QFormLayout*>(form.layout())->addRow(QStringLiteral("Položka útvaru:"), item);
        unit->Properties()->SetUnits(&units);
        item->Properties()->SetUnits(&units);
        unit->Properties()->SetUnitItemsCombobox(item);
        form.resize(360, 80);
    }

    QWidget form;
    TrpsDBUnitsComboBox* unit = new TrpsDBUnitsComboBox(&form);
    TrpsDBUnitItemsComboBox* item = new TrpsDBUnitItemsComboBox(&form);
};

TEST_F(UnitsComboBoxTest, AUnitWithoutRightIsHiddenYetKeepsItsBookingAndShowsNoRight)
{
    // The model itself refuses the unit to the user.
    ASSERT_NE(units.GetUnitByID(secret), nullptr);
    EXPECT_EQ(units.GetUnitByIDRights(secret), nullptr);
    EXPECT_FALSE(units.GetUnitExistsByIDRights(secret));

    unit->Properties()->SetActive(true);
    EXPECT_TRUE(item->Properties()->Active()); // units with items by default
    EXPECT_EQ(Codes(*unit), (QStringList{"ABC", "XYZ"}));

    // A record booked to the hidden unit keeps its value and says why it shows no unit.
    unit->SetEditValue(secret);
    EXPECT_EQ(unit->DisplayText(), QStringLiteral("Nemáte oprávnění"));
    unit->RefreshData({}, {});
    EXPECT_EQ(unit->EditValue().toInt(), secret);

    // The value is the user property the binder reads and writes, with its change signal.
    const QMetaProperty property = unit->metaObject()->userProperty();
    EXPECT_STREQ(property.name(), "EditValue");
    EXPECT_TRUE(property.hasNotifySignal());
    unit->setProperty("dataField", QStringLiteral("ID_UTVARU"));
    EXPECT_TRUE(property.write(unit, abc));
    EXPECT_EQ(unit->DisplayText(), QStringLiteral("ABC - Útvar ABC"));

    // A unit another client adds arrives through the model; one deleted leaves the list and the
    // value.
    const int added = InsertUnit(other, QStringLiteral("NOVY"));
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return Codes(*unit).contains(QStringLiteral("NOVY")); }));
    unit->SetEditValue(added);
    other.Execute(QStringLiteral("DELETE FROM GLO_UTVARY WHERE ID = :U"), {{"U", added}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return !Codes(*unit).contains(QStringLiteral("NOVY")); }));
    EXPECT_TRUE(unit->EditValue().isNull());

    // F5 reloads the list and does not reach the edit.
    unit->SetEditValue(xyz);
    unit->Properties()->List()->removeRows(0, unit->Properties()->List()->rowCount());
    QTest::keyClick(unit->Combo(), Qt::Key_F5);
    EXPECT_EQ(Codes(*unit), (QStringList{"ABC", "XYZ"}));
    EXPECT_EQ(unit->EditValue().toInt(), xyz);
    // Delete clears the choice.
    QTest::keyClick(unit->Combo(), Qt::Key_Delete);
    EXPECT_TRUE(unit->EditValue().isNull());

    // Switched off, the list is empty and the model's notices change nothing.
    unit->Properties()->SetActive(false);
    EXPECT_EQ(unit->Combo()->count(), 0);
    EXPECT_FALSE(item->Properties()->Active());
    units.Refresh();
    EXPECT_EQ(unit->Combo()->count(), 0);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(UnitsComboBoxTest, TheItemFollowsTheUnitByItsCode)
{
    unit->Properties()->SetActive(true);
    unit->SetEditValue(abc);
    EXPECT_EQ(Codes(*item), (QStringList{"01", "02"}));
    item->SetEditValue(abc01);

    // The other unit's item of the same code is taken; a code the unit lacks empties the item.
    unit->SetEditValue(xyz);
    EXPECT_EQ(Codes(*item), QStringList{"01"}); // 03 is hidden
    EXPECT_EQ(item->EditValue().toInt(), xyz01);
    unit->SetEditValue(abc);
    item->SetEditValue(abc02);
    unit->SetEditValue(xyz);
    EXPECT_TRUE(item->EditValue().isNull());

    // An item hidden from the user stays booked and says so.
    item->SetEditValue(xyz03);
    EXPECT_EQ(item->DisplayText(), QStringLiteral("Nemáte oprávnění"));
    units.Refresh();
    EXPECT_EQ(item->EditValue().toInt(), xyz03);

    // No unit: no items.
    unit->SetEditValue({});
    EXPECT_EQ(item->Properties()->UnitID(), -1);
    EXPECT_EQ(item->Combo()->count(), 0);
    EXPECT_TRUE(item->EditValue().isNull());

    unit->SetEditValue(abc);
    item->SetEditValue(abc01);
    form.show();
    EXPECT_TRUE(kis::test::SaveArtifact(form, QStringLiteral("rps-units-combos.png")));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(UnitsComboBoxTest, TheModulesUnitsModeDecidesWhatIsOffered)
{
    TacDBSettings settings;
    settings.SetTransaction(&user->transaction);
    settings.SetActive(true);
    ASSERT_TRUE(settings.Active());
    unit->Properties()->SetDBSettings(&settings);
    item->Properties()->SetDBSettings(&settings);
    EXPECT_EQ(unit->GetModuleUnitsSettings(), musUnitsWithItems); // no module named

    struct Case
    {
        int mode;
        QStringList units;
        bool itemsActive;
    };
    for (const Case& c : {Case{1, {"ABC", "XYZ"}, false}, Case{0, {}, false}, Case{7, {}, false},
                          Case{2, {"ABC", "XYZ"}, true}}) {
        settings.SetValue(QStringLiteral("MODULES.WORKREPORTS.UTVARY"), c.mode);
        unit->Properties()->SetModuleName(QStringLiteral("workreports"));
        EXPECT_EQ(item->Properties()->ModuleName(), QStringLiteral("workreports"));
        unit->Properties()->SetActive(true);
        EXPECT_EQ(Codes(*unit), c.units) << c.mode;
        EXPECT_EQ(item->Properties()->Active(), c.itemsActive) << c.mode;
        unit->Properties()->SetActive(false);
    }
    settings.SetActive(false); // nothing of the test is saved
}

TEST(UnitsComboBox, TwoSelectorsHaveListsOfTheirOwn)
{
    TrpsUnitsComboBox first;
    TrpsUnitsComboBox second;
    EXPECT_TRUE(first.Properties()->ListName().startsWith(QStringLiteral("UnitsDS_")));
    EXPECT_NE(first.Properties()->ListName(), second.Properties()->ListName());
    EXPECT_NE(first.ListSource(), second.ListSource());
    TrpsUnitItemsComboBox items;
    EXPECT_TRUE(items.Properties()->ListName().startsWith(QStringLiteral("UnitsItemsDS_")));
}

} // namespace
