/*
 * Builds a small spreadsheet package on disk for tests that read workbooks. The fixed parts are
 * two sheets, their relationships and the cell formats; the caller supplies raw XML for the first
 * sheet's rows, the shared strings and the workbook properties. That XML is inserted unescaped, so
 * it must already be well formed.
 */
#pragma once

#include "zip/Zip.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace teltest {

inline const QByteArray MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// A prefix: each use appends the kind, such as "/worksheet" or "/styles".
inline const QByteArray RelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook package of our own making: the sheet's rows and the shared strings as given; cell
// format 1 shows date-times, 2 dates.
inline QString WriteWorkbook(const QTemporaryDir& dir, const QByteArray& rows,
                             const QByteArray& sharedStrings = {}, const QByteArray& workbookProperties = {})
{
    // The name is fixed, so calls with the same directory share one path.
    const QString path = dir.filePath(QStringLiteral("statement.xlsx"));
    kis::zip::Writer zip(path);
    const QByteArray relationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    zip.Add(QStringLiteral("_rels/.rels"),
            relationships + "<Relationship Id=\"rId1\" Type=\"" + RelationshipTypes +
                "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.Add(QStringLiteral("xl/workbook.xml"),
            "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipTypes + "\">" +
                workbookProperties +
                "<sheets><sheet name=\"Hovory\" sheetId=\"1\" r:id=\"rId7\"/>"
                "<sheet name=\"Jiný\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>");
    // The targets take different forms: the first is relative to xl/ and resolves through ".." to
    // xl/worksheets/first.xml, the second is absolute from the package root.
    zip.Add(
        QStringLiteral("xl/_rels/workbook.xml.rels"),
        relationships + "<Relationship Id=\"rId7\" Type=\"" + RelationshipTypes +
            "/worksheet\" Target=\"worksheets/../worksheets/first.xml\"/><Relationship Id=\"rId8\" Type=\"" +
            RelationshipTypes +
            "/worksheet\" Target=\"/xl/worksheets/second.xml\"/><Relationship Id=\"rId9\" Type=\"" +
            RelationshipTypes + "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId10\" Type=\"" +
            RelationshipTypes + "/sharedStrings\" Target=\"strings.xml\"/></Relationships>");
    // A cell's s attribute is a zero-based index into cellXfs: s="1" picks number format 164,
    // declared just above, and s="2" the built-in format 14.
    zip.Add(
        QStringLiteral("xl/styles.xml"),
        "<styleSheet xmlns=\"" + MainNamespace +
            "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"d.m.yyyy h:mm:ss\"/></numFmts>"
            "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/></cellXfs>"
            "</styleSheet>");
    zip.Add(QStringLiteral("xl/worksheets/first.xml"),
            "<worksheet xmlns=\"" + MainNamespace + "\"><sheetData>" + rows + "</sheetData></worksheet>");
    zip.Add(QStringLiteral("xl/worksheets/second.xml"),
            "<worksheet xmlns=\"" + MainNamespace +
                "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"str\">"
                "<v>druhý list</v></c></row></sheetData></worksheet>");
    // Written even when no strings are given, because the workbook's relationships name it.
    zip.Add(QStringLiteral("xl/strings.xml"),
            "<sst xmlns=\"" + MainNamespace + "\">" + sharedStrings + "</sst>");
    // A zip's directory comes last in the file, so the archive is closed before its path is
    // returned.
    zip.Close();
    return path;
}

} // namespace teltest
