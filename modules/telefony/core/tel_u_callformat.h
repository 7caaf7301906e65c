#pragma once

#include "tel_u_xml.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace telefony {

// What a column node does to the call being read; the name decides, without regard to case.
enum class TTelColumnKind
{
    Unknown,
    DateTime,
    Date,
    Time,
    SourceNumber,
    DestNumber,
    Price,
    Charge,
    Target,
    CallType,
    Length,
    ExternalLine,
    InternalBranch,
    Impulses,
    Direction
};

// One child of a "callType" column: the text to look for and the type its element names.
struct TTelCallTypeText
{
    QString CallType; // "TEXT", "FAX", "DATA" or "TEL"
    QString Text;
};

// A column node of a format node.
class TTelColumn
{
public:
    explicit TTelColumn(const TTelXmlElement& element);

    const QString& Name() const { return m_name; }
    TTelColumnKind Kind() const { return m_kind; }
    // "columnID" as written; nullopt when absent.
    const std::optional<QString>& ColumnID() const { return m_columnId; }
    const std::optional<QString>& ColumnStartIndex() const { return m_columnStartIndex; }
    const std::optional<QString>& ColumnEndIndex() const { return m_columnEndIndex; }
    const QString& Format() const { return m_format; }
    const QString& RemoveLeadString() const { return m_removeLeadString; }
    const QString& IncomingPattern() const { return m_incomingPattern; }
    const QString& ColumnSource() const { return m_columnSource; }
    const std::vector<TTelCallTypeText>& CallTypes() const { return m_callTypes; }

    // The call type that the value shows ("TEL" when no child's text occurs in it).
    QString CallTypeOf(QStringView value) const;

    // The patterns compiled once; invalid ones are reported when they are used.
    const QRegularExpression& NumberPattern() const { return m_numberPattern; }
    const QRegularExpression& RemoveLeadPattern() const { return m_removeLeadPattern; }
    const QRegularExpression& IncomingRegex() const { return m_incomingRegex; }

private:
    QString m_name;
    TTelColumnKind m_kind = TTelColumnKind::Unknown;
    std::optional<QString> m_columnId;
    std::optional<QString> m_columnStartIndex;
    std::optional<QString> m_columnEndIndex;
    QString m_format;
    QString m_removeLeadString;
    QString m_incomingPattern;
    QString m_columnSource;
    std::vector<TTelCallTypeText> m_callTypes;
    QRegularExpression m_numberPattern;
    QRegularExpression m_removeLeadPattern;
    QRegularExpression m_incomingRegex;
};

// An option "skipLine": a header line index and/or a lead text of lines to drop.
struct TTelSkipLine
{
    std::optional<QString> Number;
    QString LeadString;
};

// One way of reading a data file: reader class, columns and options.
class TTelFormatNode
{
public:
    explicit TTelFormatNode(const TTelXmlElement& element);

    const TTelXmlElement& Element() const { return *m_element; }
    const QString& ElementName() const { return m_element->Name(); }
    // A "period" node reads only data whose first call lies between From and To.
    bool IsPeriod() const { return ElementName() == QLatin1String("period"); }
    std::optional<QString> From() const { return m_element->Attribute(u"from"); }
    std::optional<QString> To() const { return m_element->Attribute(u"to"); }

    const QString& Filter() const { return m_filter; }
    const QString& ParserClass() const { return m_parserClass; }
    const QString& ParserPackage() const { return m_parserPackage; }
    const std::vector<TTelColumn>& Columns() const { return m_columns; }
    const std::vector<TTelSkipLine>& SkipLines() const { return m_skipLines; }
    const QStringList& Separators() const { return m_separators; }
    const QString& SpecialCallDialingCodes() const { return m_specialCallDialingCodes; }

    // The first column of that name (compared without regard to case unless told otherwise).
    const TTelColumn* FindColumn(QStringView name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    // For reading a PBX's own database: the connection string with its placeholders (attribute
    // "connectionString" of the first child of "connections") and the query text (the text of the
    // element two levels below "dataSources"). Empty when the description has none.
    QString ConnectionString() const;
    QString QueryText() const;

private:
    const TTelXmlElement* Options() const;

    const TTelXmlElement* m_element;
    QString m_filter;
    QString m_parserClass;
    QString m_parserPackage;
    std::vector<TTelColumn> m_columns;
    std::vector<TTelSkipLine> m_skipLines;
    QStringList m_separators;
    QString m_specialCallDialingCodes;
};

// A call format description: the XML document of an operator or of a PBX type. Each import
// parses its own and uses it in one thread.
class TTelCallFormat
{
public:
    // Throws ETelError when the text is not a well-formed document.
    static std::shared_ptr<const TTelCallFormat> Parse(const QByteArray& xml);

    const TTelXmlElement& Document() const { return m_document; }
    // Caption and file mask of the data files in the open-file dialog.
    QString Name() const { return m_document.AttributeText(u"name"); }
    QString Extension() const { return m_document.AttributeText(u"extension"); }

    // An operator's format nodes: every child of the document element, tried in order.
    const std::vector<TTelFormatNode>& OperatorNodes() const { return m_operatorNodes; }
    // A PBX type's only format node: the document element itself.
    const TTelFormatNode& PbxNode() const { return m_pbxNode; }

    TTelCallFormat(const TTelCallFormat&) = delete;
    TTelCallFormat& operator=(const TTelCallFormat&) = delete;

private:
    explicit TTelCallFormat(TTelXmlElement document);

    TTelXmlElement m_document;
    std::vector<TTelFormatNode> m_operatorNodes;
    TTelFormatNode m_pbxNode;
};

} // namespace telefony
