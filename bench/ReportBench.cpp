// A grouped report of 5 000 records laid out and written to PDF, against writing the same texts at
// the same places with QPdfWriter directly, in the same run.
#include "BenchSupport.h"

#include "report/Document.h"
#include "report/Export.h"
#include "report/Layout.h"
#include "report/Pipeline.h"
#include "report/Report.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace kis::report;

namespace {

// A full run makes 5 000 / 50 = 100 groups, a small one 200 / 50 = 4.
const int Rows = kis::bench::Size(5000, 200);
constexpr int RowsPerGroup = 50;

template <class T> T& Add(Band& band, const char* name, double left, double width)
{
    auto component = std::make_unique<T>();
    component->Name = QString::fromLatin1(name);
    component->Left = left;
    component->Width = width;
    // The band owns the component, and the reference stays valid when more are added: the vector
    // moves its pointers, not the objects they point to.
    T& added = *component;
    band.Components.push_back(std::move(component));
    return added;
}

std::unique_ptr<Layout> GroupedLayout()
{
    auto layout = std::make_unique<Layout>();
    Section& main = layout->Main;
    main.PageHeader = std::make_unique<Band>(BandType::PageHeader);
    main.PageHeader->Height = 6;
    Add<StaticText>(*main.PageHeader, "lblName", 0, 80).Text = QStringLiteral("Název");
    Add<StaticText>(*main.PageHeader, "lblCity", 85, 50).Text = QStringLiteral("Obec");
    Add<StaticText>(*main.PageHeader, "lblAmount", 140, 40).Text = QStringLiteral("Částka");
    auto group = std::make_unique<Group>();
    group->Name = QStringLiteral("grpRegion");
    group->BreakField = QStringLiteral("REGION");
    group->Header->Height = 6;
    Add<DataText>(*group->Header, "dbRegion", 0, 100).DataField = QStringLiteral("REGION");
    group->Footer->Height = 6;
    // The sum starts again with each group because ResetGroup carries the group's own name. In raw
    // units the first group adds up 1234567 x (1 + ... + 50) = 1 574 072 925.
    CalcVariable& sum = Add<CalcVariable>(*group->Footer, "varSum", 140, 40);
    sum.DataField = QStringLiteral("AMOUNT");
    sum.Reset = ResetType::Group;
    sum.ResetGroup = group->Name;
    sum.DisplayFormat = QStringLiteral("#,##0.00");
    sum.Alignment = HorizontalAlignment::Right;
    // The move leaves group empty, so everything that reads its name or its bands has to come
    // before this line.
    main.Groups.push_back(std::move(group));
    main.Detail->Height = 5;
    Add<DataText>(*main.Detail, "dbName", 0, 80).DataField = QStringLiteral("NAME");
    Add<DataText>(*main.Detail, "dbCity", 85, 50).DataField = QStringLiteral("CITY");
    DataText& amount = Add<DataText>(*main.Detail, "dbAmount", 140, 40);
    amount.DataField = QStringLiteral("AMOUNT");
    amount.DisplayFormat = QStringLiteral("#,##0.00");
    amount.Alignment = HorizontalAlignment::Right;
    main.PageFooter = std::make_unique<Band>(BandType::PageFooter);
    main.PageFooter->Height = 6;
    Add<SystemVariable>(*main.PageFooter, "sysPage", 140, 40).DisplayFormat =
        QStringLiteral("Strana %1 / %2");
    return layout;
}

void FillRecords(MemoryPipeline& pipeline)
{
    // Records 0 to 49 are "Oblast 1" and 50 to 99 "Oblast 2", so equal regions stand together, as
    // a group that breaks on REGION needs. The values follow the order of the fields named in
    // main. The LL keeps the product out of int, which would overflow from the 1 740th record on.
    for (int i = 0; i < Rows; ++i)
        pipeline.AddRow({kis::Variant(QStringLiteral("Oblast %1").arg(i / RowsPerGroup + 1)),
                         kis::Variant(QStringLiteral("Firma číslo %1").arg(i + 1)),
                         kis::Variant(QStringLiteral("Obec %1").arg(i % 97)),
                         kis::Variant(kis::Currency::FromRaw(1234567LL * (i + 1)))});
}

// The texts of the rendered document drawn where they stand, with nothing computed.
void WriteTexts(const Document& document, const QString& file)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(document.PageSize, QPageSize::Millimeter));
    // Without margins the painter's origin is the corner of the sheet, the point the items' places
    // are counted from.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Dots for each millimetre: at 1200 dots an inch that is about 47.24, so 140 mm lies at about
    // 6 614.
    const double scale = writer.resolution() / 25.4;
    for (int p = 0; p < document.PageCount(); ++p) {
        // The writer opens with its first page ready; a new page before it would leave an empty
        // sheet in front.
        if (p > 0)
            writer.newPage();
        for (const Item& item : document.Pages[p].Items) {
            if (item.Kind != ItemKind::Text)
                continue;
            // Items in a row often share a font, and setting it only on a change spares the
            // painter needless work.
            if (painter.font() != item.Font)
                painter.setFont(item.Font);
            // drawText takes the baseline, not the top of the text, so the ascent is added to the
            // top before both are scaled.
            painter.drawText(QPointF(item.Rect.left() * scale, (item.Rect.top() + item.Ascent) * scale),
                             item.Text);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    kis::bench::PreferOffscreenWindows();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The report gets only the address of the records, so they are declared before it and outlive
    // it.
    MemoryPipeline records(QStringLiteral("plRecords"), {QStringLiteral("REGION"), QStringLiteral("NAME"),
                                                         QStringLiteral("CITY"), QStringLiteral("AMOUNT")});
    FillRecords(records);
    Report report;
    report.SetTemplate(GroupedLayout());
    report.AddPipeline(&records);
    report.SetMainPipeline(&records);

    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const QString bare = dir.filePath(QStringLiteral("bare.pdf"));
    int pages = 0;
    // Each round lays the report out anew and then writes it, so the time covers both steps.
    const double oursMs = kis::bench::BestOf(3, [&] {
        const auto document = report.Run();
        pages = document->PageCount();
        ExportPdf(*document, ours, QStringLiteral("Sestava"));
    });
    // This run is outside the timing: the direct writer gets finished places and pays for the
    // drawing alone.
    const auto document = report.Run();
    const double bareMs = kis::bench::BestOf(3, [&] { WriteTexts(*document, bare); });
    std::printf("%d records, %d pages\n", Rows, pages);
    kis::bench::PrintComparison("grouped report to PDF", oursMs, bareMs, 3.0);
    return 0;
}
