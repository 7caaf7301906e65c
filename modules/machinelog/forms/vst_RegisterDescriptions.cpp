/*
 * Builds the descriptions from which the machine logbook's grid and edit forms are made:
 * procedures, fields, columns, sorting, tabs and window sizes. Each public function keeps its
 * description in a function-local static that is filled on the first call, so later callers get a
 * reference to the same constant object. Most start from MachineRegister, which derives the
 * database names, and then add or replace what differs; Formulare starts from
 * AgdReportFormRegister instead. Forms and columns are referred to by name strings, so renaming a
 * form class, a field or an SQL column means changing each place that spells it.
 */
#include "vst_RegisterDescriptions.h"

#include "agenda/agd_Fields.h"
#include "agenda/agd_ReportForms.h"

namespace VstRegisters {

namespace {

using Field = TAgdField;
using namespace AgdFields;

// The machine registers' procedures are P_VST_<name>_R, _I, _U and _D.
TAgdRegister MachineRegister(const QString& caption, const QString& name, const QString& editClass,
                             const QString& identification, const QString& tag)
{
    // The short name yields the whole set: STROJE gives VST_STROJE, G_VST_STROJE and P_VST_STROJE
    // with its four suffixes. The tag is passed apart from the name because the two can differ, as
    // SAZBY and SAZBY_STROJU do.
    return AgdRegister(
        caption, QStringLiteral("VST_") + name, QStringLiteral("G_VST_") + name,
        QStringLiteral("P_VST_") + name,
        {QStringLiteral("_R"), QStringLiteral("_I"), QStringLiteral("_U"), QStringLiteral("_D")}, editClass,
        identification, QStringLiteral("MACHINELOG.") + tag);
}

// NULL in place of a machine's ID asks for the list of machines; TVstEditMachinelog calls the same
// procedure with an ID to read the flags of one.
const char* const MachinesSql = "select * from P_VST_STROJE_R(NULL)";
// The machine editor sets the machine of the rows of its tabs.
const char* const FromMachineEditor = "TVstEditStroje";

// The machine lookup shared by the registers whose rows belong to a machine. `lockedBy` is the
// class name of the form that calls the editor and has already settled the machine: the machine
// editor for persons, rates and membership, the report form for logbook entries.
Field Machine(const char* lockedBy = "")
{
    Field machine =
        Lookup("ID_STROJE", "&Stroj:", MachinesSql, "NAZEV", "TVstGridStroje", "TVstEditStroje", true);
    // The name is compared as text, not checked by the compiler, so it has to follow the form's
    // class name exactly.
    machine.LockedByCaller = QLatin1String(lockedBy);
    return machine;
}

// Field names are plain ASCII and can be read as Latin-1, but captions hold Czech letters and must
// go through fromUtf8; read as Latin-1, "Příslušnost od" would come out garbled.
kis::ui::GridColumn DetailColumn(const char* field, const char* caption, int width)
{
    return {QLatin1String(field), QString::fromUtf8(caption), width};
}

// A tab of the machine editor: the rows of a register that belong to the machine.
TAgdDetail MachineTab(const char* name, const char* caption, const char* procedure, const char* select,
                      const char* table, const char* editor, std::vector<kis::ui::GridColumn> columns)
{
    // The delete statement is put together from the procedure's base name: P_VST_SAZBY gives
    // "execute procedure P_VST_SAZBY_D(:ID)". In the select passed in, :ID is the machine, since
    // it is matched with ID_STROJE, the column that ties the rows to the machine.
    return {GloSeparatelyEditedDetail(
                QLatin1String(name), QString::fromUtf8(caption), QLatin1String(select),
                QStringLiteral("execute procedure %1_D(:ID)").arg(QLatin1String(procedure)),
                QLatin1String(table), QStringLiteral("ID_STROJE"), QLatin1String(editor), std::move(columns)),
            {}};
}

// A person of a machine for a time: its operators and responsible persons.
TAgdRegister MachinePersons(const char* caption, const char* name, const char* editClass, const char* person)
{
    // Both person registers use the tag STROJE and so fall under MACHINELOG.STROJE, the same as
    // the machines themselves.
    TAgdRegister persons =
        MachineRegister(QString::fromUtf8(caption), QLatin1String(name), QLatin1String(editClass),
                        QStringLiteral("NAZEV_STROJE"), QStringLiteral("STROJE"));
    // The read procedure takes the record first and the machine second. The editor fills the
    // first, for example P_VST_STROJE_OBSLUHA_R(:ID, NULL), while the tab in Stroje fills the
    // second and leaves the first NULL.
    persons.ReadSql = QStringLiteral("select * from P_VST_%1_R(:ID, NULL)").arg(QLatin1String(name));
    // The machine is locked when the editor is called from the machine's tab, so what remains to
    // enter is the person and the dates. `person` is the label of the person's field, the one text
    // in which the two editors' fields differ.
    persons.Fields = {Machine(FromMachineEditor), Worker("ID_OSOBY", person, true),
                      Date("DATUM_OD", "Platí &od:"), Date("DATUM_DO", "Platí &do:")};
    persons.StartField = QStringLiteral("ID_OSOBY");
    // A machine's name alone would not tell its persons apart, so a record is identified by the
    // machine and the person together.
    persons.IdentificationPair = {QStringLiteral("NAZEV_STROJE"), QStringLiteral("PLNE_JMENO_TITUL_ZA")};
    persons.EditorSize = {480, 240};
    return persons;
}

// The columns of both person tabs. Only the heading of the person differs; the field names must be
// among the columns returned by both _R procedures.
std::vector<kis::ui::GridColumn> PersonColumns(const char* caption)
{
    return {DetailColumn("PLNE_JMENO_TITUL_ZA", caption, 220), DetailColumn("DATUM_OD", "Od", 90),
            DetailColumn("DATUM_DO", "Do", 90)};
}
// Joins code and description into one text for the lookups, so code A1 described as Oprava reads
// "A1 - Oprava". The alias KOD_POPIS is the display column named by both downtime lookups in
// Machinelog.
const char* const DowntimeSql =
    "select ID, KOD || ' - ' || POPIS AS KOD_POPIS from P_VST_KODY_PROSTOJU_R(NULL)";

} // namespace

// The machines, with four tabs of rows that belong to the machine. TVstGridStroje and
// TVstEditStroje both work from this one object.
const TAgdRegister& Stroje()
{
    // The lambda is called at once, and its result initialises the static only the first time
    // control passes here. The language makes that initialisation safe against simultaneous first
    // calls.
    static const TAgdRegister description = AgdWithHelp(12110, [] {
        TAgdRegister machines = MachineRegister(QStringLiteral(" Stroje"), QStringLiteral("STROJE"),
                                                QStringLiteral("TVstEditStroje"), QStringLiteral("NAZEV"),
                                                QStringLiteral("STROJE"));
        // Other code depends on the check boxes by name: TVstEditStroje ties KONTROLA_NAVAZNOSTI
        // to EVIDOVAT_MOTOHODINY, and TVstEditMachinelog reads EVIDOVAT_MOTOHODINY and
        // EVIDOVAT_CAS to decide which readings and times an entry needs.
        machines.Fields = {
            Text("KOD", "&Kód:", 12, true),
            Text("NAZEV", "&Název:", 83, true),
            Check("KONTROLA_NAVAZNOSTI", "Kontrolovat návaznost motohodin"),
            Number("POC_STAV_MOTOHODIN", "&Stav motohodin při pořízení:", Field::Decimal, 9999999),
            Check("EVIDOVAT_CAS", "Evidovat čas práce stroje"),
            Check("EVIDOVAT_MOTOHODINY", "Evidovat motohodiny")};
        machines.Columns = {Column("KOD", "Kód", 80), Column("NAZEV", "Název", 220),
                            CheckColumn("EVIDOVAT_MOTOHODINY", "Motohodiny", 80),
                            CheckColumn("EVIDOVAT_CAS", "Čas práce", 80),
                            Column("POC_STAV_MOTOHODIN", "Motohodiny při pořízení", 150)};
        machines.Sorting = {QStringLiteral("NAZEV")};
        // Each tab names its delete procedure's base, its select, its table and the class of the
        // editor for its rows. Three of the read procedures take the machine as their second
        // argument; P_VST_SAZBY_R takes a single argument, so for the rates only the WHERE clause
        // limits the rows to the machine.
        machines.Details = {
            MachineTab("Obsluha", "O&bsluha", "P_VST_STROJE_OBSLUHA",
                       "select * from P_VST_STROJE_OBSLUHA_R(NULL, :ID) WHERE ID_STROJE = :ID",
                       "VST_STROJE_OBSLUHA", "TVstEditObsluhaStroje", PersonColumns("Obsluha")),
            MachineTab("OdpovedneOsoby", "&Odpovědné osoby", "P_VST_STROJE_ODP_OSOBY",
                       "select * from P_VST_STROJE_ODP_OSOBY_R(NULL, :ID) WHERE ID_STROJE = :ID",
                       "VST_STROJE_ODP_OSOBY", "TVstEditOdpovedneOsobyStroje",
                       PersonColumns("Odpovědná osoba")),
            MachineTab("Sazby", "&Sazby stroje", "P_VST_SAZBY",
                       "select * from P_VST_SAZBY_R(NULL) WHERE ID_STROJE=:ID", "VST_SAZBY", "TVstEditSazby",
                       {DetailColumn("DATUM_OD", "Platí od", 90), DetailColumn("KILOMETROVA", "Za km", 80),
                        DetailColumn("ZA_PRACI", "Za práci", 80),
                        DetailColumn("ZA_PROSTOJ", "Za prostoj", 80)}),
            MachineTab("Prislusnost", "&Příslušnost stroje", "P_VST_PRISL_STROJU",
                       "select * from P_VST_PRISL_STROJU_R(NULL, :ID) WHERE ID_STROJE = :ID",
                       "VST_PRISL_STROJU", "TVstEditPrislusnostStroju",
                       {DetailColumn("UTVAR_KOD_NAZEV", "Útvar", 180),
                        DetailColumn("POLOZKA_KOD_NAZEV", "Položka útvaru", 180),
                        DetailColumn("PRISLUSNOST_OD", "Příslušnost od", 100)})};
        machines.EditorSize = {760, 560};
        return machines;
    }());
    return description;
}

// The downtime codes. Machinelog offers them for charged and uncharged downtime alike, through
// DowntimeSql.
const TAgdRegister& KodyProstoju()
{
    static const TAgdRegister description = AgdWithHelp(12120, [] {
        TAgdRegister codes = MachineRegister(
            QStringLiteral(" Kódy prostojů"), QStringLiteral("KODY_PROSTOJU"),
            QStringLiteral("TVstEditKodyProstoju"), QStringLiteral("KOD"), QStringLiteral("KODY_PROSTOJU"));
        // KOD and POPIS are also the columns DowntimeSql joins, so renaming either means changing
        // that query too.
        codes.Fields = {Text("KOD", "&Kód:", 12, true), Text("POPIS", "&Popis:", 83, true)};
        codes.Columns = {Column("KOD", "Kód", 80), Column("POPIS", "Popis", 300)};
        codes.Sorting = {QStringLiteral("KOD")};
        codes.EditorSize = {480, 220};
        return codes;
    }());
    return description;
}

// The rates of the machines, each valid from a date: per kilometre, per hour of work and per hour
// of downtime. The same editor serves this register and the rates tab of a machine.
const TAgdRegister& Sazby()
{
    static const TAgdRegister description = AgdWithHelp(12130, [] {
        // The database objects are called SAZBY but the tag is SAZBY_STROJU, so the two must not
        // be derived from each other.
        TAgdRegister rates = MachineRegister(
            QStringLiteral(" Sazby strojů"), QStringLiteral("SAZBY"), QStringLiteral("TVstEditSazby"),
            QStringLiteral("STROJ_KOD_NAZEV"), QStringLiteral("SAZBY_STROJU"));
        Field from = Date("DATUM_OD", "&Platí od:", true);
        // A new rate starts with today's date, which the user can change.
        from.NewPreset = Field::Today;
        Field perKm = Number("KILOMETROVA", "Za &kilometr:", Field::Decimal, 999999, true);
        Field perHour = Number("ZA_PRACI", "Za hodinu &práce:", Field::Decimal, 999999, true);
        Field perDowntime = Number("ZA_PROSTOJ", "Za hodinu p&rostoje:", Field::Decimal, 999999, true);
        // The loop goes over pointers so that it changes the fields themselves and not copies. It
        // has to run before the list below is built, because the list copies the fields and later
        // changes would not reach it.
        for (Field* amount : {&perKm, &perHour, &perDowntime})
            amount->NewValue = 0;
        rates.Fields = {from, Machine(FromMachineEditor), perKm, perHour, perDowntime};
        rates.Columns = {Column("STROJ_KOD_NAZEV", "Stroj", 220), Column("DATUM_OD", "Platí od", 90),
                         Column("KILOMETROVA", "Za km", 80), Column("ZA_PRACI", "Za práci", 80),
                         Column("ZA_PROSTOJ", "Za prostoj", 80)};
        // Within a machine the rates follow each other by the date from which they apply.
        rates.Sorting = {QStringLiteral("STROJ_KOD_NAZEV"), QStringLiteral("DATUM_OD")};
        rates.StartField = QStringLiteral("ID_STROJE");
        rates.EditorSize = {520, 280};
        return rates;
    }());
    return description;
}

// The logbook entries: what a machine did on a day, with motor hours, times, operator, unit and
// the charged and uncharged amounts. Entries are reached from the logbook's own grid and as detail
// rows of a report form described in Formulare.
const TAgdRegister& Machinelog()
{
    static const TAgdRegister description = AgdWithHelp(12100, [] {
        TAgdRegister entries =
            MachineRegister(QStringLiteral(" Výkaz stroje"), QStringLiteral("VYKAZ_STROJU"),
                            QStringLiteral("TVstEditMachinelog"), QStringLiteral("STROJ_KOD_NAZEV"),
                            QStringLiteral("MACHINELOG"));
        // Only reading goes through the _EXT procedure; the insert, update and delete procedures
        // stay those set by MachineRegister.
        entries.ListProcedure = QStringLiteral("P_VST_VYKAZ_STROJU_R_EXT");
        // The first of the six arguments is the record, the others stay NULL. A change in the
        // procedure's parameters has to be made here and in the select of Formulare, which passes
        // six as well.
        entries.ReadSql =
            QStringLiteral("SELECT * FROM P_VST_VYKAZ_STROJU_R_EXT(:ID,NULL, NULL, NULL,NULL,NULL)");
        Field date = Date("DATUM", "&Datum:", true);
        date.NewPreset = Field::Today;
        // Fields created with this text share one group of the editor: the contract units and
        // price, then the charged (U_) and uncharged (N_) distance, work, downtime and downtime
        // code.
        const char* work = "&Práce a prostoje";
        // TVstEditMachinelog finds fields here by name: SC_POCET and SC_JEDNOTKOVA_CENA for the
        // contract price, ID_STROJE and ID_OBSLUHY for the operator, and the motor hours and times
        // for what must be filled in. Removing one of them or changing its name breaks that
        // editor, which uses the controls of the unit price and the operator without a null check.
        entries.Fields = {
            Hidden("ID_OBDOBI"),
            Hidden("STAV_ZAZNAMU", 0),
            Hidden("SCHVALENO", 0),
            Machine("TVstEditFormulare"),
            date,
            Number("POHONNE_HMOTY", "Po&honné hmoty:", Field::Decimal, 999999),
            Number("POC_STAV_MOTOHODIN", "Motohodiny &od:", Field::Decimal, 9999999),
            Number("KON_STAV_MOTOHODIN", "Motohodiny d&o:", Field::Decimal, 9999999),
            Number("SC_POCET", "Počet &jednotek:", Field::Decimal, 999999, false, work),
            Lookup("SC_ID_JEDNOTKY", "&Měrná jednotka:", "select * from P_GLO_MERNE_JEDNOTKY_R(NULL)", "KOD",
                   "TGloGridMerneJednotky", "", false, work),
            Number("SC_JEDNOTKOVA_CENA", "&Cena za jednotku:", Field::Decimal, 999999, false, work),
            Number("U_VZDALENOST", "Účtovaná &vzdálenost:", Field::Integer, 999999, false, work),
            Number("U_PRACE", "Účtovaná &práce (h):", Field::Hours, 9999, false, work),
            Number("U_PROSTOJ", "Účtovaný p&rostoj (h):", Field::Hours, 9999, false, work),
            Lookup("U_ID_KODU_PROSTOJE", "&Kód účt. prostoje:", DowntimeSql, "KOD_POPIS",
                   "TVstGridKodyProstoju", "", false, work),
            Number("N_VZDALENOST", "Neúčtovaná v&zdálenost:", Field::Integer, 999999, false, work),
            Number("N_PRACE", "Neúčtovaná p&ráce (h):", Field::Hours, 9999, false, work),
            Number("N_PROSTOJ", "Neúčtovaný pros&toj (h):", Field::Hours, 9999, false, work),
            Lookup("N_ID_KODU_PROSTOJE", "Kód &neúčt. prostoje:", DowntimeSql, "KOD_POPIS",
                   "TVstGridKodyProstoju", "", false, work),
            Time("CAS_OD", "Čas o&d:"),
            Time("CAS_DO", "Čas d&o:"),
            Unit("Ú&tvar:"),
            UnitItem("Položka útv&aru:"),
            Text("POPIS", "Pop&is:", 100),
            Hidden("ID_FORMULARE"),
            Worker("ID_OBSLUHY", "O&bsluha:", true)};
        // The date and time columns are made apart because their format is set after creation; the
        // list below takes copies, so the formats must be in place first.
        TAgdColumn day = Column("DATUM", "Datum", 85);
        day.Format = QStringLiteral("d.m.yyyy");
        TAgdColumn start = Column("CAS_OD", "Čas od", 60);
        TAgdColumn end = Column("CAS_DO", "Čas do", 60);
        // In this Delphi style of format nn stands for minutes, as m is the month in the date
        // format above; five past seven reads 07:05.
        start.Format = end.Format = QStringLiteral("hh:nn");
        // The list shows charged work and downtime; the uncharged values and the contract units
        // appear only in the editor. OBSLUHA, STROJ_KOD_NAZEV and UTV_KOD_NAZEV are display texts
        // from the procedure, not fields of the editor.
        entries.Columns = {day,
                           start,
                           end,
                           Column("STROJ_KOD_NAZEV", "Stroj", 180),
                           Column("OBSLUHA", "Obsluha", 140),
                           Column("POHONNE_HMOTY", "PHM", 60),
                           Column("POC_STAV_MOTOHODIN", "Motohodiny od", 95),
                           Column("KON_STAV_MOTOHODIN", "Motohodiny do", 95),
                           Column("U_PRACE", "Práce (h)", 70),
                           Column("U_PROSTOJ", "Prostoj (h)", 75),
                           Column("UTV_KOD_NAZEV", "Útvar", 140),
                           Column("POPIS", "Popis", 160)};
        // Entries of one day follow by their start, and those with the same start by their end.
        entries.Sorting = {QStringLiteral("DATUM"), QStringLiteral("CAS_OD"), QStringLiteral("CAS_DO")};
        // The filter offers the machines by name and works with their ID.
        entries.Filters = {{QStringLiteral("AID_STROJE"), QStringLiteral("ID_STROJE"),
                            QStringLiteral("SELECT ID, NAZEV FROM P_VST_STROJE_R(NULL)"),
                            QStringLiteral("Stroj: "), QStringLiteral("fbcStroj")}};
        entries.EditorSize = {840, 440};
        entries.Periods = true;
        return entries;
    }());
    return description;
}

// Which unit, and which item of it, a machine belongs to from a given date. A row carries a start
// date only, no end.
const TAgdRegister& PrislusnostStroju()
{
    static const TAgdRegister description = AgdWithHelp(12140, [] {
        TAgdRegister membership =
            MachineRegister(QStringLiteral(" Příslušnost strojů"), QStringLiteral("PRISL_STROJU"),
                            QStringLiteral("TVstEditPrislusnostStroju"), QStringLiteral("STROJ"),
                            QStringLiteral("PRISLUSNOST_STROJU"));
        membership.EditCaption = QStringLiteral(" Přislušnost strojů");
        // As with the persons, the record is the first argument here and the machine is the second
        // in the tab of Stroje.
        membership.ReadSql = QStringLiteral("select * from P_VST_PRISL_STROJU_R(:ID, NULL)");
        Field from = Date("PRISLUSNOST_OD", "Příslušnost &od:", true);
        from.NewPreset = Field::Today;
        membership.Fields = {Unit("Ú&tvar:", true), UnitItem("&Položka útvaru:", true),
                             Machine(FromMachineEditor), from};
        // The machine stands third in the list of fields but is named as the starting one.
        membership.StartField = QStringLiteral("ID_STROJE");
        membership.Columns = {Column("STROJ", "Stroj", 180), Column("UTVAR_KOD_NAZEV", "Útvar", 180),
                              Column("POLOZKA_KOD_NAZEV", "Položka útvaru", 180),
                              Column("PRISLUSNOST_OD", "Příslušnost od", 100)};
        // Sorting by machine and then by date puts the successive memberships of a machine
        // together.
        membership.Sorting = {QStringLiteral("STROJ"), QStringLiteral("PRISLUSNOST_OD")};
        membership.EditorSize = {520, 260};
        return membership;
    }());
    return description;
}

// The operators of the machines; everything but the texts and names comes from MachinePersons.
const TAgdRegister& ObsluhaStroje()
{
    static const TAgdRegister description = AgdWithHelp(
        12111, MachinePersons(" Obsluha Stroje", "STROJE_OBSLUHA", "TVstEditObsluhaStroje", "O&bsluha:"));
    return description;
}

// The responsible persons, built like the operators. TVstEditMachinelog also queries their
// procedure, P_VST_STROJE_ODP_OSOBY_R, for its operator rule.
const TAgdRegister& OdpovedneOsobyStroje()
{
    static const TAgdRegister description =
        AgdWithHelp(12112, MachinePersons(" Odpovědné osoby stroje", "STROJE_ODP_OSOBY",
                                          "TVstEditOdpovedneOsobyStroje", "Odpovědná &osoba:"));
    return description;
}

// The report forms of a machine with their logbook entries as detail rows.
const TAgdRegister& Formulare()
{
    static const TAgdRegister description = AgdWithHelp(12105, [] {
        // The values are given by position, so their order must follow the structure
        // AgdReportFormRegister takes. The detail rows are logbook entries: they are read, deleted
        // and edited with the procedures and the editor of Machinelog. Their columns leave out the
        // machine, which is a field of the form itself.
        TAgdRegister forms = AgdReportFormRegister(
            {QStringLiteral(" Formuláře výkazu stroje"),
             QStringLiteral(" Formuláře výkazů stroje"),
             QStringLiteral("VST"),
             QStringLiteral("TVstEditFormulare"),
             QStringLiteral("MACHINELOG.FORMULARE_VYKAZU_STROJE"),
             Machine(),
             QStringLiteral("NAZEV_STROJE"),
             "Stroj",
             "Výkazy",
             QStringLiteral("Výkaz stroje"),
             QStringLiteral("SELECT * FROM P_VST_VYKAZ_STROJU_R_EXT(NULL, NULL, NULL, NULL, NULL,NULL)"),
             QStringLiteral("VST_VYKAZ_STROJU"),
             QStringLiteral("EXECUTE PROCEDURE P_VST_VYKAZ_STROJU_D(:ID)"),
             QStringLiteral("TVstEditMachinelog"),
             {DetailColumn("DATUM", "Datum", 90), DetailColumn("OBSLUHA", "Obsluha", 140),
              DetailColumn("POC_STAV_MOTOHODIN", "Motohodiny od", 95),
              DetailColumn("KON_STAV_MOTOHODIN", "Motohodiny do", 95),
              DetailColumn("U_PRACE", "Práce (h)", 70), DetailColumn("U_PROSTOJ", "Prostoj (h)", 75),
              DetailColumn("UTV_KOD_NAZEV", "Útvar", 140), DetailColumn("POPIS", "Popis", 160)}});
        // Set after the common part has been built: by date, then by document number within a day.
        forms.Sorting = {QStringLiteral("DATUM"), QStringLiteral("CISLO_DOKLADU")};
        return forms;
    }());
    return description;
}

} // namespace VstRegisters
