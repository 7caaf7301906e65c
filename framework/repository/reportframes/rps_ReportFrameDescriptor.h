#pragma once

#include <QString>

#include <utility>
#include <vector>

// What a report parameter frame is made of: the generic frame shows the controls a descriptor
// asks for and writes their values under the report parameter names.

struct TrpsReportFrameColumn
{
    QString FieldName;
    QString Caption;
};

// A multi-selection list: a lookup query whose selected keys become one parameter, "(1,5,7)",
// and optionally a procedure that turns them into a printable text.
struct TrpsReportFrameList
{
    QString Caption;
    QString LookupSQL;
    // The lookup is opened with its parameter "Datum" set to today.
    bool DateParam = false;
    QString KeyField;
    std::vector<TrpsReportFrameColumn> Columns;
    QString SortField;
    bool NoDataText = true;
    QString OpenErrorKey = QStringLiteral("messages.errors.cannot_open_data");
    QString ParamKey;
    // The list procedure with its blob input and output; none when empty.
    QString ListProcedure;
    QString ListInput;
    QString ListOutput;
    QString ListParamKey;
};

// A radio choice of a module's frame: its value goes under the key to the report and is kept in
// the setting "FraSet." + key; an unknown or missing value chooses the first item.
struct TrpsReportFrameChoice
{
    QString Key;
    QString Caption;
    // Caption and value, in the order shown.
    std::vector<std::pair<QString, int>> Items;
    int Columns = 1;
};

// How an empty selection is written.
enum class TrpsEmptySelection
{
    Empty,    // the empty text
    MinusOne, // "(-1)"
    AllRows   // every row of the list
};

struct TrpsReportFrameDescriptor
{
    QString ClassName;
    bool SingleDate = false; // cxDatum "Tisk k datu:"
    bool DateRange = false;  // cxDatumOd, cxDatumDo
    bool TimeRange = false;  // cxCasOd, cxCasDo
    bool Count = false;      // cxPocetZaznamu
    int CountMin = 0;        // both 0: without bounds
    int CountMax = 0;
    QString CountCaption;
    bool Contacts = false;      // rgrKontakty, "Moje"
    bool PhoneOrBranch = false; // rgrPobTel, "PobTel": the first list for 0, the second otherwise
    // The hidden check box chbSpecialni with its caption; none when empty.
    QString SpecialCaption;
    bool SpecialAsNumber = false; // 1 and 0 instead of True and False
    std::vector<TrpsReportFrameChoice> Choices;
    std::vector<TrpsReportFrameList> Lists;
    TrpsEmptySelection EmptySelection = TrpsEmptySelection::Empty;
    // A failed list procedure still lets the report run.
    bool ListFailureRuns = false;
};

// The descriptor of a frame class; raises for a class without one.
const TrpsReportFrameDescriptor& ReportFrameDescriptor(const QString& className);

// The lists of the telephony reports, shared with the telephony module's own frames.
TrpsReportFrameList ReportFramePhonesList(bool noDataText = true);
TrpsReportFrameList ReportFrameBranchesList();
TrpsReportFrameList ReportFrameCallersList();
