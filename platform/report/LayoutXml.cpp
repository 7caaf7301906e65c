/*
 * Turns a report layout into XML bytes and back, and copies one in memory. Writer walks the layout
 * recursively and takes attributes and child elements from each element's property table, so the
 * table decides what is stored. Reader pulls through the document once and sets the properties
 * back by name, with depth and element counters shared by its nested calls. Each of its reading
 * methods starts on an element's start tag and leaves the parser at that element's end, which the
 * callers' loops rely on. A layout it refuses ends in a ReportError, not in a partly filled
 * result.
 */
#include "LayoutXml.h"

#include "Layout.h"
#include "ReportError.h"

#include "core/BoundedFile.h"

#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kis::report {

namespace {

// Read refuses a document with any other root element, so a change here makes layouts already
// saved unreadable.
const QString RootTag = QStringLiteral("KestrovanReport");

// Sub-reports nest sections; a layout nested deeper than any report needs is refused before its
// reading, copying or printing can exhaust the stack.
constexpr int MaxSectionDepth = 64;

// Splits the properties between the two passes of WriteProperties, so that each is written exactly
// once: as an attribute, or as a Property element.
bool IsChildProperty(PropertyKind kind)
{
    return kind == PropertyKind::Script || kind == PropertyKind::MultiLine || kind == PropertyKind::Picture;
}

// The result has to be text that the property's setter can turn back into the value, because
// ReadAttributes hands every attribute over as a string.
QString AttributeText(const QVariant& value, PropertyKind kind)
{
    if (kind == PropertyKind::Color) {
        const auto color = value.value<QColor>();
        // No colour is stored as an empty attribute, which differs from black.
        if (!color.isValid())
            return {};
        // The alpha is written only when it matters: opaque red gives "#ff0000", red with alpha
        // 128 gives "#80ff0000".
        return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    }
    if (kind == PropertyKind::Boolean)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// Goes by the type the value really holds, while VariantFromText goes by the parameter's declared
// type. Dates are written in ISO form, independent of the user's locale; a time is kept to whole
// seconds.
QString VariantText(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Date:
        return value.AsDate().toString(Qt::ISODate);
    case VariantType::DateTime:
        return value.AsDateTime().toString(Qt::ISODate);
    case VariantType::Bool:
        return value.AsBool() ? QStringLiteral("true") : QStringLiteral("false");
    case VariantType::Currency:
        return value.AsCurrency().ToString();
    default:
        return value.AsString();
    }
}

// Text that does not parse as a number, amount or date is kept as a string value instead of being
// lost or refused: for Integer "12" gives the number 12, "12a" gives the text "12a". Numbers use a
// decimal point in any locale, so for Float "1.5" is a number and "1,5" stays text.
Variant VariantFromText(const QString& text, ParamType type)
{
    bool ok = true;
    switch (type) {
    case ParamType::Integer:
    case ParamType::LargeInt: {
        const qlonglong n = text.toLongLong(&ok);
        return ok ? Variant(n) : Variant(text);
    }
    case ParamType::Float:
    case ParamType::Single: {
        const double d = text.toDouble(&ok);
        return ok ? Variant(d) : Variant(text);
    }
    case ParamType::Currency: {
        const std::optional<Currency> money = Currency::FromString(text);
        return money ? Variant(*money) : Variant(text);
    }
    case ParamType::Date: {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? Variant(d) : Variant(text);
    }
    case ParamType::DateTime: {
        const QDateTime d = QDateTime::fromString(text, Qt::ISODate);
        return d.isValid() ? Variant(d) : Variant(text);
    }
    case ParamType::Boolean:
        // There is no fallback to text here: whatever is not exactly "true" or "1" becomes false,
        // "True" included.
        return Variant(text == QLatin1String("true") || text == QLatin1String("1"));
    case ParamType::String:
        break;
    }
    return Variant(text);
}

// --- writing ---

class Writer
{
public:
    // Writes straight into the caller's array, which must outlive the writer. The indentation
    // falls between elements, where the reader passes over it.
    explicit Writer(QByteArray& out) : m_xml(&out) { m_xml.setAutoFormatting(true); }

    void Write(const Layout& layout)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(RootTag);
        m_xml.writeAttribute(QStringLiteral("version"), QString::number(LayoutFormatVersion));
        m_xml.writeStartElement(QStringLiteral("Report"));
        // Must come right after the start of Report, since attributes can be added only before the
        // first child element or text.
        WriteProperties(layout);
        if (!layout.Script.isEmpty())
            m_xml.writeTextElement(QStringLiteral("Script"), layout.Script);
        WriteParameters(layout.Parameters);
        WriteSection(layout.Main);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // Attributes first, then the properties that need an element of their own.
    void WriteProperties(const Element& element)
    {
        const PropertyTable& table = element.Properties();
        // A first pass for attributes alone; a Property element written in between would close the
        // start tag to the attributes that follow it in the table.
        for (const PropertyEntry& entry : table)
            if (!IsChildProperty(entry.Info.Kind))
                m_xml.writeAttribute(entry.Info.Name, AttributeText(entry.Get(element), entry.Info.Kind));
        for (const PropertyEntry& entry : table) {
            if (!IsChildProperty(entry.Info.Kind))
                continue;
            const QVariant value = entry.Get(element);
            const QString text = entry.Info.Kind == PropertyKind::Picture
                                     ? QString::fromLatin1(value.toByteArray().toBase64())
                                     : value.toString();
            // An empty property is left out, and on reading the element keeps the value it was
            // created with.
            if (text.isEmpty())
                continue;
            m_xml.writeStartElement(QStringLiteral("Property"));
            m_xml.writeAttribute(QStringLiteral("Name"), entry.Info.Name);
            m_xml.writeCharacters(text);
            m_xml.writeEndElement();
        }
    }

    void WriteParameters(const std::vector<ReportParameter>& parameters)
    {
        // No Parameters element is written for an empty list; the reader then leaves the list
        // empty too.
        if (parameters.empty())
            return;
        m_xml.writeStartElement(QStringLiteral("Parameters"));
        for (const ReportParameter& p : parameters) {
            m_xml.writeStartElement(QStringLiteral("Parameter"));
            m_xml.writeAttribute(QStringLiteral("Name"), p.Name);
            if (!p.UserName.isEmpty())
                m_xml.writeAttribute(QStringLiteral("UserName"), p.UserName);
            m_xml.writeAttribute(QStringLiteral("Caption"), p.Caption);
            m_xml.writeAttribute(QStringLiteral("DataType"), ParamTypeName(p.DataType));
            // A missing attribute stands for a parameter without a value; the reader tests for its
            // presence and otherwise leaves Value as constructed.
            if (!p.Value.IsEmptyOrNull())
                m_xml.writeAttribute(QStringLiteral("Value"), VariantText(p.Value));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    // Absent bands are skipped and stay absent after loading. A group must have both Header and
    // Footer non-null here. Groups go out in the order of the vector, which keeps the outermost
    // first.
    void WriteSection(const Section& section)
    {
        m_xml.writeStartElement(QStringLiteral("Section"));
        for (const std::unique_ptr<Band>* band :
             {&section.Title, &section.PageHeader, &section.Detail, &section.Summary, &section.PageFooter})
            if (*band)
                WriteBand(**band);
        for (const auto& group : section.Groups) {
            m_xml.writeStartElement(QStringLiteral("Group"));
            WriteProperties(*group);
            WriteBand(*group->Header);
            WriteBand(*group->Footer);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void WriteBand(const Band& band)
    {
        m_xml.writeStartElement(QStringLiteral("Band"));
        // The kind is written apart from the properties because the reader needs it to construct
        // the band before it can set anything on it. The same holds for a component's Type below.
        m_xml.writeAttribute(QStringLiteral("Kind"), BandKindName(band.Kind));
        WriteProperties(band);
        for (const auto& component : band.Components) {
            m_xml.writeStartElement(QStringLiteral("Component"));
            m_xml.writeAttribute(QStringLiteral("Type"), TypeName(component->Type()));
            WriteProperties(*component);
            // The recursion into nested sections: WriteSection, WriteBand and back. The cast holds
            // because SubReport is the class that reports this type.
            if (component->Type() == ElementType::SubReport)
                WriteSection(static_cast<const SubReport&>(*component).Child);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

public:
    // These names are part of the file format. Public because Reader::BandKindFromName searches
    // them for the reverse direction.
    static QString BandKindName(BandType type)
    {
        switch (type) {
        case BandType::Title:
            return QStringLiteral("Title");
        case BandType::PageHeader:
            return QStringLiteral("PageHeader");
        case BandType::Detail:
            return QStringLiteral("Detail");
        case BandType::GroupHeader:
            return QStringLiteral("GroupHeader");
        case BandType::GroupFooter:
            return QStringLiteral("GroupFooter");
        case BandType::Summary:
            return QStringLiteral("Summary");
        case BandType::PageFooter:
            return QStringLiteral("PageFooter");
        }
        return {};
    }

private:
    QXmlStreamWriter m_xml;
};

// --- reading ---

class Reader
{
public:
    explicit Reader(const QByteArray& data) : m_xml(data) {}

    // Checks the size before the first token is parsed, then the root, then the version, and only
    // then builds a layout. The size limit itself is still accepted.
    std::unique_ptr<Layout> Read(qsizetype size)
    {
        if (size > MaxLayoutBytes)
            Fail(QStringLiteral("Šablona sestavy má %1, může mít nejvýše %2.")
                     .arg(SizeText(size), SizeText(MaxLayoutBytes)));
        if (!m_xml.readNextStartElement() || m_xml.name() != RootTag)
            Fail(QStringLiteral("Šablona sestavy není platná."));
        bool ok = false;
        const int version = m_xml.attributes().value(QStringLiteral("version")).toInt(&ok);
        // A missing attribute fails the same way as a malformed one, since empty text is not a
        // number. Versions from 1 up to LayoutFormatVersion pass.
        if (!ok || version < 1)
            Fail(QStringLiteral("Šablona sestavy nemá platnou verzi."));
        if (version > LayoutFormatVersion)
            throw ReportError(QStringLiteral("Sestava byla uložena novější verzí programu (formát %1); tento "
                                             "program zná formát nejvýše %2.")
                                  .arg(version)
                                  .arg(LayoutFormatVersion));
        auto layout = std::make_unique<Layout>();
        // Drops whatever bands a new Layout starts with, so that a band the file does not contain
        // is absent in the result.
        layout->Main = Section();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Report"))
                ReadReport(*layout);
            else
                m_xml.skipCurrentElement();
        }
        // readNextStartElement returns false at an end tag and on a parse error alike, so on
        // damaged input the nested loops just run out and return. This check is what turns that
        // into an exception before the incomplete layout gets out.
        CheckError();
        return layout;
    }

private:
    // Being noreturn lets BandKindFromName end with this call without a return value.
    [[noreturn]] void Fail(const QString& text) { throw ReportError(text); }

    // Called for each parameter, group, band and component, at any nesting. The count may reach
    // MaxLayoutElements; the next element is refused. Sections and skipped elements do not count.
    void CountElement()
    {
        if (++m_elements > MaxLayoutElements)
            Fail(QStringLiteral("Šablona sestavy má víc než %1 prvků.").arg(MaxLayoutElements));
    }

    void CheckError()
    {
        if (m_xml.hasError())
            Fail(QStringLiteral("Šablona sestavy je poškozená: %1 (řádek %2).")
                     .arg(m_xml.errorString())
                     .arg(m_xml.lineNumber()));
    }

    // Must run before the parser moves to a child, as it reads the current start tag.
    // SetProperty's false for an unknown name is ignored, so such an attribute is dropped without
    // an error.
    void ReadAttributes(Element& element)
    {
        for (const QXmlStreamAttribute& attribute : m_xml.attributes())
            element.SetProperty(attribute.name().toString(), attribute.value().toString());
    }

    // A <Property> child; false for any other element.
    bool ReadChildProperty(Element& element)
    {
        // On false the parser has not moved, so the caller can go on to compare the same element's
        // name.
        if (m_xml.name() != QLatin1String("Property"))
            return false;
        // Has to be fetched before readElementText, which moves the parser to the end tag.
        const QString name = m_xml.attributes().value(QStringLiteral("Name")).toString();
        const QString text = m_xml.readElementText();
        const PropertyEntry* entry = element.FindProperty(name);
        // The text of an unknown property has already been consumed, so the property is passed
        // over and reading continues behind it.
        if (entry)
            entry->Set(element, entry->Info.Kind == PropertyKind::Picture
                                    ? QVariant(QByteArray::fromBase64(text.toLatin1()))
                                    : QVariant(text));
        return true;
    }

    // The children may come in any order, and unknown ones are skipped whole. A repeated
    // Parameters or Section element adds to what has been read.
    void ReadReport(Layout& layout)
    {
        ReadAttributes(layout);
        while (m_xml.readNextStartElement()) {
            if (ReadChildProperty(layout))
                continue;
            if (m_xml.name() == QLatin1String("Script"))
                layout.Script = m_xml.readElementText();
            else if (m_xml.name() == QLatin1String("Parameters"))
                ReadParameters(layout.Parameters);
            else if (m_xml.name() == QLatin1String("Section"))
                ReadSection(layout.Main);
            else
                m_xml.skipCurrentElement();
        }
    }

    void ReadParameters(std::vector<ReportParameter>& parameters)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Parameter")) {
                m_xml.skipCurrentElement();
                continue;
            }
            CountElement();
            const QXmlStreamAttributes a = m_xml.attributes();
            ReportParameter p;
            p.Name = a.value(QStringLiteral("Name")).toString();
            p.UserName = a.value(QStringLiteral("UserName")).toString();
            p.Caption = a.value(QStringLiteral("Caption")).toString();
            // Must precede the value, whose text is converted by this type.
            ParamTypeFromName(a.value(QStringLiteral("DataType")).toString(), p.DataType);
            if (a.hasAttribute(QStringLiteral("Value")))
                p.Value = VariantFromText(a.value(QStringLiteral("Value")).toString(), p.DataType);
            parameters.push_back(std::move(p));
            // Moves to the end tag of Parameter. Without it the next readNextStartElement would
            // meet that end tag, return false and end the loop after the first parameter.
            m_xml.skipCurrentElement();
        }
    }

    void ReadSection(Section& section)
    {
        // The main section enters at depth 0 and the 64th nested level at 63; a 65th is refused.
        if (m_sectionDepth == MaxSectionDepth)
            Fail(QStringLiteral("Šablona sestavy má podsestavy vnořené hlouběji než do %1 úrovní.")
                     .arg(MaxSectionDepth));
        ++m_sectionDepth;
        // Lowers the depth on every way out, an exception included, so that sub-reports side by
        // side do not add up as if nested.
        const auto leave = qScopeGuard([this] { --m_sectionDepth; });
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Band")) {
                auto band = ReadBand();
                std::unique_ptr<Band>& slot = section.Slot(band->Kind);
                if (band->Kind == BandType::GroupHeader || band->Kind == BandType::GroupFooter)
                    Fail(QStringLiteral("Pás skupiny stojí mimo skupinu."));
                // A later band of the same kind replaces the earlier one.
                slot = std::move(band);
            } else if (m_xml.name() == QLatin1String("Group")) {
                section.Groups.push_back(ReadGroup());
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    std::unique_ptr<Group> ReadGroup()
    {
        CountElement();
        // A header or footer the file leaves out stays as the Group constructor made it.
        auto group = std::make_unique<Group>();
        ReadAttributes(*group);
        while (m_xml.readNextStartElement()) {
            if (ReadChildProperty(*group))
                continue;
            if (m_xml.name() != QLatin1String("Band")) {
                m_xml.skipCurrentElement();
                continue;
            }
            // A band of another kind inside a group is read to its end and counted, then
            // discarded.
            auto band = ReadBand();
            if (band->Kind == BandType::GroupHeader)
                group->Header = std::move(band);
            else if (band->Kind == BandType::GroupFooter)
                group->Footer = std::move(band);
        }
        return group;
    }

    std::unique_ptr<Band> ReadBand()
    {
        CountElement();
        const QString kind = m_xml.attributes().value(QStringLiteral("Kind")).toString();
        auto band = std::make_unique<Band>(BandKindFromName(kind));
        ReadAttributes(*band);
        while (m_xml.readNextStartElement()) {
            if (ReadChildProperty(*band))
                continue;
            if (m_xml.name() == QLatin1String("Component"))
                band->Components.push_back(ReadComponent());
            else
                m_xml.skipCurrentElement();
        }
        return band;
    }

    std::unique_ptr<Component> ReadComponent()
    {
        CountElement();
        const QString typeName = m_xml.attributes().value(QStringLiteral("Type")).toString();
        std::unique_ptr<Component> component = NewComponentOfType(typeName);
        ReadAttributes(*component);
        while (m_xml.readNextStartElement()) {
            if (ReadChildProperty(*component))
                continue;
            // A section inside any other component is skipped. A new SubReport already has a
            // detail band in Child; the file's detail replaces it, and a section without one
            // leaves it in place.
            if (m_xml.name() == QLatin1String("Section") && component->Type() == ElementType::SubReport)
                ReadSection(static_cast<SubReport&>(*component).Child);
            else
                m_xml.skipCurrentElement();
        }
        return component;
    }

    // Refuses both a name that is no type at all and one that is a type but no component, such as
    // the report itself, for which NewComponent returns null. Callers can therefore use the result
    // without a test.
    std::unique_ptr<Component> NewComponentOfType(const QString& typeName)
    {
        ElementType type;
        if (!TypeFromName(typeName, type))
            Fail(QStringLiteral("Šablona sestavy obsahuje neznámý druh prvku \"%1\".").arg(typeName));
        std::unique_ptr<Component> component = NewComponent(type);
        if (!component)
            Fail(QStringLiteral("Šablona sestavy obsahuje neznámý druh prvku \"%1\".").arg(typeName));
        return component;
    }

    // Searches the writer's names, so both directions share one spelling; case matters. A new band
    // type has to be added to this list as well, or files that contain it will be refused.
    BandType BandKindFromName(const QString& name)
    {
        for (BandType type : {BandType::Title, BandType::PageHeader, BandType::Detail, BandType::GroupHeader,
                              BandType::GroupFooter, BandType::Summary, BandType::PageFooter})
            if (Writer::BandKindName(type) == name)
                return type;
        Fail(QStringLiteral("Šablona sestavy obsahuje neznámý pás \"%1\".").arg(name));
    }

    QXmlStreamReader m_xml;
    // The number of sections now open, from 0 to MaxSectionDepth.
    int m_sectionDepth = 0;
    // Grows over the whole document and is not lowered on leaving an element.
    int m_elements = 0;
};

} // namespace

QByteArray SaveLayout(const Layout& layout)
{
    QByteArray out;
    Writer(out).Write(layout);
    return out;
}

// Returns a layout owned by the caller or throws ReportError; the result is not null.
std::unique_ptr<Layout> LoadLayout(const QByteArray& data)
{
    return Reader(data).Read(data.size());
}

// Copies through Layout's copy constructor, not by saving and loading, so the reader's limits on
// size, count and depth are not applied.
std::unique_ptr<Layout> CloneLayout(const Layout& layout)
{
    return std::make_unique<Layout>(layout);
}

} // namespace kis::report
