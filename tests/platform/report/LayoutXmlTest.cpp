/*
 * Saves layouts to XML, loads them back and checks that nothing changes on the way, neither the
 * stored values nor the printed pages. The rest feeds the loader input it must refuse: another
 * version, broken or unknown content, too many bytes or elements, and sub-reports nested too
 * deeply. Each refusal must be a report error whose message gives the reason, and at the limits of
 * elements and nesting the largest accepted layout is loaded as well.
 */
#include "ReportFixture.h"

#include "report/LayoutXml.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QPainter>

using namespace kis::report;
using namespace kis::report::test;
using kis::Variant;

namespace {

// Builds a small picture in memory; the buffer writes straight into the returned array, so no file
// is needed.
QByteArray PngOf(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Every kind of thing a layout holds, with values other than the defaults.
std::unique_ptr<Layout> RichLayout()
{
    auto layout = FirmsLayout();
    layout->Landscape = true;
    layout->MarginLeft = 15.5;
    layout->DataPipeline = QStringLiteral("plFirmy");
    // The string holds the characters that XML treats specially, including the sequence that ends
    // a CDATA section. It is 7 characters long, and the script on the next line puts that length
    // into the title, which is how the print test sees that it arrived whole.
    layout->Script = QStringLiteral("var x = '<&>\"]]>';");
    layout->BeforeOpenDataPipelines = QStringLiteral("lblTitle.Text = 'Přehled ' + x.length;");
    layout->Parameters.push_back({QStringLiteral("AOD"), QString(), QStringLiteral("Od"), ParamType::Date,
                                  Variant(QDate(2024, 2, 29))});
    // The second text is the name the report itself uses, returned by ReportName() after the
    // reload.
    layout->Parameters.push_back({QStringLiteral("pPocet"), QStringLiteral("APOCET"), QStringLiteral("Počet"),
                                  ParamType::Integer, Variant(12)});
    // A parameter without a value; it has to come back empty and not as false.
    layout->Parameters.push_back(
        {QStringLiteral("AVSE"), QString(), QString(), ParamType::Boolean, Variant()});
    Band& title = *layout->Main.Title;
    Line& line = Add<Line>(title, QStringLiteral("lnTitle"), 0, 11, 190, 0);
    line.PenWidth = 1.5;
    line.Style = PenStyle::Dash;
    Shape& shape = Add<Shape>(title, QStringLiteral("shpBox"), 170, 0, 20, 10);
    shape.Kind = ShapeType::Ellipse;
    shape.BrushColor = QColor(0x12, 0x34, 0x56);
    Add<Image>(title, QStringLiteral("imgLogo"), 150, 0, 10, 10).Picture = PngOf(Qt::red);
    Add<DataImage>(*layout->Main.Detail, QStringLiteral("imgPhoto"), 180, 0, 5, 5).DataField =
        QStringLiteral("FOTO");
    Chart& chart = Add<Chart>(*layout->Main.Summary, QStringLiteral("chTurnover"), 0, 10, 80, 40);
    chart.Kind = ChartType::Pie;
    chart.CategoryField = QStringLiteral("NAZEV");
    chart.ValueFields = QStringLiteral("OBRAT");
    chart.Title = QStringLiteral("Obrat podle firem");
    SubReport& sub = Add<SubReport>(*layout->Main.Detail, QStringLiteral("subNotes"), 5, 5, 100, 5);
    sub.DataPipeline = QStringLiteral("plPoznamky");
    sub.LinkParams = QStringLiteral("AID=ID");
    AddField(*sub.Child.Detail, QStringLiteral("dbNote"), QStringLiteral("TEXT"), 0).WordWrap = true;
    // The script has a line break in it, which an XML parser would turn into a space if it stood
    // unescaped in an attribute.
    static_cast<Component&>(*layout->Main.Detail->Components[0]).BeforePrint =
        QStringLiteral("if (dbName.Visible)\n  dbName.TextColor = '#aa0000';");
    // Changes what is printed, so the comparison of pages would notice if it were lost.
    layout->Main.PageHeader->PrintOnFirstPage = false;
    return layout;
}

} // namespace

TEST(LayoutXml, ASavedLayoutReloadsAndPrintsTheSame)
{
    const auto original = RichLayout();
    const QByteArray saved = SaveLayout(*original);
    const auto reloaded = LoadLayout(saved);
    // Equal bytes show that loading keeps what was saved. A value that saving left out would be
    // missing from both texts, so single values and the printed pages are compared as well.
    EXPECT_EQ(SaveLayout(*reloaded), saved);
    EXPECT_EQ(reloaded->Script, original->Script);
    ASSERT_EQ(reloaded->Parameters.size(), 3u);
    EXPECT_EQ(reloaded->Parameters[0].Value, Variant(QDate(2024, 2, 29)));
    EXPECT_EQ(reloaded->Parameters[1].ReportName(), QStringLiteral("APOCET"));
    EXPECT_EQ(reloaded->Parameters[1].Value, Variant(12LL));
    EXPECT_TRUE(reloaded->Parameters[2].Value.IsEmpty());
    auto* chart = static_cast<Chart*>(reloaded->FindElement(QStringLiteral("chTurnover")));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Kind, ChartType::Pie);
    auto* shape = static_cast<Shape*>(reloaded->FindElement(QStringLiteral("shpBox")));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->BrushColor, QColor(0x12, 0x34, 0x56));
    // The title has no background colour, and loading must leave it unset rather than make it some
    // valid colour.
    EXPECT_FALSE(
        static_cast<StaticText*>(reloaded->FindElement(QStringLiteral("lblTitle")))->BackColor.isValid());

    auto firms = FirmsPipeline({QStringLiteral("Jihočeský"), QStringLiteral("Zlínský")}, 30);
    // Runs a layout and returns the text of each page. The report takes the layout over, so the
    // caller hands in a fresh one each time, while both runs share the same data. No main pipeline
    // is set here; the layout names its own.
    auto print = [&firms](std::unique_ptr<Layout> layout) {
        Report report;
        report.SetTemplate(std::move(layout));
        report.AddPipeline(firms.get());
        QStringList pages;
        const auto document = report.Run();
        for (int i = 0; i < document->PageCount(); ++i)
            pages << document->PageText(i);
        return pages;
    };
    const QStringList before = print(RichLayout());
    ASSERT_GE(before.size(), 2);
    // The 7 is the length of the script's string, so the script ran on its original text.
    EXPECT_TRUE(before[0].startsWith(QStringLiteral("Přehled 7")));
    EXPECT_EQ(print(LoadLayout(saved)), before);
}

TEST(LayoutXml, RefusesWhatItCannotRead)
{
    // The bad inputs are made from a valid layout by replacing a piece of it in a copy. If the
    // piece were not found, the input would stay valid and the test would report it as accepted.
    const QByteArray valid = SaveLayout(Layout());
    // The Hologram case closes a detail band around the unknown component and then opens the
    // original band again, so the XML stays well formed and just the component type is wrong.
    // Cutting the text in half, by contrast, breaks the XML itself.
    struct Case
    {
        QByteArray Data;
        QString Expected;
    } cases[] = {
        {QByteArray(valid).replace("version=\"1\"", "version=\"2\""),
         QStringLiteral("novější verzí programu")},
        {"plain text", QStringLiteral("není platná")},
        {valid.left(valid.size() / 2), QStringLiteral("poškozená")},
        {QByteArray(valid).replace(
             "<Band Kind=\"Detail\"",
             "<Band Kind=\"Detail\"><Component Type=\"Hologram\"/></Band><Band Kind=\"Detail\""),
         QStringLiteral("neznámý druh prvku \"Hologram\"")},
        {QByteArray(valid).replace("Kind=\"Detail\"", "Kind=\"Sidebar\""), QStringLiteral("neznámý pás")},
    };
    for (const Case& c : cases) {
        try {
            LoadLayout(c.Data);
            ADD_FAILURE() << "accepted: " << c.Data.toStdString();
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.Message().contains(c.Expected)) << error.Message().toStdString();
        }
    }
}

// A layout is read only within its bounds: its bytes, and its elements however small.
TEST(LayoutXml, LayoutsBeyondTheirBoundsAreRefused)
{
    // Opens the elements down to the detail band, so that whatever is put before the tail becomes
    // that band's content.
    const QByteArray head = "<KestrovanReport version=\"1\"><Report><Section><Band Kind=\"Detail\">";
    const QByteArray tail = "</Band></Section></Report></KestrovanReport>";
    // Filled with as many components as the limit on elements, which is already refused. The check
    // at the end of the test cuts off the last component, and that layout is read.
    QByteArray elements = head;
    for (int i = 0; i < MaxLayoutElements; ++i)
        elements += "<Component Type=\"Text\"/>";
    // In the first case the spaces alone reach the limit on bytes, and the 110 bytes around them
    // exceed it. The message says 16,1 MB, rounded up, so that it never names a size equal to the
    // limit it refuses.
    const struct
    {
        const char* Name;
        QByteArray Data;
        const char* Expected;
    } cases[] = {
        {"bytes", head + QByteArray(MaxLayoutBytes, ' ') + tail,
         "Šablona sestavy má 16,1 MB, může mít nejvýše 16 MB."},
        {"elements", elements + tail, "Šablona sestavy má víc než 100000 prvků."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            LoadLayout(c.Data);
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.Expected));
        }
    }
    // Within them it is read.
    EXPECT_EQ(
        LoadLayout(elements.left(elements.lastIndexOf("<Component")) + tail)->Main.Detail->Components.size(),
        std::size_t(MaxLayoutElements - 1));
}

namespace {

// A layout whose detail band holds a sub-report whose detail band holds a sub-report, `depth`
// sections in all.
QByteArray NestedLayout(int depth)
{
    // Each level is wrapped by one opening and one closing piece, and the empty section in the
    // middle counts as a level itself. The loop therefore runs one time less than the depth: 64
    // levels need 63 wrappers.
    QByteArray opening, closing;
    for (int i = 1; i < depth; ++i) {
        opening += "<Section><Band Kind=\"Detail\"><Component Type=\"SubReport\">";
        closing += "</Component></Band></Section>";
    }
    return "<KestrovanReport version=\"1\"><Report>" + opening + "<Section/>" + closing +
           "</Report></KestrovanReport>";
}

// Follows the sub-reports of the detail bands and returns the length of the longest chain. A
// section without a detail band or without sub-reports counts as 1. The cast relies on the type
// checked just before it.
int SectionDepth(const Section& section)
{
    int deepest = 0;
    if (section.Detail)
        for (const auto& component : section.Detail->Components)
            if (component->Type() == ElementType::SubReport)
                deepest = std::max(deepest, SectionDepth(static_cast<const SubReport&>(*component).Child));
    return deepest + 1;
}

} // namespace

TEST(LayoutXml, SubReportsNestedTooDeeplyAreRefused)
{
    // The deepest layout allowed; measuring it shows that no level was silently dropped.
    const std::unique_ptr<Layout> deepest = LoadLayout(NestedLayout(64));
    EXPECT_EQ(SectionDepth(deepest->Main), 64);

    // 20 000 levels would have overflowed the stack of whoever opened the report.
    for (const int depth : {65, 20000}) {
        // 65 is the first depth past the limit.
        SCOPED_TRACE(depth);
        try {
            LoadLayout(NestedLayout(depth));
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& error) {
            EXPECT_EQ(error.Message(),
                      QStringLiteral("Šablona sestavy má podsestavy vnořené hlouběji než do 64 úrovní."));
        }
    }
}
