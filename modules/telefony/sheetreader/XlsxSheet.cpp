/*
 * Finds the first sheet of a zipped XML workbook and streams its cells to a CellWriter. The path
 * runs through relationships: the package names the workbook part, the workbook gives the first
 * sheet's id, and the workbook's own relationships lead to the sheet, the shared strings and the
 * styles. Strings and styles are loaded whole before the sheet, because its cells refer to them by
 * index. The element loops stop alike at the end of an element and at an error, so a part's Check
 * has to follow them. Failures leave as a thrown SheetError.
 */
#include "XlsxSheet.h"

#include "CellWriter.h"
#include "NumberFormat.h"
#include "ZipPackage.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QTime>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace sheetreader {

namespace {

using namespace Qt::Literals::StringLiterals;
using telefony::TTelCellType;
using telefony::TTelSheetFailure;

// No part of a real statement comes near this; a larger one is a bomb.
constexpr qint64 MaxPartBytes = qint64(512) << 20;
// Serial number of 1.1.1904, where workbooks counted from 1904 start.
constexpr double Serial1904 = 1462;

// Callers rely on this not returning: ReadRows, for one, dereferences its optional address right
// after the test that ends here.
[[noreturn]] void Fail(TTelSheetFailure reason)
{
    throw SheetError{reason};
}

struct Relationship
{
    QString Type;
    QString Target; // the part's name in the archive
};

// A relationship target is relative to the folder of the part that names it, or absolute from
// the package's root.
QString PartName(const QString& sourcePart, QStringView target)
{
    // The archive's names carry no leading slash, so "/xl/styles.xml" becomes "xl/styles.xml".
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.sliced(1).toString());
    // Without a slash the index is -1 and the folder comes out empty, which suits the package's
    // root. From "xl/workbook.xml" the target "../custom/a.xml" gives "xl/../custom/a.xml", which
    // cleanPath turns into "custom/a.xml".
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    return QDir::cleanPath(sourcePart.left(slash + 1) + target.toString());
}

bool EndsWith(QStringView text, QStringView suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

// A part's XML, read as a stream; a part the archive lacks is false.
class Part
{
public:
    Part(const ZipPackage& package, const QString& name) : m_device(package.Open(name, MaxPartBytes))
    {
        if (m_device)
            m_xml.setDevice(m_device.get());
    }

    explicit operator bool() const { return bool(m_device); }
    QXmlStreamReader& Xml() { return m_xml; }

    // Moves to the document element; false for a part without one.
    bool ReadDocumentElement()
    {
        // Needs a part that is present: Check reads the device, which is null for one the archive
        // lacks. Callers therefore test the part first.
        if (m_xml.readNextStartElement())
            return true;
        Check();
        return false;
    }

    // Refuses a part that did not read to its end.
    void Check() const
    {
        // Asked before the XML error, because a part cut off at its limit also leaves the XML
        // unfinished and would otherwise be reported as damaged.
        if (m_device->TooLarge())
            Fail(TTelSheetFailure::TooLarge);
        if (m_xml.hasError())
            Fail(TTelSheetFailure::Damaged);
    }

private:
    // Declared before the reader, so that it is destroyed after the reader that points to it.
    std::unique_ptr<ZipPart> m_device;
    QXmlStreamReader m_xml;
};

// Hands each child of the part's document element to `readChild`, which reads or skips it; a
// part the archive lacks has none.
template <class ReadChild>
void ForEachChild(const ZipPackage& package, const std::optional<QString>& name, ReadChild readChild)
{
    if (!name)
        return;
    Part part(package, *name);
    if (!part || !part.ReadDocumentElement())
        return;
    // `readChild` must leave the reader at the end of the child it was given; stopping earlier
    // would make the loop take grandchildren for children or end too soon.
    while (part.Xml().readNextStartElement())
        readChild(part.Xml());
    part.Check();
}

// The relationships a part names, by their id.
QHash<QString, Relationship> ReadRelationships(const ZipPackage& package, const QString& sourcePart)
{
    // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels"; the empty name of
    // the package itself gives "_rels/.rels".
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString name = sourcePart.left(slash + 1) + QStringLiteral("_rels/") +
                         sourcePart.sliced(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> relationships;
    ForEachChild(package, name, [&](QXmlStreamReader& xml) {
        const QXmlStreamAttributes attributes = xml.attributes();
        // An external target is no part of the archive, so it is left out. If an id occurs twice,
        // the later entry replaces the earlier one.
        if (xml.name() == u"Relationship" && attributes.value("TargetMode"_L1) != u"External")
            relationships.insert(attributes.value("Id"_L1).toString(),
                                 {attributes.value("Type"_L1).toString(),
                                  PartName(sourcePart, attributes.value("Target"_L1))});
        xml.skipCurrentElement();
    });
    return relationships;
}

// Matches the end of the type only, as the URI before it differs between the transitional and
// strict forms of the format. The hash has no fixed order, so among several matches it is open
// which one is returned.
std::optional<QString> FindRelationship(const QHash<QString, Relationship>& relationships, QStringView type)
{
    for (const Relationship& relationship : relationships) {
        if (EndsWith(relationship.Type, type))
            return relationship.Target;
    }
    return std::nullopt;
}

// FirstSheetId is the id of a relationship, not a sheet's name or number; ReadXlsx looks it up
// among the workbook's relationships.
struct Workbook
{
    bool Date1904 = false;
    QString FirstSheetId;
};

// The r:id of a sheet, whatever the prefix of the relationships namespace.
QString RelationshipId(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        // A sheet's own attributes carry no namespace, so an id that has one is the reference to
        // the relationship.
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return {};
}

Workbook ReadWorkbook(const ZipPackage& package, const QString& name)
{
    Part part(package, name);
    if (!part || !part.ReadDocumentElement())
        Fail(TTelSheetFailure::NoSheet);
    QXmlStreamReader& xml = part.Xml();
    Workbook workbook;
    std::optional<QString> firstSheet;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"workbookPr") {
            const QString date1904 = xml.attributes().value("date1904"_L1).toString();
            workbook.Date1904 = date1904 == u"1" || date1904 == u"true";
            xml.skipCurrentElement();
        } else if (xml.name() == u"sheets") {
            while (xml.readNextStartElement()) {
                // The first sheet listed counts, whatever its other attributes say. The optional
                // tells "no sheet yet" from a sheet whose id is empty.
                if (xml.name() == u"sheet" && !firstSheet)
                    firstSheet = RelationshipId(xml.attributes());
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Comes before the test for a sheet, so that a part broken off early is reported as damaged or
    // too large and not as a workbook without sheets.
    part.Check();
    if (!firstSheet)
        Fail(TTelSheetFailure::NoSheet);
    workbook.FirstSheetId = *firstSheet;
    return workbook;
}

// The text of a string item: its own text, or its runs joined; phonetic hints are left out.
QString ReadRichText(QXmlStreamReader& xml)
{
    // Leaves the reader at the end of the item. After an XML error it returns what was gathered so
    // far, so the caller must look for the error before trusting the text.
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

// Cells name a string by its position here, so each item must take exactly one place. Without the
// part the table is empty, and a cell that refers to it fails as damaged.
std::vector<QByteArray> ReadSharedStrings(const ZipPackage& package, const std::optional<QString>& name)
{
    std::vector<QByteArray> strings;
    ForEachChild(package, name, [&](QXmlStreamReader& xml) {
        if (xml.name() != u"si") {
            xml.skipCurrentElement();
            return;
        }
        // Bounded as the cells are: a workbook may show one string in every cell.
        if (std::int64_t(strings.size()) >= telefony::sheetprotocol::MaxSharedTexts)
            Fail(TTelSheetFailure::TooLarge);
        // Stored even when empty, since leaving one out would shift the index of the strings after
        // it. The length is tested after the conversion because the limit counts UTF-8 bytes, not
        // characters.
        strings.push_back(ReadRichText(xml).toUtf8());
        if (std::size_t(strings.back().size()) > telefony::sheetprotocol::MaxTextBytes)
            Fail(TTelSheetFailure::TooLarge);
    });
    return strings;
}

// What each cell format (by its index) shows its numbers as.
std::vector<TTelCellType> ReadCellFormats(const ZipPackage& package, const std::optional<QString>& name)
{
    // Format texts and cell formats are collected separately and joined only once the part is
    // read, so their order in the file does not matter.
    QHash<unsigned, QString> codes;
    std::vector<unsigned> formatIds;
    ForEachChild(package, name, [&](QXmlStreamReader& xml) {
        const bool numberFormats = xml.name() == u"numFmts";
        // Only the xf elements under cellXfs are counted, because a cell's style index refers to
        // that list; cellStyleXfs holds xf elements too and is skipped here.
        if (!numberFormats && xml.name() != u"cellXfs") {
            xml.skipCurrentElement();
            return;
        }
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // A missing or unreadable id becomes 0, which without a format text of its own is a
            // plain Number.
            const unsigned id = attributes.value("numFmtId"_L1).toUInt();
            if (numberFormats && xml.name() == u"numFmt")
                codes.insert(id, attributes.value("formatCode"_L1).toString());
            else if (!numberFormats && xml.name() == u"xf")
                formatIds.push_back(id);
            xml.skipCurrentElement();
        }
    });
    std::vector<TTelCellType> kinds;
    for (const unsigned id : formatIds)
        kinds.push_back(KindOfNumberFormat(id, codes.value(id)));
    return kinds;
}

// "B7" as zero-based column and row.
std::optional<std::pair<std::uint32_t, std::uint32_t>> CellReference(QStringView reference)
{
    qsizetype i = 0;
    std::uint32_t column = 0, row = 0;
    // Letters count in base 26 with A as 1 and no zero: "AB" is 1 * 26 + 2 = 28, returned as
    // column 27. The bounds in both loops keep the sums from overflowing; the column cannot exceed
    // 16384 * 26 + 26.
    for (; i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z' && column <= 16384; ++i)
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
    const qsizetype letters = i;
    for (; i < reference.size() && reference[i] >= u'0' && reference[i] <= u'9' && row <= 1048576; ++i)
        row = row * 10 + (reference[i].unicode() - u'0');
    // Letters, then digits, then nothing more: "B", "7", "B0", "b7" and "$B$7" are all refused.
    if (letters == 0 || i == letters || i != reference.size() || column == 0 || row == 0)
        return std::nullopt;
    return std::pair(column - 1, row - 1);
}

// A "d" cell: an ISO 8601 date, time or both.
double IsoSerial(QStringView text)
{
    // Without a T the time is midnight. "2024-01-01T06:00:00" gives 45292.25.
    const qsizetype t = text.indexOf(u'T');
    const QDate date = QDate::fromString(t < 0 ? text : text.first(t), Qt::ISODate);
    const QTime time = t < 0 ? QTime(0, 0) : QTime::fromString(text.sliced(t + 1), Qt::ISODateWithMs);
    if (!date.isValid() || !time.isValid())
        Fail(TTelSheetFailure::Damaged);
    return SerialNumber(date, time);
}

// Turns one sheet part into cells. It owns the strings and formats but only refers to the writer,
// which must outlive it.
class SheetReader
{
public:
    SheetReader(const Workbook& workbook, std::vector<QByteArray> strings, std::vector<TTelCellType> formats,
                CellWriter& out)
        : m_date1904(workbook.Date1904), m_strings(std::move(strings)), m_formats(std::move(formats)),
          m_out(out)
    {}

    void Read(Part& part)
    {
        QXmlStreamReader& xml = part.Xml();
        if (!part.ReadDocumentElement())
            Fail(TTelSheetFailure::Damaged);
        while (xml.readNextStartElement()) {
            if (xml.name() == u"sheetData")
                ReadRows(xml);
            else
                xml.skipCurrentElement();
        }
        // The cells before a break in the XML have already gone to the writer by now; the
        // exception is what tells the caller that the sheet is incomplete.
        part.Check();
    }

private:
    void ReadRows(QXmlStreamReader& xml)
    {
        std::uint32_t row = 0; // the next row when a row does not say its number
        while (xml.readNextStartElement()) {
            if (xml.name() != u"row") {
                xml.skipCurrentElement();
                continue;
            }
            const QString number = xml.attributes().value("r"_L1).toString();
            if (!number.isEmpty()) {
                bool ok = false;
                // The file counts rows from 1 and the writer from 0, so r="5" becomes 4 and a
                // following row without a number becomes 5. Zero is refused because the decrement
                // would wrap around.
                row = number.toUInt(&ok);
                if (!ok || row == 0)
                    Fail(TTelSheetFailure::Damaged);
                --row;
            }
            std::uint32_t column = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"c") {
                    xml.skipCurrentElement();
                    continue;
                }
                // A cell's own reference decides its place, but only for that cell: the next one
                // without a reference returns to this row, in the column after the last cell.
                std::uint32_t cellRow = row;
                if (const QString reference = xml.attributes().value("r"_L1).toString();
                    !reference.isEmpty()) {
                    const auto address = CellReference(reference);
                    if (!address)
                        Fail(TTelSheetFailure::Damaged);
                    std::tie(column, cellRow) = *address;
                }
                ReadCell(xml, cellRow, column);
                ++column;
            }
            ++row;
        }
    }

    void ReadCell(QXmlStreamReader& xml, std::uint32_t row, std::uint32_t column)
    {
        // Read before the children, because moving on to them leaves the start element that holds
        // these attributes.
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString type = attributes.value("t"_L1).toString();
        const unsigned style = attributes.value("s"_L1).toUInt();
        QString value;
        std::optional<QString> inlineText;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v")
                value = xml.readElementText();
            else if (xml.name() == u"is")
                inlineText = ReadRichText(xml);
            else
                xml.skipCurrentElement(); // a formula's text, extensions
        }
        if (xml.hasError() || (value.isEmpty() && !inlineText))
            return; // a damaged part fails its check; a formula without a result is no cell

        if (type == u"s") {
            bool ok = false;
            const unsigned index = value.toUInt(&ok);
            if (!ok || index >= m_strings.size())
                Fail(TTelSheetFailure::Damaged);
            // The index serves as the key: it stands for the same text throughout the sheet, so
            // the writer can send that text once.
            m_out.SharedText(row, column, index, m_strings[index]);
        } else if (type == u"inlineStr") {
            m_out.Text(row, column, inlineText.value_or(value).toUtf8());
        } else if (type == u"str") {
            m_out.Text(row, column, value.toUtf8());
        } else if (type == u"b") {
            // Any text other than "1" or "true" counts as false.
            m_out.Boolean(row, column, value.trimmed() == u"1" || value.trimmed() == u"true");
        } else if (type == u"d") {
            // Not shifted for workbooks counted from 1904, because the text names a calendar date
            // and not a count of days.
            m_out.Serial(TTelCellType::DateTime, row, column, IsoSerial(value.trimmed()));
        } else if (type.isEmpty() || type == u"n") {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                Fail(TTelSheetFailure::Damaged);
            // A cell without a style attribute has style 0 and so takes the first format; an index
            // beyond the table means a plain number.
            const TTelCellType kind = style < m_formats.size() ? m_formats[style] : TTelCellType::Number;
            // Only dates and times depend on where the workbook starts counting. Day 1 in a 1904
            // workbook is 2.1.1904 and goes out as 1463.
            if (kind == TTelCellType::Number)
                m_out.Number(row, column, number);
            else
                m_out.Serial(kind, row, column, m_date1904 ? number + Serial1904 : number);
        }
        // An error value ("e") is no cell.
    }

    bool m_date1904;
    std::vector<QByteArray> m_strings;
    std::vector<TTelCellType> m_formats;
    CellWriter& m_out;
};

} // namespace

void ReadXlsx(const QByteArray& bytes, CellWriter& out)
{
    // The parts opened below read from this archive, so it has to outlive them.
    const ZipPackage package(bytes);
    const QString packageRoot;
    // A package without a usable relationship falls back to the customary name; if that part is
    // missing too, ReadWorkbook reports that there is no sheet.
    const QString workbookName = FindRelationship(ReadRelationships(package, packageRoot), u"/officeDocument")
                                     .value_or(QStringLiteral("xl/workbook.xml"));
    const Workbook workbook = ReadWorkbook(package, workbookName);
    const QHash<QString, Relationship> relationships = ReadRelationships(package, workbookName);
    const auto sheet = relationships.constFind(workbook.FirstSheetId);
    if (sheet == relationships.cend())
        Fail(TTelSheetFailure::NoSheet);
    // Strings and styles are optional: without a relationship or a part their tables stay empty.
    SheetReader reader(workbook,
                       ReadSharedStrings(package, FindRelationship(relationships, u"/sharedStrings")),
                       ReadCellFormats(package, FindRelationship(relationships, u"/styles")), out);
    Part part(package, sheet->Target);
    if (!part)
        Fail(TTelSheetFailure::NoSheet);
    reader.Read(part);
}

} // namespace sheetreader
