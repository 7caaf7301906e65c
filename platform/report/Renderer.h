#pragma once

#include "Document.h"
#include "Layout.h"
#include "TextMetrics.h"

#include <QHash>
#include <QImage>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kis::report {

class DataPipeline;
class RunState;
class ScriptHost;

// Lays a report out into pages: the page header and footer on every page, the title once, the
// groups' headers and footers around their records, the detail once per record of the main
// pipeline, sub-reports below their bands and the summary at the end. A band that does not fit
// the rest of a page starts the next one.
class Renderer
{
public:
    Renderer(RunState& state, ScriptHost& scripts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ReportError for scripts that fail and for data that cannot be read.
    std::unique_ptr<Document> Run();

    // The text a page shows when the report has no records.
    static QString NoDataText();

private:
    struct Prepared
    {
        Component* Source = nullptr;
        QString Text;
        Variant Value;
        const TextMetrics* Metrics = nullptr;
        double Height = 0;
    };

    struct FontCache
    {
        QString Family;
        double Size = 0;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        std::optional<TextMetrics> Metrics;
    };

    void OpenPipelines();
    void CollectVariables();
    void PrintRecords();
    void PrintNoData();
    void PrintFooters(std::size_t level);
    void StartPage(bool first = false);
    void FinishPage();
    void ResolveDeferred();
    double ContentBottom() const;

    // Prints a band at the flow position, starting a new page when it does not fit; the records of
    // `accumulate` count into their variables first. False when the band was hidden.
    bool PrintBand(Band* band, DataPipeline* pipeline, double left, DataPipeline* accumulate = nullptr);
    void PlaceBand(Band& band, std::vector<Prepared>& prepared, double left, double top);
    std::vector<Prepared> Prepare(Band& band, DataPipeline* pipeline, double& height);
    void PrintSubReports(Band& band, DataPipeline* pipeline, double left);
    void Accumulate(DataPipeline* pipeline);
    void ResetVariables(ResetType type, const QString& group = {});
    Variant GroupKey(const Group& group) const;

    const TextMetrics& MetricsOf(const TextComponent& component);
    QString TextOf(Component& component, DataPipeline* pipeline, Variant& value);
    void Emit(const Prepared& prepared, QPointF origin, BandType band);
    void EmitText(const Prepared& prepared, const QRectF& rect, BandType band);
    void EmitPicture(const QImage& picture, const QRectF& rect, BandType band);
    Item& NewItem(ItemKind kind, const QRectF& rect, BandType band);
    QImage PictureOf(const Image& image);
    QImage ChartPicture(const Chart& chart);

    RunState& m_state;
    ScriptHost& m_scripts;
    Layout& m_layout;
    std::unique_ptr<Document> m_document;
    Page* m_page = nullptr;
    double m_y = 0;
    bool m_pageEmpty = true;
    int m_row = 0;
    int m_subReportDepth = 0;

    struct Deferred
    {
        int Page;
        std::size_t Item;
        const SystemVariable* Source;
    };
    std::vector<Deferred> m_deferred;
    std::vector<std::pair<CalcVariable*, DataPipeline*>> m_variables;
    // Node-based: a band's prepared texts keep pointers to their metrics while more are added.
    std::unordered_map<const TextComponent*, FontCache> m_fonts;
    QHash<const Image*, std::pair<QByteArray, QImage>> m_pictures;
};

} // namespace kis::report
