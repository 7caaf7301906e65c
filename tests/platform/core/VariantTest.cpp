/*
 * Checks a value that can hold one of several types, with empty and null as two separate states. A
 * trip through QVariant must bring back both the type and the content. The As methods convert on
 * request and throw VariantError when the content has no meaning in the wanted type or does not
 * fit it.
 */
#include "core/Variant.h"

#include <gtest/gtest.h>

using kis::Currency;
using kis::Variant;
using kis::VariantType;

TEST(Variant, KeepsEmptyAndNullApart)
{
    const Variant empty;
    const Variant null = Variant::Null();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(null.IsEmpty());
    EXPECT_NE(empty, null);
    EXPECT_TRUE(empty.IsEmptyOrNull() && null.IsEmptyOrNull());
    EXPECT_EQ(empty.AsString(), QString());
    EXPECT_EQ(null.AsString(), QString());
    // Null reads as an empty text but has no number to stand for it.
    EXPECT_THROW(null.AsInt64(), kis::VariantError);
}

TEST(Variant, RoundTripsThroughQVariant)
{
    const std::vector<Variant> values = {
        Variant(),
        Variant::Null(),
        Variant(42),
        Variant(2.5),
        Variant(Currency::FromRaw(123456)),
        Variant(true),
        Variant(QStringLiteral("Žluťoučký kůň")),
        Variant(QDate(2024, 2, 29)),
        Variant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))),
        Variant(QTime(7, 5, 3)),
        Variant(QByteArray("\x00\x01\xff", 3)),
        Variant(std::vector<Variant>{Variant(1), Variant::Null(), Variant(QStringLiteral("a"))}),
    };
    for (const Variant& v : values) {
        const Variant back = Variant::FromQVariant(v.ToQVariant());
        // The type is compared on its own, so a changed type shows even where two values would
        // compare equal.
        EXPECT_EQ(back.Type(), v.Type()) << kis::VariantTypeName(v.Type()).toStdString();
        EXPECT_EQ(back, v) << kis::VariantTypeName(v.Type()).toStdString();
    }
}

TEST(Variant, ConvertsBetweenTypes)
{
    EXPECT_EQ(Variant(QStringLiteral(" 17 ")).AsInt64(), 17);
    EXPECT_EQ(Variant(QStringLiteral("12,5")).AsCurrency().Raw(), 125000);
    EXPECT_DOUBLE_EQ(Variant(QStringLiteral("12,5")).AsDouble(), 12.5);
    // Text may come in with a decimal comma, but it goes out with a point.
    EXPECT_EQ(Variant(Currency::FromRaw(125000)).AsString(), QStringLiteral("12.5"));
    EXPECT_EQ(Variant(QDate(2024, 3, 1)).AsString(), QStringLiteral("1.3.2024"));
    EXPECT_EQ(Variant(QStringLiteral("1.3.2024")).AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(Variant(true).AsString(), QStringLiteral("True"));
    EXPECT_TRUE(Variant(QStringLiteral("1")).AsBool());
    EXPECT_THROW(Variant(QStringLiteral("x")).AsInt64(), kis::VariantError);
    // An int ends at 2147483647; a larger value throws instead of being cut.
    EXPECT_THROW(Variant(5000000000LL).AsInt(), kis::VariantError);
}
