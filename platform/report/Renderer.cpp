/*
 * Lays out a report: it walks the data records and turns bands and their components into
 * positioned items on the document's pages. Run opens the pipelines, PrintRecords decides which
 * bands a record brings, and PrintBand prepares a band, breaks the page when it does not fit and
 * places it. The current page, the height reached on it, the row number and the flag for a page
 * without content are shared by these methods, while variables and the page number live in
 * RunState. Page counts are filled in at the end by ResolveDeferred. Run does not reset this
 * state, so one object serves one run.
 */
#include "Renderer.h"

#include "ChartRenderer.h"
#include "DisplayFormat.h"
#include "Pipeline.h"
#include "ReportError.h"
#include "RunState.h"
#include "ScriptHost.h"

#include "fb/Error.h"

#include <QRegularExpression>

#include <algorithm>

namespace kis::report {

namespace {

constexpr double Epsilon = 1e-6;
constexpr int MaxSubReportDepth = 8;

// The report's own error for a failure of its data, thrown from a handler of that failure; a read
// the user stopped goes on as it is.
[[noreturn]] void ThrowDataFailure(const QString& text, const std::exception& error)
{
    // The bare throw passes on the exception being handled with its own type, so callers can still
    // tell a cancelled read from a failure.
    if (const auto* engine = dynamic_cast<const fb::Error*>(&error); engine && engine->IsCancelled())
        throw;
    throw ReportError(text.arg(QString::fromUtf8(error.what())));
}

// Prepare casts the components accepted here to TextComponent, so a type added to the list must
// derive from it.
bool IsTextComponent(ElementType type)
{
    return type == ElementType::Text || type == ElementType::DataText || type == ElementType::Variable ||
           type == ElementType::SystemVariable;
}

// The picture's rectangle inside the component's.
QRectF PictureRect(const QImage& picture, const PictureComponent& component, const QRectF& box)
{
    QSizeF size = box.size();
    if (!component.Stretch) {
        // A picture that states no resolution is taken at 3780 dots per metre: 378 pixels become
        // 378 / 3780 * 1000 = 100 mm.
        const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780;
        const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780;
        size = QSizeF(picture.width() / dpmX * 1000.0, picture.height() / dpmY * 1000.0);
    } else if (component.KeepAspect && !picture.isNull()) {
        // A picture of 200 x 100 pixels in a box of 50 x 50 mm becomes 50 x 25 mm.
        size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    }
    QRectF rect(box.topLeft(), size);
    if (component.Center)
        rect.moveCenter(box.center());
    return rect.intersected(box);
}

// "PARAM=FIELD" pairs separated by ";" or ",".
std::vector<std::pair<QString, QString>> LinkPairs(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString& pair : text.split(separators, Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // A part without "=" or with nothing before it is skipped: "ID = KOD; ROK" gives the
        // single pair ID, KOD.
        if (eq > 0)
            pairs.emplace_back(pair.left(eq).trimmed(), pair.mid(eq + 1).trimmed());
    }
    return pairs;
}

void SetText(Item& item, const TextMetrics& metrics, const QString& text)
{
    item.Text = text;
    item.Font = metrics.Font();
    item.Ascent = metrics.Ascent();
    item.LineHeight = metrics.LineHeight();
}

// A page number by the variable's format: "%1" the page, "%2" the page count; without them a
// number format of the value itself.
QString PageNumberText(const SystemVariable& variable, int page, int count)
{
    const bool set = variable.VarType == SystemVarType::PageSet;
    QString format = variable.DisplayFormat;
    // Page 3 of 12 then reads "3 / 12".
    if (format.isEmpty() && set)
        format = QStringLiteral("%1 / %2");
    if (!format.contains(QLatin1String("%1")) && !format.contains(QLatin1String("%2")))
        return FormatValue(Variant(variable.VarType == SystemVarType::PageCount ? count : page), format);
    return format.replace(QLatin1String("%1"), QString::number(page))
        .replace(QLatin1String("%2"), QString::number(count));
}

} // namespace

QString Renderer::NoDataText()
{
    return QStringLiteral("Žádná data k tisku.");
}

Renderer::Renderer(RunState& state, ScriptHost& scripts)
    : m_state(state), m_scripts(scripts), m_layout(state.RunLayout())
{}

Renderer::~Renderer() = default;

std::unique_ptr<Document> Renderer::Run()
{
    m_document = std::make_unique<Document>();
    m_document->PageSize = m_layout.PageSize();
    m_scripts.Prepare();
    // This event has to run before the pipelines are opened; the variables are collected before
    // the first band, because bands add to them.
    m_scripts.BeforeOpenDataPipelines();
    OpenPipelines();
    CollectVariables();

    Section& main = m_layout.Main;
    DataPipeline* pipeline = m_state.Main();
    // Main data without a record give one page with a message and none of the layout's bands. A
    // report with no main pipeline is a different case and prints its detail.
    if (pipeline && pipeline->Eof()) {
        PrintNoData();
    } else {
        StartPage(true);
        if (pipeline) {
            PrintRecords();
        } else {
            // A report without data prints its detail once.
            PrintBand(main.Detail.get(), nullptr, 0);
            if (main.Summary && main.Summary->NewPage && !m_pageEmpty)
                StartPage();
            PrintBand(main.Summary.get(), nullptr, 0);
        }
        // StartPage finishes the page before it, so the last page has to be finished here.
        FinishPage();
    }
    ResolveDeferred();
    return std::move(m_document);
}

void Renderer::OpenPipelines()
{
    // The main pipeline comes first, then those named by elements. Each is listed once however
    // many elements share it, and a name that finds no pipeline is left out.
    std::vector<DataPipeline*> used;
    auto use = [&used](DataPipeline* pipeline) {
        if (pipeline && std::find(used.begin(), used.end(), pipeline) == used.end())
            used.push_back(pipeline);
    };
    use(m_state.Main());
    m_layout.ForEachElement([&](const Element& element) {
        const QVariant name = element.Property(QStringLiteral("DataPipeline"));
        if (element.Type() != ElementType::Report && name.isValid() && !name.toString().isEmpty())
            use(m_state.FindPipeline(name.toString()));
    });
    try {
        for (DataPipeline* pipeline : used) {
            pipeline->Open();
            pipeline->First();
        }
    } catch (const ReportError&) {
        // Already carries its own text, so it is not wrapped into a second one.
        throw;
    } catch (const std::exception& error) {
        ThrowDataFailure(QStringLiteral("Nepodařilo se otevřít data sestavy: %1"), error);
    }
}

void Renderer::CollectVariables()
{
    m_layout.ForEachElement([this](Element& element) {
        if (element.Type() == ElementType::Variable) {
            auto& variable = static_cast<CalcVariable&>(element);
            // The pipeline is looked up once here, so Accumulate can compare pointers for each
            // record.
            m_variables.emplace_back(&variable, m_state.FindPipeline(variable.DataPipeline));
        }
    });
}

Variant Renderer::GroupKey(const Group& group) const
{
    return m_state.QualifiedFieldValue(group.BreakField);
}

void Renderer::PrintRecords()
{
    Section& main = m_layout.Main;
    DataPipeline* pipeline = m_state.Main();
    const std::size_t groups = main.Groups.size();
    std::vector<Variant> keys(groups);
    bool first = true;
    try {
        while (!pipeline->Eof()) {
            // The level is the outermost group whose key changed; that group and the ones inside
            // it end and start again. With two groups, a change in the second alone gives level 1,
            // a change in the first gives 0 even if the second key is equal, and no change gives
            // 2, which prints neither footers nor headers. The first record starts at 0 and has no
            // footers before it.
            std::size_t level = first ? 0 : groups;
            for (std::size_t g = 0; g < groups && level == groups; ++g)
                if (!(GroupKey(*main.Groups[g]) == keys[g]))
                    level = g;
            if (!first)
                PrintFooters(level);
            for (std::size_t g = level; g < groups; ++g) {
                Group& group = *main.Groups[g];
                keys[g] = GroupKey(group);
                // The footers with the finished totals are already printed, so the group's
                // variables can start again before its header.
                ResetVariables(ResetType::Group, group.Name);
                // The break is skipped when nothing but the title or page header is on the page,
                // which avoids an empty sheet.
                if (group.NewPage && !first && !m_pageEmpty)
                    StartPage();
                PrintBand(group.Header.get(), pipeline, 0);
            }
            PrintBand(main.Detail.get(), pipeline, 0, pipeline);
            // Must come before Next: whether a group has ended is known only at the following
            // record, and its footer still has to show this one.
            m_state.KeepMainRecord();
            pipeline->Next();
            first = false;
        }
    } catch (const ReportError&) {
        throw;
    } catch (const std::exception& error) {
        ThrowDataFailure(QStringLiteral("Nepodařilo se načíst data sestavy: %1"), error);
    }
    PrintFooters(0);
    // PrintFooters has switched the kept record off again. The pipeline is past its end now, so
    // the summary and the last page footer need it.
    m_state.UseKeptRecord(true);
    if (main.Summary && main.Summary->NewPage && !m_pageEmpty)
        StartPage();
    PrintBand(main.Summary.get(), pipeline, 0);
}

// Prints from the innermost group outwards: with three groups and level 1 the footers of groups 2
// and 1 print and that of group 0 does not. The kept record is in use meanwhile, and is switched
// off at the end so that keys and headers read the new one.
void Renderer::PrintFooters(std::size_t level)
{
    const auto& groups = m_layout.Main.Groups;
    m_state.UseKeptRecord(true);
    for (std::size_t g = groups.size(); g > level; --g)
        PrintBand(groups[g - 1]->Footer.get(), m_state.Main(), 0);
    m_state.UseKeptRecord(false);
}

void Renderer::PrintNoData()
{
    // The page is built by hand, without StartPage, so no band and no band script runs.
    m_document->Pages.emplace_back();
    m_page = &m_document->Pages.back();
    m_state.PageNo = 1;
    const TextMetrics metrics(ReportFont(QStringLiteral("DejaVu Sans"), 12, true, false, false));
    Item& item = NewItem(
        ItemKind::Text,
        QRectF(m_layout.MarginLeft, m_layout.MarginTop, m_layout.PrintableWidth(), metrics.LineHeight()),
        BandType::Title);
    SetText(item, metrics, NoDataText());
    item.Alignment = HorizontalAlignment::Center;
    ++m_row;
}

// The lowest position a band may reach. On a 297 mm page with a bottom margin of 10 and a footer
// of 15 it is 272; on a first page where the footer does not print, the bands may go down to 287.
double Renderer::ContentBottom() const
{
    const Band* footer = m_layout.Main.PageFooter.get();
    const bool footerPrints = footer && footer->Visible && (m_state.PageNo > 1 || footer->PrintOnFirstPage);
    return m_document->PageSize.height() - m_layout.MarginBottom - (footerPrints ? footer->Height : 0);
}

void Renderer::StartPage(bool first)
{
    // The old page gets its footer while the page number is still its own, and before its
    // variables are reset.
    if (m_page)
        FinishPage();
    m_document->Pages.emplace_back();
    // Taken anew for each page, as adding a page may move the earlier ones in memory.
    m_page = &m_document->Pages.back();
    m_state.PageNo = m_document->PageCount();
    m_y = m_layout.MarginTop;
    ResetVariables(ResetType::Page);
    Section& main = m_layout.Main;
    if (first && main.Title) {
        PrintBand(main.Title.get(), m_state.Main(), 0);
        if (main.Title->NewPage) {
            // The title keeps its page to itself. The inner call has already printed the page
            // header and set up the next page, so nothing is left to do here.
            StartPage();
            return;
        }
    }
    if (Band* header = main.PageHeader.get(); header && (m_state.PageNo > 1 || header->PrintOnFirstPage))
        PrintBand(header, m_state.Main(), 0);
    // Title and page header do not count as content. PrintBand relies on this to place a band that
    // is too high for any page instead of starting pages for it again and again.
    m_pageEmpty = true;
}

void Renderer::FinishPage()
{
    Band* footer = m_layout.Main.PageFooter.get();
    if (!footer || !(m_state.PageNo > 1 || footer->PrintOnFirstPage))
        return;
    // The script may change Visible, so the flag is tested after it.
    m_scripts.BeforePrint(*footer);
    if (!footer->Visible)
        return;
    double height = 0;
    std::vector<Prepared> prepared = Prepare(*footer, m_state.Main(), height);
    // Placed from the bottom edge, not at the height reached by the bands, which stays as it is.
    PlaceBand(*footer, prepared, 0, m_document->PageSize.height() - m_layout.MarginBottom - footer->Height);
}

void Renderer::ResolveDeferred()
{
    const int count = m_document->PageCount();
    for (const Deferred& d : m_deferred) {
        Item& item = m_document->Pages[d.Page].Items[d.Item];
        // Deferred entries hold a page index from 0, and the printed number is one higher.
        item.Text = PageNumberText(*d.Source, d.Page + 1, count);
        item.Value = item.Text;
    }
}

// Prints one band at the current height, on the next page if it does not fit, together with its
// sub-reports. Returns false for a missing or hidden band. When a pipeline to accumulate is given,
// the record counts before the script and texts see the variables, so a hidden detail still adds
// to the totals.
bool Renderer::PrintBand(Band* band, DataPipeline* pipeline, double left, DataPipeline* accumulate)
{
    if (!band)
        return false;
    const RunState::VariableValues saved = accumulate ? m_state.SaveVariables() : RunState::VariableValues();
    std::vector<Prepared> prepared;
    double height = 0;
    // The second round repeats counting, script and texts on the new page, so a moved band runs
    // its script twice. Example: a page total stands at 100 and the record adds 20. The first
    // round makes it 120, the restore returns it to 100 for the old page's footer, StartPage
    // resets it, and the second round makes it 20.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (accumulate)
            Accumulate(accumulate);
        m_scripts.BeforePrint(*band);
        if (!band->Visible)
            return false;
        prepared = Prepare(*band, pipeline, height);
        const bool header = band->Kind == BandType::PageHeader;
        // A page header is exempt because StartPage prints it itself, and a break here would call
        // StartPage again. On an empty page or in the second round the band is placed even if it
        // runs past the bottom.
        if (attempt > 0 || header || m_pageEmpty || m_y + height <= ContentBottom() + Epsilon)
            break;
        // The band starts the next page; what it counted belongs there.
        if (accumulate)
            m_state.RestoreVariables(saved);
        StartPage();
    }
    PlaceBand(*band, prepared, left, m_y);
    m_y += height;
    if (band->Kind != BandType::PageHeader)
        m_pageEmpty = false;
    PrintSubReports(*band, pipeline, left);
    return true;
}

std::vector<Renderer::Prepared> Renderer::Prepare(Band& band, DataPipeline* pipeline, double& height)
{
    std::vector<Prepared> prepared;
    prepared.reserve(band.Components.size());
    height = band.Height;
    for (auto& owned : band.Components) {
        Component& component = *owned;
        // Runs before anything is read from the component, since the script may change its text,
        // font or visibility.
        m_scripts.BeforePrint(component);
        if (!component.Visible)
            continue;
        Prepared p;
        p.Source = &component;
        p.Height = component.Height;
        if (IsTextComponent(component.Type())) {
            auto& text = static_cast<TextComponent&>(component);
            p.Metrics = &MetricsOf(text);
            p.Text = TextOf(component, pipeline, p.Value);
            if (text.WordWrap) {
                const QStringList lines = p.Metrics->Wrap(p.Text, component.Width);
                p.Text = lines.join(QLatin1Char('\n'));
                if (text.Stretch)
                    p.Height = std::max(component.Height, lines.size() * p.Metrics->LineHeight());
            }
            // Only texts make the band higher. A band of 5 mm with a text at 1 mm that wraps into
            // four lines of 5 mm becomes 21 mm high.
            height = std::max(height, component.Top + p.Height);
        } else if (component.Type() == ElementType::DataImage) {
            const auto& image = static_cast<const DataImage&>(component);
            p.Value = m_state.FieldValue(m_state.PipelineOf(image.DataPipeline, pipeline), image.DataField);
        }
        prepared.push_back(std::move(p));
    }
    return prepared;
}

void Renderer::PlaceBand(Band& band, std::vector<Prepared>& prepared, double left, double top)
{
    const QPointF origin(m_layout.MarginLeft + left, top);
    for (const Prepared& p : prepared)
        Emit(p, origin, band.Kind);
    // The items of one placed band share a row number.
    ++m_row;
}

// Prints below the band, one sub-report after another, shifted right by the sub-report's Left.
// Their bands go through PrintBand, so they break pages and may hold further sub-reports.
void Renderer::PrintSubReports(Band& band, DataPipeline* pipeline, double left)
{
    for (auto& owned : band.Components) {
        if (owned->Type() != ElementType::SubReport || !owned->Visible)
            continue;
        auto& sub = static_cast<SubReport&>(*owned);
        DataPipeline* own = m_state.FindPipeline(sub.DataPipeline);
        // Walking the band's own pipeline would move the record that the outer loop stands on.
        if (!own || own == pipeline || sub.DataPipeline.isEmpty())
            continue;
        // Eight levels may be nested; the ninth ends the run with an error, which also stops
        // sub-reports that contain each other.
        if (m_subReportDepth >= MaxSubReportDepth)
            throw ReportError(QStringLiteral("Podsestavy sestavy jsou vnořeny příliš hluboko."));
        ++m_subReportDepth;
        const auto pairs = LinkPairs(sub.LinkParams);
        for (const auto& [param, field] : pairs)
            own->SetParameter(param, m_state.FieldValue(pipeline, field));
        // Linked data depend on the outer record and are read again with the new parameters.
        // Unlinked data are opened and just rewound by First, as an earlier band may have read
        // them to the end.
        if (!pairs.empty())
            own->Reopen();
        else
            own->Open();
        own->First();
        const double x = left + sub.Left;
        PrintBand(sub.Child.Title.get(), own, x);
        while (!own->Eof()) {
            PrintBand(sub.Child.Detail.get(), own, x, own);
            own->Next();
        }
        PrintBand(sub.Child.Summary.get(), own, x);
        --m_subReportDepth;
    }
}

void Renderer::Accumulate(DataPipeline* pipeline)
{
    for (const auto& [variable, source] : m_variables) {
        if (source != pipeline)
            continue;
        // A variable without a field adds 1 for each record of its pipeline.
        const Variant value =
            variable->DataField.isEmpty() ? Variant(1) : m_state.FieldValue(pipeline, variable->DataField);
        m_state.VariableOf(*variable).Add(value);
    }
}

void Renderer::ResetVariables(ResetType type, const QString& group)
{
    for (const auto& [variable, source] : m_variables)
        if (variable->Reset == type &&
            (type != ResetType::Group || variable->ResetGroup.compare(group, Qt::CaseInsensitive) == 0))
            m_state.VariableOf(*variable).Reset();
}

// Measures are kept per component and rebuilt when its font differs from the cached one, as a
// script may change the font between two records.
const TextMetrics& Renderer::MetricsOf(const TextComponent& c)
{
    FontCache& cache = m_fonts[&c];
    if (!cache.Metrics || cache.Family != c.FontName || cache.Size != c.FontSize || cache.Bold != c.Bold ||
        cache.Italic != c.Italic || cache.Underline != c.Underline) {
        cache.Family = c.FontName;
        cache.Size = c.FontSize;
        cache.Bold = c.Bold;
        cache.Italic = c.Italic;
        cache.Underline = c.Underline;
        cache.Metrics.emplace(ReportFont(c.FontName, c.FontSize, c.Bold, c.Italic, c.Underline));
    }
    return *cache.Metrics;
}

// Returns the formatted text and hands back the raw value through the last parameter; EmitText
// stores both in the item.
QString Renderer::TextOf(Component& component, DataPipeline* pipeline, Variant& value)
{
    switch (component.Type()) {
    case ElementType::Text:
        value = static_cast<StaticText&>(component).Text;
        return static_cast<StaticText&>(component).Text;
    case ElementType::DataText: {
        auto& data = static_cast<DataText&>(component);
        value = m_state.FieldValue(m_state.PipelineOf(data.DataPipeline, pipeline), data.DataField);
        return FormatValue(value, data.DisplayFormat);
    }
    case ElementType::Variable: {
        auto& variable = static_cast<CalcVariable&>(component);
        value = m_state.VariableValue(variable);
        return FormatValue(value, variable.DisplayFormat);
    }
    case ElementType::SystemVariable: {
        auto& system = static_cast<SystemVariable&>(component);
        switch (system.VarType) {
        case SystemVarType::PageNo:
            value = Variant(m_state.PageNo);
            return PageNumberText(system, m_state.PageNo, 0);
        case SystemVarType::PageCount:
        case SystemVarType::PageSet:
            value = Variant(); // known when the last page is done
            return {};
        case SystemVarType::Date:
            value = Variant(m_state.PrintTime.date());
            break;
        case SystemVarType::Time:
            value = Variant(m_state.PrintTime.time());
            break;
        case SystemVarType::DateTime:
            value = Variant(m_state.PrintTime);
            break;
        case SystemVarType::UserName:
            value = Variant(m_state.UserName);
            break;
        }
        return FormatValue(value, system.DisplayFormat);
    }
    default:
        return {};
    }
}

void Renderer::Emit(const Prepared& p, QPointF origin, BandType band)
{
    Component& c = *p.Source;
    const QRectF rect(origin.x() + c.Left, origin.y() + c.Top, c.Width, p.Height);
    switch (c.Type()) {
    case ElementType::Text:
    case ElementType::DataText:
    case ElementType::Variable:
    case ElementType::SystemVariable:
        EmitText(p, rect, band);
        break;
    case ElementType::Line: {
        const auto& line = static_cast<const Line&>(c);
        // A line has no thickness in its rectangle: a vertical one runs down the component's left
        // edge, a horizontal one along its top.
        Item& item = NewItem(ItemKind::Line,
                             line.Vertical ? QRectF(rect.topLeft(), QSizeF(0, rect.height()))
                                           : QRectF(rect.topLeft(), QSizeF(rect.width(), 0)),
                             band);
        item.Color = line.PenColor;
        item.PenWidth = line.PenWidth;
        item.Style = line.Style;
        break;
    }
    case ElementType::Shape: {
        const auto& shape = static_cast<const Shape&>(c);
        Item& item = NewItem(shape.Kind == ShapeType::Ellipse     ? ItemKind::Ellipse
                             : shape.Kind == ShapeType::RoundRect ? ItemKind::RoundRect
                                                                  : ItemKind::Rectangle,
                             rect, band);
        item.Color = shape.PenColor;
        item.Fill = shape.BrushColor;
        item.PenWidth = shape.PenWidth;
        break;
    }
    case ElementType::Image: {
        const QImage picture = PictureOf(static_cast<const Image&>(c));
        EmitPicture(picture, PictureRect(picture, static_cast<const Image&>(c), rect), band);
        break;
    }
    case ElementType::DataImage:
        // A field that holds anything but bytes, such as an empty one, draws nothing.
        if (p.Value.Type() == VariantType::Bytes) {
            const QImage picture = QImage::fromData(p.Value.AsBytes());
            EmitPicture(picture, PictureRect(picture, static_cast<const DataImage&>(c), rect), band);
        }
        break;
    case ElementType::Chart:
        EmitPicture(ChartPicture(static_cast<const Chart&>(c)), rect, band);
        break;
    default:
        break;
    }
}

void Renderer::EmitText(const Prepared& p, const QRectF& rect, BandType band)
{
    const auto& c = static_cast<const TextComponent&>(*p.Source);
    // An empty text needs no item unless it has a frame or a background. Page counts are empty at
    // this point too, but ResolveDeferred needs their item.
    if (p.Text.isEmpty() && !c.Border && !c.BackColor.isValid() &&
        !(c.Type() == ElementType::SystemVariable &&
          (static_cast<const SystemVariable&>(c).VarType == SystemVarType::PageCount ||
           static_cast<const SystemVariable&>(c).VarType == SystemVarType::PageSet)))
        return;
    Item& item = NewItem(ItemKind::Text, rect, band);
    SetText(item, *p.Metrics, p.Text);
    item.Alignment = c.Alignment;
    item.Border = c.Border;
    item.Color = c.TextColor;
    item.Fill = c.BackColor;
    item.Value = p.Value;
    if (c.WordWrap)
        item.Clip =
            item.Text.count(QLatin1Char('\n')) * item.LineHeight + item.Ascent > rect.height() + Epsilon;
    else
        item.Clip = p.Metrics->Width(item.Text) > rect.width() + Epsilon;
    if (c.Type() == ElementType::SystemVariable) {
        const auto& system = static_cast<const SystemVariable&>(c);
        if (system.VarType == SystemVarType::PageCount || system.VarType == SystemVarType::PageSet) {
            // Noted by index, because pages and items may move as more are added. The index is
            // that of the last item, so no other item may be created between NewItem and this
            // line.
            m_deferred.push_back({m_document->PageCount() - 1, m_page->Items.size() - 1, &system});
            item.Clip = false;
        }
    }
}

Item& Renderer::NewItem(ItemKind kind, const QRectF& rect, BandType band)
{
    // The reference is good until the next item is added to the page.
    Item& item = m_page->Items.emplace_back();
    item.Kind = kind;
    item.Rect = rect;
    item.Row = m_row;
    item.Band = band;
    return item;
}

void Renderer::EmitPicture(const QImage& picture, const QRectF& rect, BandType band)
{
    if (picture.isNull() || rect.isEmpty())
        return;
    NewItem(ItemKind::Image, rect, band).Picture = picture;
}

QImage Renderer::PictureOf(const Image& image)
{
    auto it = m_pictures.find(&image);
    // Comparing addresses instead of contents is enough: the cache holds a copy that shares the
    // buffer, so the buffer stays alive and a changed picture must have another address.
    if (it == m_pictures.end() || it->first.constData() != image.Picture.constData())
        it = m_pictures.insert(&image, {image.Picture, QImage::fromData(image.Picture)});
    return it->second;
}

QImage Renderer::ChartPicture(const Chart& chart)
{
    ChartData data;
    DataPipeline* pipeline = m_state.FindPipeline(chart.DataPipeline);
    const QStringList fields = chart.ValueFieldList();
    data.SeriesNames = chart.SeriesNames();
    data.Series.resize(fields.size());
    if (pipeline) {
        // The category is column 0 of each row and series s is column s + 1.
        std::vector<int> indexes{pipeline->FieldIndex(chart.CategoryField)};
        for (const QString& field : fields)
            indexes.push_back(pipeline->FieldIndex(field));
        for (const auto& row : pipeline->Rows(indexes)) {
            data.Categories << FormatValue(row[0], QString());
            // Values that are not numbers count as 0, so each series keeps one value per category.
            for (std::size_t s = 0; s < data.Series.size(); ++s)
                data.Series[s].push_back(row[s + 1].IsNumeric() ? row[s + 1].AsDouble() : 0.0);
        }
    }
    static const std::vector<QColor> fallback = DefaultChartPalette();
    return RenderChart(chart, data, m_state.Palette ? *m_state.Palette : fallback,
                       QSizeF(chart.Width, chart.Height));
}

} // namespace kis::report
