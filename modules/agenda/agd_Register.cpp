/*
 * Builds register descriptions and the SQL that writes their records. AgdRegister fills in the
 * values simple registers share, a caller then adds fields, columns and whatever differs, and
 * WriteStatement later turns the fields into a procedure call.
 */
#include "agd_Register.h"

QString TAgdRegister::WriteStatement(const QString& procedure) const
{
    // The key comes first and the fields follow in their order in Fields, hidden ones included, so
    // that order must match the procedure's parameters. Fields DATUM and POZNAMKA with procedure P
    // give "execute procedure P(:ID, :DATUM, :POZNAMKA)".
    QStringList parameters{QStringLiteral(":ID")};
    for (const TAgdField& field : Fields)
        parameters << u':' + field.Name;
    return QStringLiteral("execute procedure %1(%2)").arg(procedure, parameters.join(QStringLiteral(", ")));
}

TAgdRegister AgdRegister(const QString& caption, const QString& table, const QString& generator,
                         const QString& procedures, const QStringList& suffixes, const QString& editClass,
                         const QString& identification, const QString& tag)
{
    TAgdRegister description;
    description.ListCaption = caption;
    description.EditCaption = caption;
    description.SecurityTag = tag;
    description.Table = table;
    description.Generator = generator;
    // The suffixes are taken by position: read, insert, update, delete. A missing one counts as
    // empty and leaves the bare prefix as the procedure's name.
    description.ListProcedure = procedures + suffixes.value(0);
    // Fits a read procedure whose only parameter is the key; a register whose list procedure takes
    // more has to replace ReadSql afterwards.
    description.ReadSql = QStringLiteral("select * from %1(:ID)").arg(description.ListProcedure);
    description.InsertProcedure = procedures + suffixes.value(1);
    description.UpdateProcedure = procedures + suffixes.value(2);
    description.DeleteProcedure = procedures + suffixes.value(3);
    description.EditClass = editClass;
    description.IdentificationField = identification;
    description.Sorting = {identification};
    return description;
}

// Takes the description by value and gives it back, so it can wrap the call that builds a
// register.
TAgdRegister AgdWithHelp(int helpContext, TAgdRegister description)
{
    description.HelpContext = helpContext;
    return description;
}
