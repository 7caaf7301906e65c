/*
 * Stores telephone calls through database insert procedures. The base class builds one EXECUTE
 * PROCEDURE statement from a procedure name and its input names, and the derived classes fill it
 * by position for each call and then execute it. The positions follow the input list in each
 * constructor, so that list and the Set calls must change together. A call that the database
 * reports as stored already comes back as false, and other database errors reach the caller as
 * exceptions.
 */
#include "tel_u_callwriter.h"

#include "telefony/core/tel_u_callconvert.h"

#include "fb/Error.h"

#include <QDateTime>

namespace telefony {

namespace {

kis::Variant TextOrNull(QStringView text)
{
    return text.isEmpty() ? kis::Variant::Null() : kis::Variant(text.toString());
}

// Keeps a missing amount apart from an amount of zero: the first is stored as NULL, the second as
// 0.
kis::Variant AmountOrNull(const std::optional<kis::Currency>& amount)
{
    return amount ? kis::Variant(*amount) : kis::Variant::Null();
}

// For the procedure P with the inputs A and B the text is "EXECUTE PROCEDURE P(:A, :B)".
QString ProcedureCall(const char* procedure, std::initializer_list<const char*> inputs)
{
    QStringList names;
    for (const char* input : inputs)
        names << QLatin1Char(':') + QLatin1String(input);
    return QStringLiteral("EXECUTE PROCEDURE %1(%2)")
        .arg(QLatin1String(procedure), names.join(QStringLiteral(", ")));
}

} // namespace

bool IsCallStoredAlready(const std::exception& error)
{
    const auto* database = dynamic_cast<const kis::fb::Error*>(&error);
    return database && database->ExceptionName() == QLatin1String(CallStoredAlreadyException);
}

kis::Variant CallTimeParam(TTelDateTime dateTime)
{
    static const QDate Epoch(1899, 12, 30);
    // Rounds down for times before the epoch too, so the time of day is never negative: -1 ms
    // gives day -1 and the last millisecond of 29 December 1899. Plain division would give day 0
    // and a time of -1 ms.
    const TTelDateTime days = dateTime >= 0 ? dateTime / MsPerDay : -((-dateTime + MsPerDay - 1) / MsPerDay);
    return QDateTime(Epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(dateTime - days * MsPerDay)),
                     Qt::UTC);
}

TTelCallWriter::TTelCallWriter(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                               const char* procedure, std::initializer_list<const char*> inputs)
    : m_statement(database, transaction, ProcedureCall(procedure, inputs))
{}

bool TTelCallWriter::Execute()
{
    try {
        m_statement.Execute();
        return true;
    } catch (const kis::fb::Error& error) {
        if (IsCallStoredAlready(error))
            return false;
        throw;
    }
}

TTelStatementCallWriter::TTelStatementCallWriter(kis::fb::Attachment& database,
                                                 kis::fb::Transaction& transaction)
    : TTelCallWriter(database, transaction, "P_TEL_HOVORY_INSERT",
                     {"AID", "AID_VYUCTOVANI", "AID_TYPU_HOVORU", "ADATUM_CAS", "ADELKA", "ACIL", "ACENA",
                      "AVYUCTOVANA_CENA", "AVOLANO_Z_CISLA", "AVOLANO_NA_CISLO", "AVOLANO_ZE_ZEME",
                      "AVOLANO_DO_ZEME", "AID_CISLA_Z", "AID_CISLA_NA", "AID_SMERU_HOVORU", "APREFIX"})
{}

bool TTelStatementCallWriter::Store(const TCall& call, int statementId, const QString& sourceNumber)
{
    const kis::Variant null = kis::Variant::Null();
    // Sets all sixteen positions for every call, the NULL ones included, because the statement is
    // reused and a skipped position could keep the previous call's value.
    Set(0, null);
    Set(1, statementId);
    Set(2, idTypeFromString(call.CallType));
    Set(3, CallTimeParam(call.DateTime));
    Set(4, call.Length);
    Set(5, TextOrNull(call.Target));
    Set(6, call.Price);
    Set(7, call.Charge);
    // A non-empty argument wins even over a number the call carries; when both are empty, NULL is
    // stored.
    Set(8, TextOrNull(sourceNumber.isEmpty() ? call.SourceNumber.View() : QStringView(sourceNumber)));
    Set(9, TextOrNull(call.DestNumber.View()));
    Set(10, null);
    Set(11, null);
    Set(12, null);
    Set(13, null);
    Set(14, call.Direction);
    Set(15, TextOrNull(call.Prefix));
    return Execute();
}

TTelPbxCallWriter::TTelPbxCallWriter(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                     int pbxId)
    : TTelCallWriter(database, transaction, "P_TEL_HOVORY_INSERT_PBX",
                     {"AID", "AID_USTREDNY", "AID_TYPU_HOVORU", "ADATUM_CAS", "ADELKA", "AVOLANO_Z_CISLA",
                      "AVOLANO_NA_CISLO", "AID_SMERU_HOVORU", "APOBOCKA", "APOBOCKA_NA", "ALINKA",
                      "AUSTREDNA_TARIFIKACNI_IMPULSY", "APREFIX", "ACENA", "AVYUCTOVANA_CENA", "ACIL"}),
      m_pbxId(pbxId)
{}

bool TTelPbxCallWriter::Store(const TTelPbxCallValues& call)
{
    // The order differs from the statement writer's: position 5 is the calling number here and the
    // target there.
    Set(0, kis::Variant::Null());
    Set(1, m_pbxId);
    Set(2, call.CallTypeId);
    Set(3, CallTimeParam(call.DateTime));
    Set(4, call.Length);
    Set(5, TextOrNull(call.SourceNumber));
    Set(6, TextOrNull(call.DestNumber));
    Set(7, call.Direction);
    Set(8, TextOrNull(call.Branch));
    Set(9, TextOrNull(call.BranchTo));
    Set(10, TextOrNull(call.Line));
    Set(11, call.Impulses);
    Set(12, TextOrNull(call.Prefix));
    Set(13, AmountOrNull(call.Price));
    Set(14, AmountOrNull(call.Charge));
    Set(15, TextOrNull(call.Target));
    return Execute();
}

} // namespace telefony
