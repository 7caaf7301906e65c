/*
 * Builds the layouts, components and records that the report tests share, and turns finished pages
 * into PDF text or a picture. The Add helpers put a component into a band and return a reference
 * to it, so the caller sets further properties on the object already in place. FirmsLayout and
 * FirmsPipeline are tied by the field names KRAJ, NAZEV and OBRAT; a name changed in one must be
 * changed in the other.
 */
#pragma once

#include "TestEnvironment.h"

#include "Artifacts.h"

#include "report/Document.h"
#include "report/Layout.h"
#include "report/PagePainter.h"
#include "report/Pipeline.h"
#include "report/Report.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kis::report::test {

template <class T>
T& Add(Band& band, const QString& name, double left, double top, double width = 40, double height = 5)
{
    auto component = std::make_unique<T>();
    component->Name = name;
    component->Left = left;
    component->Top = top;
    component->Width = width;
    component->Height = height;
    // Taken before the move, which leaves component empty. The object stays where it is on the
    // heap, so the reference holds while more components are added, as long as the band owns it.
    T& added = *component;
    band.Components.push_back(std::move(component));
    return added;
}

inline StaticText& AddText(Band& band, const QString& name, const QString& text, double left, double top = 0)
{
    StaticText& label = Add<StaticText>(band, name, left, top);
    label.Text = text;
    return label;
}

inline DataText& AddField(Band& band, const QString& name, const QString& field, double left, double top = 0)
{
    DataText& data = Add<DataText>(band, name, left, top);
    data.DataField = field;
    return data;
}

// Replaces the band the slot held before, so references to that earlier band or its components end
// with this call.
inline Band& NewBand(std::unique_ptr<Band>& slot, BandType type, const QString& name, double height)
{
    slot = std::make_unique<Band>(type);
    slot->Name = name;
    slot->Height = height;
    return *slot;
}

// Firms by region: a title, column headers on every page, a group per region with the
// region's sum, the detail, a summary with the grand total and "page / pages" in the footer.
inline std::unique_ptr<Layout> FirmsLayout()
{
    auto layout = std::make_unique<Layout>();
    Section& main = layout->Main;
    AddText(NewBand(main.Title, BandType::Title, QStringLiteral("Title"), 12), QStringLiteral("lblTitle"),
            QStringLiteral("Seznam firem"), 0)
        .FontSize = 16;
    Band& header = NewBand(main.PageHeader, BandType::PageHeader, QStringLiteral("PageHeader"), 7);
    AddText(header, QStringLiteral("lblName"), QStringLiteral("Název"), 0);
    AddText(header, QStringLiteral("lblTurnover"), QStringLiteral("Obrat"), 120).Alignment =
        HorizontalAlignment::Right;

    auto group = std::make_unique<Group>();
    group->Name = QStringLiteral("grpKraj");
    group->BreakField = QStringLiteral("KRAJ");
    group->Header->Name = QStringLiteral("GroupHeader");
    group->Header->Height = 7;
    AddField(*group->Header, QStringLiteral("dbKraj"), QStringLiteral("KRAJ"), 0).Bold = true;
    group->Footer->Name = QStringLiteral("GroupFooter");
    group->Footer->Height = 7;
    AddText(*group->Footer, QStringLiteral("lblKrajSum"), QStringLiteral("Součet kraje:"), 60);
    CalcVariable& groupSum = Add<CalcVariable>(*group->Footer, QStringLiteral("varKraj"), 120, 0);
    groupSum.DataField = QStringLiteral("OBRAT");
    groupSum.Reset = ResetType::Group;
    // Must equal the Name given to the group above; the sum then starts again with each region.
    // varTotal below sets no Reset and adds up the whole report.
    groupSum.ResetGroup = QStringLiteral("grpKraj");
    groupSum.DisplayFormat = QStringLiteral("0.00");
    groupSum.Alignment = HorizontalAlignment::Right;
    main.Groups.push_back(std::move(group));

    main.Detail->Height = 5;
    AddField(*main.Detail, QStringLiteral("dbName"), QStringLiteral("NAZEV"), 0, 0).Width = 100;
    DataText& turnover = AddField(*main.Detail, QStringLiteral("dbTurnover"), QStringLiteral("OBRAT"), 120);
    turnover.DisplayFormat = QStringLiteral("0.00");
    turnover.Alignment = HorizontalAlignment::Right;

    Band& summary = NewBand(main.Summary, BandType::Summary, QStringLiteral("Summary"), 8);
    AddText(summary, QStringLiteral("lblTotal"), QStringLiteral("Celkem:"), 60);
    CalcVariable& total = Add<CalcVariable>(summary, QStringLiteral("varTotal"), 120, 0);
    total.DataField = QStringLiteral("OBRAT");
    total.DisplayFormat = QStringLiteral("0.00");
    total.Alignment = HorizontalAlignment::Right;
    CalcVariable& count = Add<CalcVariable>(summary, QStringLiteral("varCount"), 0, 0, 30);
    count.Calc = CalcType::Count;

    Band& footer = NewBand(main.PageFooter, BandType::PageFooter, QStringLiteral("PageFooter"), 8);
    SystemVariable& page = Add<SystemVariable>(footer, QStringLiteral("sysPage"), 150, 2, 40);
    page.Alignment = HorizontalAlignment::Right;
    // %1 becomes the page and %2 the number of pages, as in Strana 2 / 3. The second is known only
    // once the last page has been laid out.
    page.DisplayFormat = QStringLiteral("Strana %1 / %2");
    return layout;
}

// Rows KRAJ, NAZEV, OBRAT ordered by region: `perRegion` firms in each of the regions.
inline std::unique_ptr<MemoryPipeline> FirmsPipeline(const QStringList& regions, int perRegion)
{
    auto pipeline = std::make_unique<MemoryPipeline>(
        QStringLiteral("plFirmy"),
        QStringList{QStringLiteral("KRAJ"), QStringLiteral("NAZEV"), QStringLiteral("OBRAT")});
    // Runs on across the regions: with 40 firms in each, the second region starts at Firma 41 with
    // the raw turnover 41 * 12345. Names are therefore unique, and a test can work out sums from
    // the numbers alone. An empty list of regions gives a pipeline with columns but no rows.
    int n = 0;
    for (const QString& region : regions)
        for (int i = 0; i < perRegion; ++i, ++n)
            pipeline->AddRow({Variant(region), Variant(QStringLiteral("Firma %1").arg(n + 1)),
                              Variant(Currency::FromRaw((n + 1) * 12345))});
    return pipeline;
}

// The text of a PDF file by pdftotext (poppler-utils), page by page.
inline QStringList PdfPages(const QString& file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        // ADD_FAILURE fails the test and goes on; FAIL would not compile here, as it returns
        // without a value.
        ADD_FAILURE() << "pdftotext is missing: install the package poppler-utils";
        return {};
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends a page with a form feed, so two pages split into three pieces, the last one
    // empty. Taking away a single piece keeps a last page that is really blank.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Where tests leave pictures of windows and pages for a person to look at.
inline QString ArtifactPath(const QString& name)
{
    // The macro has to be a string literal, since QStringLiteral accepts nothing else.
    const QString dir = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// A rendered page as a picture of four pixels a millimetre, saved among the test artifacts.
inline bool SavePageArtifact(const Document& document, int page, const QString& name)
{
    constexpr double perMm = 4;
    QImage image((document.PageSize * perMm).toSize(), QImage::Format_RGB32);
    // 4000 dots a metre record the page's physical size in the picture; an A4 page becomes 840 by
    // 1188 pixels.
    image.setDotsPerMeterX(qRound(perMm * 1000));
    image.setDotsPerMeterY(qRound(perMm * 1000));
    // The pixels of a new QImage are undefined until they are filled.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved, as an image should not be
        // used elsewhere while it is painted on.
        QPainter painter(&image);
        PaintPage(painter, document.Pages[page], perMm);
    }
    return kis::test::SaveArtifact(image, name);
}

} // namespace kis::report::test
