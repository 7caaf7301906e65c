#include "puj_RegisterDescriptions.h"

#include "agenda/agd_Fields.h"

namespace PujRegisters {

namespace {

// A register of names: its procedures are <procedures>_R, _I, _U and _D.
TAgdRegister NameRegister(const QString& listCaption, const QString& table, const QString& procedures,
                          const QString& editClass)
{
    TAgdRegister description;
    description.ListCaption = listCaption;
    description.EditCaption = listCaption;
    description.SecurityTag = QStringLiteral("PUJCOVNA.PUJCOVNA");
    description.Table = table;
    description.Generator = QStringLiteral("G_") + table;
    description.ListProcedure = procedures + QStringLiteral("_R");
    description.ReadSql = QStringLiteral("select * from %1_R(:ID)").arg(procedures);
    description.InsertProcedure = procedures + QStringLiteral("_I");
    description.UpdateProcedure = procedures + QStringLiteral("_U");
    description.DeleteProcedure = procedures + QStringLiteral("_D");
    description.EditClass = editClass;
    description.IdentificationField = QStringLiteral("NAZEV");
    TAgdField name;
    name.Name = QStringLiteral("NAZEV");
    name.Caption = QStringLiteral("&Název:");
    name.Required = true;
    name.MaxLength = 50;
    description.Fields.push_back(name);
    description.Columns = {AgdFields::Column("NAZEV", "Název", 300)};
    description.Sorting = {QStringLiteral("NAZEV")};
    description.EditorSize = {480, 220};
    return description;
}

} // namespace

const TAgdRegister& Pujcovny()
{
    static const TAgdRegister description = [] {
        TAgdRegister outlets =
            NameRegister(QStringLiteral(" Půjčovny"), QStringLiteral("PUJ_PUJCOVNY"),
                         QStringLiteral("P_PUJ_PUJCOVNY"), QStringLiteral("TPujEditPujcovny"));
        TAgdField founded;
        founded.Name = QStringLiteral("DATUM_ZALOZENI");
        founded.Caption = QStringLiteral("&Datum založení:");
        founded.FieldKind = TAgdField::Date;
        founded.NewPreset = TAgdField::Now;
        outlets.Fields.push_back(founded);
        outlets.Columns.push_back(AgdFields::Column("DATUM_ZALOZENI", "Datum založení", 120));
        return outlets;
    }();
    return description;
}

const TAgdRegister& SkupinyPredmetu()
{
    static const TAgdRegister description =
        NameRegister(QStringLiteral(" Skupiny předmětů"), QStringLiteral("PUJ_SKUPINY_PREDMETU"),
                     QStringLiteral("PUJ_SKUPINY_PREDMETU"), QStringLiteral("TPujEditSkupinyPredmetu"));
    return description;
}

const TAgdRegister& DruhyPrijmu()
{
    static const TAgdRegister description = [] {
        TAgdRegister kinds =
            NameRegister(QStringLiteral("  Druhy příjmů do půjčoven"), QStringLiteral("PUJ_DRUHY_PRIJMU"),
                         QStringLiteral("PUJ_DRUHY_PRIJMU"), QStringLiteral("TPujEditDruhyPrijmuDoPujcoven"));
        kinds.EditCaption = QStringLiteral(" Druhy příjmů do půjčoven");
        return kinds;
    }();
    return description;
}

} // namespace PujRegisters
