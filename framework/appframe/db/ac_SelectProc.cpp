/*
 * Opens a stored procedure as a data set: the names of its inputs come from the system catalogue,
 * a SELECT with one named parameter for each is built from them, and the values come from
 * Params(). InternalOpen builds the statement anew on each open, while Prepare keeps the text in
 * m_generatedSql until UnPrepare clears it. The parameter list is described from the prepared
 * statement only while it is empty, so values set before an open are kept. The procedure's name
 * and the whole list can be changed only while the data set is closed.
 */
#include "ac_SelectProc.h"

#include "fb/SqlText.h"

#include "ac_DBComponents.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/DataError.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace data = kis::data;
namespace fb = kis::fb;
using kis::Variant;

namespace {

// The parameter type for an input of the engine's description.
data::FieldType ParamTypeOf(const fb::ColumnInfo& info)
{
    using namespace fb::sqltype;
    const int scale = info.Scale;
    switch (info.SqlType) {
    case Varying: // measured in characters: the connection's UTF-8 takes up to four bytes a character
        return data::TextSize(info) < 1024 ? data::FieldType::String : data::FieldType::Blob;
    case Text:
        return data::FieldType::String;
    case Double:
    case Float:
    case DFloat:
        return data::FieldType::Float;
    // The engine gives decimals as a negative scale: 0 is a whole number, -2 becomes Currency, and
    // -6 has too many decimals for it and becomes Float.
    case Long:
        return scale == 0    ? data::FieldType::Integer
               : scale >= -4 ? data::FieldType::Currency
                             : data::FieldType::Float;
    // A decimal kept in 16 bits has at most four digits, so its scale does not go below -4 and
    // needs no Float case.
    case Short:
        return scale == 0 ? data::FieldType::SmallInt : data::FieldType::Currency;
    case Int64:
        return scale == 0    ? data::FieldType::LargeInt
               : scale >= -4 ? data::FieldType::Currency
                             : data::FieldType::Float;
    case Timestamp:
        return data::FieldType::DateTime;
    case Time:
        return data::FieldType::Time;
    case Date:
        return data::FieldType::Date;
    case Boolean:
        return data::FieldType::Boolean;
    default:
        return data::FieldType::Blob;
    }
}

// A value converted as the parameter's type asks.
Variant Coerce(const data::Param& param)
{
    const Variant& value = param.Value();
    switch (param.DataType()) {
    case data::FieldType::String:
    case data::FieldType::Memo:
    case data::FieldType::Blob:
        // Bytes pass unchanged, so that binary content is not turned into text; other values are
        // sent as text.
        return value.Type() == kis::VariantType::Bytes ? value : Variant(value.AsString());
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::LargeInt:
    case data::FieldType::Boolean:
        return static_cast<long long>(value.AsInt64());
    case data::FieldType::Float:
        return value.AsDouble();
    case data::FieldType::Currency:
        return value.AsCurrency();
    case data::FieldType::Date:
        return value.AsDate();
    case data::FieldType::Time:
        return value.AsTime();
    case data::FieldType::DateTime:
        return value.AsDateTime();
    // ParamTypeOf gives no type that ends here; only a parameter whose type was set in another way
    // does.
    default:
        throw data::DataError(QStringLiteral("Parametr \"%1\" má nepodporovaný typ.").arg(param.Name()));
    }
}

} // namespace

TacSelectProc::TacSelectProc(QObject* owner) : SqlDataSet(owner)
{
    m_logger = FindLogger(owner);
}

TacSelectProc::~TacSelectProc()
{
    try {
        Close();
    } catch (...) {
    }
}

void TacSelectProc::RequireClosed() const
{
    if (Active())
        throw data::DataError(QStringLiteral("Datová sada \"%1\" je otevřená.").arg(objectName()));
}

void TacSelectProc::SetProcName(const QString& name)
{
    RequireClosed();
    // Setting the same name again keeps the parameters and their values.
    if (name == m_procName)
        return;
    const QString oldName = m_procName;
    // A copy, because the list itself is cleared below and has to come back when the new name
    // fails.
    const data::ParamList oldParams = Params();
    m_procName = name;
    UnPrepare();
    Params().Clear();
    // Without a name or a database the preparation waits; otherwise it is done at once, so that
    // the new procedure's parameters can be set.
    if (name.isEmpty() || !Database())
        return;
    try {
        Prepare();
    } catch (...) {
        // A name that cannot be prepared changes nothing; the old statement is prepared again
        // when needed.
        UnPrepare();
        m_procName = oldName;
        Params() = oldParams;
        throw;
    }
}

void TacSelectProc::SetFiltered(bool filtered)
{
    if (filtered == Filtered())
        return;
    // The filter is part of the statement's text, so an open data set must be opened again for the
    // change to show.
    const bool reopen = Active();
    if (reopen)
        Close();
    SqlDataSet::SetFiltered(filtered);
    if (reopen)
        Open();
}

void TacSelectProc::GenerateSQL()
{
    if (!Database() || !Database()->IsConnected())
        throw data::DataError(
            QStringLiteral("Datová sada \"%1\" nemá připojenou databázi.").arg(objectName()));
    auto* database = dynamic_cast<TacDatabase*>(Database());
    fb::Transaction local(Database(), {QStringLiteral("read"), QStringLiteral("read_committed"),
                                       QStringLiteral("rec_version"), QStringLiteral("nowait")});
    fb::Transaction& catalogueTransaction = database ? database->InternalTransaction() : local;
    // Only a transaction started here is committed here; one that was already running is left
    // running.
    const bool started = !catalogueTransaction.IsActive();
    if (started)
        catalogueTransaction.Start();
    QStringList inputs;
    try {
        // The name is a bound value; procedures of packages are not meant.
        fb::Statement catalogue(
            *Database(), catalogueTransaction,
            QStringLiteral("SELECT RDB$PARAMETER_NAME,  RDB$PARAMETER_TYPE FROM RDB$PROCEDURE_PARAMETERS "
                           "WHERE RDB$PROCEDURE_NAME = :PROCEDURE_NAME AND RDB$PACKAGE_NAME IS NULL "
                           "ORDER BY RDB$PARAMETER_NUMBER"));
        catalogue.SetParam(0, m_procName);
        catalogue.Execute();
        // Type 0 marks an input, other rows are outputs. The catalogue pads names with spaces,
        // hence the trimming.
        while (catalogue.Fetch())
            if (catalogue.Value(1).AsInt() == 0)
                inputs << u':' + kis::fb::QuoteIdentifier(catalogue.Value(0).AsString().trimmed());
        catalogue.Close();
    } catch (...) {
        // Ends the transaction on a failure too; nothing was written in it, so a commit does no
        // harm to data.
        if (started)
            catalogueTransaction.Commit();
        throw;
    }
    if (started)
        catalogueTransaction.Commit();
    QString sql = QStringLiteral("SELECT * FROM ") + kis::fb::QuoteIdentifier(m_procName);
    // Procedure P with inputs A and B gives SELECT * FROM P(:A, :B), apart from the quoting;
    // without inputs the parentheses are left out.
    if (!inputs.isEmpty())
        sql += u'(' + inputs.join(QLatin1String(", ")) + u')';
    // The filter goes in as it stands, so it must be a valid SQL condition without the word WHERE.
    if (Filtered() && !m_filter.isEmpty())
        sql += QStringLiteral("\r\n WHERE ") + m_filter;
    m_generatedSql = sql;
}

void TacSelectProc::CreateParamDesc()
{
    const fb::Statement* statement = SelectStatement();
    if (!statement)
        return;
    // Created in the statement's order, on which SetStatementParams relies when it fills them by
    // position.
    for (int i = 0; i < statement->ParamCount(); ++i)
        Params().CreateParam(statement->ParamNames()[i].trimmed(), ParamTypeOf(statement->ParamInfo(i)));
}

void TacSelectProc::Prepare()
{
    if (m_prepared)
        return;
    try {
        if (m_generatedSql.isEmpty())
            GenerateSQL();
        SqlDataSet::Prepare();
        if (Params().IsEmpty())
            CreateParamDesc();
    } catch (...) {
        // m_prepared is still false here, so the next call tries again.
        SqlDataSet::Unprepare();
        throw;
    }
    m_prepared = true;
}

void TacSelectProc::UnPrepare()
{
    SqlDataSet::Unprepare();
    m_generatedSql.clear();
    m_prepared = false;
}

data::Param& TacSelectProc::ParamByName(const QString& name)
{
    if (!m_prepared && Params().IsEmpty())
        Prepare();
    return Params().ParamByName(name);
}

void TacSelectProc::CopyParams(data::ParamList& target)
{
    // A data set that was not prepared is prepared only for the copy and then released again.
    const bool temporary = !m_prepared && Params().IsEmpty();
    if (temporary)
        Prepare();
    target = Params();
    if (temporary)
        UnPrepare();
}

void TacSelectProc::SetParamsList(const data::ParamList& params)
{
    RequireClosed();
    const bool wasPrepared = m_prepared;
    if (wasPrepared)
        UnPrepare();
    Params() = params;
    if (wasPrepared)
        Prepare();
}

const QStringList& TacSelectProc::GetStoredProcedureNames()
{
    // The list is a member returned by reference: each call empties and refills it, and without a
    // connection it stays empty.
    m_procedureNames.clear();
    if (!Database() || !Database()->IsConnected())
        return m_procedureNames;
    auto* database = dynamic_cast<TacDatabase*>(Database());
    fb::Transaction local(
        Database(), {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("nowait")});
    fb::Transaction& transaction = database ? database->InternalTransaction() : local;
    const bool started = !transaction.IsActive();
    if (started)
        transaction.Start();
    fb::Statement names(*Database(), transaction,
                        QStringLiteral("Select RDB$PROCEDURE_NAME from RDB$PROCEDURES"));
    names.Execute();
    while (names.Fetch())
        m_procedureNames << names.Value(0).AsString().trimmed();
    names.Close();
    if (started)
        transaction.Commit();
    return m_procedureNames;
}

void TacSelectProc::Disconnect()
{
    Close();
    UnPrepare();
}

void TacSelectProc::SetStatementParams(fb::Statement& statement)
{
    // Counts only the inputs, so a parameter of another kind in the list does not shift the values
    // after it.
    int position = 0;
    for (const auto& param : Params()) {
        if (param->GetParamType() != data::ParamType::Input)
            continue;
        // A parameter never given a value is an error, while one set to null is sent as null. The
        // test stands before the one on the position, so it also catches inputs beyond the
        // statement's last.
        if (!param->IsAssigned())
            throw data::DataError(
                QStringLiteral("Parametr \"%1\" nemá nastavenou hodnotu.").arg(param->Name()));
        if (position >= statement.ParamCount())
            break;
        statement.SetParam(position++, param->IsNull() ? Variant::Null() : Coerce(*param));
    }
}

void TacSelectProc::InternalOpen()
{
    if (m_procName.isEmpty())
        throw data::DataError(
            QStringLiteral("Datová sada \"%1\" nemá jméno uložené procedury.").arg(objectName()));
    // The connection comes first because GenerateSQL throws without one. The catalogue is read on
    // each open, so inputs changed in the database reach the statement.
    ActivateConnection();
    SqlDataSet::Unprepare();
    GenerateSQL();
    SqlDataSet::Prepare();
    if (Params().IsEmpty())
        CreateParamDesc();
    m_prepared = true;
    // Values are bound after the list exists and before the cursor opens, which runs the procedure
    // with them.
    SetStatementParams(PreparedStatement());
    // Handed to the log before the cursor opens, so that a call that fails there is logged too.
    WriteDBLog(m_logger, true, [&] {
        return QStringLiteral("%1.ExecSQL [ %2 ]")
            .arg(GetComponentName(this), GetExpandedSQL(RemoveQuotes(m_generatedSql), Params(), false));
    });
    OpenCursor();
}

void TacSelectProc::InternalRefresh()
{
    // Records of a procedure carry no record key: a refresh starts again at the first record.
    Reopen();
}
