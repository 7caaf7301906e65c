/*
 * Builds the descriptions of the vehicle log's registers: the table and procedures behind each
 * one, the editor's fields, the grid's columns, their order and the editor's size. Each public
 * function fills one description in a lambda run in place, passes it through AgdWithHelp with a
 * number of its own and keeps the result in a function-local static, so later calls return the
 * same object. Registers refer to one another by text alone: class, procedure and column names
 * that the compiler does not check. The small helpers at the top make the parts that several
 * registers share.
 */
#include "vvo_RegisterDescriptions.h"

#include "agenda/agd_Fields.h"
#include "agenda/agd_ReportForms.h"

namespace VvoRegisters {

namespace {

using Field = TAgdField;
using namespace AgdFields;

// The vehicle registers' procedures are P_VVO_<name>_READ, _INSERT, _UPDATE and _DELETE.
TAgdRegister VehicleRegister(const QString& caption, const QString& name, const QString& editClass,
                             const QString& identification, const QString& tag)
{
    // For the name PHM this gives VVO_PHM, G_VVO_PHM and the procedures P_VVO_PHM_READ to
    // P_VVO_PHM_DELETE. The tag is a separate argument because it can differ from the name:
    // DRUHY_VOZIDLA goes with the tag DRUHY_VOZIDEL. A register whose procedures end in other
    // suffixes has to call AgdRegister itself.
    TAgdRegister description = AgdRegister(caption, QStringLiteral("VVO_") + name,
                                           QStringLiteral("G_VVO_") + name, QStringLiteral("P_VVO_") + name,
                                           {QStringLiteral("_READ"), QStringLiteral("_INSERT"),
                                            QStringLiteral("_UPDATE"), QStringLiteral("_DELETE")},
                                           editClass, identification, QStringLiteral("VEHICLELOG.") + tag);
    // Most vehicle registers keep the order their procedure reads them in.
    description.Sorting.clear();
    // Sorting leaves here empty, so a register that wants an order of its own assigns it
    // afterwards, as Phm does with NAZEV.
    return description;
}

// The argument is null, so the lookup offers every vehicle and not a single one. NAZEV is the
// column the lookups show, so the procedure has to go on returning it.
const char* const VehiclesSql = "select * from P_VVO_VOZIDLA_READ(NULL)";
const char* const PersonsSql = "select ID, PLNE_JMENO from P_GLO_OSOBY_READ(NULL, NULL, NULL, NULL, NULL)";

// The lookup of a vehicle, shared by the registers whose rows belong to one. lockedBy names the
// editor class that fixes the vehicle when it is the caller. Pass both arguments to lock: a lone
// string would convert to bool and be taken as required, without a compile error.
Field Vehicle(bool required = true, const char* lockedBy = "")
{
    Field vehicle = Lookup("ID_VOZIDLA", "&Vozidlo:", VehiclesSql, "NAZEV", "TVvoGridVozidla",
                           "TVvoEditVozidla", required);
    vehicle.LockedByCaller = QLatin1String(lockedBy);
    return vehicle;
}

// The vehicle editor sets the vehicle of the rows of its tabs.
const char* const FromVehicleEditor = "TVvoEditVozidla";

// Field names are plain ASCII and go through Latin-1, while captions hold Czech letters and need
// UTF-8. Read as Latin-1, each accented letter of a caption would turn into two wrong characters.
kis::ui::GridColumn DetailColumn(const char* field, const char* caption, int width)
{
    return {QLatin1String(field), QString::fromUtf8(caption), width};
}

// A tab of the vehicle editor: the rows of a register that belong to the vehicle (none before the new
// vehicle is saved: the procedures read every row for a null vehicle).
TAgdDetail VehicleTab(const char* name, const char* caption, const char* select, const char* deleteSql,
                      const char* table, const char* editor, std::vector<kis::ui::GridColumn> columns)
{
    // The WHERE in each tab's select is what keeps the tab empty for an unsaved vehicle: with :ID
    // null, ID_VOZIDLA = :ID is unknown for every row and SQL drops them all, even though the
    // procedure returned them. With :ID 7 the rows of vehicle 7 remain. A new tab therefore needs
    // this condition too, and a procedure that returns ID_VOZIDLA. The columns are taken by value
    // and moved on, as they are not used again here.
    return {GloSeparatelyEditedDetail(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(select),
                                      QLatin1String(deleteSql), QLatin1String(table),
                                      QStringLiteral("ID_VOZIDLA"), QLatin1String(editor),
                                      std::move(columns)),
            {}};
}

// Changes its own copy of the field and returns it, so it can wrap another helper's result inside
// a field list. A plain number such as 0 or 1 picks this overload, because an int does not convert
// to an enumeration.
Field WithPreset(Field field, const kis::Variant& value)
{
    field.NewValue = value;
    return field;
}

// Picked by Field::Today. The field keeps the kind of preset and not a date: a date worked out
// here would be fixed when the description is first built, and be yesterday's in a program left
// running past midnight.
Field WithPreset(Field field, Field::Preset preset)
{
    field.NewPreset = preset;
    return field;
}

} // namespace

// The vehicles themselves, the largest description here: the editor spreads its fields over four
// pages and adds five tabs of dependent rows, and the grid groups its columns in bands. Lookups,
// tabs and locks of other registers repeat the class name TVvoEditVozidla as text, so renaming it
// has to reach them as well.
const TAgdRegister& Vozidla()
{
    // The () after the lambda's body calls it on the spot, and its result goes to AgdWithHelp. C++
    // initialises a local static once, on the first call and guarded against threads entering
    // together, so the reference returned stays valid while the program runs. The other registers
    // below are built the same way.
    static const TAgdRegister description = AgdWithHelp(12020, [] {
        TAgdRegister vehicles = VehicleRegister(QStringLiteral("Vozidla"), QStringLiteral("VOZIDLA"),
                                                QStringLiteral("TVvoEditVozidla"), QStringLiteral("SPZ"),
                                                QStringLiteral("VOZIDLA"));
        vehicles.EditCaption = QStringLiteral("Vozidlo");
        // Page captions, held in variables because the fields of one page stand scattered through
        // the list below and have to pass identical text. The & marks the access key, a different
        // letter for each page: V, H, O and P.
        const char* vehicle = "&Vozidlo";
        const char* weight = "&Hmotnost";
        const char* other = "&Ostatní";
        const char* bought = "&Pořízení / vyřazení";
        // Number with the decimal kind and "not required" filled in. A required number, such as
        // STAV_TACH_PORIZENI, has to call Number directly, since neither this shortcut nor the
        // next can ask for it.
        const auto dec = [](const char* name, const char* caption, double maximum, const char* page) {
            return Number(name, caption, Field::Decimal, maximum, false, page);
        };
        const auto small = [](const char* name, const char* caption, double maximum, const char* page) {
            return Number(name, caption, Field::Integer, maximum, false, page);
        };
        Field gearbox = Number("TYP_PREVODOVKY", "Typ převodovky:", Field::Choice, 1, false, other);
        // The maximum given to a choice is one less than the number of its texts: 1 for these two,
        // 2 for the three in TerminyKontroly. A text added here means raising it as well.
        gearbox.Choices = {QStringLiteral("manuální"), QStringLiteral("automatická")};
        Field year = small("MOTOR_ROK_VYROBY", "Rok výroby:", 2050, vehicle);
        year.Minimum = 1900;
        // A new vehicle starts without a year. A start value of 0 would lie outside the range of
        // 1900 to 2050 set above.
        year.NewValue = kis::Variant::Null();
        // The list copies year and gearbox, so both have to be complete before this line; a later
        // change to the variables would not reach the fields. Entries of different pages may be
        // mixed, as each field carries its page. ID_ZDROJE_CENY_PHM and ID_PLAC_SIL_DANE start at
        // 1, which is an ID, so their selects have to return a row with it. The lookup of
        // ID_DRUHU_VOZIDLA names a grid but no editor, in line with DruhyVozidel, which has none.
        vehicles.Fields = {
            Text("SPZ", "&SPZ:", 25, true, vehicle),
            Text("NAZEV", "&Název:", 100, true, vehicle),
            Worker("ID_RIDICE", "Ř&idič:", false, vehicle),
            dec("SPOTREBA_TECH", "Spotřeba technická:", 999999, weight),
            dec("SPOTREBA_SKUT", "Spotřeba skutečná:", 999999, weight),
            Text("TOVARNI_ZNACKA", "&Tovární značka:", 50, false, vehicle),
            Text("MODEL", "&Model:", 50, false, vehicle),
            dec("NADRZ", "Nádrž:", 99999, vehicle),
            dec("OBSAH_MOTORU", "Obsah:", 99999999, vehicle),
            Lookup("ID_PHM", "&PHM:", "select * from P_VVO_PHM_READ(NULL)", "NAZEV", "TVvoGridPhm",
                   "TVvoEditPhm", true, vehicle),
            WithPreset(Lookup("ID_ZDROJE_CENY_PHM",
                              "Typ zdroje ceny:", "select * from P_VVO_TYPY_ZDROJU_CENY_R(NULL)", "NAZEV", "",
                              "", false, vehicle),
                       1),
            WithListColumns(Lookup("ID_DRUHU_VOZIDLA",
                                   "&Druh:", "select * from P_VVO_DRUHY_VOZIDLA_READ(NULL)", "NAZEV",
                                   "TVvoGridDruhyVozidel", "", true, vehicle),
                            {{QStringLiteral("NAZEV"), QStringLiteral("Druh")},
                             {QStringLiteral("KOD"), QStringLiteral("Kód")}}),
            WithPreset(Lookup("ID_PLAC_SIL_DANE", "Typ placení silniční daně:",
                              "select * from P_VVO_PLAC_SIL_DANE_R(NULL)", "NAZEV", "", "", false, other),
                       1),
            Text("IDENTIFIKATOR_GPS", "Identifikátor GPS:", 32, false, other),
            WithPreset(Date("DATUM_PORIZENI", "Datum pořízení:", true, bought), Field::Today),
            Date("DATUM_REGISTRACE", "Datum registrace:", false, bought),
            WithPreset(Number("STAV_TACH_PORIZENI", "Stav tachometru při pořízení:", Field::Integer, 999999,
                              true, bought),
                       0),
            Text("PREDCHOZI_MAJITEL", "Předchozí majitel:", 100, false, bought),
            Text("ADRESA_STANI", "Adresa stání:", 100, false, other),
            Date("DATUM_VYRAZENI", "Datum vyřazení:", false, bought),
            small("STAV_TACH_VYRAZENI", "Stav tachometru při vyřazení:", 999999, bought),
            Text("NOVY_MAJITEL", "Nový majitel:", 100, false, bought),
            Text("CISLO_TECH_PRUKAZU", "Technický průkaz:", 32, false, other),
            Text("VIN", "VIN:", 32, false, other),
            Text("VYROBCE", "Výrobce:", 50, false, vehicle),
            Text("MOTOR_CISLO", "Motor:", 32, false, other),
            Text("MOTOR_TYP", "Typ motoru:", 32, false, vehicle),
            year,
            Text("MOTOR_VYKON", "Výkon:", 32, false, vehicle),
            Text("PODVOZEK_CISLO", "Podvozek:", 32, false, other),
            Text("KAROSERIE_CISLO", "Karoserie:", 32, false, other),
            Text("BARVA", "Barva:", 32, false, vehicle),
            small("MIST_SEZENI", "Míst k sezení:", 999, weight),
            small("MIST_STANI", "Míst k stání:", 999, weight),
            small("MIST_LUZEK", "Lůžek:", 999, weight),
            dec("ROZMER_DELKA", "Délka:", 999999, weight),
            dec("ROZMER_SIRKA", "Šířka:", 999999, weight),
            dec("ROZMER_VYSKA", "Výška:", 999999, weight),
            small("MAX_RYCHLOST", "Max. rychlost:", 600, vehicle),
            Text("AUTORADIO", "Autorádio:", 50, false, other),
            small("AIRBAGY", "Airbagy:", 99, other),
            gearbox,
            Check("ABS", "ABS", other),
            dec("HMOTNOST_UZITNA", "Užitná:", 999999, weight),
            dec("HMOTNOST_POHOTOVOSTNI", "Pohotovostní:", 999999, weight),
            dec("HMOTNOST_CELKOVA", "Celková:", 999999, weight),
            dec("HMOTNOST_PRIVES_BRZDENY", "Přívěs bržděný:", 999999, weight),
            dec("HMOTNOST_PRIVES_NEBRZDENY", "Přívěs nebržděný:", 999999, weight),
            dec("HMOTNOST_ZATIZENI_NAPRAV", "Zatížení náprav:", 999999, weight),
            small("POCET_NAPRAV", "Počet náprav:", 99, weight),
            small("PNEUMATIKY_PREDNI", "Pneumatiky přední:", 99, weight),
            small("PNEUMATIKY_STREDNI", "Pneumatiky střední:", 99, weight),
            small("PNEUMATIKY_ZADNI", "Pneumatiky zadní:", 99, weight),
            Check("EURO_2", "Euro 2", other),
            Check("EURO_3", "Euro 3", other),
            Check("EURO_4", "Euro 4", other),
            Check("EURO_5", "Euro 5", other),
            Check("KONTROLA_NAVAZNOSTI", "Kontrolovat návaznost stavu tachometru", vehicle),
            WithPreset(Check("EVIDOVAT_CAS", "Evidovat čas jízdy", vehicle), 1)};
        // Every column in its band; the bands past the vehicle and its model wait in the column
        // chooser.
        TAgdColumn gearboxColumn = Column("TYP_PREVODOVKY", "Převodovka", 90);
        // The grid takes its texts from the editor's choice, so the two cannot drift apart. Fields
        // holds a copy of gearbox, which is therefore still intact here.
        gearboxColumn.Choices = gearbox.Choices;
        // Where the editor stores an ID, the grid names the text column read along with it: RIDIC
        // for ID_RIDICE, DRUH_VOZIDLA for ID_DRUHU_VOZIDLA, PHM for ID_PHM. The 57 columns stand
        // in the same order as the bands below list them, so a new column belongs at its band's
        // place here and in that band's list.
        vehicles.Columns = {Column("SPZ", "SPZ", 80),
                            Column("NAZEV", "Název", 160),
                            Column("DRUH_VOZIDLA", "Druh", 120),
                            Column("RIDIC", "Řidič", 140),
                            Column("TOVARNI_ZNACKA", "Tovární značka", 110),
                            Column("MODEL", "Model", 100),
                            Column("VYROBCE", "Výrobce", 100),
                            Column("BARVA", "Barva", 80),
                            Column("MOTOR_TYP", "Typ motoru", 90),
                            Column("MOTOR_CISLO", "Číslo motoru", 100),
                            Column("OBSAH_MOTORU", "Obsah", 70),
                            Column("MOTOR_VYKON", "Výkon", 70),
                            Column("MOTOR_ROK_VYROBY", "Rok výroby", 70),
                            Column("MIST_SEZENI", "Sezení", 60),
                            Column("MIST_STANI", "Stání", 60),
                            Column("MIST_LUZEK", "Lůžek", 60),
                            Column("ROZMER_DELKA", "Délka", 70),
                            Column("ROZMER_SIRKA", "Šířka", 70),
                            Column("ROZMER_VYSKA", "Výška", 70),
                            Column("HMOTNOST_UZITNA", "Užitná", 70),
                            Column("HMOTNOST_POHOTOVOSTNI", "Pohotovostní", 90),
                            Column("HMOTNOST_CELKOVA", "Celková", 70),
                            Column("HMOTNOST_PRIVES_BRZDENY", "Přívěs bržděný", 100),
                            Column("HMOTNOST_PRIVES_NEBRZDENY", "Přívěs nebržděný", 110),
                            Column("HMOTNOST_ZATIZENI_NAPRAV", "Zatížení náprav", 100),
                            Column("POCET_NAPRAV", "Počet náprav", 80),
                            Column("PNEUMATIKY_PREDNI", "Přední", 60),
                            Column("PNEUMATIKY_STREDNI", "Střední", 60),
                            Column("PNEUMATIKY_ZADNI", "Zadní", 60),
                            CheckColumn("EURO_2", "Euro 2", 55),
                            CheckColumn("EURO_3", "Euro 3", 55),
                            CheckColumn("EURO_4", "Euro 4", 55),
                            CheckColumn("EURO_5", "Euro 5", 55),
                            Column("SPOTREBA_TECH", "Technická", 80),
                            Column("SPOTREBA_SKUT", "Skutečná", 80),
                            Column("DATUM_PORIZENI", "Datum pořízení", 100),
                            Column("DATUM_REGISTRACE", "Datum registrace", 100),
                            Column("STAV_TACH_PORIZENI", "Tachometr při pořízení", 130),
                            Column("PREDCHOZI_MAJITEL", "Předchozí majitel", 140),
                            Column("DATUM_VYRAZENI", "Datum vyřazení", 100),
                            Column("STAV_TACH_VYRAZENI", "Tachometr při vyřazení", 130),
                            Column("NOVY_MAJITEL", "Nový majitel", 140),
                            Column("PHM", "PHM", 80),
                            Column("NADRZ", "Nádrž", 70),
                            Column("AUTORADIO", "Autorádio", 100),
                            Column("AIRBAGY", "Airbagy", 60),
                            CheckColumn("ABS", "ABS", 45),
                            gearboxColumn,
                            Column("MAX_RYCHLOST", "Max. rychlost", 80),
                            Column("CISLO_TECH_PRUKAZU", "Technický průkaz", 120),
                            Column("VIN", "VIN", 140),
                            Column("PODVOZEK_CISLO", "Podvozek", 100),
                            Column("KAROSERIE_CISLO", "Karoserie", 100),
                            Column("IDENTIFIKATOR_GPS", "Identifikátor GPS", 120),
                            Column("ADRESA_STANI", "Adresa stání", 140),
                            CheckColumn("KONTROLA_NAVAZNOSTI", "Kontrola tachometru", 110),
                            CheckColumn("EVIDOVAT_CAS", "Evidovat čas jízdy", 110)};
        // Makes a band from its caption, whether it is visible, and the names of its columns. The
        // names have to be spelled as in Columns; a mistyped one still compiles, as both are only
        // text.
        const auto band = [](const char* caption, bool visible, std::initializer_list<const char*> fields) {
            TAgdBand shown{QString::fromUtf8(caption), visible, {}};
            for (const char* field : fields)
                shown.Fields << QLatin1String(field);
            return shown;
        };
        // Two of the fifteen bands are visible, which leaves eight columns in the first view, SPZ
        // to BARVA. Each column stands in exactly one band.
        vehicles.Bands = {
            band("Vozidlo", true, {"SPZ", "NAZEV", "DRUH_VOZIDLA", "RIDIC"}),
            band("Model", true, {"TOVARNI_ZNACKA", "MODEL", "VYROBCE", "BARVA"}),
            band("Motor", false,
                 {"MOTOR_TYP", "MOTOR_CISLO", "OBSAH_MOTORU", "MOTOR_VYKON", "MOTOR_ROK_VYROBY"}),
            band("Místa", false, {"MIST_SEZENI", "MIST_STANI", "MIST_LUZEK"}),
            band("Rozměry", false, {"ROZMER_DELKA", "ROZMER_SIRKA", "ROZMER_VYSKA"}),
            band("Hmotnost", false,
                 {"HMOTNOST_UZITNA", "HMOTNOST_POHOTOVOSTNI", "HMOTNOST_CELKOVA", "HMOTNOST_PRIVES_BRZDENY",
                  "HMOTNOST_PRIVES_NEBRZDENY", "HMOTNOST_ZATIZENI_NAPRAV", "POCET_NAPRAV"}),
            band("Pneumatiky", false, {"PNEUMATIKY_PREDNI", "PNEUMATIKY_STREDNI", "PNEUMATIKY_ZADNI"}),
            band("Euro", false, {"EURO_2", "EURO_3", "EURO_4", "EURO_5"}),
            band("Spotřeba", false, {"SPOTREBA_TECH", "SPOTREBA_SKUT"}),
            band("Pořízení", false,
                 {"DATUM_PORIZENI", "DATUM_REGISTRACE", "STAV_TACH_PORIZENI", "PREDCHOZI_MAJITEL"}),
            band("Vyřazení", false, {"DATUM_VYRAZENI", "STAV_TACH_VYRAZENI", "NOVY_MAJITEL"}),
            band("PHM", false, {"PHM", "NADRZ"}),
            band("Vybavení", false, {"AUTORADIO", "AIRBAGY", "ABS", "TYP_PREVODOVKY", "MAX_RYCHLOST"}),
            band("Čísla", false,
                 {"CISLO_TECH_PRUKAZU", "VIN", "PODVOZEK_CISLO", "KAROSERIE_CISLO", "IDENTIFIKATOR_GPS"}),
            band("Ostatní", false, {"ADRESA_STANI", "KONTROLA_NAVAZNOSTI", "EVIDOVAT_CAS"})};
        // In the selects :ID is the vehicle open in the editor. The first four procedures also
        // take it as their second argument, with the first, the row's own ID, left null.
        // P_VVO_VOZIDLA_KARTY_READ has a single argument, so it reads all assignments and the
        // WHERE alone picks the vehicle's. Editor classes and procedures have to agree with the
        // register of the same table: for VVO_VOZIDLA_KARTY that is KartyVozidla, for
        // VVO_SAZBY_VOZIDEL it is SazbyVozidel.
        vehicles.Details = {
            VehicleTab("Ridici", "Ři&diči",
                       "SELECT * FROM P_VVO_VOZIDLA_RIDICI_R(NULL,:ID) WHERE ID_VOZIDLA = :ID",
                       "EXECUTE PROCEDURE P_VVO_VOZIDLA_RIDICI_D(:ID)", "VVO_VOZIDLA_RIDICI",
                       "TVvoEditRidiciVozidla",
                       {DetailColumn("PLNE_JMENO_TITUL_ZA", "Řidič", 220), DetailColumn("DATUM_OD", "Od", 90),
                        DetailColumn("DATUM_DO", "Do", 90)}),
            VehicleTab("OdpovedneOsoby", "&Odpovědné osoby",
                       "SELECT * FROM P_VVO_VOZ_ODP_OSOBY_READ(NULL, :ID) WHERE ID_VOZIDLA = :ID",
                       "EXECUTE PROCEDURE P_VVO_VOZ_ODP_OSOBY_DELETE(:ID)", "VVO_VOZ_ODP_OSOBY",
                       "TVVoEditOdpovedneOsobyVozidla",
                       {DetailColumn("PLNE_JMENO_TITUL_ZA", "Osoba", 220), DetailColumn("DATUM_OD", "Od", 90),
                        DetailColumn("DATUM_DO", "Do", 90)}),
            VehicleTab("Sazby", "&Sazby vozidla",
                       "SELECT * FROM P_VVO_SAZBY_VOZIDEL_READ(NULL, :ID) WHERE ID_VOZIDLA = :ID",
                       "EXECUTE PROCEDURE P_VVO_SAZBY_VOZIDEL_DELETE(:ID)", "VVO_SAZBY_VOZIDEL",
                       "TVvoEditSazbyVozidel",
                       {DetailColumn("DATUM_OD", "Platí od", 90), DetailColumn("HODINOVA", "Za hodinu", 80),
                        DetailColumn("KILOMETROVA", "Za km", 80),
                        DetailColumn("TYP_VYPOCTU", "Typ výpočtu", 160),
                        DetailColumn("POPIS", "Popis", 160)}),
            VehicleTab("Prislusnost", "&Příslušnost vozidla",
                       "SELECT * FROM P_VVO_PRISLUSNOST_VOZIDEL_RE(NULL, :ID) WHERE ID_VOZIDLA = :ID",
                       "EXECUTE PROCEDURE P_VVO_PRISLUSNOST_VOZIDEL_D(:ID)", "VVO_PRISLUSNOST_VOZIDEL",
                       "TVvoEditPrislusnostVozidel",
                       {DetailColumn("UTVAR_KOD_NAZEV", "Útvar", 180),
                        DetailColumn("POLOZKA_KOD_NAZEV", "Položka útvaru", 180),
                        DetailColumn("PRISLUSNOST_OD", "Příslušnost od", 100)}),
            VehicleTab("Karty", "Platební &karty vozidla",
                       "SELECT * FROM P_VVO_VOZIDLA_KARTY_READ(NULL) WHERE ID_VOZIDLA = :ID",
                       "EXECUTE PROCEDURE P_VVO_VOZIDLA_KARTY_DELETE(:ID)", "VVO_VOZIDLA_KARTY",
                       "TVvoEditKartyVozidla",
                       {DetailColumn("KARTA", "Karta", 160), DetailColumn("CISLO_KARTY", "Číslo karty", 150),
                        DetailColumn("DATUM_OD", "Od", 90), DetailColumn("DATUM_DO", "Do", 90)})};
        vehicles.EditorSize = {1000, 640};
        return vehicles;
    }());
    return description;
}

// Fuels, with a name as their one editable field. The vehicle and expense editors find them
// through P_VVO_PHM_READ and name TVvoGridPhm and TVvoEditPhm, so a change of names here has to be
// carried over to both.
const TAgdRegister& Phm()
{
    static const TAgdRegister description = AgdWithHelp(12030, [] {
        TAgdRegister fuels =
            VehicleRegister(QStringLiteral("Pohonné hmoty"), QStringLiteral("PHM"),
                            QStringLiteral("TVvoEditPhm"), QStringLiteral("NAZEV"), QStringLiteral("PHM"));
        fuels.Fields = {Text("NAZEV", "&Název:", 25, true)};
        fuels.Columns = {Column("NAZEV", "Název", 200)};
        // Replaces the procedure's own order, which VehicleRegister would have left in force.
        fuels.Sorting = {QStringLiteral("NAZEV")};
        fuels.EditorSize = {420, 200};
        return fuels;
    }());
    return description;
}

// Drivers as persons, with their CISLO_RP and SKUPINY_RP. RidiciVozidla is a different register:
// it says who drives which vehicle and when, and its rows lie in VVO_VOZIDLA_RIDICI, not in
// VVO_RIDICI.
const TAgdRegister& Ridici()
{
    static const TAgdRegister description = AgdWithHelp(12031, [] {
        TAgdRegister drivers = VehicleRegister(QStringLiteral("Řidiči"), QStringLiteral("RIDICI"),
                                               QStringLiteral("TVvoEditRidici"), QStringLiteral("OSOBA"),
                                               QStringLiteral("RIDICI"));
        drivers.Fields = {Lookup("ID_OSOBY", "&Osoba:", "select * from P_GLO_OSOBY_READ_FULLNAME_ONLY(NULL)",
                                 "PLNE_JMENO_TITUL_ZA", "TGloGridOsoby", "TGloEditOsoby", true),
                          Text("CISLO_RP", "Číslo &ŘP:", 32), Text("SKUPINY_RP", "&Skupiny ŘP:", 6)};
        drivers.Columns = {Column("OSOBA", "Osoba", 200), Column("CISLO_RP", "Číslo ŘP", 120),
                           Column("SKUPINY_RP", "Skupiny ŘP", 90)};
        drivers.Sorting = {QStringLiteral("OSOBA")};
        drivers.EditorSize = {480, 240};
        return drivers;
    }());
    return description;
}

// Vehicle kinds, a list to look at and pick from: it names no editor class, sets no fields and has
// no delete procedure. The vehicle editor's lookup reads the same procedure and shows NAZEV and
// KOD.
const TAgdRegister& DruhyVozidel()
{
    static const TAgdRegister description = AgdWithHelp(12032, [] {
        TAgdRegister kinds =
            VehicleRegister(QStringLiteral("Druhy vozidel"), QStringLiteral("DRUHY_VOZIDLA"), QString(),
                            QStringLiteral("NAZEV"), QStringLiteral("DRUHY_VOZIDEL"));
        // VehicleRegister has already filled in P_VVO_DRUHY_VOZIDLA_DELETE, so clearing it has to
        // come after that call.
        kinds.DeleteProcedure.clear();
        kinds.Columns = {Column("KOD", "Kód", 60), Column("NAZEV", "Druh", 220)};
        kinds.Sorting = {QStringLiteral("KOD")};
        return kinds;
    }());
    return description;
}

// The activities an expense is booked under. Vydaje requires one for each expense and shows it by
// NAZEV, which is why the name is required here.
const TAgdRegister& AktivityVozidel()
{
    static const TAgdRegister description = AgdWithHelp(12033, [] {
        TAgdRegister activities =
            VehicleRegister(QStringLiteral("Aktivity vozidel"), QStringLiteral("AKTIVITY_VOZIDEL"),
                            QStringLiteral("TVvoEditAktivityVozidel"), QStringLiteral("NAZEV"),
                            QStringLiteral("AKTIVITY_VOZIDEL"));
        activities.Fields = {Text("NAZEV", "&Název:", 83, true), Memo("POPIS", "&Popis:", 1000)};
        // SYS_HODNOTA is shown in the grid but has no field, so the editor gives no way to change
        // it.
        activities.Columns = {Column("NAZEV", "Aktivita", 200), Column("POPIS", "Popis", 260),
                              CheckColumn("SYS_HODNOTA", "Sys.hodnota", 80)};
        activities.Sorting = {QStringLiteral("NAZEV")};
        activities.EditorSize = {480, 260};
        return activities;
    }());
    return description;
}

const TAgdRegister& PlatebniKarty()
{
    static const TAgdRegister description = AgdWithHelp(12034, [] {
        TAgdRegister cards =
            VehicleRegister(QStringLiteral("Platební karty"), QStringLiteral("PLATEBNI_KARTY"),
                            QStringLiteral("TVvoEditPlatebniKarty"), QStringLiteral("NAZEV"),
                            QStringLiteral("PLATEBNI_KARTY"));
        // CISLO is a text and not a Number, so leading zeros and spaces survive: 0012 stays 0012
        // and does not become 12. The dates are not marked required. DATUM_PORIZENI and
        // DATUM_VYRAZENI have no column below and are seen only in the editor.
        cards.Fields = {Text("NAZEV", "&Název:", 83, true),
                        Text("CISLO", "Čí&slo karty:", 100, true),
                        Lookup("ID_TYPU_PLAT_KARTY", "&Typ karty:",
                               "select * from P_VVO_TYPY_PLAT_KARET_READ(NULL)", "NAZEV", "", "", true),
                        Date("PLATNOST_DO", "&Platnost do:"),
                        Date("DATUM_PORIZENI", "Datum &pořízení:"),
                        Date("DATUM_VYRAZENI", "Datum &vyřazení:"),
                        Memo("POZNAMKA", "Po&známka:", 1000)};
        cards.Columns = {Column("NAZEV", "Název", 160), Column("CISLO", "Číslo karty", 160),
                         Column("TYP_PLAT_KARTY", "Typ", 110), Column("PLATNOST_DO", "Platnost do", 90),
                         Column("POZNAMKA", "Poznámka", 200, false)};
        cards.Sorting = {QStringLiteral("NAZEV")};
        cards.EditorSize = {520, 360};
        return cards;
    }());
    return description;
}

// Reasons for a trip, which the trip editor offers through ID_DRUHU_DUVODU without requiring one.
// The procedures are named after DRUHY_DUVODU_JIZD, the tag is DUVODY_JIZD.
const TAgdRegister& DruhyDuvoduJizd()
{
    static const TAgdRegister description = AgdWithHelp(12035, [] {
        TAgdRegister reasons =
            VehicleRegister(QStringLiteral(" Důvody jízd"), QStringLiteral("DRUHY_DUVODU_JIZD"),
                            QStringLiteral("TVvoEditDruhyDuvoduJizd"), QStringLiteral("NAZEV"),
                            QStringLiteral("DUVODY_JIZD"));
        reasons.Fields = {Text("NAZEV", "&Název:", 83, true), Memo("POPIS", "&Popis:", 1000)};
        reasons.Columns = {Column("NAZEV", "Název", 200), Column("POPIS", "Popis", 300)};
        reasons.Sorting = {QStringLiteral("NAZEV")};
        reasons.EditorSize = {480, 260};
        return reasons;
    }());
    return description;
}

// Which payment card goes with which vehicle, and from when to when. The rows are edited from this
// register or from the Karty tab of the vehicle editor; both use TVvoEditKartyVozidla, so a change
// to its fields shows in both places.
const TAgdRegister& KartyVozidla()
{
    static const TAgdRegister description = AgdWithHelp(12029, [] {
        TAgdRegister assigned =
            VehicleRegister(QStringLiteral(" Platební karty vozidel"), QStringLiteral("VOZIDLA_KARTY"),
                            QStringLiteral("TVvoEditKartyVozidla"), QStringLiteral("VOZIDLO"),
                            QStringLiteral("PLATEBNI_KARTY_VOZIDEL"));
        // The vehicle is locked when the vehicle editor is the caller: there the row belongs to
        // the vehicle on screen, and with another one chosen it would drop out of the tab, whose
        // select keeps only that vehicle's rows.
        assigned.Fields = {Vehicle(true, FromVehicleEditor),
                           Lookup("ID_KARTY", "&Karta:", "select * from P_VVO_PLATEBNI_KARTY_READ(NULL)",
                                  "NAZEV", "TVvoGridPlatebniKarty", "TVvoEditPlatebniKarty", true),
                           Date("DATUM_OD", "Platí &od:"), Date("DATUM_DO", "Platí &do:")};
        assigned.Columns = {Column("VOZIDLO", "Vozidlo", 160), Column("KARTA", "Karta", 160),
                            Column("CISLO_KARTY", "Číslo karty", 150), Column("DATUM_OD", "Od", 90),
                            Column("DATUM_DO", "Do", 90)};
        // With the start date last, successive spans of one card in one vehicle stand together,
        // oldest first.
        assigned.Sorting = {QStringLiteral("VOZIDLO"), QStringLiteral("KARTA"), QStringLiteral("DATUM_OD")};
        assigned.EditorSize = {480, 260};
        return assigned;
    }());
    return description;
}

const TAgdRegister& OdpovedneOsobyVozidla()
{
    static const TAgdRegister description = AgdWithHelp(12026, [] {
        TAgdRegister responsible =
            VehicleRegister(QStringLiteral("Odpovědné osoby vozidel"), QStringLiteral("VOZ_ODP_OSOBY"),
                            QStringLiteral("TVVoEditOdpovedneOsobyVozidla"), QStringLiteral("NAZEV_VOZIDLA"),
                            QStringLiteral("ODPOVEDNE_OSOBY_VOZIDEL"));
        responsible.EditCaption = QStringLiteral("Odpovědná osoba vozidla");
        // A row is identified by vehicle and person together. A vehicle can have several
        // responsible persons, and NAZEV_VOZIDLA alone would not tell their rows apart.
        responsible.IdentificationPair = {QStringLiteral("NAZEV_VOZIDLA"),
                                          QStringLiteral("PLNE_JMENO_TITUL_ZA")};
        // The procedure takes the row's ID and the vehicle's. This statement gives the row and
        // leaves the vehicle null; the tab in the vehicle editor does the reverse with (NULL,
        // :ID). Swapping the two would still run, but read other rows.
        responsible.ReadSql = QStringLiteral("select * from P_VVO_VOZ_ODP_OSOBY_READ(:ID, NULL)");
        responsible.Fields = {Vehicle(), Worker("ID_OSOBY", "&Osoba:", true), Date("DATUM_OD", "Platí &od:"),
                              Date("DATUM_DO", "Platí &do:")};
        responsible.Columns = {Column("NAZEV_VOZIDLA", "Vozidlo", 160),
                               Column("PLNE_JMENO_TITUL_ZA", "Osoba", 200), Column("DATUM_OD", "Od", 90),
                               Column("DATUM_DO", "Do", 90)};
        responsible.EditorSize = {480, 260};
        return responsible;
    }());
    return description;
}

// The trips, stored in VVO_CESTY. They are also the detail rows of the report forms described by
// Formulare, which is why a trip carries a hidden ID_FORMULARE and names TVvoEditFormulare as the
// editor that locks its vehicle.
const TAgdRegister& KnihyJizd()
{
    // The place names a trip's from and to offer.
    static const char* const kPlacesSql = "SELECT OBEC FROM GLO_OBCE\nGROUP BY OBEC";
    // The lambda can use kPlacesSql without capturing it because that is a static. The GROUP BY in
    // it returns a place name once, however many rows of GLO_OBCE share it.
    static const TAgdRegister description = AgdWithHelp(12000, [] {
        TAgdRegister trips = VehicleRegister(QStringLiteral("Výkaz vozidla"), QStringLiteral("CESTY"),
                                             QStringLiteral("TVvoEditJizdy"), QStringLiteral("VOZIDLO"),
                                             QStringLiteral("VEHICLELOG"));
        trips.EditCaption = QStringLiteral(" Výkaz vozidla");
        // Six arguments, the trip's ID and five nulls. Formulare calls the same procedure with six
        // nulls, so a change to its parameters has to be made in both statements.
        trips.ReadSql = QStringLiteral("SELECT * FROM P_VVO_CESTY_READ(:ID,NULL,NULL,NULL,NULL,NULL)");
        const char* more = "&Další údaje";
        // The hidden fields have no caption and yet belong to the record, so they are not to be
        // dropped as unused; STAV_ZAZNAMU and SCHVALENO are given 0. Fields passed without the
        // page in more, such as DATUM and ODKUD, stay off that page. ODKUD and KAM share one list
        // of places.
        trips.Fields = {
            Hidden("ID_OBDOBI"),
            Hidden("ID_FORMULARE"),
            Hidden("ID_CESTOVNIHO_PRIKAZU"),
            Hidden("ID_DOPRAVNIHO_PROSTREDKU"),
            Vehicle(true, "TVvoEditFormulare"),
            Worker("ID_RIDICE", "Ř&idič:", true),
            WithPreset(Date("DATUM", "&Datum:", true), Field::Today),
            Time("CAS_OD", "Čas o&d:"),
            Time("CAS_DO", "Čas d&o:"),
            Check("SOUKROMA", "Soukro&má jízda"),
            Check("PRIVES", "Přív&ěs"),
            Offered("ODKUD", "Odk&ud:", 1000, kPlacesSql),
            Offered("KAM", "&Kam:", 1000, kPlacesSql),
            Lookup("ID_DRUHU_DUVODU", "Dův&od jízdy:", "select * from P_VVO_DRUHY_DUVODU_JIZD_READ(NULL)",
                   "NAZEV", "TVvoGridDruhyDuvoduJizd", "TVvoEditDruhyDuvoduJizd", false, more),
            Text("SPOLUJEZDCI", "&Spolujezdci:", 1000, false, more),
            Memo("POPIS", "&Popis:", 1000, more),
            Unit("Út&var:"),
            UnitItem("Polo&žka útvaru:"),
            Number("CASTKA", "Čá&stka:", Field::Decimal, 99999999, false, more),
            WithPreset(Number("POC_STAV_TACHOMETRU", "&Tachometr na začátku:", Field::Integer, 999999, true),
                       0),
            Number("KON_STAV_TACHOMETRU", "Tachometr na &konci:", Field::Integer, 99999, true),
            Hidden("STAV_ZAZNAMU", 0),
            Hidden("DATUM_PORIZENO"),
            Hidden("DATUM_ZARAZENO"),
            Hidden("DATUM_KONTROLOVANO"),
            Hidden("DATUM_AKTIVOVANO_B"),
            Hidden("DATUM_AKTIVOVANO_U"),
            Hidden("DATUM_AKTIVOVANO"),
            Hidden("DATUM_UZAVRENO"),
            Hidden("SCHVALENO", 0)};
        TAgdColumn day = Column("DATUM", "Datum", 90);
        day.Format = QStringLiteral("d.m.yyyy");
        TAgdColumn start = Column("CAS_OD", "Čas od", 60);
        TAgdColumn end = Column("CAS_DO", "Čas do", 60);
        // In this format nn stands for the minutes, as m is the month in the date above. The
        // formats have to be set before the list below copies the three columns.
        start.Format = end.Format = QStringLiteral("hh:nn");
        // VZDALENOST has no field in the editor; it comes with the rows that are read.
        trips.Columns = {day,
                         start,
                         end,
                         Column("RIDIC", "Řidič", 130),
                         Column("VOZIDLO", "Vozidlo", 130),
                         CheckColumn("SOUKROMA", "Soukromá", 70),
                         Column("ODKUD", "Odkud", 110),
                         Column("KAM", "Kam", 110),
                         Column("VZDALENOST", "Vzdálenost", 75),
                         Column("UTVAR_KOD_NAZEV", "Útvar", 120),
                         Column("POLOZKA_KOD_NAZEV", "Položka útvaru", 120),
                         Column("POC_STAV_TACHOMETRU", "Tachometr od", 90, false),
                         Column("KON_STAV_TACHOMETRU", "Tachometr do", 90, false),
                         Column("CASTKA", "Částka", 80),
                         Column("SPOLUJEZDCI", "Spolujezdci", 120, false),
                         Column("DRUH_DUVODU", "Důvod jízdy", 120),
                         CheckColumn("PRIVES", "Přívěs", 60, false),
                         Column("POPIS", "Popis", 160)};
        trips.Sorting = {QStringLiteral("DATUM"), QStringLiteral("CAS_OD"), QStringLiteral("RIDIC")};
        trips.Filters = {{QStringLiteral("AID_VOZIDLA"), QStringLiteral("ID_VOZIDLA"),
                          QStringLiteral("select ID, NAZEV from P_VVO_VOZIDLA_READ(NULL)"),
                          QStringLiteral("Vozidlo: "), QStringLiteral("fbcVozidla")}};
        trips.EditorSize = {760, 400};
        trips.Periods = true;
        return trips;
    }());
    return description;
}

const TAgdRegister& Vydaje()
{
    static const TAgdRegister description = AgdWithHelp(12010, [] {
        TAgdRegister expenses = VehicleRegister(QStringLiteral(" Výdaje za vozidlo"),
                                                QStringLiteral("VYDAJE"), QStringLiteral("TVvoEditVydaje"),
                                                QStringLiteral("NAZEV_VOZIDLA"), QStringLiteral("VYDAJE"));
        expenses.ReadSql = QStringLiteral("select * from P_VVO_VYDAJE_READ(:ID, NULL, NULL)");
        const auto amount = [](const char* name, const char* caption) {
            return WithPreset(Number(name, caption, Field::Decimal, 99999999, true), 0);
        };
        Field imported = WithPreset(Check("IMPORTOVANO", "Importováno"), 0);
        // Units and unit price keep the three decimals a fuel-card statement writes.
        Field units = amount("POCET_JEDNOTEK", "&Jednotek:");
        // Lets the units go as far below zero as above it, so a negative count such as -2 can be
        // entered.
        units.Minimum = -99999999;
        units.Decimals = 3;
        Field unitPrice = amount("CENA_MJ", "&Cena / j.:");
        unitPrice.Decimals = 3;
        expenses.Fields = {Hidden("ID_OBDOBI"),
                           Vehicle(),
                           imported,
                           WithPreset(Date("DATUM", "&Datum:", true), Field::Today),
                           units,
                           unitPrice,
                           amount("HALEROVE_VYROVNANI", "&Hal. vyrovnání:"),
                           amount("DPH", "D&PH:"),
                           Lookup("ID_AKTIVITY",
                                  "&Aktivita:", "select * from P_VVO_AKTIVITY_VOZIDEL_READ(NULL)", "NAZEV",
                                  "TVvoGridAktivityVozidel", "TVvoEditAktivityVozidel", true),
                           Lookup("ID_PHM", "P&HM:", "select * from P_VVO_PHM_READ(NULL)", "NAZEV",
                                  "TVvoGridPhm", "TVvoEditPhm"),
                           WithPreset(Check("PLNA_NADRZ", "Plná nádrž"), 0),
                           Text("MISTO_NAKUPU", "&Místo nákupu:", 100),
                           Number("STAV_TACHOMETRU", "Stav &tachometru:", Field::Integer, 999999),
                           Text("POPIS", "P&opis:", 100)};
        // The loop works by reference on the copies held in the list; changing unitPrice now would
        // have no effect. HALEROVE_VYROVNANI is matched by its beginning, CENA_MJ and DPH by their
        // whole names, and their range becomes -99999999 to 99999999. POCET_JEDNOTEK got the same
        // lower limit before the list was built.
        for (Field& field : expenses.Fields)
            if (field.Name.startsWith(QLatin1String("HALEROVE")) || field.Name == QLatin1String("CENA_MJ") ||
                field.Name == QLatin1String("DPH"))
                field.Minimum = -99999999;
        expenses.StartField = QStringLiteral("DATUM");
        // The day and the time of a purchase, never cut.
        TAgdColumn purchased = Column("DATUM", "Datum", 135);
        purchased.Format = QStringLiteral("d.m.yyyy hh:nn");
        // CELKEM is read with the row and has no field; the editor holds only the amounts beside
        // it. The loop below finds columns by these names, so a renamed column has to be renamed
        // there too.
        expenses.Columns = {purchased,
                            Column("NAZEV_VOZIDLA", "Vozidlo", 130),
                            CheckColumn("IMPORTOVANO", "Importováno", 80),
                            Column("POCET_JEDNOTEK", "Jednotek", 70),
                            Column("CENA_MJ", "Cena / j.", 75),
                            Column("DPH", "DPH", 70, false),
                            Column("HALEROVE_VYROVNANI", "Hal. vyrovnání", 90, false),
                            Column("CELKEM", "Celkem", 85),
                            Column("AKTIVITA", "Aktivita", 130),
                            Column("MISTO_NAKUPU", "Místo nákupu", 140),
                            Column("STAV_TACHOMETRU", "Stav tachometru", 100, false),
                            CheckColumn("PLNA_NADRZ", "Plná nádrž", 70, false),
                            Column("PHM", "PHM", 70),
                            Column("POPIS", "Popis", 140)};
        using kis::ui::SummaryKind;
        const QStringList money{QStringLiteral("CELKEM"), QStringLiteral("DPH"),
                                QStringLiteral("HALEROVE_VYROVNANI")};
        // IMPORTOVANO and PLNA_NADRZ are ticks kept as 0 or 1, so their sum is the number of
        // ticked rows: 1, 0, 1 and 1 give 3.
        const QStringList counted{QStringLiteral("POCET_JEDNOTEK"), QStringLiteral("IMPORTOVANO"),
                                  QStringLiteral("PLNA_NADRZ")};
        // Has to run after Columns is filled, and by reference, so that the changes stay in the
        // list. No name fits two branches, so their order does not matter; a column that fits
        // none, such as AKTIVITA, gets no summary here.
        for (TAgdColumn& column : expenses.Columns) {
            if (money.contains(column.Field)) {
                column.Format = QStringLiteral(",0.00;-,0.00");
                column.Summary = SummaryKind::Sum;
            } else if (column.Field == QLatin1String("CENA_MJ")) {
                // The unit price shows its third decimal where it has one.
                column.Format = QStringLiteral(",0.00#;-,0.00#");
                // A sum of unit prices would mean nothing, so they are averaged: 30 and 40 give
                // 35.
                column.Summary = SummaryKind::Average;
            } else if (counted.contains(column.Field)) {
                column.Summary = SummaryKind::Sum;
            } else if (column.Field == QLatin1String("STAV_TACHOMETRU")) {
                // Readings of an odometer are not to be added up; the highest one is shown. With
                // several vehicles in the list it is the highest among all of them.
                column.Summary = SummaryKind::Max;
            }
        }
        expenses.Sorting = {QStringLiteral("DATUM")};
        expenses.Filters = {{QStringLiteral("AID_VOZIDLA"), QStringLiteral("ID_VOZIDLA"),
                             QStringLiteral("SELECT ID, NAZEV\nFROM P_VVO_VOZIDLA_READ(NULL)"),
                             QStringLiteral("Vozidlo: "), QStringLiteral("fbcVozidla")}};
        expenses.EditorSize = {560, 420};
        expenses.Periods = true;
        return expenses;
    }());
    return description;
}

const TAgdRegister& SazbyVozidel()
{
    static const TAgdRegister description = AgdWithHelp(12027, [] {
        TAgdRegister rates = VehicleRegister(QStringLiteral("Sazby vozidel"), QStringLiteral("SAZBY_VOZIDEL"),
                                             QStringLiteral("TVvoEditSazbyVozidel"),
                                             QStringLiteral("VOZIDLO"), QStringLiteral("SAZBY_VOZIDEL"));
        rates.ReadSql = QStringLiteral("select * from P_VVO_SAZBY_VOZIDEL_READ(:ID, NULL)");
        // With today as the start and both rates at 0, a new row lacks only the vehicle and the
        // kind of calculation among its required fields. There is no end date, so DATUM_OD alone
        // places a rate in time.
        rates.Fields = {Vehicle(true, FromVehicleEditor),
                        WithPreset(Date("DATUM_OD", "Platí &od:", true), Field::Today),
                        WithPreset(Number("HODINOVA", "Za &hodinu:", Field::Decimal, 999999, true), 0),
                        WithPreset(Number("KILOMETROVA", "Za &kilometr:", Field::Decimal, 999999, true), 0),
                        Lookup("ID_TYPU_VYPOCTU", "&Typ výpočtu:",
                               "select * from P_VVO_TYPY_VYPOCTU_SAZBY_READ(NULL)", "NAZEV", "", "", true),
                        Text("POPIS", "&Popis:", 100)};
        rates.Columns = {Column("VOZIDLO", "Vozidlo", 160),         Column("DATUM_OD", "Platí od", 90),
                         Column("HODINOVA", "Za hodinu", 80),       Column("KILOMETROVA", "Za km", 80),
                         Column("TYP_VYPOCTU", "Typ výpočtu", 160), Column("POPIS", "Popis", 160)};
        rates.Sorting = {QStringLiteral("VOZIDLO"), QStringLiteral("DATUM_OD")};
        rates.EditorSize = {520, 300};
        return rates;
    }());
    return description;
}

// The unit a vehicle belongs to from a given day. It calls AgdRegister directly because its
// procedures end in _RE, _I, _U and _D; VehicleRegister would look for
// P_VVO_PRISLUSNOST_VOZIDEL_READ. The prefixes that helper adds are therefore written out here.
const TAgdRegister& PrislusnostVozidel()
{
    static const TAgdRegister description = AgdWithHelp(12028, [] {
        TAgdRegister membership = AgdRegister(
            QStringLiteral(" Příslušnost vozidel"), QStringLiteral("VVO_PRISLUSNOST_VOZIDEL"),
            QStringLiteral("G_VVO_PRISLUSNOST_VOZIDEL"), QStringLiteral("P_VVO_PRISLUSNOST_VOZIDEL"),
            {QStringLiteral("_RE"), QStringLiteral("_I"), QStringLiteral("_U"), QStringLiteral("_D")},
            QStringLiteral("TVvoEditPrislusnostVozidel"), QStringLiteral("VOZIDLO"),
            QStringLiteral("VEHICLELOG.PRISLUSNOST_VOZIDEL"));
        membership.ReadSql = QStringLiteral("select * from P_VVO_PRISLUSNOST_VOZIDEL_RE(:ID, NULL)");
        membership.Fields = {Vehicle(true, FromVehicleEditor), Unit("Ú&tvar:", true),
                             UnitItem("&Položka útvaru:", true),
                             WithPreset(Date("PRISLUSNOST_OD", "Příslušnost &od:"), Field::Today)};
        membership.Columns = {Column("VOZIDLO", "Vozidlo", 160), Column("UTVAR_KOD_NAZEV", "Útvar", 180),
                              Column("POLOZKA_KOD_NAZEV", "Položka útvaru", 180),
                              Column("PRISLUSNOST_OD", "Příslušnost od", 100)};
        membership.Sorting = {QStringLiteral("VOZIDLO"), QStringLiteral("PRISLUSNOST_OD")};
        membership.EditorSize = {520, 260};
        return membership;
    }());
    return description;
}

const TAgdRegister& RidiciVozidla()
{
    static const TAgdRegister description = AgdWithHelp(12025, [] {
        TAgdRegister drivers = AgdRegister(
            QStringLiteral("Řidiči vozidel"), QStringLiteral("VVO_VOZIDLA_RIDICI"),
            QStringLiteral("G_VVO_VOZIDLA_RIDICI"), QStringLiteral("P_VVO_VOZIDLA_RIDICI"),
            {QStringLiteral("_R"), QStringLiteral("_I"), QStringLiteral("_U"), QStringLiteral("_D")},
            QStringLiteral("TVvoEditRidiciVozidla"), QStringLiteral("NAZEV_VOZIDLA"),
            QStringLiteral("VEHICLELOG.RIDICI_VOZIDEL"));
        drivers.EditCaption = QStringLiteral("Řidič vozidla");
        drivers.IdentificationPair = {QStringLiteral("NAZEV_VOZIDLA"), QStringLiteral("PLNE_JMENO_TITUL_ZA")};
        drivers.ReadSql = QStringLiteral("select * from P_VVO_VOZIDLA_RIDICI_R(:ID, NULL)");
        // The vehicle is optional here, unlike in the other registers that use this helper.
        // StartField below names it although the two dates stand before it in the list.
        drivers.Fields = {Date("DATUM_OD", "Platí &od:"), Date("DATUM_DO", "Platí &do:"), Vehicle(false),
                          Worker("ID_OSOBY", "Ř&idič:", true)};
        drivers.StartField = QStringLiteral("ID_VOZIDLA");
        drivers.Columns = {Column("NAZEV_VOZIDLA", "Vozidlo", 160),
                           Column("PLNE_JMENO_TITUL_ZA", "Řidič", 200), Column("DATUM_OD", "Od", 90),
                           Column("DATUM_DO", "Do", 90)};
        // Done by hand, as VehicleRegister is not used here because of the suffix _R; the rows
        // keep the order in which the procedure returns them.
        drivers.Sorting.clear();
        drivers.EditorSize = {480, 260};
        return drivers;
    }());
    return description;
}

// The report forms, each for one vehicle with its trips as detail rows. AgdReportFormRegister
// builds the description; this function supplies only the parts that concern vehicles.
const TAgdRegister& Formulare()
{
    static const TAgdRegister description = AgdWithHelp(12005, [] {
        kis::ui::GridColumn start = DetailColumn("CAS_OD", "Čas od", 60);
        kis::ui::GridColumn end = DetailColumn("CAS_DO", "Čas do", 60);
        start.DisplayFormat = end.DisplayFormat = QStringLiteral("hh:nn");
        // The braces fill the argument by position, and most entries are strings, so two swapped
        // ones would still compile. The entries from the select onwards describe the trips and
        // have to agree with KnihyJizd: the table VVO_CESTY, the procedures P_VVO_CESTY_READ and
        // P_VVO_CESTY_DELETE and the editor TVvoEditJizdy.
        return AgdReportFormRegister(
            {QStringLiteral(" Formuláře výkazu vozidla"),
             QStringLiteral(" Formuláře výkazů vozidla"),
             QStringLiteral("VVO"),
             QStringLiteral("TVvoEditFormulare"),
             QStringLiteral("VEHICLELOG.FORMULARE_VYKAZU_VOZIDLA"),
             Vehicle(),
             QStringLiteral("NAZEV_VOZIDLA"),
             "Vozidlo",
             "Jízdy",
             QStringLiteral("Výkaz vozidla"),
             QStringLiteral("SELECT * FROM P_VVO_CESTY_READ(NULL, NULL, NULL, NULL, NULL,NULL)"),
             QStringLiteral("VVO_CESTY"),
             QStringLiteral("EXECUTE PROCEDURE P_VVO_CESTY_DELETE(:ID)"),
             QStringLiteral("TVvoEditJizdy"),
             {DetailColumn("DATUM", "Datum", 90), start, end, DetailColumn("RIDIC", "Řidič", 140),
              DetailColumn("ODKUD", "Odkud", 120), DetailColumn("KAM", "Kam", 120),
              DetailColumn("VZDALENOST", "Vzdálenost", 75), DetailColumn("UTVAR_KOD_NAZEV", "Útvar", 140),
              DetailColumn("POPIS", "Popis", 160)}});
    }());
    return description;
}

const TAgdRegister& TerminyKontroly()
{
    static const TAgdRegister description = AgdWithHelp(12040, [] {
        // VehicleRegister would give the same names here. What it does beyond that, emptying
        // Sorting, makes no difference, as Sorting is assigned below.
        TAgdRegister deadlines =
            AgdRegister(QStringLiteral("Termíny kontroly"), QStringLiteral("VVO_TERMINY_KONTROLY"),
                        QStringLiteral("G_VVO_TERMINY_KONTROLY"), QStringLiteral("P_VVO_TERMINY_KONTROLY"),
                        {QStringLiteral("_READ"), QStringLiteral("_INSERT"), QStringLiteral("_UPDATE"),
                         QStringLiteral("_DELETE")},
                        QStringLiteral("TVvoEditTerminyKontroly"), QStringLiteral("POPIS"),
                        QStringLiteral("VEHICLELOG.TERMINY_KONTROLY"));
        const char* repeat = "&Opakování";
        const auto zero = [](Field field) { return WithPreset(std::move(field), 0); };
        Field kind = zero(Number("TYP_OPAKOVANI", "&Typ opakování:", Field::Choice, 2, false, repeat));
        kind.Choices = {QStringLiteral("neopakovat (pouze 1x)"), QStringLiteral("od výchozího stavu"),
                        QStringLiteral("od poslední kontroly")};
        // Months stop at 11 and days at 30, because a longer span goes into the next larger field:
        // 14 months are entered as 1 year and 2 months. The numbers wrapped in zero start at 0,
        // while the due date and the odometer reading get no preset. The vehicle lookup is written
        // out and not taken from Vehicle(), as its list also shows SPZ.
        deadlines.Fields = {
            Text("POPIS", "&Popis:", 100),
            Hidden("ID_POSLEDNI_ZPRAVY_DATUM"),
            Hidden("ID_POSLEDNI_ZPRAVY_TACHAK"),
            WithListColumns(
                Lookup("ID_VOZIDLA", "&Vozidlo:", VehiclesSql, "NAZEV", "TVvoGridVozidla", "TVvoEditVozidla"),
                {{QStringLiteral("NAZEV"), QStringLiteral("Vozidlo")},
                 {QStringLiteral("SPZ"), QStringLiteral("SPZ")}}),
            Lookup("ID_OSOBY", "Os&oba:", PersonsSql, "PLNE_JMENO", "TGloGridOsoby", "TGloEditOsoby"),
            Date("DATUM_TERMINU", "&Datum termínu:"),
            Number("PRI_STAVU_TACHOMETRU", "Při stavu &tachometru:", Field::Integer, 9999999),
            zero(Number("UPOZORNIT_PRED_DNI", "Upozornit před (d&ny):", Field::Integer, 999)),
            zero(Number("UPOZORNIT_PRED_KM", "Upozornit před (&km):", Field::Integer, 999999)),
            zero(Number("OPAKOVAT_ROK", "Opakovat po &rocích:", Field::Integer, 99, false, repeat)),
            zero(Number("OPAKOVAT_MESIC", "Opakovat po &měsících:", Field::Integer, 11, false, repeat)),
            zero(Number("OPAKOVAT_DEN", "Opakovat po d&nech:", Field::Integer, 30, false, repeat)),
            zero(Number("OPAKOVAT_KM", "Opakovat po k&m:", Field::Integer, 999999, false, repeat)),
            kind};
        // The separate OPAKOVAT_ numbers have no columns; OPAKOVAT_PO_POPIS, read with the row,
        // stands for them in the grid.
        deadlines.Columns = {Column("POPIS", "Popis", 180),
                             Column("VOZIDLO", "Vozidlo", 180),
                             Column("OSOBA", "Osoba", 160),
                             Column("DATUM_TERMINU", "Datum termínu", 100),
                             Column("PRI_STAVU_TACHOMETRU", "Při stavu tachometru", 120),
                             Column("UPOZORNIT_PRED_DNI", "Upozornit (dny)", 90, false),
                             Column("UPOZORNIT_PRED_KM", "Upozornit (km)", 90, false),
                             Column("OPAKOVAT_PO_POPIS", "Opakovat po", 140)};
        deadlines.Sorting = {QStringLiteral("VOZIDLO"), QStringLiteral("OSOBA"),
                             QStringLiteral("DATUM_TERMINU"), QStringLiteral("PRI_STAVU_TACHOMETRU")};
        deadlines.EditorSize = {560, 360};
        return deadlines;
    }());
    return description;
}

} // namespace VvoRegisters
