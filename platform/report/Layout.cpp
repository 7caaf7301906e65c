/*
 * Implements the in-memory model of a report: a layout holds a main section, sections hold bands
 * and groups, bands own components, and a sub-report component holds a further section. Elements
 * expose their fields through static tables of named properties, where a derived type copies its
 * base's table and appends its own rows, so callers can read and write by name without knowing the
 * class. Tree-wide searches go through one recursive walk, which also enters sub-reports. Copying
 * a section, group or band is deep. Text tables map element and parameter types to names and back.
 */
#include "Layout.h"

#include <QRegularExpression>

#include <array>

namespace kis::report {

namespace {

// One row per element type: Name is the ASCII key that TypeFromName() reads back, Caption is the
// Czech text in UTF-8.
struct TypeText
{
    ElementType Type;
    const char* Name;
    const char* Caption;
};

// Lookups scan by Type or Name, so the order of rows carries no meaning. The size must be raised
// with each new row; a size larger than the rows would leave trailing entries with null texts,
// which the lookups would then reach.
constexpr std::array<TypeText, 13> TypeTexts{{
    {ElementType::Report, "Report", "Sestava"},
    {ElementType::Band, "Band", "Pás"},
    {ElementType::Group, "Group", "Skupina"},
    {ElementType::Text, "Text", "Text"},
    {ElementType::DataText, "DataText", "Datové pole"},
    {ElementType::Variable, "Variable", "Proměnná"},
    {ElementType::SystemVariable, "SystemVariable", "Systémová proměnná"},
    {ElementType::Line, "Line", "Čára"},
    {ElementType::Shape, "Shape", "Tvar"},
    {ElementType::Image, "Image", "Obrázek"},
    {ElementType::DataImage, "DataImage", "Datový obrázek"},
    {ElementType::Chart, "Chart", "Graf"},
    {ElementType::SubReport, "SubReport", "Podsestava"},
}};

// A missing band stays missing in the copy; a present one goes through the Band copy constructor,
// which clones its components.
std::unique_ptr<Band> CopyBand(const std::unique_ptr<Band>& band)
{
    return band ? std::make_unique<Band>(*band) : nullptr;
}

// Declared ahead because the two visitors call each other: a band may hold a sub-report, whose
// child section again has bands.
void VisitSection(Section& section, const std::function<void(Element&)>& visit);

// Visits a parent before its children: the band, then each component, and right after a sub-report
// component the whole of its child section. The visitor must not add or remove components of the
// band being walked, since the loop iterates over that very container.
void VisitBand(Band& band, const std::function<void(Element&)>& visit)
{
    visit(band);
    for (auto& component : band.Components) {
        visit(*component);
        // The type tag is what makes the downcast valid, so only SubReport may report this type.
        if (component->Type() == ElementType::SubReport)
            VisitSection(static_cast<SubReport&>(*component).Child, visit);
    }
}

// Group elements are visited before any band. Their header and footer bands are not visited here
// with them but come later, in print order, through Bands().
void VisitSection(Section& section, const std::function<void(Element&)>& visit)
{
    for (auto& group : section.Groups)
        visit(*group);
    for (Band* band : section.Bands())
        VisitBand(*band, visit);
}

} // namespace

// Gives an empty string for a type that has no row in the table.
QString TypeName(ElementType type)
{
    for (const TypeText& t : TypeTexts)
        if (t.Type == type)
            return QString::fromLatin1(t.Name);
    return {};
}

// The match is case-sensitive, unlike that of property and parameter type names: "Text" is found,
// "text" is not. On failure the output argument keeps its former value.
bool TypeFromName(const QString& name, ElementType& type)
{
    for (const TypeText& t : TypeTexts)
        if (name == QLatin1String(t.Name)) {
            type = t.Type;
            return true;
        }
    return false;
}

// Captions contain Czech letters outside Latin-1, such as "č", so they are decoded as UTF-8, while
// TypeName() can do with Latin-1.
QString TypeCaption(ElementType type)
{
    for (const TypeText& t : TypeTexts)
        if (t.Type == type)
            return QString::fromUtf8(t.Caption);
    return {};
}

// Accepts a value that already holds a colour or one that converts to text, for example "#ff0000".
// Other texts that Qt does not recognise give an invalid QColor.
QColor ColorFromVariant(const QVariant& value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    const QString text = value.toString();
    // Empty text stands for no colour and gives an invalid QColor, without asking the parser.
    return text.isEmpty() ? QColor() : QColor::fromString(text);
}

// The base rows come first and the own rows follow in the order given. FindProperty() returns the
// first match, so an own row that repeats a base name would be hidden behind the base one when
// looked up by name.
PropertyTable Extend(const PropertyTable& base, std::initializer_list<PropertyEntry> own)
{
    PropertyTable table = base;
    table.insert(table.end(), own.begin(), own.end());
    return table;
}

// --- Element ---

const PropertyEntry* Element::FindProperty(const QString& name) const
{
    // Names are compared without regard to case, so "fontname" finds "FontName". The result points
    // into the table, not into the element; the tables here are function-local statics, so it
    // remains usable after the element is gone.
    for (const PropertyEntry& entry : Properties())
        if (entry.Info.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// An unknown name gives an invalid QVariant, so callers can ask any element for a property it may
// not have.
QVariant Element::Property(const QString& name) const
{
    const PropertyEntry* entry = FindProperty(name);
    return entry ? entry->Get(*this) : QVariant();
}

// False means only that the element has no such property. True means the setter was called; it
// does not tell whether the value could be converted.
bool Element::SetProperty(const QString& name, const QVariant& value)
{
    const PropertyEntry* entry = FindProperty(name);
    if (!entry)
        return false;
    entry->Set(*this, value);
    return true;
}

// --- property tables ---

namespace {

// Shared first row of the tables that have no base table to extend: those of components, bands,
// groups and the layout.
PropertyEntry NameEntry()
{
    return Member<Element>("Name", "Název", PropertyKind::Text, &Element::Name);
}

} // namespace

// Root of the tables of all components. Each derived Properties() copies these rows through
// Extend(), so a row added here appears in every component type.
const PropertyTable& Component::Properties() const
{
    static const PropertyTable table{
        NameEntry(),
        Member<Component>("Left", "Vlevo (mm)", PropertyKind::Length, &Component::Left),
        Member<Component>("Top", "Nahoře (mm)", PropertyKind::Length, &Component::Top),
        Member<Component>("Width", "Šířka (mm)", PropertyKind::Length, &Component::Width),
        Member<Component>("Height", "Výška (mm)", PropertyKind::Length, &Component::Height),
        Member<Component>("Visible", "Viditelné", PropertyKind::Boolean, &Component::Visible),
        Member<Component>("BeforePrint", "Před tiskem (skript)", PropertyKind::Script,
                          &Component::BeforePrint),
    };
    return table;
}

const PropertyTable& TextComponent::Properties() const
{
    // The static is built on the first call, and building it calls the base's Properties() first.
    // The first call for a DataText therefore builds the Component, TextComponent and DataText
    // tables in that order, with no dependence on the order in which globals are initialised.
    static const PropertyTable table = Extend(
        Component::Properties(),
        {
            Member<TextComponent>("FontName", "Písmo", PropertyKind::FontFamily, &TextComponent::FontName),
            Member<TextComponent>("FontSize", "Velikost písma (b)", PropertyKind::Number,
                                  &TextComponent::FontSize),
            Member<TextComponent>("Bold", "Tučné", PropertyKind::Boolean, &TextComponent::Bold),
            Member<TextComponent>("Italic", "Kurzíva", PropertyKind::Boolean, &TextComponent::Italic),
            Member<TextComponent>("Underline", "Podtržené", PropertyKind::Boolean, &TextComponent::Underline),
            Member<TextComponent>("TextColor", "Barva textu", PropertyKind::Color, &TextComponent::TextColor),
            Member<TextComponent>("BackColor", "Barva pozadí", PropertyKind::Color,
                                  &TextComponent::BackColor),
            Choice<TextComponent, HorizontalAlignment>("Alignment", "Zarovnání", &TextComponent::Alignment,
                                                       {{HorizontalAlignment::Left, "Left", "Vlevo"},
                                                        {HorizontalAlignment::Center, "Center", "Na střed"},
                                                        {HorizontalAlignment::Right, "Right", "Vpravo"}}),
            Member<TextComponent>("WordWrap", "Zalamovat řádky", PropertyKind::Boolean,
                                  &TextComponent::WordWrap),
            Member<TextComponent>("Stretch", "Roztáhnout podle textu", PropertyKind::Boolean,
                                  &TextComponent::Stretch),
            Member<TextComponent>("Border", "Rámeček", PropertyKind::Boolean, &TextComponent::Border),
        });
    return table;
}

const PropertyTable& StaticText::Properties() const
{
    static const PropertyTable table =
        Extend(TextComponent::Properties(),
               {Member<StaticText>("Text", "Text", PropertyKind::MultiLine, &StaticText::Text)});
    return table;
}

const PropertyTable& DataText::Properties() const
{
    static const PropertyTable table = Extend(
        TextComponent::Properties(),
        {Member<DataText>("DataPipeline", "Datový zdroj", PropertyKind::Pipeline, &DataText::DataPipeline),
         Member<DataText>("DataField", "Pole", PropertyKind::Field, &DataText::DataField),
         Member<DataText>("DisplayFormat", "Formát", PropertyKind::Text, &DataText::DisplayFormat)});
    return table;
}

const PropertyTable& CalcVariable::Properties() const
{
    // Property names are independent of the member names: "CalcType" is bound to Calc and
    // "ResetType" to Reset. Code that goes through Property() or SetProperty() must use the names
    // in the table.
    static const PropertyTable table = Extend(
        TextComponent::Properties(),
        {Choice<CalcVariable, CalcType>("CalcType", "Výpočet", &CalcVariable::Calc,
                                        {{CalcType::Sum, "Sum", "Součet"},
                                         {CalcType::Count, "Count", "Počet"},
                                         {CalcType::Min, "Min", "Minimum"},
                                         {CalcType::Max, "Max", "Maximum"},
                                         {CalcType::Avg, "Avg", "Průměr"}}),
         Member<CalcVariable>("DataPipeline", "Datový zdroj", PropertyKind::Pipeline,
                              &CalcVariable::DataPipeline),
         Member<CalcVariable>("DataField", "Pole", PropertyKind::Field, &CalcVariable::DataField),
         Choice<CalcVariable, ResetType>("ResetType", "Nulovat", &CalcVariable::Reset,
                                         {{ResetType::Report, "Report", "Za celou sestavu"},
                                          {ResetType::Page, "Page", "Na každé stránce"},
                                          {ResetType::Group, "Group", "Ve skupině"}}),
         Member<CalcVariable>("ResetGroup", "Skupina", PropertyKind::Text, &CalcVariable::ResetGroup),
         Member<CalcVariable>("DisplayFormat", "Formát", PropertyKind::Text, &CalcVariable::DisplayFormat)});
    return table;
}

const PropertyTable& SystemVariable::Properties() const
{
    // In Choice rows each enum value is paired with an ASCII name and a Czech caption; a new enum
    // value needs its own row here to be offered.
    static const PropertyTable table = Extend(
        TextComponent::Properties(),
        {Choice<SystemVariable, SystemVarType>("VarType", "Hodnota", &SystemVariable::VarType,
                                               {{SystemVarType::PageNo, "PageNo", "Číslo stránky"},
                                                {SystemVarType::PageCount, "PageCount", "Počet stránek"},
                                                {SystemVarType::PageSet, "PageSet", "Stránka / počet"},
                                                {SystemVarType::Date, "Date", "Datum tisku"},
                                                {SystemVarType::Time, "Time", "Čas tisku"},
                                                {SystemVarType::DateTime, "DateTime", "Datum a čas tisku"},
                                                {SystemVarType::UserName, "UserName", "Uživatel"}}),
         Member<SystemVariable>("DisplayFormat", "Formát (%1 stránka, %2 počet stránek)", PropertyKind::Text,
                                &SystemVariable::DisplayFormat)});
    return table;
}

const PropertyTable& Line::Properties() const
{
    // "PenStyle" is bound to the member Style; the other rows carry the name of their member.
    static const PropertyTable table =
        Extend(Component::Properties(),
               {Member<Line>("Vertical", "Svislá", PropertyKind::Boolean, &Line::Vertical),
                Member<Line>("PenWidth", "Tloušťka (b)", PropertyKind::Number, &Line::PenWidth),
                Member<Line>("PenColor", "Barva", PropertyKind::Color, &Line::PenColor),
                Choice<Line, PenStyle>("PenStyle", "Styl", &Line::Style,
                                       {{PenStyle::Solid, "Solid", "Plná"},
                                        {PenStyle::Dash, "Dash", "Čárkovaná"},
                                        {PenStyle::Dot, "Dot", "Tečkovaná"}})});
    return table;
}

const PropertyTable& Shape::Properties() const
{
    // "ShapeType" is bound to Kind. It selects the outline drawn and is unrelated to the element
    // type, which is Shape for all three choices.
    static const PropertyTable table =
        Extend(Component::Properties(),
               {Choice<Shape, ShapeType>("ShapeType", "Tvar", &Shape::Kind,
                                         {{ShapeType::Rectangle, "Rectangle", "Obdélník"},
                                          {ShapeType::RoundRect, "RoundRect", "Zaoblený obdélník"},
                                          {ShapeType::Ellipse, "Ellipse", "Elipsa"}}),
                Member<Shape>("PenWidth", "Tloušťka čáry (b)", PropertyKind::Number, &Shape::PenWidth),
                Member<Shape>("PenColor", "Barva čáry", PropertyKind::Color, &Shape::PenColor),
                Member<Shape>("BrushColor", "Výplň", PropertyKind::Color, &Shape::BrushColor)});
    return table;
}

// Common rows of Image and DataImage. "Stretch" also exists in the table of text components, but
// the two lie on separate branches, so no table gets the name twice.
const PropertyTable& PictureComponent::Properties() const
{
    static const PropertyTable table = Extend(
        Component::Properties(),
        {Member<PictureComponent>("Stretch", "Přizpůsobit velikosti", PropertyKind::Boolean,
                                  &PictureComponent::Stretch),
         Member<PictureComponent>("KeepAspect", "Zachovat poměr stran", PropertyKind::Boolean,
                                  &PictureComponent::KeepAspect),
         Member<PictureComponent>("Center", "Na střed", PropertyKind::Boolean, &PictureComponent::Center)});
    return table;
}

const PropertyTable& Image::Properties() const
{
    static const PropertyTable table =
        Extend(PictureComponent::Properties(),
               {Member<Image>("Picture", "Obrázek", PropertyKind::Picture, &Image::Picture)});
    return table;
}

const PropertyTable& DataImage::Properties() const
{
    static const PropertyTable table = Extend(
        PictureComponent::Properties(),
        {Member<DataImage>("DataPipeline", "Datový zdroj", PropertyKind::Pipeline, &DataImage::DataPipeline),
         Member<DataImage>("DataField", "Pole", PropertyKind::Field, &DataImage::DataField)});
    return table;
}

namespace {

// Splits at semicolons and commas, trims the items and drops blank ones: "A; B,, C" gives "A",
// "B", "C".
QStringList SplitList(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList items;
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

} // namespace

// The position in this list is the number of the series, by which SeriesNames() pairs captions
// with fields.
QStringList Chart::ValueFieldList() const
{
    return SplitList(ValueFields);
}

// Starts with the field names and replaces those that have a caption. Fields "AMOUNT;COUNT" with
// captions "Sales, net;" give "Sales, net" and "COUNT".
QStringList Chart::SeriesNames() const
{
    QStringList names = ValueFieldList();
    // Captions hold texts, which may have commas: only ";" separates them.
    const QStringList captions = SeriesCaptions.split(u';');
    // The split above keeps empty parts, so a blank caption holds its place and leaves the field
    // name standing. Captions beyond the last field are ignored, and fields beyond the last
    // caption keep their names.
    for (int i = 0; i < names.size() && i < captions.size(); ++i)
        if (!captions[i].trimmed().isEmpty())
            names[i] = captions[i].trimmed();
    return names;
}

const PropertyTable& Chart::Properties() const
{
    // ValueFields is a plain text row and not a field row because it holds a list, which
    // ValueFieldList() takes apart. "ChartType" is bound to Kind.
    static const PropertyTable table = Extend(
        Component::Properties(),
        {Choice<Chart, ChartType>("ChartType", "Druh grafu", &Chart::Kind,
                                  {{ChartType::Bar, "Bar", "Sloupcový"},
                                   {ChartType::Line, "Line", "Spojnicový"},
                                   {ChartType::Pie, "Pie", "Výsečový"}}),
         Member<Chart>("DataPipeline", "Datový zdroj", PropertyKind::Pipeline, &Chart::DataPipeline),
         Member<Chart>("CategoryField", "Pole kategorií", PropertyKind::Field, &Chart::CategoryField),
         Member<Chart>("ValueFields", "Pole hodnot (odděleno ;)", PropertyKind::Text, &Chart::ValueFields),
         Member<Chart>("Title", "Nadpis", PropertyKind::Text, &Chart::Title),
         Member<Chart>("AxisLabel", "Popis osy hodnot", PropertyKind::Text, &Chart::AxisLabel),
         Member<Chart>("CategoryLabel", "Popis osy kategorií", PropertyKind::Text, &Chart::CategoryLabel),
         Member<Chart>("SeriesCaptions", "Názvy řad v legendě (odděleno ;)", PropertyKind::Text,
                       &Chart::SeriesCaptions),
         Member<Chart>("ShowLegend", "Legenda", PropertyKind::Boolean, &Chart::ShowLegend)});
    return table;
}

// The child section has no row here: its bands and components are elements with tables of their
// own, which the tree walk reaches through VisitBand().
const PropertyTable& SubReport::Properties() const
{
    static const PropertyTable table = Extend(
        Component::Properties(),
        {Member<SubReport>("DataPipeline", "Datový zdroj", PropertyKind::Pipeline, &SubReport::DataPipeline),
         Member<SubReport>("LinkParams", "Vazba (PARAMETR=POLE;...)", PropertyKind::Text,
                           &SubReport::LinkParams)});
    return table;
}

// --- bands, groups, sections ---

QString BandCaption(BandType type)
{
    // There is no default case, so a compiler that checks enum switches can point out a band type
    // added without a caption. The empty string below serves values outside the enum.
    switch (type) {
    case BandType::Title:
        return QStringLiteral("Titulek");
    case BandType::PageHeader:
        return QStringLiteral("Záhlaví stránky");
    case BandType::Detail:
        return QStringLiteral("Detail");
    case BandType::GroupHeader:
        return QStringLiteral("Záhlaví skupiny");
    case BandType::GroupFooter:
        return QStringLiteral("Patička skupiny");
    case BandType::Summary:
        return QStringLiteral("Souhrn");
    case BandType::PageFooter:
        return QStringLiteral("Patička stránky");
    }
    return {};
}

// Components are owned through unique pointers, so the copy cannot be memberwise. The fields are
// listed by hand: one added to Band must be added here too, or copies will silently get its
// default. Names are copied as well, so a copy placed in the same layout duplicates them.
Band::Band(const Band& other)
    : Element(other), Kind(other.Kind), Height(other.Height), Visible(other.Visible), NewPage(other.NewPage),
      PrintOnFirstPage(other.PrintOnFirstPage), BeforePrint(other.BeforePrint)
{
    // Clone() keeps the concrete type of each component, which copying through the base class
    // would lose.
    for (const auto& component : other.Components)
        Components.push_back(component->Clone());
}

const PropertyTable& Band::Properties() const
{
    // Kind is left out, so the role of a band cannot be changed by property name; it is set on
    // construction.
    static const PropertyTable table{
        NameEntry(),
        Member<Band>("Height", "Výška (mm)", PropertyKind::Length, &Band::Height),
        Member<Band>("Visible", "Viditelný", PropertyKind::Boolean, &Band::Visible),
        Member<Band>("NewPage", "Začít na nové stránce", PropertyKind::Boolean, &Band::NewPage),
        Member<Band>("PrintOnFirstPage", "Tisknout na první stránce", PropertyKind::Boolean,
                     &Band::PrintOnFirstPage),
        Member<Band>("BeforePrint", "Před tiskem (skript)", PropertyKind::Script, &Band::BeforePrint),
    };
    return table;
}

// A new group starts with both bands, whereas a copied one has just those its source had.
Group::Group()
    : Header(std::make_unique<Band>(BandType::GroupHeader)),
      Footer(std::make_unique<Band>(BandType::GroupFooter))
{}

// As with Band, the fields are listed by hand and a new one must be added here. CopyBand() keeps
// an absent header or footer absent.
Group::Group(const Group& other)
    : Element(other), BreakField(other.BreakField), NewPage(other.NewPage), Header(CopyBand(other.Header)),
      Footer(CopyBand(other.Footer))
{}

const PropertyTable& Group::Properties() const
{
    static const PropertyTable table{
        NameEntry(),
        Member<Group>("BreakField", "Pole skupiny", PropertyKind::Field, &Group::BreakField),
        Member<Group>("NewPage", "Každá skupina na nové stránce", PropertyKind::Boolean, &Group::NewPage),
    };
    return table;
}

// The members start empty and the assignment fills them, so the list of what is copied is kept in
// one place.
Section::Section(const Section& other)
{
    *this = other;
}

Section& Section::operator=(const Section& other)
{
    // Without this check, clearing Groups below would destroy the source's groups before they are
    // copied.
    if (this == &other)
        return *this;
    Title = CopyBand(other.Title);
    PageHeader = CopyBand(other.PageHeader);
    Detail = CopyBand(other.Detail);
    Summary = CopyBand(other.Summary);
    PageFooter = CopyBand(other.PageFooter);
    Groups.clear();
    for (const auto& group : other.Groups)
        Groups.push_back(std::make_unique<Group>(*group));
    return *this;
}

// Lists the bands that exist, in the order they stand on paper. Groups nest, the first being the
// outermost, so headers run forward and footers backward: for groups 1 and 2 the order is header
// 1, header 2, detail, footer 2, footer 1. The pointers are borrowed and remain valid only while
// the section keeps those bands.
std::vector<Band*> Section::Bands() const
{
    std::vector<Band*> bands;
    auto add = [&bands](const std::unique_ptr<Band>& band) {
        if (band)
            bands.push_back(band.get());
    };
    add(Title);
    add(PageHeader);
    for (const auto& group : Groups)
        add(group->Header);
    add(Detail);
    for (auto it = Groups.rbegin(); it != Groups.rend(); ++it)
        add((*it)->Footer);
    add(Summary);
    add(PageFooter);
    return bands;
}

// Returns the owning pointer by reference, so a caller can test, fill or reset the place of a
// band.
std::unique_ptr<Band>& Section::Slot(BandType type)
{
    switch (type) {
    case BandType::Title:
        return Title;
    case BandType::PageHeader:
        return PageHeader;
    case BandType::Summary:
        return Summary;
    case BandType::PageFooter:
        return PageFooter;
    // Group headers and footers also end up here, although they live in Groups and have no slot of
    // their own. Callers must handle these two types before calling, or they would get the detail
    // band.
    default:
        return Detail;
    }
}

// --- parameters ---

namespace {

struct ParamTypeText
{
    ParamType Type;
    const char* Name;
};

constexpr std::array<ParamTypeText, 9> ParamTypeTexts{{{ParamType::String, "String"},
                                                       {ParamType::Integer, "Integer"},
                                                       {ParamType::Float, "Float"},
                                                       {ParamType::Date, "Date"},
                                                       {ParamType::DateTime, "DateTime"},
                                                       {ParamType::Boolean, "Boolean"},
                                                       {ParamType::Currency, "Currency"},
                                                       {ParamType::LargeInt, "LargeInt"},
                                                       {ParamType::Single, "Single"}}};

} // namespace

// Gives an empty string for a type without a row.
QString ParamTypeName(ParamType type)
{
    for (const ParamTypeText& t : ParamTypeTexts)
        if (t.Type == type)
            return QString::fromLatin1(t.Name);
    return {};
}

// Ignores case, so "INTEGER" and "Integer" both match. When nothing matches, the output argument
// is left untouched.
bool ParamTypeFromName(const QString& name, ParamType& type)
{
    for (const ParamTypeText& t : ParamTypeTexts)
        if (name.compare(QLatin1String(t.Name), Qt::CaseInsensitive) == 0) {
            type = t.Type;
            return true;
        }
    return false;
}

// --- layout ---

Layout::Layout()
{
    // A fresh layout is given a name and a named detail band, so both can be found by
    // FindElement() at once. The other bands start out absent.
    Name = QStringLiteral("Report");
    Main.Detail = std::make_unique<Band>(BandType::Detail);
    Main.Detail->Name = QStringLiteral("Detail");
}

const PropertyTable& Layout::Properties() const
{
    // Holds the page and data settings only. Bands and groups are reached by walking the tree, and
    // parameters through FindParameter().
    static const PropertyTable table{
        NameEntry(),
        Member<Layout>("PaperWidth", "Šířka papíru (mm)", PropertyKind::Length, &Layout::PaperWidth),
        Member<Layout>("PaperHeight", "Výška papíru (mm)", PropertyKind::Length, &Layout::PaperHeight),
        Member<Layout>("Landscape", "Na šířku", PropertyKind::Boolean, &Layout::Landscape),
        Member<Layout>("MarginLeft", "Okraj vlevo (mm)", PropertyKind::Length, &Layout::MarginLeft),
        Member<Layout>("MarginTop", "Okraj nahoře (mm)", PropertyKind::Length, &Layout::MarginTop),
        Member<Layout>("MarginRight", "Okraj vpravo (mm)", PropertyKind::Length, &Layout::MarginRight),
        Member<Layout>("MarginBottom", "Okraj dole (mm)", PropertyKind::Length, &Layout::MarginBottom),
        Member<Layout>("DataPipeline", "Hlavní datový zdroj", PropertyKind::Pipeline, &Layout::DataPipeline),
        Member<Layout>("BeforeOpenDataPipelines", "Před otevřením dat (skript)", PropertyKind::Script,
                       &Layout::BeforeOpenDataPipelines),
    };
    return table;
}

// The paper sides are stored for the upright sheet and swapped only here: 210 × 297 with Landscape
// set gives 297 × 210. Code that needs the real page must use this method rather than the stored
// sides.
QSizeF Layout::PageSize() const
{
    return Landscape ? QSizeF(PaperHeight, PaperWidth) : QSizeF(PaperWidth, PaperHeight);
}

// Margins belong to the page as turned and are not swapped with it. With 10 mm on both sides, a
// 210 × 297 sheet leaves 190 mm upright and 277 mm in landscape. The result is not clamped, so
// margins wider than the page make it negative.
double Layout::PrintableWidth() const
{
    return PageSize().width() - MarginLeft - MarginRight;
}

// Either of a parameter's two names matches, regardless of case. The first parameter in the list
// that matches by either name wins, even if a later one matches by Name. The pointer refers into
// Parameters, so it should not be kept across changes to that list.
ReportParameter* Layout::FindParameter(const QString& name)
{
    for (ReportParameter& parameter : Parameters)
        if (parameter.Name.compare(name, Qt::CaseInsensitive) == 0 ||
            parameter.ReportName().compare(name, Qt::CaseInsensitive) == 0)
            return &parameter;
    return nullptr;
}

const ReportParameter* Layout::FindParameter(const QString& name) const
{
    // The search itself modifies nothing, so the const overload can borrow it; the return type
    // makes the result const again.
    return const_cast<Layout*>(this)->FindParameter(name);
}

// The layout is an element too and is visited first, followed by everything in the main section,
// sub-reports included.
void Layout::ForEachElement(const std::function<void(Element&)>& visit)
{
    visit(*this);
    VisitSection(Main, visit);
}

void Layout::ForEachElement(const std::function<void(const Element&)>& visit) const
{
    // The wrapper passes each element on as const, so this overload gives visitors no way to
    // change the tree through their argument.
    const_cast<Layout*>(this)->ForEachElement([&visit](Element& e) { visit(e); });
}

// Finds the first match in walk order, ignoring case, or null. The layout itself takes part, so
// its own name counts as taken.
Element* Layout::FindElement(const QString& name)
{
    Element* found = nullptr;
    ForEachElement([&](Element& e) {
        // The walk cannot be stopped early; testing found first keeps later elements of the same
        // name from replacing the first match.
        if (!found && e.Name.compare(name, Qt::CaseInsensitive) == 0)
            found = &e;
    });
    return found;
}

// Tries numbers from 1 upwards and returns the first free one, so gaps are filled: with Text1 and
// Text3 present, "Text" gives "Text2". Since FindElement() ignores case and enters sub-reports,
// the name is unique across the whole layout in both respects.
QString Layout::UniqueName(const QString& prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!const_cast<Layout*>(this)->FindElement(name))
            return name;
    }
}

// Creates a component with its default values; naming it and adding it to a band is left to the
// caller. A new component type needs a case here as well as a row in TypeTexts.
std::unique_ptr<Component> NewComponent(ElementType type)
{
    switch (type) {
    case ElementType::Text:
        return std::make_unique<StaticText>();
    case ElementType::DataText:
        return std::make_unique<DataText>();
    case ElementType::Variable:
        return std::make_unique<CalcVariable>();
    case ElementType::SystemVariable:
        return std::make_unique<SystemVariable>();
    case ElementType::Line:
        return std::make_unique<Line>();
    case ElementType::Shape:
        return std::make_unique<Shape>();
    case ElementType::Image:
        return std::make_unique<Image>();
    case ElementType::DataImage:
        return std::make_unique<DataImage>();
    case ElementType::Chart:
        return std::make_unique<Chart>();
    case ElementType::SubReport:
        return std::make_unique<SubReport>();
    // Report, Band and Group are elements but not components, so they give null, which callers
    // must expect.
    default:
        return nullptr;
    }
}

// Only ASCII letters, digits and underscores are allowed, and a digit may not come first: "Text1"
// and "_a" pass, while "1Text", "Částka", "My Text" and the empty string do not.
bool IsValidElementName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

// Finds the band that owns the component and its index there. It compares addresses, not names, so
// duplicate names do not confuse it, and bands inside sub-reports are searched too. If the
// component is in no band, the result is a default ComponentPlace.
ComponentPlace FindComponentPlace(Layout& layout, const Component* component)
{
    ComponentPlace place;
    layout.ForEachElement([&](Element& e) {
        // Once an owner is set, the rest of the walk does nothing. The type test also guards the
        // cast to Band below.
        if (place.Owner || e.Type() != ElementType::Band)
            return;
        auto& band = static_cast<Band&>(e);
        for (std::size_t i = 0; i < band.Components.size(); ++i)
            if (band.Components[i].get() == component)
                place = {&band, static_cast<int>(i)};
    });
    return place;
}

} // namespace kis::report
