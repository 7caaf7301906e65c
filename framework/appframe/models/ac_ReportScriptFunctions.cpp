/*
 * Gives report scripts a set of native functions, built as one table of name, category, signature
 * and body. A static object registers the table when the library loads and unregisters the same
 * names when it unloads. During a run the script engine hands each body a ScriptCall, from which
 * it takes its arguments and the state of the report. Most results go back as text, while the real
 * effect is on a query, a picture, a chart or the palette. Macro functions rewrite a query's SQL
 * through SubstituteMacro, which admits only checked literals.
 */
#include "ac_ReportScriptFunctions.h"

#include "ac_CompanyInfos.h"
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "report/ChartRenderer.h"
#include "report/Pipeline.h"
#include "report/ReportError.h"
#include "report/RunState.h"
#include "report/ScriptFunctions.h"

#include <QRegularExpression>

using kis::report::ReportError;
using kis::report::ScriptCall;
using kis::report::ScriptFunction;

namespace {

// The table built by Functions uses these strings, and the static registration object below calls
// it from its constructor and destructor. They have to stay above that object: statics of one
// source file are built in order of definition and destroyed in reverse.
const QString Developer = QStringLiteral("Developer");
const QString CompanyInfo = QStringLiteral("CompanyInfo");
const QString Unsorted = QStringLiteral("Unsorted");
const QString TeeChart = QStringLiteral("TeeChart");

// A macro value written back quoted: an integer, a list of integers, or a text in apostrophes.
QString MacroLiteral(const QString& value)
{
    // Accepts for example " 3, -4 ", which goes into the SQL trimmed as "3, -4".
    static const QRegularExpression integers(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    if (integers.match(value).hasMatch())
        return value.trimmed();
    // Between the outer apostrophes an apostrophe is accepted only when doubled, so 'it''s' passes
    // and 'it's' does not.
    static const QRegularExpression text(QStringLiteral("^\\s*'((?:[^']|'')*)'\\s*$"));
    if (const QRegularExpressionMatch quoted = text.match(value); quoted.hasMatch()) {
        // The content is unfolded and then doubled again: 'it''s' becomes it's and is written back
        // as 'it''s'. Spaces outside the apostrophes are dropped.
        QString content = quoted.captured(1);
        content.replace(QStringLiteral("''"), QStringLiteral("'"));
        return QLatin1Char('\'') + content.replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
    // An empty value ends here too, since the first pattern wants a digit and the second a pair of
    // apostrophes.
    throw ReportError(
        QStringLiteral("Hodnota makra \"%1\" není číslo, seznam čísel ani text v apostrofech.").arg(value));
}

bool IsNameChar(QChar c)
{
    // Letters are judged by Unicode, so an accented letter after a macro's name continues the name
    // as a plain one does.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QString ErrorText(const char* key)
{
    return AppCentre ? AppCentre->GetMessage(QString::fromLatin1(key)) : QString();
}

// Query errors inside the functions are shown and the report goes on.
template <class F> void ShowingDataErrors(F&& work)
{
    // The exception stops the rest of the work but not the calling function, which goes on to its
    // return. Arguments are best resolved before this call, or a wrong one would be shown as a
    // query error instead of stopping the function.
    try {
        work();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, ErrorText("messages.errors.cannot_open_data"));
    }
}

kis::report::DataPipeline& PipelineArg(const ScriptCall& call, int i)
{
    kis::report::DataPipeline* pipeline = call.Pipeline(i);
    // Arguments are indexed from 0, but the message counts them from 1: index 0 is reported as
    // parameter 1.
    if (!pipeline)
        throw ReportError(QStringLiteral("Parametr %1 není datová roura sestavy.").arg(i + 1));
    return *pipeline;
}

TacQuery* MacroQuery(const ScriptCall& call)
{
    kis::report::DataPipeline* pipeline = call.Pipeline(0);
    auto* query = pipeline ? qobject_cast<TacQuery*>(pipeline->DataSet()) : nullptr;
    // The text with its macros still in place is saved before the first substitution, because
    // SetSQL replaces it. Later calls start from the saved text, so setting :X to 5 and then to 7
    // works both times. It also means that a second PipeLineMacro call drops the value an earlier
    // one put in for another macro; PipeLineMacro2 sets two at once.
    if (query && query->MacroSourceSQL.isEmpty())
        query->MacroSourceSQL = query->SQL();
    return query;
}

TacCompanyInfo* CompanyInfoAt(const ScriptCall& call)
{
    TacCompanyInfos* infos = AppCentre ? AppCentre->CompanyInfos() : nullptr;
    // Null when there is no application centre or no company list, so callers have to check the
    // result.
    return infos ? infos->CompanyInfoByDate(call.DateTime(0)) : nullptr;
}

ScriptFunction CompanyText(const QString& name, const QString& (TacCompanyInfo::*field)() const)
{
    // The getter is captured by value because the returned body runs long after this call has
    // ended. A script gets an empty text where no company information is found for the date.
    return {name, CompanyInfo, QStringLiteral("function %1(DatumCas: DateTime): string;").arg(name), true,
            [field](ScriptCall& call) {
                const TacCompanyInfo* info = CompanyInfoAt(call);
                return info ? (info->*field)() : QString();
            }};
}

QString GetFirmaLogos(ScriptCall& call)
{
    kis::report::Image* picture = call.Picture(1);
    const TacCompanyInfo* info = CompanyInfoAt(call);
    const TacCompanyInfoLogos* logos = info ? &info->Logos() : nullptr;
    const TacCompanyInfoLogo* logo = logos && logos->GetCount() > 0 ? logos->GetLogo(0) : nullptr;
    // Only the first logo is considered, and only if DetectGraphicClass recognises its data.
    if (logo && DetectGraphicClass(kis::Variant(logo->Picture()))) {
        if (picture)
            picture->Picture = logo->Picture();
        return QStringLiteral("OK");
    }
    // Without a usable logo the picture is emptied, so it cannot go on showing what an earlier
    // call put there.
    if (picture)
        picture->Picture.clear();
    return QStringLiteral("NOT OK");
}

QString GetParameter(ScriptCall& call)
{
    const QString name = call.Text(1);
    QString result;
    // The parameters come from the layout being run; the list the script passes as argument 0 is
    // not consulted. A name matches either Name or UserName without regard to case, the last match
    // counts, and an unknown name gives an empty text.
    for (const kis::report::ReportParameter& parameter : call.State().RunLayout().Parameters)
        if (parameter.Name.compare(name, Qt::CaseInsensitive) == 0 ||
            parameter.UserName.compare(name, Qt::CaseInsensitive) == 0)
            result = parameter.Value.AsString();
    return result;
}

// A colour as the layouts' scripts give it: 0x00BBGGRR.
QColor ScriptColor(int value)
{
    // The lowest byte is red, so 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
    // ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Builds the whole table anew on each call, for registering as well as for listing the names. In
// each entry the flag after the signature is true when the function takes parameters and false
// when it takes none.
std::vector<ScriptFunction> Functions()
{
    const auto signature = [](const char* text) { return QString::fromLatin1(text); };
    return {
        {QStringLiteral("SQLText"), Developer,
         signature("function SQLText(Report: TppReport; SQLText: string): string;"), true,
         [](ScriptCall& call) {
             const QString sql = call.Text(1);
             // The SQL goes to the report's main pipeline, whatever report the script names as
             // argument 0. If that pipeline has no SQL data set, nothing is run and the text is
             // still returned.
             kis::report::DataPipeline* main = call.State().Main();
             auto* dataSet = main ? qobject_cast<kis::data::SqlDataSet*>(main->DataSet()) : nullptr;
             if (dataSet)
                 ShowingDataErrors([&] {
                     // Closed first, so the new text is set on a data set that is not open, and
                     // Open then runs the new query.
                     dataSet->Close();
                     dataSet->SetSQL(sql);
                     dataSet->Open();
                 });
             return sql;
         }},
        {QStringLiteral("PipeLineParam"), Developer,
         signature("function PipeLineParam(PipeLine: TppDBPipeLine; Param, Hodnota: string): string;"), true,
         [](ScriptCall& call) {
             // Bound as a parameter of the query, never written into its text.
             PipelineArg(call, 0).SetParameter(call.Text(1), kis::Variant(call.Text(2)));
             return call.Text(2);
         }},
        {QStringLiteral("PipeLineMacro"), Developer,
         signature("function PipeLineMacro(PipeLine: TppDBPipeLine; Param, Hodnota: string): string;"), true,
         [](ScriptCall& call) {
             // Only the text is set here; a script follows with PipeLineOpen to fetch the rows. A
             // pipeline whose data set is not a TacQuery is passed over and the value is returned
             // all the same.
             if (TacQuery* query = MacroQuery(call))
                 query->SetSQL(SubstituteMacro(query->MacroSourceSQL, call.Text(1), call.Text(2)));
             return call.Text(2);
         }},
        {QStringLiteral("PipeLineMacro2"), Developer,
         signature(
             "function PipeLineMacro2(PipeLine: TppDBPipeLine; Param, Hodnota, Param2, Hodnota2: string): "
             "string;"),
         true,
         [](ScriptCall& call) {
             // The inner call replaces the first macro in the saved text and the outer one the
             // second in its result, so both values end up in one query.
             if (TacQuery* query = MacroQuery(call))
                 query->SetSQL(
                     SubstituteMacro(SubstituteMacro(query->MacroSourceSQL, call.Text(1), call.Text(2)),
                                     call.Text(3), call.Text(4)));
             return call.Text(2);
         }},
        {QStringLiteral("PipeLineOpen"), Developer,
         signature("function PipeLineOpen(PipeLine: TppDBPipeLine): string;"), true,
         [](ScriptCall& call) {
             // Resolved outside ShowingDataErrors, so an argument that is no pipeline raises a
             // ReportError to the script.
             kis::report::DataPipeline& pipeline = PipelineArg(call, 0);
             TacHourGlassCursor cursor;
             ShowingDataErrors([&] { pipeline.Reopen(); });
             return QStringLiteral("Open");
         }},
        {QStringLiteral("PipeLineNext"), Developer,
         signature("function PipeLineNext(PipeLine: TppDBPipeLine): string;"), true,
         [](ScriptCall& call) {
             kis::report::DataPipeline& pipeline = PipelineArg(call, 0);
             TacHourGlassCursor cursor;
             ShowingDataErrors([&] {
                 if (pipeline.IsOpen())
                     pipeline.Next();
             });
             return QStringLiteral("Next");
         }},
        {QStringLiteral("PipeLineEof"), Developer,
         signature("function PipeLineEof(PipeLine: TppDBPipeLine): string;"), true,
         [](ScriptCall& call) {
             kis::report::DataPipeline& pipeline = PipelineArg(call, 0);
             TacHourGlassCursor cursor;
             bool eof = false;
             // A pipeline that is not open answers False, as does one whose check failed, because
             // eof keeps its starting value.
             ShowingDataErrors([&] { eof = pipeline.IsOpen() && pipeline.Eof(); });
             return eof ? QStringLiteral("True") : QStringLiteral("False");
         }},
        {QStringLiteral("GetParameter"), Developer,
         signature("function GetParameter(lParameters: TppParameterList; lUserName: string): string;"), true,
         GetParameter},
        CompanyText(QStringLiteral("GetFirmaBussinessName"), &TacCompanyInfo::BusinessName),
        CompanyText(QStringLiteral("GetFirmaAddress"), &TacCompanyInfo::Address),
        CompanyText(QStringLiteral("GetFirmaCity"), &TacCompanyInfo::City),
        CompanyText(QStringLiteral("GetFirmaDIC"), &TacCompanyInfo::DIC),
        CompanyText(QStringLiteral("GetFirmaICO"), &TacCompanyInfo::ICO),
        CompanyText(QStringLiteral("GetFirmaPostCode"), &TacCompanyInfo::PostCode),
        CompanyText(QStringLiteral("GetFirmaWeb"), &TacCompanyInfo::WWW),
        {QStringLiteral("GetFirmaLogos"), CompanyInfo,
         signature("function GetFirmaLogos(DatumCas: DateTime; Picture: TPicture): string;"), true,
         GetFirmaLogos},
        {QStringLiteral("GetUserFullName"), Unsorted,
         signature("function GetUserFullName(DatumCas: DateTime): string;"), true,
         [](ScriptCall&) { return AppCentre ? AppCentre->UserFullName() : QString(); }},
        {QStringLiteral("GetSystemUP"), Unsorted,
         signature("function GetSystemUP(ModuleName: string): string;"), true,
         [](ScriptCall& call) {
             const TacModuleCentre* module = AppCentre ? AppCentre->GetModuleByName(call.Text(0)) : nullptr;
             // 2 is the answer when there is no application centre or no module of that name.
             return QString::number(module ? static_cast<int>(module->UnitsSettings()) : 2);
         }},
        {QStringLiteral("ClearPicture"), Unsorted,
         signature("function ClearPicture(Picture: TPicture): string;"), true,
         [](ScriptCall& call) {
             if (kis::report::Image* picture = call.Picture(0))
                 picture->Picture.clear();
             return QString();
         }},
        {QStringLiteral("SetAxisLabel"), TeeChart,
         signature("function SetAxisLabel(lChart: TChart; lLabel: string): string;"), true,
         [](ScriptCall& call) {
             // The value axis: the one the charts of our layouts title.
             if (kis::report::Chart* chart = call.ChartOf(0))
                 chart->AxisLabel = call.Text(1);
             return QStringLiteral("OK");
         }},
        {QStringLiteral("SeriesActive"), TeeChart,
         signature("function SeriesActive(lChart: TChart; lIndex: Integer; lActive: boolean): string;"), true,
         [](ScriptCall& call) {
             if (kis::report::Chart* chart = call.ChartOf(0)) {
                 // The chart keeps the indexes of hidden series, so showing a series takes its
                 // index out and hiding it puts the index in.
                 if (call.Boolean(2))
                     chart->HiddenSeries.erase(call.Integer(1));
                 else
                     chart->HiddenSeries.insert(call.Integer(1));
             }
             return QStringLiteral("OK");
         }},
        {QStringLiteral("SetChartColor"), TeeChart,
         signature("function SetChartColor(ColorIndex: Integer; NewColor: Integer): string;"), true,
         [](ScriptCall& call) {
             // The palette of this report only.
             std::vector<QColor>* palette = call.State().Palette;
             const int index = call.Integer(0);
             // Checked before the write: a palette of 8 colours accepts indexes 0 to 7, and other
             // indexes change nothing and answer False.
             if (!palette || index < 0 || index >= static_cast<int>(palette->size()))
                 return QStringLiteral("False");
             (*palette)[index] = ScriptColor(call.Integer(1));
             return QStringLiteral("True");
         }},
        {QStringLiteral("SetKestrovanDefaultChartColors"), TeeChart,
         signature("function SetKestrovanDefaultChartColors: string;"), false,
         [](ScriptCall& call) {
             // Replaces the whole palette, undoing what SetChartColor changed in this run; without
             // a palette there is nothing to reset.
             if (std::vector<QColor>* palette = call.State().Palette)
                 *palette = kis::report::DefaultChartPalette();
             return QStringLiteral("OK");
         }},
    };
}

// Registered while the library is loaded.
const struct Registration
{
    Registration() { RegisterReportScriptFunctions(); }
    ~Registration() { UnregisterReportScriptFunctions(); }
} registration;

} // namespace

QString SubstituteMacro(const QString& sql, const QString& name, const QString& value)
{
    // Occurrences are found by plain, case-sensitive search in the original text, and the result
    // is built beside it. Inserted values are therefore not searched again. With name X and value
    // 5, "A = :X OR B = :X1" becomes "A = 5 OR B = :X1".
    const QString token = QLatin1Char(':') + name;
    QString literal;
    QString result;
    qsizetype from = 0;
    // An empty name would make the token a bare colon, so the loop is skipped and the text comes
    // back unchanged.
    for (qsizetype at = sql.indexOf(token, from); at >= 0 && !name.isEmpty(); at = sql.indexOf(token, from)) {
        const qsizetype end = at + token.size();
        // The token is only the start of a longer name, as :ID is in :ID_GROUP. It is copied as it
        // stands and the search goes on behind it.
        if (end < sql.size() && IsNameChar(sql[end])) {
            result += sql.mid(from, end - from);
            from = end;
            continue;
        }
        // Checked at the first real occurrence and then reused, so a malformed value raises an
        // error only if the macro is in the text.
        if (literal.isNull())
            literal = MacroLiteral(value);
        result += sql.mid(from, at - from) + literal;
        from = end;
    }
    return result + sql.mid(from);
}

void RegisterReportScriptFunctions()
{
    for (ScriptFunction& function : Functions())
        kis::report::ScriptFunctions::Register(std::move(function));
}

void UnregisterReportScriptFunctions()
{
    // The names come from the same table that was registered, so a function added there is also
    // unregistered without a change here.
    for (const QString& name : ReportScriptFunctionNames())
        kis::report::ScriptFunctions::Unregister(name);
}

QStringList ReportScriptFunctionNames()
{
    QStringList names;
    for (const ScriptFunction& function : Functions())
        names << function.Name;
    return names;
}
