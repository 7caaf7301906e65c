#pragma once

#include "tel_u_callwriter.h"
#include "tel_u_registers.h"

#include "telefony/core/tel_u_callformat.h"
#include "telefony/core/tel_u_formatsettings.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace telefony {

// The connection string of a PBX type with the PBX's values in place of "%db_user_name%",
// "%db_password%", "%db_name%" and "%db_hostname%" (any case, every occurrence). A value goes in
// as one attribute value: in braces, with "}" doubled, when it holds ";", "{", "}" or blanks at its
// ends (or when the description put the placeholder in braces itself), so that no value adds or
// changes an attribute of the connection.
QString FillConnectionString(const QString& pattern, const TTelPbxConnection& connection);

// What Qt's ODBC driver is given as the database name so that the driver manager receives the
// connection string as written: the driver passes a string naming "DRIVER=" or "SERVER=" on as it
// is, but puts "DSN=" before any other, so a string naming its data source by "DSN=" goes with
// the data source's name in front and without that key.
QString OdbcDatabaseName(const QString& connectionString);

// The rows of a PBX database's call query, read through an ODBC connection that is opened
// read-only and whose transaction is rolled back: the import writes nothing there. Each row
// keeps the values of the description's columns that have a "columnSource".
class TTelPbxDatabaseRows
{
public:
    // Throws ETelImportError Failed when the connection or the query fails, and when a
    // "columnSource" names no field of the result.
    TTelPbxDatabaseRows(const QString& connectionString, const QString& query, const TTelFormatNode& node);

    int Count() const { return int(m_rows.size()); }
    // The value of the first column node of that name; a null value when the description has none.
    const QVariant& Value(int row, TTelColumnKind kind) const;

private:
    std::vector<TTelColumnKind> m_kinds;
    std::vector<std::vector<QVariant>> m_rows;
};

// Turns the rows into the values a PBX call is stored with.
class TTelPbxDatabaseCalls
{
public:
    TTelPbxDatabaseCalls(const TTelFormatNode& node, const QString& prefixes,
                         const TTelFormatSettings& settings);

    // Throws ETelImportError Failed naming the row (counted from 1) when a value does not convert:
    // a date that is no date, a direction other than 0, 1 and 2, a price that is no number.
    TTelPbxCallValues CallOf(const TTelPbxDatabaseRows& rows, int row) const;

private:
    QString Text(const TTelPbxDatabaseRows& rows, int row, TTelColumnKind kind) const;
    QString Number(const QString& text, const TTelColumn* column) const;

    const TTelFormatNode& m_node;
    std::vector<std::pair<QString, QRegularExpression>> m_prefixes;
    TTelFormatSettings m_settings;
};

} // namespace telefony
