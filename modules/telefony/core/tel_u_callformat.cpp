/*
 * Turns a call format description in XML into objects that hold its columns, lines to skip,
 * separators and compiled patterns. Parsing builds the element tree first; the root then becomes
 * the PBX node and each child of the root an operator node, whichever kind of description it is. A
 * format node copies most values out when it is built but keeps a pointer to its element for later
 * lookups, so it must not outlive the document that holds the tree.
 */
#include "tel_u_callformat.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace telefony {

namespace {

// The whole name is compared, so "date" does not catch "dateTime" and the order of the table does
// not matter. A name outside the table gives Unknown; its column is still kept.
TTelColumnKind KindOf(const QString& name)
{
    static const std::array<std::pair<QLatin1String, TTelColumnKind>, 14> kinds{{
        {QLatin1String("dateTime"), TTelColumnKind::DateTime},
        {QLatin1String("date"), TTelColumnKind::Date},
        {QLatin1String("time"), TTelColumnKind::Time},
        {QLatin1String("sourceNumber"), TTelColumnKind::SourceNumber},
        {QLatin1String("destNumber"), TTelColumnKind::DestNumber},
        {QLatin1String("price"), TTelColumnKind::Price},
        {QLatin1String("charge"), TTelColumnKind::Charge},
        {QLatin1String("target"), TTelColumnKind::Target},
        {QLatin1String("callType"), TTelColumnKind::CallType},
        {QLatin1String("length"), TTelColumnKind::Length},
        {QLatin1String("externalLine"), TTelColumnKind::ExternalLine},
        {QLatin1String("internalBranch"), TTelColumnKind::InternalBranch},
        {QLatin1String("impulses"), TTelColumnKind::Impulses},
        {QLatin1String("direction"), TTelColumnKind::Direction},
    }};
    for (const auto& [text, kind] : kinds) {
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return kind;
    }
    return TTelColumnKind::Unknown;
}

// Unlike column names, these element names must match in case: "ctFax" gives FAX, while "CTFAX"
// falls through to TEL like any other name.
QString CallTypeOfElement(const QString& elementName)
{
    if (elementName == QLatin1String("ctText"))
        return QStringLiteral("TEXT");
    if (elementName == QLatin1String("ctFax"))
        return QStringLiteral("FAX");
    if (elementName == QLatin1String("ctData"))
        return QStringLiteral("DATA");
    return QStringLiteral("TEL");
}

// Follows child names downwards and gives nullptr at the first one missing. A null start is
// accepted too, so the result of one lookup can be passed straight to the next.
const TTelXmlElement* Path(const TTelXmlElement* element, std::initializer_list<QStringView> names)
{
    for (const QStringView name : names) {
        if (!element)
            return nullptr;
        element = element->Child(name);
    }
    return element;
}

} // namespace

// Members are initialised in the order the class declares them, and the three patterns are
// compiled from string members. Those strings must stay declared before the patterns.
TTelColumn::TTelColumn(const TTelXmlElement& element)
    : m_name(element.Name()), m_kind(KindOf(element.Name())), m_columnId(element.Attribute(u"columnID")),
      m_columnStartIndex(element.Attribute(u"columnStartIndex")),
      m_columnEndIndex(element.Attribute(u"columnEndIndex")), m_format(element.AttributeText(u"format")),
      m_removeLeadString(element.AttributeText(u"removeLeadString")),
      m_incomingPattern(element.AttributeText(u"incomingPattern")),
      m_columnSource(element.AttributeText(u"columnSource")), m_numberPattern(m_format),
      m_removeLeadPattern(m_removeLeadString), m_incomingRegex(m_incomingPattern)
{
    for (const TTelXmlElement& child : element.Children())
        m_callTypes.push_back({CallTypeOfElement(child.Name()), child.AttributeText(u"text")});
}

// Upper-cases the value, then takes the first child, in document order, whose text occurs in it.
// With the texts "FAX" and "DATA", the value "data/fax" gives the type of whichever child comes
// first. An empty value gives TEL.
QString TTelColumn::CallTypeOf(QStringView value) const
{
    // One character is written for each one read, so the buffer needs exactly the length of the
    // value; up to 64 characters fit without a heap allocation.
    QVarLengthArray<QChar, 64> upper(value.size());
    std::transform(value.begin(), value.end(), upper.begin(), [](QChar c) {
        if (c.unicode() < 128)
            return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
        return c.toUpper();
    });
    const QStringView text(upper.constData(), upper.size());
    for (const TTelCallTypeText& type : m_callTypes) {
        // Texts are compared as written, so one with lower-case letters never matches.
        if (!type.Text.isEmpty() && text.contains(type.Text))
            return type.CallType;
    }
    return QStringLiteral("TEL");
}

// Keeps the address of the element, which therefore must stay in place while the node is in use.
// Without a "parser" child the class name stays empty, and the imports take that as a node they
// cannot read with.
TTelFormatNode::TTelFormatNode(const TTelXmlElement& element) : m_element(&element)
{
    if (const TTelXmlElement* filter = element.Child(u"filter"))
        m_filter = filter->Text();
    const TTelXmlElement* parser = element.Child(u"parser");
    if (!parser)
        return;
    m_parserClass = parser->AttributeText(u"class");
    m_parserPackage = parser->AttributeText(u"package");
    if (const TTelXmlElement* columns = parser->Child(u"columns")) {
        for (const TTelXmlElement& column : columns->Children())
            m_columns.emplace_back(column);
    }
    const TTelXmlElement* options = parser->Child(u"options");
    if (!options)
        return;
    // The first "specialCallDialingCodes" wins even if its text is empty, which a test of the
    // string itself could not tell. Skip lines and separators accumulate instead.
    bool haveCodes = false;
    for (const TTelXmlElement& option : options->Children()) {
        if (option.Name() == QLatin1String("skipLine")) {
            m_skipLines.push_back({option.Attribute(u"number"), option.AttributeText(u"leadString")});
        } else if (option.Name().compare(QLatin1String("separator"), Qt::CaseInsensitive) == 0) {
            m_separators.append(option.Text());
        } else if (option.Name() == QLatin1String("specialCallDialingCodes") && !haveCodes) {
            m_specialCallDialingCodes = option.Text();
            haveCodes = true;
        }
    }
}

const TTelColumn* TTelFormatNode::FindColumn(QStringView name, Qt::CaseSensitivity cs) const
{
    for (const TTelColumn& column : m_columns) {
        if (column.Name().compare(name, cs) == 0)
            return &column;
    }
    return nullptr;
}

const TTelXmlElement* TTelFormatNode::Options() const
{
    return Path(m_element, {u"parser", u"options"});
}

QString TTelFormatNode::ConnectionString() const
{
    const TTelXmlElement* connections = Path(Options(), {u"connections"});
    const TTelXmlElement* first = connections ? connections->FirstChild() : nullptr;
    return first ? first->AttributeText(u"connectionString") : QString();
}

// Two steps from "dataSources", each to the first child; if either is missing, the result is
// empty.
QString TTelFormatNode::QueryText() const
{
    const TTelXmlElement* element = Path(Options(), {u"dataSources"});
    for (int level = 0; level < 2 && element; ++level)
        element = element->FirstChild();
    return element ? element->Text().trimmed() : QString();
}

// The constructor is private, so std::make_shared could not reach it.
std::shared_ptr<const TTelCallFormat> TTelCallFormat::Parse(const QByteArray& xml)
{
    return std::shared_ptr<const TTelCallFormat>(new TTelCallFormat(TTelXmlElement::Parse(xml)));
}

// The tree is moved into its member before any node is built, because the nodes point into it.
// This relies on m_document being declared ahead of them.
TTelCallFormat::TTelCallFormat(TTelXmlElement document)
    : m_document(std::move(document)), m_pbxNode(m_document)
{
    for (const TTelXmlElement& child : m_document.Children())
        m_operatorNodes.emplace_back(child);
}

} // namespace telefony
