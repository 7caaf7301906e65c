#include "agd_Register.h"

QString TAgdRegister::WriteStatement(const QString& procedure) const
{
    QStringList parameters{QStringLiteral(":ID")};
    for (const TAgdField& field : Fields)
        parameters << u':' + field.Name;
    return QStringLiteral("execute procedure %1(%2)").arg(procedure, parameters.join(QStringLiteral(", ")));
}
