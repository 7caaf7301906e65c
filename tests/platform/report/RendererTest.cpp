/*
 * Runs whole reports over in-memory records and checks the resulting pages through their text and
 * through the band, row and rectangle of single items. A test finishes a layout, hands it to the
 * Report, registers its pipelines if it has any, calls Run and reads the Document. The Report
 * takes over the layout as a unique_ptr but gets pipelines as plain pointers, so the test's own
 * variables must keep those alive for the run.
 */
#include "ReportFixture.h"

#include "report/Renderer.h"

#include <map>

using namespace kis::report;
using namespace kis::report::test;
using kis::Currency;
using kis::Variant;

namespace {

// Gathers the band's texts in page order, then in item order. The pointers lead into
// document.Pages, so the document must outlive the result and its pages must stay unchanged
// meanwhile.
std::vector<const Item*> ItemsOf(const Document& document, BandType band)
{
    std::vector<const Item*> items;
    for (const Page& page : document.Pages)
        for (const Item& item : page.Items)
            if (item.Band == band && item.Kind == ItemKind::Text)
                items.push_back(&item);
    return items;
}

// Counts printed bands rather than items: the detail of FirmsLayout puts two fields on the page
// for a firm, and the set counts them once by their common Row.
int CountOnPage(const Page& page, BandType band)
{
    std::set<int> rows;
    for (const Item& item : page.Items)
        if (item.Band == band)
            rows.insert(item.Row);
    return static_cast<int>(rows.size());
}

// Writes a raw amount with two decimals and a decimal comma, the form the layout's format 0.00 is
// expected to print.
QString Amount(std::int64_t raw)
{
    return Variant(Currency::FromRaw(raw)).AsCurrency().ToString(2, QLatin1Char(','));
}

// A pipeline whose records depend on the parameter AID, as a linked query's would.
class OrdersPipeline : public MemoryPipeline
{
public:
    OrdersPipeline() : MemoryPipeline(QStringLiteral("plOrders"), {QStringLiteral("TEXT")}) {}

    // Rebuilds the rows from the value: AID = 2 gives Objednávka 2/1 and 2/2, while zero or less
    // leaves no rows. Carrying the value in the text shows which record the orders were fetched
    // for.
    bool SetParameter(const QString& name, const Variant& value) override
    {
        if (name != QLatin1String("AID"))
            return false;
        std::vector<std::vector<Variant>> rows;
        for (int i = 1; i <= value.AsInt(); ++i)
            rows.push_back({Variant(QStringLiteral("Objednávka %1/%2").arg(value.AsInt()).arg(i))});
        SetRows(std::move(rows));
        return true;
    }
};

} // namespace

TEST(ReportRenderer, GroupsFootersSumsAndPageNumbers)
{
    Report report;
    report.SetTemplate(FirmsLayout());
    const QStringList regions{QStringLiteral("Jihočeský"), QStringLiteral("Plzeňský"),
                              QStringLiteral("Zlínský")};
    auto firms = FirmsPipeline(regions, 40);
    report.AddPipeline(firms.get());
    report.SetMainPipeline(firms.get());
    const auto document = report.Run();

    ASSERT_EQ(document->PageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const QString text = document->PageText(page);
        EXPECT_TRUE(text.contains(QStringLiteral("%1 / 3").arg(page + 1))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Název"))) << "the page header repeats on page " << page;
    }
    EXPECT_EQ(document->PageText(0).count(QStringLiteral("Seznam firem")), 1);
    EXPECT_FALSE(document->PageText(1).contains(QStringLiteral("Seznam firem")));

    // Each region's header, then its footer with the sum of its own firms only.
    const auto headers = ItemsOf(*document, BandType::GroupHeader);
    // A header printed again where a region runs on to the next page would make this more than
    // three.
    ASSERT_EQ(headers.size(), 3u);
    std::vector<QString> sums;
    // The footer also holds the label of the sum; the right alignment tells the two apart.
    for (const Item* item : ItemsOf(*document, BandType::GroupFooter))
        if (item->Alignment == HorizontalAlignment::Right)
            sums.push_back(item->Text);
    ASSERT_EQ(sums.size(), 3u);
    std::int64_t total = 0;
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(headers[g]->Text, regions[g]);
        std::int64_t sum = 0;
        // Firm i + 1 has the raw turnover (i + 1) * 12345, so the regions come to 820, 2420 and
        // 4020 times 12345 and the whole report to 7260 times.
        for (int i = g * 40; i < (g + 1) * 40; ++i)
            sum += (i + 1) * 12345;
        EXPECT_EQ(sums[g], Amount(sum)) << g;
        total += sum;
    }
    const QString summary = document->PageText(2);
    EXPECT_TRUE(summary.contains(Amount(total))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("120")));

    // Nothing lies below the footer's top or overlaps the next band.
    for (const Page& page : document->Pages) {
        for (const Item& item : page.Items) {
            if (item.Band != BandType::PageFooter) {
                // The 8 is the height FirmsLayout gives the page footer, which puts the limit at
                // 279 mm; the tiny addition absorbs rounding.
                EXPECT_LE(item.Rect.bottom(), 297 - 10 - 8 + 1e-6);
            }
        }
    }
}

TEST(ReportRenderer, PageVariablesCountTheirOwnPageOnly)
{
    Report report;
    auto layout = FirmsLayout();
    CalcVariable& perPage = Add<CalcVariable>(*layout->Main.PageFooter, QStringLiteral("varPage"), 0, 2, 30);
    perPage.Calc = CalcType::Count;
    // The count starts again on each page, so a firm that no longer fits must be counted on the
    // page that prints it, not on the one being closed.
    perPage.Reset = ResetType::Page;
    report.SetTemplate(std::move(layout));
    auto firms = FirmsPipeline({QStringLiteral("A"), QStringLiteral("B")}, 70);
    report.AddPipeline(firms.get());
    report.SetMainPipeline(firms.get());
    const auto document = report.Run();

    ASSERT_GE(document->PageCount(), 3);
    int counted = 0;
    for (const Page& page : document->Pages) {
        const int details = CountOnPage(page, BandType::Detail);
        // Two texts share the footer. varPage stands at Left 0 and the page number at Left 150, so
        // a left edge under 20 picks varPage.
        const auto footer = std::find_if(page.Items.begin(), page.Items.end(), [](const Item& item) {
            return item.Band == BandType::PageFooter && item.Rect.left() < 20;
        });
        ASSERT_NE(footer, page.Items.end());
        EXPECT_EQ(footer->Text, QString::number(details));
        counted += details;
    }
    // Two regions of 70 firms: a record lost or printed twice at a page break would change this
    // sum.
    EXPECT_EQ(counted, 140);
}

TEST(ReportRenderer, WithoutRecordsAPageSaysSo)
{
    Report report;
    report.SetTemplate(FirmsLayout());
    auto empty = FirmsPipeline({}, 0);
    report.AddPipeline(empty.get());
    report.SetMainPipeline(empty.get());
    const auto document = report.Run();
    ASSERT_EQ(document->PageCount(), 1);
    // The test is for equality, so the title, the column headers and the page number must all stay
    // away.
    EXPECT_EQ(document->PageText(0), Renderer::NoDataText());
}

TEST(ReportRenderer, WithoutAPipelineTheDetailPrintsOnce)
{
    Report report;
    auto layout = std::make_unique<Layout>();
    AddText(*layout->Main.Detail, QStringLiteral("lblHello"), QStringLiteral("Dobrý den"), 0);
    report.SetTemplate(std::move(layout));
    const auto document = report.Run();
    ASSERT_EQ(document->PageCount(), 1);
    EXPECT_EQ(document->PageText(0), QStringLiteral("Dobrý den"));
}

// A band of many texts in several fonts: each text keeps the measures of its own font while the
// others are measured.
TEST(ReportRenderer, ABandOfManyTextsPrintsThemAll)
{
    Report report;
    auto layout = std::make_unique<Layout>();
    QStringList expected;
    // Lays the texts out in 20 rows of 6: number 119 lands at left 150 and top 114, inside the
    // height of 130 set below. Sizes 7 to 11 with alternating bold give ten different fonts.
    for (int i = 0; i < 120; ++i) {
        StaticText& text = AddText(*layout->Main.Detail, QStringLiteral("lbl%1").arg(i),
                                   QStringLiteral("T%1").arg(i), (i % 6) * 30, (i / 6) * 6);
        text.FontSize = 7 + i % 5;
        text.Bold = i % 2 == 1;
        expected << text.Text;
    }
    layout->Main.Detail->Height = 130;
    report.SetTemplate(std::move(layout));
    const auto document = report.Run();
    ASSERT_EQ(document->PageCount(), 1);
    for (const QString& text : expected)
        EXPECT_TRUE(document->PageText(0).contains(text)) << text.toStdString();
}

TEST(ReportRenderer, WrappedTextStretchesItsBand)
{
    Report report;
    auto layout = std::make_unique<Layout>();
    DataText& note = AddField(*layout->Main.Detail, QStringLiteral("dbNote"), QStringLiteral("NOTE"), 0);
    note.Width = 30;
    note.WordWrap = true;
    note.Stretch = true;
    report.SetTemplate(std::move(layout));
    MemoryPipeline notes(
        QStringLiteral("plNotes"), {QStringLiteral("NOTE")},
        {{Variant(QStringLiteral("Dlouhý text, který se do třiceti milimetrů nevejde na jeden "
                                 "řádek a musí se zalomit."))},
         {Variant(QStringLiteral("Krátký"))}});
    report.AddPipeline(&notes);
    report.SetMainPipeline(&notes);
    const auto document = report.Run();

    const auto& items = document->Pages.at(0).Items;
    ASSERT_EQ(items.size(), 2u);
    // The item's text holds a line break where it was wrapped, so two breaks mean at least three
    // lines.
    EXPECT_GE(items[0].Text.count(QLatin1Char('\n')), 2);
    EXPECT_GT(items[0].Rect.height(), 5);
    EXPECT_NEAR(items[1].Rect.top(), items[0].Rect.bottom(), 1e-6)
        << "the next record starts below the whole text";
}

TEST(ReportRenderer, SubReportPrintsLinkedRecordsBelowItsBand)
{
    Report report;
    auto layout = std::make_unique<Layout>();
    AddField(*layout->Main.Detail, QStringLiteral("dbFirm"), QStringLiteral("NAZEV"), 0);
    SubReport& orders = Add<SubReport>(*layout->Main.Detail, QStringLiteral("subOrders"), 10, 5, 150, 5);
    orders.DataPipeline = QStringLiteral("plOrders");
    // The field ID of the current firm goes to the orders pipeline as its parameter AID, which
    // OrdersPipeline::SetParameter receives. Alfa has ID 2 and so gets two orders, Beta gets one.
    orders.LinkParams = QStringLiteral("AID=ID");
    orders.Child.Detail = std::make_unique<Band>(BandType::Detail);
    orders.Child.Detail->Name = QStringLiteral("OrdersDetail");
    orders.Child.Detail->Height = 4;
    AddField(*orders.Child.Detail, QStringLiteral("dbOrder"), QStringLiteral("TEXT"), 0);
    report.SetTemplate(std::move(layout));

    MemoryPipeline firms(
        QStringLiteral("plFirms"), {QStringLiteral("ID"), QStringLiteral("NAZEV")},
        {{Variant(2), Variant(QStringLiteral("Alfa"))}, {Variant(1), Variant(QStringLiteral("Beta"))}});
    OrdersPipeline ordersData;
    report.AddPipeline(&firms);
    report.AddPipeline(&ordersData);
    report.SetMainPipeline(&firms);
    const auto document = report.Run();

    EXPECT_EQ(document->PageText(0),
              QStringLiteral("Alfa\nObjednávka 2/1\nObjednávka 2/2\nBeta\nObjednávka 1/1"));
    const auto& items = document->Pages[0].Items;
    // The sub-report's own Left of 10 comes on top of 10 from the page; the order's field stands
    // at Left 0 and adds nothing.
    EXPECT_DOUBLE_EQ(items[1].Rect.left(), 10 + 10) << "the sub-report keeps its indent";
    EXPECT_GT(items[1].Rect.top(), items[0].Rect.top());
}

TEST(ReportRenderer, NewPageBandsStartAPage)
{
    Report report;
    auto layout = FirmsLayout();
    layout->Main.Title->NewPage = true;
    layout->Main.Groups[0]->NewPage = true;
    report.SetTemplate(std::move(layout));
    auto firms = FirmsPipeline({QStringLiteral("A"), QStringLiteral("B")}, 3);
    report.AddPipeline(firms.get());
    report.SetMainPipeline(firms.get());
    const auto document = report.Run();

    // The breaks of the title and of the first group fall at the same spot and must give one new
    // page, with no empty page between: the title, firms 1 to 3, firms 4 to 6.
    ASSERT_EQ(document->PageCount(), 3);
    EXPECT_TRUE(document->PageText(0).contains(QStringLiteral("Seznam firem")));
    EXPECT_FALSE(document->PageText(0).contains(QStringLiteral("Firma")));
    EXPECT_TRUE(document->PageText(1).contains(QStringLiteral("Firma 3")));
    EXPECT_FALSE(document->PageText(1).contains(QStringLiteral("Firma 4")));
    EXPECT_TRUE(document->PageText(2).contains(QStringLiteral("Firma 4")));
}
