// Filter criteria, their evaluation over typed cells, their text and stream, and the sort order.
#include "TableModel.h"

#include "ui/FilterCriteria.h"
#include "ui/FilterProxy.h"
#include "ui/Texts.h"
#include "ui/Values.h"

#include <QPoint>

#include <gtest/gtest.h>

using namespace kis::ui;

namespace {

// Fixed, so that periods such as "this week" select the same rows on whatever day the tests run.
const QDate Today(2026, 3, 11); // a Wednesday

// NAME (text), CODE (numbers written as text), AMOUNT (number), WHEN (date-time)
std::unique_ptr<TableModel> Cases()
{
    // The first and last second of the day, from which the rows just inside and just outside it
    // are made.
    const QDateTime midnight(Today, QTime(0, 0));
    const QDateTime lastSecond(Today, QTime(23, 59, 59));
    // The expected results name rows by the numbers noted beside them, so new rows belong at the
    // end, and every case must then be checked against them.
    return std::make_unique<TableModel>(
        QStringList{"NAME", "CODE", "AMOUNT", "WHEN"},
        std::vector<TableModel::Row>{
            {"Čáp", "10", 10, midnight},                                        // 0
            {"cesta", "9", 9.5, lastSecond},                                    // 1
            {"Chata", "100", QVariant(), lastSecond.addSecs(1)},                // 2: tomorrow 00:00
            {"hora", QVariant(), -3, midnight.addSecs(-1)},                     // 3: yesterday 23:59:59
            {QVariant(), "9", 1000, QDateTime(QDate(2026, 3, 9), QTime(8, 0))}, // 4: this week's Monday
            {"Žížala", "20", 20, QDateTime(QDate(2026, 2, 28), QTime(12, 0))},  // 5: last month
        });
}

// Same order as the model's columns, so the column numbers 0 to 3 used for sorting mean the same
// in both.
std::vector<GridColumn> CaseColumns()
{
    return {{"NAME", "Název"}, {"CODE", "Kód"}, {"AMOUNT", "Částka"}, {"WHEN", "Kdy"}};
}

// Puts a single condition under the root, whose default operator is And. The values stay empty for
// operators that need none, such as IsNull or Today.
FilterCriteria One(const QString& field, FilterOperator op, QVariantList values = {})
{
    FilterCriteria criteria;
    criteria.Root().Add(FilterNode::Condition({field, op, std::move(values)}));
    return criteria;
}

// Gives the shown rows, in the order shown, as model row numbers, so the same helper serves
// filtering and sorting.
std::vector<int> SourceRows(const FilterProxy& proxy)
{
    std::vector<int> rows;
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows.push_back(proxy.SourceRow(row));
    return rows;
}

} // namespace

TEST(GridFilter, ConditionsOverTypedCells)
{
    struct Case
    {
        const char* what;
        FilterCriteria criteria;
        std::vector<int> rows;
    };
    // Names beginning with c are rows 1 and 2, and an amount over 100 is row 4, so Or leaves {1,
    // 2, 4}. The copy made below has its own root: NotOr there gives {0, 3, 5} and leaves this one
    // as it is.
    FilterCriteria either = One("NAME", FilterOperator::BeginsWith, {"c"});
    either.Root().SetOperator(BoolOperator::Or);
    either.Root().Add(FilterNode::Condition({"AMOUNT", FilterOperator::Greater, {100}}));
    FilterCriteria neither = either;
    neither.Root().SetOperator(BoolOperator::NotOr);

    // CODE holds text, so nothing is greater than "9", while "10" and "100" are less than "2". The
    // negated operators keep blank cells: NotEqual "9" still shows row 3, which has no code. The
    // last 7 days leave out today and reach back to 4 March, so they take rows 3 and 4 but not 28
    // February.
    const std::vector<Case> cases{
        {"equal ignores case", One("NAME", FilterOperator::Equal, {"ČÁP"}), {0}},
        {"text equal a number typed as text", One("AMOUNT", FilterOperator::Equal, {"9,5"}), {1}},
        {"numbers compare as numbers", One("AMOUNT", FilterOperator::Greater, {9}), {0, 1, 4, 5}},
        {"text that holds numbers compares as text", One("CODE", FilterOperator::Greater, {"9"}), {}},
        {"text numbers by collation", One("CODE", FilterOperator::Less, {"2"}), {0, 2}},
        {"between includes both ends", One("AMOUNT", FilterOperator::Between, {9.5, 20}), {0, 1, 5}},
        {"not between keeps blanks", One("AMOUNT", FilterOperator::NotBetween, {9.5, 20}), {2, 3, 4}},
        {"in list", One("CODE", FilterOperator::InList, {"9", "20"}), {1, 4, 5}},
        {"not equal keeps blanks", One("CODE", FilterOperator::NotEqual, {"9"}), {0, 2, 3, 5}},
        {"blank", One("NAME", FilterOperator::IsNull), {4}},
        {"not blank", One("AMOUNT", FilterOperator::IsNotNull), {0, 1, 3, 4, 5}},
        {"less skips blanks", One("AMOUNT", FilterOperator::Less, {0}), {3}},
        {"contains Czech letters in any case", One("NAME", FilterOperator::Contains, {"ŽÍŽ"}), {5}},
        {"C and Č are different letters", One("NAME", FilterOperator::BeginsWith, {"c"}), {1, 2}},
        {"ends with", One("NAME", FilterOperator::EndsWith, {"A"}), {1, 2, 3, 5}},
        {"accents count, blanks stay", One("NAME", FilterOperator::DoesNotContain, {"a"}), {0, 4}},
        {"like with wildcards", One("NAME", FilterOperator::Like, {"_h%a"}), {2}},
        {"contains on a number uses its text", One("AMOUNT", FilterOperator::Contains, {"9,5"}), {1}},
        {"collation: Ch after H", One("NAME", FilterOperator::Greater, {"hora"}), {2, 5}},
        {"today from midnight to the last second", One("WHEN", FilterOperator::Today), {0, 1}},
        {"yesterday ends at its last second", One("WHEN", FilterOperator::Yesterday), {3}},
        {"tomorrow starts at midnight", One("WHEN", FilterOperator::Tomorrow), {2}},
        {"this week from Monday", One("WHEN", FilterOperator::ThisWeek), {0, 1, 2, 3, 4}},
        {"last 7 days before today", One("WHEN", FilterOperator::Last7Days), {3, 4}},
        {"last month", One("WHEN", FilterOperator::LastMonth), {5}},
        {"this year", One("WHEN", FilterOperator::ThisYear), {0, 1, 2, 3, 4, 5}},
        {"past is before today", One("WHEN", FilterOperator::Past), {3, 4, 5}},
        {"future is after today", One("WHEN", FilterOperator::Future), {2}},
        {"date equal to a typed date", One("WHEN", FilterOperator::GreaterEqual, {"11.3.2026"}), {0, 1, 2}},
        {"or group", either, {1, 2, 4}},
        {"not or group", neither, {0, 3, 5}},
        {"unknown field lets all through", One("MISSING", FilterOperator::Equal, {1}), {0, 1, 2, 3, 4, 5}},
    };
    auto model = Cases();
    FilterProxy proxy;
    proxy.SetColumns(CaseColumns());
    proxy.setSourceModel(model.get());
    // The relative operators must count from the day the WHEN cells were built around, or their
    // expected rows would not hold.
    proxy.SetToday(Today);
    for (const Case& c : cases) {
        // Each case replaces the criteria of the one before. No sorting is set, so the rows come
        // in model order.
        proxy.SetCriteria(c.criteria);
        EXPECT_EQ(SourceRows(proxy), c.rows) << c.what;
    }
    // Switched off, the criteria stay but every row shows.
    proxy.SetFilterActive(false);
    EXPECT_EQ(proxy.rowCount(), 6);
    EXPECT_FALSE(proxy.Criteria().IsEmpty());
}

TEST(GridFilter, SortsByCzechCollationOnSeveralColumns)
{
    auto model = Cases();
    FilterProxy proxy;
    proxy.SetColumns(CaseColumns());
    proxy.setSourceModel(model.get());

    proxy.SetSorting({{0, Qt::AscendingOrder}});
    // Blank first, then c, Č, h, ch, Ž (case ignored).
    EXPECT_EQ(SourceRows(proxy), (std::vector<int>{4, 1, 0, 3, 2, 5}));
    proxy.SetSorting({{0, Qt::DescendingOrder}});
    // The exact reverse of the ascending order, so the blank name moves to the end.
    EXPECT_EQ(SourceRows(proxy), (std::vector<int>{5, 2, 3, 0, 1, 4}));
    // Numbers written as text sort as text; rows that tie keep the next column's order.
    proxy.SetSorting({{1, Qt::AscendingOrder}, {2, Qt::DescendingOrder}});
    // By code: blank, "10", "100", "20", then "9" twice. Rows 4 and 1 tie there, and the
    // descending amount puts 1000 before 9.5.
    EXPECT_EQ(SourceRows(proxy), (std::vector<int>{3, 0, 2, 5, 4, 1}));
    proxy.SetSorting({{2, Qt::AscendingOrder}});
    // Real numbers sort by value after the blank: -3, 9.5, 10, 20, 1000.
    EXPECT_EQ(SourceRows(proxy), (std::vector<int>{2, 3, 1, 0, 5, 4}));
    proxy.SetSorting({{3, Qt::AscendingOrder}});
    EXPECT_EQ(SourceRows(proxy), (std::vector<int>{5, 4, 3, 0, 1, 2}));
    // An empty sort order brings back the order of the model.
    proxy.SetSorting({});
    EXPECT_EQ(SourceRows(proxy), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(GridFilter, StreamRoundTripAndRefusal)
{
    // The list mixes a text, a number and a date, and the nested group adds a condition without
    // values, so the comparison covers value types as well as the shape of the tree.
    FilterCriteria criteria = One("NAME", FilterOperator::InList, {"Čáp", 5, QDate(2026, 1, 2)});
    FilterNode group = FilterNode::Group(BoolOperator::NotAnd);
    group.Add(FilterNode::Condition({"WHEN", FilterOperator::Last30Days, {}}));
    group.Add(FilterNode::Condition({"AMOUNT", FilterOperator::Between, {1.5, 7}}));
    criteria.Root().Add(group);

    const QByteArray bytes = criteria.Write();
    const auto back = FilterCriteria::Read(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, criteria);

    QByteArray otherVersion = bytes;
    // One byte near the start raised by one is enough for the whole stream to be refused.
    otherVersion[5] = char(otherVersion[5] + 1);
    EXPECT_FALSE(FilterCriteria::Read(otherVersion).has_value());
    // The stream must have exactly the length its content needs: a cut end and a surplus byte are
    // both refused.
    EXPECT_FALSE(FilterCriteria::Read(bytes.left(bytes.size() - 3)).has_value());
    EXPECT_FALSE(FilterCriteria::Read(bytes + "x").has_value());
    EXPECT_FALSE(FilterCriteria::Read("KISV").has_value());
    // Only plain values: a stream holding anything else is refused.
    FilterCriteria odd = One("NAME", FilterOperator::Equal, {QVariant(QPoint(1, 2))});
    // Writing the QPoint is not what is tested; the refusal is expected from Read, which returns
    // no criteria.
    EXPECT_FALSE(FilterCriteria::Read(odd.Write()).has_value());
}

TEST(GridFilter, FieldConditionsOfHeaderDropDowns)
{
    FilterCriteria criteria;
    criteria.SetFieldConditions("CITY", {{"CITY", FilterOperator::Equal, {"Brno"}}});
    criteria.SetFieldConditions(
        "AMOUNT", {{"AMOUNT", FilterOperator::Greater, {1}}, {"AMOUNT", FilterOperator::Less, {5}}});
    // Setting a field again replaces its earlier conditions instead of adding to them, so "Brno"
    // is gone afterwards.
    criteria.SetFieldConditions("CITY", {{"CITY", FilterOperator::IsNull, {}}});
    // One child for each field: the two AMOUNT conditions together count as one.
    ASSERT_EQ(criteria.Root().Children().size(), 2u);
    EXPECT_EQ(criteria.FieldConditions("CITY").front().Operator, FilterOperator::IsNull);
    EXPECT_EQ(criteria.FieldConditions("AMOUNT").size(), 2u);
    criteria.RemoveField("CITY");
    EXPECT_FALSE(criteria.UsesField("CITY"));
    EXPECT_TRUE(criteria.UsesField("AMOUNT"));
}

TEST(GridFilter, CzechTextOfCriteria)
{
    FilterCriteria criteria = One("NAME", FilterOperator::Equal, {"Brno"});
    criteria.Root().Add(FilterNode::Condition({"AMOUNT", FilterOperator::Between, {1, 2.5}}));
    // The criteria know only field names; this callback supplies the caption shown in brackets for
    // each.
    const QString text = DescribeFilter(criteria, [](const QString& field) {
        return field == "NAME" ? QStringLiteral("Město") : QStringLiteral("Částka");
    });
    // Text values are quoted and numbers are not, with a decimal comma. The "a" between the
    // conditions comes from the root's And.
    EXPECT_EQ(text, QStringLiteral("[Město] je rovno 'Brno' a [Částka] je mezi hodnotami 1 a 2,5"));
    EXPECT_EQ(Texts::OperatorName(FilterOperator::Last7Days), QStringLiteral("je v předcházejících 7 dnech"));
    EXPECT_EQ(Texts::FilterAll(), QStringLiteral("(Vše)"));
    EXPECT_EQ(Texts::FilterRowInfo(), QStringLiteral("Klikněte zde pro definici filtru"));
    EXPECT_EQ(Texts::NoData(), QStringLiteral("<Nejsou data k zobrazení>"));
}

TEST(GridValues, FormatsLikeTheForms)
{
    // Thousands are parted by the locale's no-break space.
    EXPECT_EQ(FormatValue(1234567.891, "#,##0.00 Kč").replace(QChar(0xA0), ' '),
              QStringLiteral("1 234 567,89 Kč"));
    // Each "0" after the point is a decimal that is shown even when it is zero.
    EXPECT_EQ(FormatValue(3.5, "0.000"), QStringLiteral("3,500"));
    // Sections for positive, negative and zero numbers; decimals marked "#" only where they are not zero.
    EXPECT_EQ(FormatValue(36.9, ",0.00;-,0.00"), QStringLiteral("36,90"));
    // The minus comes from the second section itself, so the number must be put in without its
    // sign or it would show two.
    EXPECT_EQ(FormatValue(-1234.5, ",0.00;-,0.00").replace(QChar(0xA0), ' '), QStringLiteral("-1 234,50"));
    EXPECT_EQ(FormatValue(0.0, "0.00;-0.00;nic"), QStringLiteral("nic"));
    // An empty second section falls back to the first, and the minus is then added.
    EXPECT_EQ(FormatValue(-2.0, "0.00;"), QStringLiteral("-2,00"));
    EXPECT_EQ(FormatValue(33.333, ",0.00#"), QStringLiteral("33,333"));
    EXPECT_EQ(FormatValue(40.1, ",0.00#"), QStringLiteral("40,10"));
    // With no decimals left to show, the decimal comma goes as well.
    EXPECT_EQ(FormatValue(7.0, "0.##"), QStringLiteral("7"));
    EXPECT_EQ(FormatValue(QDate(2026, 3, 1), "dd.mm.yyyy"), QStringLiteral("01.03.2026"));
    // Minutes are written "nn", since "mm" stands for the month.
    EXPECT_EQ(FormatValue(QDateTime(QDate(2026, 3, 1), QTime(7, 5)), "d.m.yyyy hh:nn"),
              QStringLiteral("1.3.2026 07:05"));
    // Without a format a date-time shows its seconds, and day, month and hour have no leading
    // zero.
    EXPECT_EQ(FormatValue(QDateTime(QDate(2026, 3, 1), QTime(7, 5, 9))), QStringLiteral("1.3.2026 7:05:09"));
    EXPECT_EQ(FormatValue(12.25), QStringLiteral("12,25"));
    EXPECT_EQ(FormatValue(QVariant()), QString());
    // A fraction of a day as the hours it lasts, past a day too.
    EXPECT_EQ(FormatValue(7.5 / 24, "[h]:nn"), QStringLiteral("7:30"));
    // 37.5 hours are more than a day; the hours run on instead of starting again at 13:30.
    EXPECT_EQ(FormatValue(37.5 / 24, "[h]:nn"), QStringLiteral("37:30"));
    EXPECT_EQ(FormatValue(0.0, "[h]:nn"), QStringLiteral("0:00"));
    // 59.6 minutes round to 60, which must carry into the hour and not show as "0:60".
    EXPECT_EQ(FormatValue(1.0 / 1440 * 59.6, "[h]:nn"), QStringLiteral("1:00"));
}
