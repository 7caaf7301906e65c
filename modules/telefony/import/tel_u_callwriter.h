#pragma once

#include "telefony/core/tel_u_call.h"

#include "core/Variant.h"
#include "fb/Statement.h"

#include <optional>

namespace telefony {

// The database exception that tells a call is stored already.
inline constexpr char CallStoredAlreadyException[] = "E_TEL_HOVORY_INS_ALREADY_EXIST";

// True for the database error that reports a call stored already: recognised by the exception's
// name in the engine's status, whatever the number of the exception in this database.
bool IsCallStoredAlready(const std::exception& error);

// A call's start as a time-stamp parameter, exactly as read (no time zone shifts it).
kis::Variant CallTimeParam(TTelDateTime dateTime);

// An insert procedure prepared once per import; its parameters are set by position.
class TTelCallWriter
{
public:
    TTelCallWriter(const TTelCallWriter&) = delete;
    TTelCallWriter& operator=(const TTelCallWriter&) = delete;

protected:
    TTelCallWriter(kis::fb::Attachment& database, kis::fb::Transaction& transaction, const char* procedure,
                   std::initializer_list<const char*> inputs);
    ~TTelCallWriter() = default;

    void Set(int index, const kis::Variant& value) { m_statement.SetParam(index, value); }
    // False when the procedure reports the call stored already; every other error passes on.
    bool Execute();

private:
    kis::fb::Statement m_statement;
};

// Calls of an operator statement through P_TEL_HOVORY_INSERT.
class TTelStatementCallWriter : public TTelCallWriter
{
public:
    TTelStatementCallWriter(kis::fb::Attachment& database, kis::fb::Transaction& transaction);

    // `sourceNumber` replaces the call's calling number when the statement gives none.
    bool Store(const TCall& call, int statementId, const QString& sourceNumber);
};

// What a PBX call is stored with.
struct TTelPbxCallValues
{
    TTelDateTime DateTime = 0;
    double Length = 0;
    int CallTypeId = 3;
    int Direction = 0;
    QString SourceNumber;
    QString DestNumber;
    QString Branch;   // APOBOCKA: the branch that called
    QString BranchTo; // APOBOCKA_NA: the branch that was called
    QString Line;
    QString Prefix;
    QString Target;
    int Impulses = 0;
    std::optional<kis::Currency> Price;
    std::optional<kis::Currency> Charge;
};

// Calls of a PBX through P_TEL_HOVORY_INSERT_PBX.
class TTelPbxCallWriter : public TTelCallWriter
{
public:
    TTelPbxCallWriter(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId);

    bool Store(const TTelPbxCallValues& call);

private:
    int m_pbxId;
};

} // namespace telefony
