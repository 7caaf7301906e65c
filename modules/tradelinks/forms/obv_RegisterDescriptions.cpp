/*
 * Builds the descriptions from which the trade lists and editors are made. Each accessor keeps its
 * description in a local static, filled by a lambda called on the spot, so the work is done on the
 * first call and later calls return the same object. Inside the lambda TradeRegister() derives the
 * database names from one word, and the accessor then adds the columns, fields and settings its
 * register needs. A list and an editor of the same register share one description, so a change
 * here reaches both. Field and page names are also looked up as plain strings by the editors,
 * where the compiler can't catch a mismatch.
 */
#include "obv_RegisterDescriptions.h"

#include "agenda/agd_Fields.h"

namespace ObvRegisters {

namespace {

using Field = TAgdField;
using namespace AgdFields;

// The trade registers' procedures are P_OBV_<name>_SELECT, _INSERT, _UPDATE and _DELETE.
TAgdRegister TradeRegister(const QString& caption, const QString& name, const QString& editClass,
                           const QString& identification)
{
    // With the name ZBOZI this gives the table OBV_ZBOZI, the generator G_OBV_ZBOZI_ID and the
    // procedure base P_OBV_ZBOZI, which with the first suffix reads P_OBV_ZBOZI_SELECT. The name
    // must therefore match the database objects exactly.
    return AgdRegister(caption, QStringLiteral("OBV_") + name, QStringLiteral("G_OBV_%1_ID").arg(name),
                       QStringLiteral("P_OBV_") + name,
                       {QStringLiteral("_SELECT"), QStringLiteral("_INSERT"), QStringLiteral("_UPDATE"),
                        QStringLiteral("_DELETE")},
                       editClass, identification, QStringLiteral("TRADELINKS.TRADELINKS"));
}

// Takes the column by value and returns the changed copy, so it can wrap a Column() call inside an
// initialiser list. The format is read as Latin-1, so characters beyond that set would be garbled.
TAgdColumn WithFormat(TAgdColumn column, const char* format)
{
    column.Format = QLatin1String(format);
    return column;
}

} // namespace

const TAgdRegister& Zbozi()
{
    // The parentheses after the lambda call it at once; AgdWithHelp() receives the finished
    // register together with the help number.
    static const TAgdRegister description = AgdWithHelp(12210, [] {
        TAgdRegister goods = TradeRegister(QStringLiteral(" Zboží"), QStringLiteral("ZBOZI"),
                                           QStringLiteral("TObvEditZbozi"), QStringLiteral("NAZEV"));
        Field picture = Text("OBRAZEK", "O&brázek:", 500);
        // The product and the category are stored as ids and picked from lookups that show NAZEV.
        // The category lookup reads a procedure ending in _READ, not _SELECT as the product one
        // does.
        goods.Fields = {Text("KOD", "&Kód:", 25, true),
                        Text("NAZEV", "&Název:", 65, true),
                        Text("POPIS", "&Popis:", 1000),
                        Number("CENA", "&Cena:", Field::Decimal, 99999999),
                        Number("DPH", "&DPH:", Field::Decimal, 100),
                        picture,
                        Lookup("ID_PRODUKTU", "P&rodukt:", "select * from P_OBV_PRODUKTY_SELECT(NULL)",
                               "NAZEV", "", "", true),
                        Number("POCET_UZIVATELU", "Počet &uživatelů:", Field::Integer, 99999),
                        Lookup("ID_KATEGORIE", "K&ategorie:", "select * from P_OBV_KATEGORIE_READ(NULL)",
                               "NAZEV", "", "", false)};
        // Index 2 is POPIS, counted from zero after KOD and NAZEV. A field inserted before it
        // would turn the wrong one into a memo, so the index must move along with the list.
        goods.Fields[2].FieldKind = Field::Memo;
        // NAZEV_PRODUKTU and NAZEV_KATEGORIE are not among the edited fields: the select procedure
        // has to supply these names beside the ids that the editor writes.
        goods.Columns = {Column("KOD", "Kód", 90),
                         Column("NAZEV", "Název", 220),
                         Column("NAZEV_PRODUKTU", "Produkt", 140),
                         Column("NAZEV_KATEGORIE", "Kategorie", 110),
                         WithFormat(Column("CENA", "Cena", 90), ",0.00"),
                         Column("DPH", "DPH", 60),
                         Column("POCET_UZIVATELU", "Počet uživatelů", 100)};
        goods.EditorSize = {560, 440};
        return goods;
    }());
    return description;
}

const TAgdRegister& ZpusobyDodani()
{
    static const TAgdRegister description = AgdWithHelp(12230, [] {
        // The order description reads P_OBV_ZPUSOBY_DODANI_SELECT by its full name for its lookup,
        // and this call derives the same name, so a rename has to be made in both places.
        TAgdRegister methods =
            TradeRegister(QStringLiteral(" Způsoby dodání"), QStringLiteral("ZPUSOBY_DODANI"),
                          QStringLiteral("TObvEditZpusobyDodani"), QStringLiteral("NAZEV"));
        methods.Fields = {Text("NAZEV", "&Název:", 100, true),
                          Number("POPLATEK", "&Poplatek:", Field::Decimal, 99999999),
                          Number("ZDARMA_NAD_CASTKU", "&Zdarma nad částku:", Field::Decimal, 99999999)};
        methods.Columns = {Column("NAZEV", "Název", 220), Column("POPLATEK", "Poplatek", 90),
                           Column("ZDARMA_NAD_CASTKU", "Zdarma nad částku", 130)};
        methods.EditorSize = {480, 240};
        return methods;
    }());
    return description;
}

const TAgdRegister& FormyUhrady()
{
    static const TAgdRegister description = AgdWithHelp(12240, [] {
        // The empty editor class goes with the absence of Fields below: this register describes a
        // list and no editor. The order's lookup of payment forms likewise names a grid class but
        // no edit class.
        TAgdRegister forms = TradeRegister(QStringLiteral(" Formy úhrady"), QStringLiteral("FORMY_UHRADY"),
                                           QString(), QStringLiteral("DRUH_PLATBY"));
        // The system's own ways of paying: the list deletes none.
        forms.DeleteProcedure.clear();
        forms.Columns = {Column("DRUH_PLATBY", "Druh platby", 160),   Column("PREDCISLI", "Předčíslí", 70),
                         Column("CISLO_UCTU", "Číslo účtu", 100),     Column("KOD_BANKY", "Kód banky", 70),
                         Column("KONST_SYMBOL", "Konst. symbol", 90), Column("POPIS", "Popis", 250)};
        return forms;
    }());
    return description;
}

const TAgdRegister& Uzivatele()
{
    static const TAgdRegister description = AgdWithHelp(12220, [] {
        TAgdRegister customers =
            TradeRegister(QStringLiteral(" Uživatelé"), QStringLiteral("UZIVATELE"),
                          QStringLiteral("TObvEditUzivatele"), QStringLiteral("JMENO_UZIVATELE"));
        // Keeps its place in the field list without being an ordinary input. TObvEditUzivatele
        // adds its own password box and writes a hash to HESLO only when something was typed
        // there.
        const Field password = Hidden("HESLO");
        Field type = Number("TYP_UZIVATELE", "&Typ uživatele:", Field::Integer, 99);
        // The last argument puts the field on the distributor page; the page loop further down
        // leaves such fields alone.
        Field commission = Number("PROVIZE", "&Provize:", Field::Decimal, 100, false, "&Distributor");
        Field code = Text("KOD_DISTRIBUTORA", "&Kód distributora:", 5, false, "&Distributor");
        // In the order the procedures take the columns, the fax after the bank.
        customers.Fields = {Text("JMENO_UZIVATELE", "&Uživatelské jméno:", 25, true),
                            password,
                            type,
                            Text("PRIJMENI", "&Příjmení:", 65),
                            Text("JMENO", "&Jméno:", 65),
                            Text("TITUL", "T&itul:", 10),
                            Text("ULICE", "U&lice:", 100),
                            Text("MESTO", "&Město:", 100),
                            Text("PSC", "PS&Č:", 10),
                            Text("E_MAIL", "&E-mail:", 100),
                            Text("TELEFON", "Tele&fon:", 25),
                            Text("ICO", "IČ&O:", 15),
                            Text("DIC", "&DIČ:", 15),
                            Text("NAZEV_FIRMY", "Ná&zev firmy:", 100),
                            Text("CISLO_UCTU", "Čí&slo účtu:", 25),
                            Text("PENEZNI_USTAV", "Peněž&ní ústav:", 100),
                            Text("FAX", "Fa&x:", 25),
                            Check("DISTRIBUTOR", "Distributor", "&Distributor"),
                            commission,
                            code};
        customers.Fields[0].Page = QStringLiteral("&Uživatel");
        customers.Columns = {Column("JMENO_UZIVATELE", "Uživatelské jméno", 130),
                             Column("PLNE_JMENO", "Jméno", 180),
                             Column("NAZEV_FIRMY", "Firma", 160),
                             Column("E_MAIL", "E-mail", 160),
                             Column("TELEFON", "Telefon", 100),
                             CheckColumn("DISTRIBUTOR", "Distributor", 80)};
        // Fields that named no page get the user page, while DISTRIBUTOR, PROVIZE and
        // KOD_DISTRIBUTORA keep theirs. The text, ampersand included, must equal what
        // TObvEditUzivatele passes to Page(), or the password box would not find its page.
        for (Field& field : customers.Fields)
            if (field.Page.isEmpty())
                field.Page = QStringLiteral("&Uživatel");
        customers.EditorSize = {760, 420};
        return customers;
    }());
    return description;
}

const TAgdRegister& Objednavky()
{
    static const TAgdRegister description = AgdWithHelp(12200, [] {
        TAgdRegister orders =
            TradeRegister(QStringLiteral(" Objednávky"), QStringLiteral("OBJEDNAVKY"),
                          QStringLiteral("TObvEditObjednavky"), QStringLiteral("PLNE_CISLO_DOKLADU"));
        // Written out because this select procedure takes four arguments, while the ones the
        // lookups in this file call take one. Only the id is bound here and the other three stay
        // NULL.
        orders.ReadSql = QStringLiteral("select * from P_OBV_OBJEDNAVKY_SELECT(:ID, NULL, NULL, NULL)");
        // Numbered in a book by its mask; the list shows a book's orders in a period.
        orders.Documents = true;
        // Book and period head the field list although the user doesn't see them, so the written
        // columns include the order's place in the numbering.
        const Field book = Hidden("ID_KNIHY");
        const Field period = Hidden("ID_OBDOBI");
        const Field state = Hidden("STAV_ZAZNAMU", 0);
        const Field confirmed = Hidden("SCHVALENO", 0);
        Field date = Date("DATUM", "D&atum:");
        // A new order starts with the current time as its date; PODPORA_DO below gets no such
        // preset and is left for the user.
        date.NewPreset = Field::Now;
        Field until = Date("PODPORA_DO", "Podpora &do:");
        // Shared by the check box ODLISNA_DOR_ADRESA and the five address fields, so they all land
        // on one page. A differing spelling in one of them would name another page.
        const char* address = "Dodací &adresa";
        orders.Fields = {
            book,
            period,
            Lookup("ID_UZIVATELE", "&Zákazník:", "select * from P_OBV_UZIVATELE_SELECT(NULL)",
                   "JMENO_UZIVATELE", "TObvGridUzivatele", "", true),
            Number("CISLO_DOKLADU", "Číslo &dokladu:", Field::Integer, 99999999),
            state,
            confirmed,
            Check("STORNOVANO", "Stornováno"),
            date,
            Lookup("ID_ZPUSOBU_DODANI", "Způsob do&dání:", "select * from P_OBV_ZPUSOBY_DODANI_SELECT(NULL)",
                   "NAZEV", "TObvGridZpusobyDodani", "TObvEditZpusobyDodani", true),
            Lookup("ID_FORMY_UHRADY", "&Forma úhrady:", "select * from P_OBV_FORMY_UHRADY_SELECT(NULL)",
                   "DRUH_PLATBY", "TObvGridFormyUhrady", "", true),
            Check("ODLISNA_DOR_ADRESA", "Odlišná dodací adresa", address),
            Text("JMENO", "&Jmeno:", 100, false, address),
            Text("ULICE", "&Ulice:", 100, false, address),
            Text("MESTO", "&Mesto:", 100, false, address),
            Text("PSC", "&PSC:", 10, false, address),
            Text("TELEFON", "&Telefon:", 25, false, address),
            Check("PODPORA", "Podpora"),
            until,
            Text("KOD_DISTRIBUTORA", "&Kód distributora:", 5)};
        // The document number first, as the user fills an order in.
        orders.StartField = QStringLiteral("CISLO_DOKLADU");
        // The list shows PLNE_CISLO_DOKLADU while the editor writes CISLO_DOKLADU; likewise the
        // names of the customer, delivery method and payment form stand where the fields hold ids.
        // The select procedure has to return these columns.
        orders.Columns = {
            Column("PLNE_CISLO_DOKLADU", "Číslo dokladu", 120),   Column("DATUM", "Datum", 90),
            Column("JMENO_UZIVATELE", "Zákazník", 120),           Column("PLNE_JMENO", "Jméno", 160),
            Column("NAZEV_ZPUSOBU_DODANI", "Způsob dodání", 130), Column("DRUH_PLATBY", "Forma úhrady", 110),
            CheckColumn("STORNOVANO", "Stornováno", 80)};
        orders.EditorSize = {900, 600};
        return orders;
    }());
    return description;
}

} // namespace ObvRegisters
