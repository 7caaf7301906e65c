/*
 * Builds the descriptions from which the rental grids and editors are made. NameRegister fills in
 * what the three registers share: a table, four procedures and the one required name field. The
 * public functions then add what differs, wrap the result with a help number and keep it in a
 * local static. It is thus built on the first call, and later calls return the same object.
 */
#include "puj_RegisterDescriptions.h"

#include "agenda/agd_Fields.h"

namespace PujRegisters {

namespace {

// A register of names: its procedures are <procedures>_R, _I, _U and _D.
TAgdRegister NameRegister(const QString& listCaption, const QString& table, const QString& procedures,
                          const QString& editClass)
{
    // Two names are derived from the arguments: table PUJ_DRUHY_PRIJMU gives G_PUJ_DRUHY_PRIJMU,
    // and procedures PUJ_DRUHY_PRIJMU gives PUJ_DRUHY_PRIJMU_R for reading.
    TAgdRegister description =
        AgdRegister(listCaption, table, QStringLiteral("G_") + table, procedures,
                    {QStringLiteral("_R"), QStringLiteral("_I"), QStringLiteral("_U"), QStringLiteral("_D")},
                    editClass, QStringLiteral("NAZEV"), QStringLiteral("PUJCOVNA.PUJCOVNA"));
    TAgdField name;
    name.Name = QStringLiteral("NAZEV");
    name.Caption = QStringLiteral("&Název:");
    name.Required = true;
    name.MaxLength = 50;
    description.Fields.push_back(name);
    description.Columns = {AgdFields::Column("NAZEV", "Název", 300)};
    description.EditorSize = {480, 220};
    return description;
}

} // namespace

const TAgdRegister& Pujcovny()
{
    // The procedure base is passed apart from the table name because here it has a leading "P_",
    // which the other two registers do not have.
    static const TAgdRegister description = AgdWithHelp(12300, [] {
        TAgdRegister outlets =
            NameRegister(QStringLiteral(" Půjčovny"), QStringLiteral("PUJ_PUJCOVNY"),
                         QStringLiteral("P_PUJ_PUJCOVNY"), QStringLiteral("TPujEditPujcovny"));
        TAgdField founded;
        founded.Name = QStringLiteral("DATUM_ZALOZENI");
        founded.Caption = QStringLiteral("&Datum založení:");
        // The moment a new outlet is founded, as the database keeps it.
        founded.FieldKind = TAgdField::Moment;
        // A new row starts with the current moment in this field.
        founded.NewPreset = TAgdField::Now;
        outlets.Fields.push_back(founded);
        outlets.Columns.push_back(AgdFields::Column("DATUM_ZALOZENI", "Datum založení", 120));
        return outlets;
    }());
    return description;
}

const TAgdRegister& SkupinyPredmetu()
{
    static const TAgdRegister description = AgdWithHelp(
        12310,
        NameRegister(QStringLiteral(" Skupiny předmětů"), QStringLiteral("PUJ_SKUPINY_PREDMETU"),
                     QStringLiteral("PUJ_SKUPINY_PREDMETU"), QStringLiteral("TPujEditSkupinyPredmetu")));
    return description;
}

const TAgdRegister& DruhyPrijmu()
{
    static const TAgdRegister description = AgdWithHelp(12320, [] {
        TAgdRegister kinds =
            NameRegister(QStringLiteral("  Druhy příjmů do půjčoven"), QStringLiteral("PUJ_DRUHY_PRIJMU"),
                         QStringLiteral("PUJ_DRUHY_PRIJMU"), QStringLiteral("TPujEditDruhyPrijmuDoPujcoven"));
        // The list caption starts with two blanks and the editor's with one, so the editor needs a
        // caption of its own.
        kinds.EditCaption = QStringLiteral(" Druhy příjmů do půjčoven");
        return kinds;
    }());
    return description;
}

} // namespace PujRegisters
