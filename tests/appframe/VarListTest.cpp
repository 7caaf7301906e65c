/*
 * Exercises TVarList, an ordered list of named Variant values, and the TVariable items it hands
 * out. PutValue overwrites the item whose name matches or appends a new one, and lookups by name
 * follow the same matching rule. Names are kept with their ASCII letters in upper case, and values
 * go in and out as copies. Array access and nested lists work on the TVariable itself, reached by
 * reference through GetVariable.
 */
#include "appframe/runtime/ac_VarList.h"

#include <gtest/gtest.h>

using kis::Variant;

TEST(VarList, NamesMatchWithoutAsciiCaseAndKeepTheFirstSpelling)
{
    TVarList list;
    list.PutValue(QStringLiteral("EditMode"), 1);
    list.PutValue(QStringLiteral("EDITMODE"), 2);
    list.PutValue(QStringLiteral("editmode"), 3);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetVariableByIndex(0).Name(), QStringLiteral("EDITMODE"));
    EXPECT_EQ(list.GetValue(QStringLiteral("EditMode")), Variant(3));
    EXPECT_TRUE(list.Exists(QStringLiteral("eDiTmOdE")));
}

TEST(VarList, LettersWithDiacriticsAreNotFolded)
{
    TVarList list;
    list.PutValue(QStringLiteral("čas"), 1);
    list.PutValue(QStringLiteral("Čas"), 2);
    EXPECT_EQ(list.GetCount(), 2);
    // č is not an ASCII letter, so čas is stored as čAS and Čas as ČAS, two different names.
    EXPECT_EQ(list.GetVariableByIndex(0).Name(), QStringLiteral("čAS"));
    EXPECT_EQ(list.GetValue(QStringLiteral("ČAS")), Variant(2));
}

TEST(VarList, KeepsEmptyAndNullApartAndOrderOfFirstInsertion)
{
    TVarList list;
    list.PutValue(QStringLiteral("b"), Variant());
    list.PutValue(QStringLiteral("a"), Variant::Null());
    // Writing b again replaces its value in place, so it stays at index 0 ahead of a.
    list.PutValue(QStringLiteral("b"), Variant());
    EXPECT_TRUE(list.GetValue(QStringLiteral("B")).IsEmpty());
    EXPECT_TRUE(list.GetValue(QStringLiteral("A")).IsNull());
    EXPECT_EQ(list.IndexOf(QStringLiteral("b")), 0);
    EXPECT_EQ(list.IndexOf(QStringLiteral("a")), 1);
    // IndexOf and FindVariable report a miss by -1 and nullptr, while GetValue and GetVariable
    // throw.
    EXPECT_EQ(list.IndexOf(QStringLiteral("c")), -1);
    EXPECT_EQ(list.FindVariable(QStringLiteral("c")), nullptr);
}

TEST(VarList, MissingNameRaisesWithTheNameAsPassed)
{
    TVarList list;
    list.PutValue(QStringLiteral("x"), 1);
    try {
        list.GetValue(QStringLiteral("CallClassName"));
        FAIL() << "no exception";
    } catch (const EVariableNotExist& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Variable \"CallClassName\" not exists!"));
    }
    EXPECT_THROW(list.GetVariable(QStringLiteral("y")), EacException);
    // The failed lookups have not added an item, so index 1 equals the count and is out of range.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_THROW(list.GetVariableByIndex(1), std::out_of_range);
}

TEST(VarList, DeleteOutsideTheListChangesNothing)
{
    TVarList list;
    list.PutValue(QStringLiteral("a"), 1);
    list.PutValue(QStringLiteral("b"), 2);
    list.Delete(-1);
    // With two items, 2 is the first index past the end.
    list.Delete(2);
    list.Delete(QStringLiteral("none"));
    ASSERT_EQ(list.GetCount(), 2);
    list.Delete(QStringLiteral("A"));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetVariableByIndex(0).Name(), QStringLiteral("B"));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(VarList, AssignCopiesNamesAndValuesButNoSubLists)
{
    TVarList source;
    source.PutValue(QStringLiteral("first"), QStringLiteral("jedna"));
    source.PutValue(QStringLiteral("second"), 2);
    source.GetVariable(QStringLiteral("first")).GetSubList().PutValue(QStringLiteral("inner"), 1);

    TVarList copy;
    copy.PutValue(QStringLiteral("old"), 0);
    copy.Assign(&source);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetVariableByIndex(0).Name(), QStringLiteral("FIRST"));
    EXPECT_EQ(copy.GetValue(QStringLiteral("first")), Variant(QStringLiteral("jedna")));
    EXPECT_FALSE(copy.GetVariable(QStringLiteral("first")).HasSubList());
    EXPECT_FALSE(copy.Exists(QStringLiteral("old")));

    // Assign replaces the old content, so copying a list onto itself must not empty it first. A
    // null source, by contrast, leaves the list empty.
    copy.Assign(&copy);
    EXPECT_EQ(copy.GetCount(), 2);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST(VarList, ValuesAreStoredAndReadByCopy)
{
    TVarList list;
    std::vector<Variant> items{1, 2, 3};
    list.PutValue(QStringLiteral("ids"), Variant(items));
    // Neither a change to the source vector nor a new value for the returned variant may reach the
    // list.
    items[0] = 99;
    Variant read = list.GetValue(QStringLiteral("ids"));
    read = Variant(QStringLiteral("changed"));
    EXPECT_EQ(list.GetValue(QStringLiteral("ids")), Variant(std::vector<Variant>{1, 2, 3}));
}

TEST(VarList, ArrayOperations)
{
    TVarList list;
    list.PutValue(QStringLiteral("ids"), Variant(std::vector<Variant>{10, 20}));
    TVariable& ids = list.GetVariable(QStringLiteral("ids"));
    EXPECT_TRUE(ids.VarIsArray());
    EXPECT_EQ(ids.VarArrayLowBound(1), 0);
    EXPECT_EQ(ids.VarArrayHighBound(1), 1);
    ids.Put(1, 21);
    // The argument is the new upper bound, not a size: 2 makes room for indexes 0 to 2 and keeps
    // 10 and 21.
    ids.VarArrayRedim(2);
    ids.Put(2, 30);
    EXPECT_EQ(ids.Get(1), Variant(21));
    EXPECT_EQ(ids.Value(), Variant(std::vector<Variant>{10, 21, 30}));
    EXPECT_THROW(ids.Get(3), kis::VariantError);

    list.PutValue(QStringLiteral("Count"), 5);
    TVariable& count = list.GetVariable(QStringLiteral("count"));
    EXPECT_EQ(count.VarType(), kis::VariantType::Int);
    try {
        count.VarArrayLowBound(1);
        FAIL() << "no exception";
    } catch (const EVariableIsNotArray& e) {
        // This message carries the stored upper-case name, unlike the missing-name message, which
        // repeats the caller's spelling.
        EXPECT_EQ(e.Message(), QStringLiteral("Variable \"COUNT\" is not array."));
    }
    EXPECT_THROW(count.VarArrayHighBound(1), EVariableIsNotArray);
    EXPECT_THROW(count.VarArrayRedim(3), EVariableIsNotArray);
}

TEST(VarList, SubListsAreCreatedOnceAndOwnedByTheirItem)
{
    TVarList list;
    list.PutValue(QStringLiteral("report"), 1);
    TVariable& report = list.GetVariable(QStringLiteral("report"));
    EXPECT_FALSE(report.HasSubList());
    report.GetSubList().PutValue(QStringLiteral("param"), 7);
    // GetSubList creates the nested list on first use and returns the same object afterwards, so a
    // value put through it is visible through SubList.
    EXPECT_EQ(&report.GetSubList(), &report.SubList());
    EXPECT_EQ(report.SubList().GetValue(QStringLiteral("PARAM")), Variant(7));
}
