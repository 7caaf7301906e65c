/*
 * Converts what the report dialog's grids hold to and from the forms used outside them. Query rows
 * become the engine's queries text and back; parameter rows become engine parameters, which in
 * turn travel as a JSON array. Incomplete rows are dropped on the way out of the grids, and a
 * parameter type the grid cannot name is carried beside the row so that it survives the round
 * trip.
 */
#include "adm_u_reportproperties.h"

#include "report/ReportQueries.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using kis::report::ParamType;

// Pairs the text shown in the grid with the engine's type; the lookups in both directions and the
// offered list read the same table, so a new type needs one entry there.
struct TypeName
{
    const char* Name;
    ParamType Type;
};

// The types the list offers, in its order, each kept as the engine's kind of the same name.
const TypeName TypeNames[] = {
    {"dtBoolean", ParamType::Boolean},   {"dtCurrency", ParamType::Currency},
    {"dtDateTime", ParamType::DateTime}, {"dtDouble", ParamType::Float},
    {"dtLargeInt", ParamType::LargeInt}, {"dtInteger", ParamType::Integer},
    {"dtSingle", ParamType::Single},     {"dtString", ParamType::String},
};

// A query has to fit on one line of the ini text, so each CR and each LF becomes a space; a CR LF
// pair therefore leaves two spaces.
QString OneLine(const QString& text)
{
    return QString(text)
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .trimmed();
}

} // namespace

QByteArray AdmReportQueriesText(const std::vector<TAdmQueryRow>& rows)
{
    kis::report::ReportQueries queries;
    for (const TAdmQueryRow& row : rows) {
        // In ini text the first = ends the name, so one inside the name would move the split:
        // "a=b" is stored as "ab".
        const QString name = OneLine(row.Name).remove(QLatin1Char('='));
        const QString query = OneLine(row.Query);
        if (name.isEmpty() || query.isEmpty())
            continue;
        const auto same =
            std::find_if(queries.begin(), queries.end(), [&](const kis::report::ReportQuery& q) {
                return q.Name.compare(name, Qt::CaseInsensitive) == 0;
            });
        // The first spelling and position stay. Rows A, B, a give two entries: A with the third
        // row's query, then B.
        if (same != queries.end())
            same->SQL = query;
        else
            queries.push_back({name, query});
    }
    // Returning here keeps a text without queries empty instead of a lone line end.
    if (queries.empty())
        return {};
    // An ini file's text ends with an empty line.
    return kis::report::FormatReportQueries(queries) + "\r\n";
}

std::vector<TAdmQueryRow> AdmReportQueryRows(const QByteArray& text)
{
    std::vector<TAdmQueryRow> rows;
    for (const kis::report::ReportQuery& query : kis::report::ParseReportQueries(text))
        rows.push_back({query.Name, query.SQL});
    return rows;
}

const QStringList& AdmParameterTypeNames()
{
    // Built on the first call and kept, so the returned reference stays valid afterwards.
    static const QStringList names = [] {
        QStringList list;
        for (const TypeName& type : TypeNames)
            list << QLatin1String(type.Name);
        return list;
    }();
    return names;
}

QString AdmParameterTypeName(ParamType type)
{
    for (const TypeName& known : TypeNames)
        if (known.Type == type)
            return QLatin1String(known.Name);
    return {};
}

bool AdmParameterTypeFromName(const QString& name, ParamType& type)
{
    for (const TypeName& known : TypeNames)
        if (name.compare(QLatin1String(known.Name), Qt::CaseInsensitive) == 0) {
            // Written only on a match; AdmParametersOfRows relies on this to keep the type it put
            // in beforehand.
            type = known.Type;
            return true;
        }
    return false;
}

std::vector<TAdmParameterRow> AdmParameterRows(const std::vector<kis::report::ReportParameter>& parameters)
{
    std::vector<TAdmParameterRow> rows;
    for (const kis::report::ReportParameter& parameter : parameters)
        rows.push_back({parameter.Name, parameter.Caption, AdmParameterTypeName(parameter.DataType),
                        parameter.DataType, true});
    return rows;
}

std::vector<kis::report::ReportParameter> AdmParametersOfRows(const std::vector<TAdmParameterRow>& rows)
{
    std::vector<kis::report::ReportParameter> parameters;
    for (const TAdmParameterRow& row : rows) {
        // Starts from the type the parameter came with. An empty type name leaves it in place if
        // the row had one, a known name overwrites it, and an unknown name drops the row even when
        // a kept type exists.
        ParamType type = row.KeptType;
        const bool typed =
            AdmParameterTypeFromName(row.TypeName, type) || (row.TypeName.isEmpty() && row.HasKeptType);
        if (row.Name.trimmed().isEmpty() || row.Caption.isEmpty() || !typed)
            continue;
        kis::report::ReportParameter parameter;
        parameter.Name = row.Name.trimmed();
        parameter.Caption = row.Caption;
        parameter.DataType = type;
        parameter.Value = kis::Variant(0);
        parameters.push_back(parameter);
    }
    return parameters;
}

// The value is not part of the text. The type goes out under the engine's own name, since the
// grid's list does not cover every type.
QString AdmEncodeParameters(const std::vector<kis::report::ReportParameter>& parameters)
{
    QJsonArray list;
    for (const kis::report::ReportParameter& parameter : parameters)
        list.append(QJsonObject{{QStringLiteral("name"), parameter.Name},
                                {QStringLiteral("userName"), parameter.UserName},
                                {QStringLiteral("caption"), parameter.Caption},
                                {QStringLiteral("type"), kis::report::ParamTypeName(parameter.DataType)}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

bool AdmDecodeParameters(const QString& text, std::vector<kis::report::ReportParameter>& parameters)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return false;
    // Cleared only once the text has proved to be an array, so a failed decode leaves the caller's
    // list as it was. An empty array succeeds and gives an empty list.
    parameters.clear();
    for (const QJsonValue& value : document.array()) {
        // An element that is not an object reads as an empty one, and missing keys read as empty
        // strings; the parameter is still appended.
        const QJsonObject object = value.toObject();
        kis::report::ReportParameter parameter;
        parameter.Name = object.value(QStringLiteral("name")).toString();
        parameter.UserName = object.value(QStringLiteral("userName")).toString();
        parameter.Caption = object.value(QStringLiteral("caption")).toString();
        kis::report::ParamTypeFromName(object.value(QStringLiteral("type")).toString(), parameter.DataType);
        parameters.push_back(parameter);
    }
    return true;
}
