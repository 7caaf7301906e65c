#pragma once

#include "Properties.h"

#include "core/Variant.h"

#include <QByteArray>
#include <QColor>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace kis::report {

class Band;
class Section;

enum class ElementType
{
    Report,
    Band,
    Group,
    Text,
    DataText,
    Variable,
    SystemVariable,
    Line,
    Shape,
    Image,
    DataImage,
    Chart,
    SubReport
};

// The name of a type as the layout file writes it, and back (nullopt-like false for an unknown one).
QString TypeName(ElementType type);
bool TypeFromName(const QString& name, ElementType& type);
// The designer's Czech name of a component type.
QString TypeCaption(ElementType type);

// Anything of a layout that has a name and properties.
class Element
{
public:
    virtual ~Element() = default;

    QString Name;

    virtual ElementType Type() const = 0;
    virtual const PropertyTable& Properties() const = 0;
    const PropertyEntry* FindProperty(const QString& name) const;
    QVariant Property(const QString& name) const;
    // False for a name the element does not have.
    bool SetProperty(const QString& name, const QVariant& value);
};

// A thing placed on a band; positions in millimetres from the band's top left corner.
class Component : public Element
{
public:
    double Left = 0;
    double Top = 0;
    double Width = 30;
    double Height = 5;
    bool Visible = true;
    QString BeforePrint; // script run before the component prints

    const PropertyTable& Properties() const override;
    virtual std::unique_ptr<Component> Clone() const = 0;
};

enum class HorizontalAlignment
{
    Left,
    Center,
    Right
};

// What every component that prints a text has.
class TextComponent : public Component
{
public:
    QString FontName = QStringLiteral("DejaVu Sans");
    double FontSize = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor TextColor = Qt::black;
    QColor BackColor; // none
    HorizontalAlignment Alignment = HorizontalAlignment::Left;
    bool WordWrap = false;
    bool Stretch = false; // grows downward to show all of a wrapped text
    bool Border = false;

    const PropertyTable& Properties() const override;
};

class StaticText : public TextComponent
{
public:
    QString Text;

    ElementType Type() const override { return ElementType::Text; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<StaticText>(*this); }
};

// A field of a pipeline's current record, shown in a display format.
class DataText : public TextComponent
{
public:
    QString DataPipeline; // empty: the report's main pipeline
    QString DataField;
    QString DisplayFormat;

    ElementType Type() const override { return ElementType::DataText; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<DataText>(*this); }
};

enum class CalcType
{
    Sum,
    Count,
    Min,
    Max,
    Avg
};

enum class ResetType
{
    Report,
    Page,
    Group
};

// A value calculated over the records of a pipeline as they print.
class CalcVariable : public TextComponent
{
public:
    CalcType Calc = CalcType::Sum;
    QString DataPipeline;
    QString DataField;
    ResetType Reset = ResetType::Report;
    QString ResetGroup; // the group whose break starts it again
    QString DisplayFormat;

    ElementType Type() const override { return ElementType::Variable; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CalcVariable>(*this); }
};

enum class SystemVarType
{
    PageNo,
    PageCount,
    PageSet, // "1 / 3"
    Date,
    Time,
    DateTime,
    UserName
};

// Page numbers take a format with "%1" for the page and "%2" for the page count ("Strana %1 / %2"),
// other values a display format.
class SystemVariable : public TextComponent
{
public:
    SystemVarType VarType = SystemVarType::PageSet;
    QString DisplayFormat;

    ElementType Type() const override { return ElementType::SystemVariable; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SystemVariable>(*this); }
};

enum class PenStyle
{
    Solid,
    Dash,
    Dot
};

class Line : public Component
{
public:
    bool Vertical = false; // along the left edge instead of the top one
    double PenWidth = 0.5; // points
    QColor PenColor = Qt::black;
    PenStyle Style = PenStyle::Solid;

    ElementType Type() const override { return ElementType::Line; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Line>(*this); }
};

enum class ShapeType
{
    Rectangle,
    RoundRect,
    Ellipse
};

class Shape : public Component
{
public:
    ShapeType Kind = ShapeType::Rectangle;
    double PenWidth = 0.5;
    QColor PenColor = Qt::black;
    QColor BrushColor; // none

    ElementType Type() const override { return ElementType::Shape; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Shape>(*this); }
};

// How a picture fills its component.
class PictureComponent : public Component
{
public:
    bool Stretch = true;    // scaled to the component
    bool KeepAspect = true; // without distortion
    bool Center = true;

    const PropertyTable& Properties() const override;
};

class Image : public PictureComponent
{
public:
    QByteArray Picture; // the bytes of a picture file (PNG, JPEG, BMP, icon)

    ElementType Type() const override { return ElementType::Image; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
};

// A picture kept in a blob field.
class DataImage : public PictureComponent
{
public:
    QString DataPipeline;
    QString DataField;

    ElementType Type() const override { return ElementType::DataImage; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<DataImage>(*this); }
};

enum class ChartType
{
    Bar,
    Line,
    Pie
};

// A chart over all records of a pipeline: one category field, one series per value field.
class Chart : public Component
{
public:
    ChartType Kind = ChartType::Bar;
    QString DataPipeline;
    QString CategoryField;
    QString ValueFields; // separated by ";" or ","
    QString Title;
    QString AxisLabel;      // the title of the value axis
    QString CategoryLabel;  // the title of the category axis
    QString SeriesCaptions; // the legend's names of the series, separated as the value fields
    bool ShowLegend = true;
    std::set<int> HiddenSeries; // while the report runs only

    QStringList ValueFieldList() const;
    // The legend's name of each value field: its caption, or the field's name where none is given.
    QStringList SeriesNames() const;
    ElementType Type() const override { return ElementType::Chart; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Chart>(*this); }
};

enum class BandType
{
    Title,
    PageHeader,
    Detail,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter
};

QString BandCaption(BandType type);

class Band : public Element
{
public:
    explicit Band(BandType kind = BandType::Detail) : Kind(kind) {}
    Band(const Band& other);
    Band& operator=(const Band&) = delete;

    BandType Kind;
    double Height = 10;
    bool Visible = true;
    bool NewPage = false;         // title, group header and summary: start on a new page
    bool PrintOnFirstPage = true; // page header and footer
    QString BeforePrint;
    std::vector<std::unique_ptr<Component>> Components;

    ElementType Type() const override { return ElementType::Band; }
    const PropertyTable& Properties() const override;
};

// Records with equal values of the break field form a group between a header and a footer.
class Group : public Element
{
public:
    Group();
    Group(const Group& other);
    Group& operator=(const Group&) = delete;

    QString BreakField; // a field of the main pipeline
    bool NewPage = false;
    std::unique_ptr<Band> Header;
    std::unique_ptr<Band> Footer;

    ElementType Type() const override { return ElementType::Group; }
    const PropertyTable& Properties() const override;
};

// The bands of a report or of a sub-report; absent bands are null.
class Section
{
public:
    Section() = default;
    Section(const Section& other);
    Section& operator=(const Section& other);

    std::unique_ptr<Band> Title;
    std::unique_ptr<Band> PageHeader;
    std::unique_ptr<Band> Detail;
    std::unique_ptr<Band> Summary;
    std::unique_ptr<Band> PageFooter;
    std::vector<std::unique_ptr<Group>> Groups; // outermost first

    // Every band in print order of a page: title, page header, group headers, detail, group
    // footers (innermost first), summary, page footer.
    std::vector<Band*> Bands() const;
    std::unique_ptr<Band>& Slot(BandType type);
};

// A report printed inside a band for each of its records: the records of its own pipeline,
// optionally re-read with parameters taken from the fields of the band's record.
class SubReport : public Component
{
public:
    SubReport() { Child.Detail = std::make_unique<Band>(BandType::Detail); }

    QString DataPipeline;
    QString LinkParams; // "AID_FIRMY=ID;AROK=ROK": parameter of the sub-report's query = field
    Section Child;      // title, detail and summary

    ElementType Type() const override { return ElementType::SubReport; }
    const PropertyTable& Properties() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SubReport>(*this); }
};

enum class ParamType
{
    String,
    Integer,
    Float,
    Date,
    DateTime,
    Boolean,
    // Kinds of number the report's parameter list names apart from Integer and Float.
    Currency,
    LargeInt,
    Single
};

QString ParamTypeName(ParamType type);
bool ParamTypeFromName(const QString& name, ParamType& type);

// A value the report asks for before it runs.
struct ReportParameter
{
    QString Name;
    QString UserName; // the name parameter lists know it by, when it differs
    QString Caption;
    ParamType DataType = ParamType::String;
    Variant Value;

    // The name parameter lists match it by.
    QString ReportName() const { return UserName.isEmpty() ? Name : UserName; }
};

// A whole report layout: page, bands, groups, parameters and scripts.
class Layout : public Element
{
public:
    Layout();
    Layout(const Layout& other) = default;
    Layout& operator=(const Layout&) = delete;

    double PaperWidth = 210; // portrait millimetres
    double PaperHeight = 297;
    bool Landscape = false;
    double MarginLeft = 10;
    double MarginTop = 10;
    double MarginRight = 10;
    double MarginBottom = 10;
    QString DataPipeline; // the main pipeline when the report is not given one
    QString Script;       // declarations every event sees
    QString BeforeOpenDataPipelines;
    std::vector<ReportParameter> Parameters;
    Section Main;

    ElementType Type() const override { return ElementType::Report; }
    const PropertyTable& Properties() const override;

    QSizeF PageSize() const;
    double PrintableWidth() const;

    ReportParameter* FindParameter(const QString& name);
    const ReportParameter* FindParameter(const QString& name) const;
    // Visits every band, group and component, those of sub-reports included, the layout first.
    void ForEachElement(const std::function<void(Element&)>& visit);
    void ForEachElement(const std::function<void(const Element&)>& visit) const;
    Element* FindElement(const QString& name);
    // A name no element has yet: the prefix followed by the first free number from 1.
    QString UniqueName(const QString& prefix) const;
};

// A new component of a type with its defaults; null for a type that is no component.
std::unique_ptr<Component> NewComponent(ElementType type);

// A name the scripts can use: a letter or "_" first, then letters, digits and "_".
bool IsValidElementName(const QString& name);

// The band that holds a component, and the component's index there; null when none.
struct ComponentPlace
{
    Band* Owner = nullptr;
    int Index = -1;
};
ComponentPlace FindComponentPlace(Layout& layout, const Component* component);

} // namespace kis::report
