/*
 * Describes six report parameter frames as data and registers each under its class name. Small
 * builders return the lists and choices, Dates() joins them to a date range, and the builders
 * after it add what a plain date-and-list frame lacks. The finished descriptors are constants of
 * this unit, and the registrations at the end refer to them. The order from top to bottom matters,
 * since the constants of one unit are initialised in the order they are written.
 */
#include "tel_fra_ReportFrames.h"

#include "repository/reportframes/rps_ReportFrameRegistry.h"

namespace {

// Has to stay above the frame constants: Intervals() and Called() copy it while those are being
// built, before any function of the module is called from outside.
const QString TelefonyOpenError = QStringLiteral("messages.modules.telefony.errors.cannot_open_data");

// The common base of the frames here: a date range and the given lists, kept in the order passed.
// The class name is taken as Latin-1 and repeats the one given to RPS_REPORT_FRAME.
TrpsReportFrameDescriptor Dates(const char* className, std::vector<TrpsReportFrameList> lists)
{
    TrpsReportFrameDescriptor frame;
    frame.ClassName = QLatin1String(className);
    frame.DateRange = true;
    frame.Lists = std::move(lists);
    return frame;
}

TrpsReportFrameList Payers()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte plátce:");
    // SUBJEKT serves as the column shown and as the sort field, so renaming it in the query means
    // changing both below.
    list.LookupSQL = QStringLiteral("SELECT ID, SUBJEKT\nFROM P_TEL_PLATCI_READ(NULL)");
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("SUBJEKT"), QStringLiteral("Plátce")}};
    list.SortField = QStringLiteral("SUBJEKT");
    list.ParamKey = QStringLiteral("Platce");
    return list;
}

TrpsReportFrameList Intervals()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Zvolte časový interval:");
    // The names are unquoted, so standard SQL folds them to upper case: TCI.nazev comes back as
    // NAZEV, the spelling used for the column and the sort.
    list.LookupSQL = QStringLiteral("SELECT TCI.id, TCI.nazev\nFROM tel_casove_intervaly TCI");
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("NAZEV"), QStringLiteral("Časový interval")}};
    list.SortField = QStringLiteral("NAZEV");
    list.OpenErrorKey = TelefonyOpenError;
    list.ParamKey = QStringLiteral("Interval");
    return list;
}

TrpsReportFrameList Called()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte subjekt (osobu/kontakt):");
    // Grouping leaves one row for each called subject. If a subject was recorded under the names
    // "Novák" and "Novák Jan", max() keeps the greater one, "Novák Jan". Calls without a subject
    // are left out, as they would give a row with no key.
    list.LookupSQL = QStringLiteral("SELECT TH.ID_VOLANEHO_SUBJEKTU, max(TH.VOLANY) as VOLANY\n"
                                    "FROM V_TEL_HOVORY_NESPAR TH\n"
                                    "WHERE ID_VOLANEHO_SUBJEKTU IS NOT NULL\n"
                                    "GROUP BY ID_VOLANEHO_SUBJEKTU\n"
                                    "ORDER BY 2");
    list.KeyField = QStringLiteral("ID_VOLANEHO_SUBJEKTU");
    list.Columns = {{QStringLiteral("VOLANY"), QStringLiteral("Volaný")}};
    list.SortField = QStringLiteral("VOLANY");
    list.OpenErrorKey = TelefonyOpenError;
    list.ParamKey = QStringLiteral("Subjekt");
    // Besides the key passed as Subjekt, this list names a procedure with its input and output
    // fields and a second parameter key for the result, SeznamSubjektu.
    list.ListProcedure = QStringLiteral("P_TEL_REP_SEZNAM_SUB");
    list.ListInput = QStringLiteral("AID_SUBJEKTU");
    list.ListOutput = QStringLiteral("SEZNAM_SUBJEKTU");
    list.ListParamKey = QStringLiteral("SeznamSubjektu");
    return list;
}

// Shared by both chart frames, so their reports get the same numbers: 0 for the count of calls, 1
// for their length, 2 for their price.
TrpsReportFrameChoice Chart()
{
    return {QStringLiteral("Graf"),
            QStringLiteral(" Typ grafu "),
            {{QStringLiteral("Počet hovorů"), 0},
             {QStringLiteral("Délka hovorů"), 1},
             {QStringLiteral("Cena hovorů"), 2}}};
}

TrpsReportFrameDescriptor PayersDetail()
{
    TrpsReportFrameDescriptor frame = Dates("TfraDatumOdDatumDoPlatceDetail", {Payers()});
    // The number is the value of the choice, not its position: the detailed listing stands first
    // and has 1, the summary second and has 0.
    frame.Choices = {{QStringLiteral("Detail"),
                      QStringLiteral(" Výpis "),
                      {{QStringLiteral("Detailní"), 1}, {QStringLiteral("Souhrnný"), 0}}}};
    return frame;
}

TrpsReportFrameDescriptor PhonesChart()
{
    TrpsReportFrameDescriptor frame = Dates("TfraDatumOdDatumDoTelefonGraf", {ReportFramePhonesList()});
    frame.Choices = {Chart()};
    return frame;
}

TrpsReportFrameDescriptor CallersIntervals()
{
    TrpsReportFrameDescriptor frame =
        Dates("TfraDatumOdDoSubInterval", {ReportFrameCallersList(), Intervals()});
    return frame;
}

TrpsReportFrameDescriptor PhonesOrBranchesChart()
{
    // Two lists are given here, phones first and branches second, and PhoneOrBranch is set along
    // with them.
    TrpsReportFrameDescriptor frame =
        Dates("TfraDatumOdDoTelefonGrafPob", {ReportFramePhonesList(false), ReportFrameBranchesList()});
    frame.PhoneOrBranch = true;
    frame.Choices = {Chart()};
    return frame;
}

} // namespace

namespace {

// Built before the frame classes below register, in this order, as the unit starts.
const TrpsReportFrameDescriptor PayersFrame = Dates("TfraDatumOdDatumDoPlatce", {Payers()});
const TrpsReportFrameDescriptor PayersDetailFrame = PayersDetail();
const TrpsReportFrameDescriptor PhonesChartFrame = PhonesChart();
const TrpsReportFrameDescriptor CallersIntervalsFrame = CallersIntervals();
const TrpsReportFrameDescriptor CalledFrame = Dates("TfraDatumOdDatumDoVolany", {Called()});
const TrpsReportFrameDescriptor PhonesOrBranchesChartFrame = PhonesOrBranchesChart();

} // namespace

// Each line pairs a class declared in the header with its descriptor; the name has to match the
// descriptor's ClassName.
RPS_REPORT_FRAME(TfraDatumOdDatumDoPlatce, PayersFrame)
RPS_REPORT_FRAME(TfraDatumOdDatumDoPlatceDetail, PayersDetailFrame)
RPS_REPORT_FRAME(TfraDatumOdDatumDoTelefonGraf, PhonesChartFrame)
RPS_REPORT_FRAME(TfraDatumOdDoSubInterval, CallersIntervalsFrame)
RPS_REPORT_FRAME(TfraDatumOdDatumDoVolany, CalledFrame)
RPS_REPORT_FRAME(TfraDatumOdDoTelefonGrafPob, PhonesOrBranchesChartFrame)
