#pragma once

#include "report/Layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The values the report dialog edits in its grids and the texts they travel in.

struct TAdmQueryRow
{
    QString Name;
    QString Query;
};

// The queries text of the rows that hold a name and a query, in row order: a later row whose name
// differs only in letter case replaces the earlier row's query in its place. Empty without such a
// row.
QByteArray AdmReportQueriesText(const std::vector<TAdmQueryRow>& rows);
std::vector<TAdmQueryRow> AdmReportQueryRows(const QByteArray& text);

// The type names the parameters grid offers, in the order shown.
const QStringList& AdmParameterTypeNames();
// The name shown for a type; empty for a type the list does not offer (a date).
QString AdmParameterTypeName(kis::report::ParamType type);
bool AdmParameterTypeFromName(const QString& name, kis::report::ParamType& type);

struct TAdmParameterRow
{
    QString Name;
    QString Caption;
    QString TypeName;
    // The type a parameter came with: a row without a type name keeps it.
    kis::report::ParamType KeptType = kis::report::ParamType::String;
    bool HasKeptType = false;
};

// The rows of the report's parameters.
std::vector<TAdmParameterRow> AdmParameterRows(const std::vector<kis::report::ReportParameter>& parameters);
// The parameters the rows make: rows with a name, a caption and a type, each with the value 0 and
// nothing else of what the parameter had.
std::vector<kis::report::ReportParameter> AdmParametersOfRows(const std::vector<TAdmParameterRow>& rows);

// The parameters as the text the dialog's "PARAMETERS" carries, and back.
QString AdmEncodeParameters(const std::vector<kis::report::ReportParameter>& parameters);
// False for a text that holds no parameter list.
bool AdmDecodeParameters(const QString& text, std::vector<kis::report::ReportParameter>& parameters);
