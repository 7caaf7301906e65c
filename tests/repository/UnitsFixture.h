#pragma once

#include "../appframe/OrgModelsSupport.h"
#include "RepositoryTestSupport.h"

#include "appframe/models/ac_Units.h"

#include "ui/LookupCombo.h"

#include <QComboBox>

#include <optional>

// The codes of the selector's list as it shows them.
inline QStringList Codes(const kis::ui::LookupCombo& combo)
{
    QStringList codes;
    for (int row = 0; row < combo.Combo()->count(); ++row)
        codes << combo.Combo()
                     ->model()
                     ->index(row, combo.FieldColumn(QStringLiteral("CODE")))
                     .data()
                     .toString();
    return codes;
}

// Units seen by the plain user NOVAK through the units model: "ABC" with items 01 and 02, "XYZ"
// with items 01 and 03 (03 granted only to another user) and "TAJ", granted only to another user.
class UnitsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantTestUsers(db);
        abc = InsertUnit(other, QStringLiteral("ABC"));
        abc01 = InsertUnitItem(other, abc, QStringLiteral("01"));
        abc02 = InsertUnitItem(other, abc, QStringLiteral("02"));
        xyz = InsertUnit(other, QStringLiteral("XYZ"));
        xyz01 = InsertUnitItem(other, xyz, QStringLiteral("01"));
        xyz03 = InsertUnitItem(other, xyz, QStringLiteral("03"));
        secret = InsertUnit(other, QStringLiteral("TAJ"));
        Grant(other, ReferenceOf(other, QStringLiteral("GLO_UTVARY"), secret), QStringLiteral("JINY"), -1);
        Grant(other, ReferenceOf(other, QStringLiteral("GLO_POLOZKY_UTVARU"), xyz03), QStringLiteral("JINY"),
              -1);
        other.Commit();
        user.emplace(db, QStringLiteral("NOVAK"));
        units.SetTransaction(&user->transaction);
        units.SetActive(true);
        ASSERT_TRUE(units.Active());
    }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    kis::test::DbSession other{db, QStringLiteral("SYSDBA"), {}};
    std::optional<TestConnection> user;
    TacUnits units;
    int abc = 0, abc01 = 0, abc02 = 0, xyz = 0, xyz01 = 0, xyz03 = 0, secret = 0;
};
