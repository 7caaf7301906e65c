/*
 * Streams a report procedure's rows to a callback, and translates between NULL IDs and the -1 that
 * stands for none.
 */
#include "ac_ReportsSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_SelectProc.h"

void ForEachReportsRow(QObject* owner, TacTransaction& transaction, const QString& procName,
                       const TacProcParams& params, const std::function<void(const TacSelectProc&)>& row)
{
    TacSelectProc reader(owner);
    reader.setObjectName(QStringLiteral("spRead"));
    reader.SetBufferChunks(1);
    reader.SetDatabase(transaction.DefaultDatabase());
    reader.SetTransaction(&transaction);
    reader.SetProcName(procName);
    for (const auto& [name, value] : params)
        reader.ParamByName(name).SetValue(value);
    // A transaction already running is joined, yet the commit below ends it as well.
    if (!transaction.InTransaction())
        transaction.StartTransaction();
    reader.Open();
    // An exception from the callback also skips the commit.
    for (; !reader.Eof(); reader.Next())
        row(reader);
    reader.Close();
    transaction.Commit();
}

int IdOrNone(const kis::data::Field& field)
{
    return field.IsNull() ? -1 : field.AsInteger();
}

kis::Variant NoneAsNull(int id)
{
    return id == -1 ? kis::Variant::Null() : kis::Variant(id);
}

bool ReadsAsAdministration(bool adminMode)
{
    // The null test comes first because the centre may not exist.
    return adminMode || (AppCentre && AppCentre->TestModul());
}
