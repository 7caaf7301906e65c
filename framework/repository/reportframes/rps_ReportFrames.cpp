/*
 * Supplies the descriptors that make the generic report frame into concrete parameter frames, and
 * defines those frame classes. Small functions each fill one list description (lookup query, key,
 * columns, parameter names); helpers combine lists, date ranges and counts into descriptors, and
 * MakeDescriptors gathers them in a vector. ReportFrameDescriptor builds that vector on its first
 * call and finds an entry by class name, which the macro lines at the end pass in for their class.
 * A new frame therefore needs three places to agree: its class in the header, an entry in
 * MakeDescriptors and a macro line.
 */
#include "rps_ReportFrames.h"

#include "rps_ReportFrameRegistry.h"

#include "appframe/runtime/ac_Exception.h"

namespace {

// The key of a message, not its text. The two lists with subjects and callers use it; the other
// lists leave OpenErrorKey at its default.
const QString TelefonyOpenError = QStringLiteral("messages.modules.telefony.errors.cannot_open_data");

// The query has no ORDER BY, so SortField alone names an order. ParamKey and ListParamKey are two
// separate report parameters; the second goes with the list procedure and its input and output
// names.
TrpsReportFrameList Subjects()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte subjekt:");
    list.LookupSQL =
        QStringLiteral("SELECT PTRS.ID_SUBJEKTU, PTRS.JMENO_SUBJEKTU FROM P_TEL_REP_SUBJEKTY PTRS");
    list.KeyField = QStringLiteral("ID_SUBJEKTU");
    list.Columns = {{QStringLiteral("JMENO_SUBJEKTU"), QStringLiteral("Subjekt")}};
    list.SortField = QStringLiteral("JMENO_SUBJEKTU");
    list.OpenErrorKey = TelefonyOpenError;
    list.ParamKey = QStringLiteral("Subjekt");
    list.ListProcedure = QStringLiteral("P_TEL_REP_SEZNAM_SUB");
    list.ListInput = QStringLiteral("AID_SUBJEKTU");
    list.ListOutput = QStringLiteral("SEZNAM_SUBJEKTU");
    list.ListParamKey = QStringLiteral("SeznamSubjektu");
    return list;
}

} // namespace

// Stands outside the unnamed namespace, as do the phone and branch lists, so that other units can
// link to it. It names no list procedure, so only ParamKey is set.
TrpsReportFrameList ReportFrameCallersList()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte subjekt (osobu/kontakt):");
    // ORDER BY 2 sorts by the second selected column, VOLAJICI; putting another column in that
    // place would change the order of the rows.
    list.LookupSQL = QStringLiteral("SELECT TH.ID_VOLAJICIHO_SUBJEKTU, TH.VOLAJICI\n"
                                    "FROM P_TEL_FRA_DATUMODDO_SUBJEKT TH\n"
                                    "ORDER BY 2");
    list.KeyField = QStringLiteral("ID_VOLAJICIHO_SUBJEKTU");
    list.Columns = {{QStringLiteral("VOLAJICI"), QStringLiteral("Volající")}};
    list.SortField = QStringLiteral("VOLAJICI");
    list.OpenErrorKey = TelefonyOpenError;
    list.ParamKey = QStringLiteral("Subjekt");
    return list;
}

TrpsReportFrameList ReportFramePhonesList(bool noDataText)
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte telefonní čísla:");
    list.LookupSQL = QStringLiteral("SELECT ID, TELEFON, SUBJEKT\n"
                                    "FROM P_TEL_REP_HOVORY_TEL_SUB(:Datum)\n"
                                    "ORDER BY TELEFON");
    // Goes with the :Datum placeholder in the query. The lists whose SQL has no such placeholder
    // leave DateParam alone, so change the two together.
    list.DateParam = true;
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("TELEFON"), QStringLiteral("Telefonní číslo")},
                    {QStringLiteral("SUBJEKT"), QStringLiteral("Aktuální přiřazení")}};
    list.SortField = QStringLiteral("TELEFON");
    list.NoDataText = noDataText;
    list.ParamKey = QStringLiteral("Telefon");
    list.ListProcedure = QStringLiteral("P_TEL_REP_SEZNAM_TEL_CISEL");
    list.ListInput = QStringLiteral("AID_TEL_CISEL");
    list.ListOutput = QStringLiteral("SEZNAM_CISEL");
    list.ListParamKey = QStringLiteral("SeznamTelCisel");
    return list;
}

// The rows depend on a date, as with the phones. The SQL orders by branch, exchange and subject,
// while SortField names only the first of these, so rows with equal POBOCKA get their further
// order from the query.
TrpsReportFrameList ReportFrameBranchesList()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte pobočky ústředen:");
    list.LookupSQL = QStringLiteral("SELECT ID, POBOCKA, USTREDNA, SUBJEKT\n"
                                    "FROM P_TEL_REP_POBOCKY_SEZNAM(:Datum)\n"
                                    "ORDER BY POBOCKA, USTREDNA, SUBJEKT");
    list.DateParam = true;
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("POBOCKA"), QStringLiteral("Pobočka")},
                    {QStringLiteral("USTREDNA"), QStringLiteral("Ústředna")},
                    {QStringLiteral("SUBJEKT"), QStringLiteral("Aktuální přiřazení")}};
    list.SortField = QStringLiteral("POBOCKA");
    list.NoDataText = false;
    list.ParamKey = QStringLiteral("Pobocka");
    list.ListProcedure = QStringLiteral("P_TEL_REP_SEZNAM_POBOCEK");
    list.ListInput = QStringLiteral("AID_POBOCKY");
    list.ListOutput = QStringLiteral("SEZNAM_POBOCEK");
    list.ListParamKey = QStringLiteral("SeznamPobocek");
    return list;
}

namespace {

// The default true serves the two frames that offer phones with a date range and no more than a
// count; the frames with a time range or with branches pass false.
TrpsReportFrameList Phones(bool noDataText = true)
{
    return ReportFramePhonesList(noDataText);
}

TrpsReportFrameList Branches()
{
    return ReportFrameBranchesList();
}

// Shared by three frames, one with a date range and two without, so a change to the query or to a
// parameter key reaches all three.
TrpsReportFrameList Units()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte útvary:");
    list.LookupSQL = QStringLiteral("SELECT ID, KOD, NAZEV\n"
                                    "FROM P_GLO_REP_UTV_SEZNAM_UTV_PROSTY\n"
                                    "ORDER BY KOD");
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("KOD"), QStringLiteral("Kód")},
                    {QStringLiteral("NAZEV"), QStringLiteral("Název")}};
    list.SortField = QStringLiteral("KOD");
    list.ParamKey = QStringLiteral("Utvar");
    list.ListProcedure = QStringLiteral("P_GLO_REP_UTV_SEZNAM_NAZVU_UTV");
    list.ListInput = QStringLiteral("AID_UTVARU");
    list.ListOutput = QStringLiteral("SEZNAM_UTVARU");
    list.ListParamKey = QStringLiteral("SeznamUtvaru");
    return list;
}

// Same shape as Units, with one shown column. Its ParamKey is "Osoba", whereas Contacts below uses
// "Osoby" under the same caption; the two keys are not interchangeable.
TrpsReportFrameList Persons()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte osoby:");
    list.LookupSQL = QStringLiteral("SELECT ID, PLNE_JMENO\n"
                                    "FROM P_GLO_REP_SEZNAM_OSOB_PROSTY\n"
                                    "ORDER BY PLNE_JMENO");
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("PLNE_JMENO"), QStringLiteral("Jméno osoby")}};
    list.SortField = QStringLiteral("PLNE_JMENO");
    list.ParamKey = QStringLiteral("Osoba");
    list.ListProcedure = QStringLiteral("P_GLO_REP_UTV_SEZNAM_JMEN_OSOB");
    list.ListInput = QStringLiteral("AID_OSOBY");
    list.ListOutput = QStringLiteral("SEZNAM_OSOB");
    list.ListParamKey = QStringLiteral("SeznamOsob");
    return list;
}

// The procedure is called with a fixed NULL and the SQL sets no order. No list procedure is named,
// so this list has only the one parameter key.
TrpsReportFrameList Firms()
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte kontakty:");
    list.LookupSQL = QStringLiteral("SELECT ID, CISLO_FIRMY, NAZEV\n"
                                    "FROM P_GLO_FIRMY_REPORT(NULL)");
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("CISLO_FIRMY"), QStringLiteral("Číslo kontaktu")},
                    {QStringLiteral("NAZEV"), QStringLiteral("Název kontaktu")}};
    list.SortField = QStringLiteral("NAZEV");
    list.ParamKey = QStringLiteral("Firmy");
    return list;
}

// Own contacts (1) or the company's (0).
TrpsReportFrameList Contacts(int own)
{
    TrpsReportFrameList list;
    list.Caption = QStringLiteral("Vyberte osoby:");
    // The number is put straight into the SQL text: Contacts(1) gives P_GLO_OSOBY_REPORT(NULL, 1,
    // NULL, NULL). An int needs no quoting here; a text value would.
    list.LookupSQL =
        QStringLiteral("SELECT ID, PRIJMENI, JMENO FROM P_GLO_OSOBY_REPORT(NULL, %1, NULL, NULL)").arg(own);
    list.KeyField = QStringLiteral("ID");
    list.Columns = {{QStringLiteral("PRIJMENI"), QStringLiteral("Příjmení")},
                    {QStringLiteral("JMENO"), QStringLiteral("Jméno")}};
    list.SortField = QStringLiteral("PRIJMENI");
    list.ParamKey = QStringLiteral("Osoby");
    return list;
}

// The start of every descriptor, with all else at its defaults. The text must equal the class name
// letter for letter, since ReportFrameDescriptor compares exactly.
TrpsReportFrameDescriptor Frame(const char* className)
{
    TrpsReportFrameDescriptor frame;
    frame.ClassName = QLatin1String(className);
    return frame;
}

// Without lists the frame has a date range only. The vector comes by value, so it can be moved
// into the descriptor instead of copied once more.
TrpsReportFrameDescriptor Dates(const char* className, std::vector<TrpsReportFrameList> lists = {})
{
    TrpsReportFrameDescriptor frame = Frame(className);
    frame.DateRange = true;
    frame.Lists = std::move(lists);
    return frame;
}

// Takes the descriptor by value and returns the changed copy, so helpers can be nested.
// WithCount(Dates("TfraDatumOdDatumDoPocet"), ..., 1, 1000) thus has both DateRange and Count set,
// with bounds 1 and 1000.
TrpsReportFrameDescriptor WithCount(TrpsReportFrameDescriptor frame, const QString& caption, int min, int max)
{
    frame.Count = true;
    frame.CountCaption = caption;
    frame.CountMin = min;
    frame.CountMax = max;
    return frame;
}

// Sets the caption alone; there is no separate flag to switch on, unlike Count in WithCount.
TrpsReportFrameDescriptor WithSpecial(TrpsReportFrameDescriptor frame, const QString& caption)
{
    frame.SpecialCaption = caption;
    return frame;
}

// Puts the phones at index 0 of Lists and the branches at index 1, and marks the pair with
// PhoneOrBranch.
TrpsReportFrameDescriptor PhonesOrBranches(const char* className)
{
    TrpsReportFrameDescriptor frame = Dates(className, {Phones(false), Branches()});
    frame.PhoneOrBranch = true;
    return frame;
}

// push_back stores a copy, so each flag that no helper covers is set on a named local before the
// push; a later change to the local would not reach the vector.
std::vector<TrpsReportFrameDescriptor> MakeDescriptors()
{
    const QString specialItems = QStringLiteral("Speciální položky");
    std::vector<TrpsReportFrameDescriptor> frames;

    // The one entry with SingleDate; it starts from Frame because Dates would set DateRange.
    TrpsReportFrameDescriptor datumMoje = Frame("TfraDatumMoje");
    datumMoje.SingleDate = true;
    datumMoje.Contacts = true;
    frames.push_back(datumMoje);

    frames.push_back(Dates("TfraDatumOdDatumDo"));
    TrpsReportFrameDescriptor datesMoje = Dates("TfraDatumOdDatumDoMoje");
    datesMoje.Contacts = true;
    frames.push_back(datesMoje);
    frames.push_back(WithCount(Dates("TfraDatumOdDatumDoPocet"), QStringLiteral("Počet hovorů:"), 1, 1000));
    frames.push_back(Dates("TfraDatumOdDatumDoSub", {Subjects()}));
    frames.push_back(Dates("TfraDatumOdDatumDoSubjekt", {ReportFrameCallersList()}));
    frames.push_back(Dates("TfraDatumOdDatumDoTelefon", {Phones()}));
    frames.push_back(WithCount(Dates("TfraDatumOdDatumDoTelefonPocet", {Phones()}),
                               QStringLiteral("Počet záznamů"), 1, 1000));

    TrpsReportFrameDescriptor telefonCas = Dates("TfraDatumOdDoTelefonCas", {Phones(false)});
    telefonCas.TimeRange = true;
    frames.push_back(telefonCas);

    frames.push_back(PhonesOrBranches("TfraDatumOdDoTelefonPob"));
    // Both bounds are 0 here, where the other two counts have 1 and 1000.
    TrpsReportFrameDescriptor pocetPob =
        WithCount(PhonesOrBranches("TfraDatumOdDoTelefonPocetPob"), QStringLiteral("Počet záznamů:"), 0, 0);
    pocetPob.EmptySelection = TrpsEmptySelection::MinusOne;
    frames.push_back(pocetPob);

    frames.push_back(WithSpecial(Dates("TfraDatumOdDoUtvar", {Units()}), specialItems));
    // The only entry to set SpecialAsNumber and ListFailureRuns, so the similar entry for units
    // above keeps the defaults of both.
    TrpsReportFrameDescriptor osoby = WithSpecial(Dates("TfraDatumOdDoOsoby", {Persons()}), specialItems);
    osoby.SpecialAsNumber = true;
    osoby.ListFailureRuns = true;
    frames.push_back(osoby);

    // From here on the entries start from Frame, so they have no date range, and their lists are
    // assigned directly. None of these lists has a :Datum placeholder to fill.
    TrpsReportFrameDescriptor firmy = Frame("TfraFirmy");
    firmy.Lists = {Firms()};
    frames.push_back(firmy);
    TrpsReportFrameDescriptor mojeKontakty = Frame("TfraMojeKontakty");
    mojeKontakty.Lists = {Contacts(1)};
    frames.push_back(mojeKontakty);
    TrpsReportFrameDescriptor kontakty = Frame("TfraOsoby");
    kontakty.Lists = {Contacts(0)};
    frames.push_back(kontakty);

    // Uses a caption of its own and AllRows for an empty selection. The next entry offers the same
    // list but keeps the default EmptySelection.
    TrpsReportFrameDescriptor utvar = WithSpecial(Frame("TfraUtvar"), QStringLiteral("Speciální útvary"));
    utvar.Lists = {Units()};
    utvar.EmptySelection = TrpsEmptySelection::AllRows;
    frames.push_back(utvar);
    TrpsReportFrameDescriptor utvarPolozka = WithSpecial(Frame("TfraUtvarPolozka"), specialItems);
    utvarPolozka.Lists = {Units()};
    frames.push_back(utvarPolozka);
    return frames;
}

} // namespace

// Finds the entry by a linear search and never returns an empty result: an unknown name throws,
// with the name in the message.
const TrpsReportFrameDescriptor& ReportFrameDescriptor(const QString& className)
{
    // Built on the first call and not changed afterwards, so the references handed out stay valid
    // for the rest of the run. C++ guards the initialisation of a local static against two threads
    // entering at once.
    static const std::vector<TrpsReportFrameDescriptor> descriptors = MakeDescriptors();
    for (const TrpsReportFrameDescriptor& descriptor : descriptors)
        if (descriptor.ClassName == className)
            return descriptor;
    throw EacException(QStringLiteral("Rámec parametrů %1 nemá popis.").arg(className));
}

// Each class hands its descriptor to the generic frame and is a report frame from the load of
// the library on.
#define KIS_REPORT_FRAME(Class) RPS_REPORT_FRAME(Class, ReportFrameDescriptor(QStringLiteral(#Class)))

// The macro turns the class into its own look-up text: this line asks for
// ReportFrameDescriptor("TfraDatumMoje"). Renaming a class changes that text too, but not the
// string in MakeDescriptors, and the look-up would then throw.
KIS_REPORT_FRAME(TfraDatumMoje)
KIS_REPORT_FRAME(TfraDatumOdDatumDo)
KIS_REPORT_FRAME(TfraDatumOdDatumDoMoje)
KIS_REPORT_FRAME(TfraDatumOdDatumDoPocet)
KIS_REPORT_FRAME(TfraDatumOdDatumDoSub)
KIS_REPORT_FRAME(TfraDatumOdDatumDoSubjekt)
KIS_REPORT_FRAME(TfraDatumOdDatumDoTelefon)
KIS_REPORT_FRAME(TfraDatumOdDatumDoTelefonPocet)
KIS_REPORT_FRAME(TfraDatumOdDoTelefonCas)
KIS_REPORT_FRAME(TfraDatumOdDoTelefonPob)
KIS_REPORT_FRAME(TfraDatumOdDoTelefonPocetPob)
KIS_REPORT_FRAME(TfraDatumOdDoUtvar)
KIS_REPORT_FRAME(TfraDatumOdDoOsoby)
KIS_REPORT_FRAME(TfraFirmy)
KIS_REPORT_FRAME(TfraMojeKontakty)
KIS_REPORT_FRAME(TfraOsoby)
KIS_REPORT_FRAME(TfraUtvar)
KIS_REPORT_FRAME(TfraUtvarPolozka)
