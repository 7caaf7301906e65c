#pragma once

#include "DbSession.h"

#include "fb/UpdateArchive.h"

#include <functional>
#include <vector>

namespace kis::test {

// How a try reaches a database as a user with a role: embedded as here, or over a server with
// logins and passwords. The users SYSDBA (no role), NOVAK and SVOBODA (role USERS) must exist and be
// members of USERS in both databases; NOVAK and SVOBODA are known persons of the company database.
using TConnect =
    std::function<fb::ConnectionParams(fb::DatabaseKind kind, const QString& user, const QString& role)>;

// A record of the agendas with a document and a notation its owner attached to it.
struct TAttachedRecord
{
    QString Kind;      // what the record is ("work record", "trip", ...)
    QString Table;     // its table, as the notation page names it
    int Reference = 0; // its reference identity
    int Document = 0;
    int Notation = 0;
};

// What one user (NOVAK) keeps and another (SVOBODA) must not reach: its keys, and its state as text.
struct TOwnersData
{
    int Contact = 0;          // Novák's private contact
    int ContactSubject = 0;   // its subject
    int ContactReference = 0; // its reference identity
    int ContactAddress = 0;
    int ContactPhone = 0;  // its phone assignment
    int NovakOwnPhone = 0; // a number of his own phone book
    int Document = 0;      // a document of the contact
    int Notation = 0;      // a notation of the contact
    int NovakPerson = 0;   // the person of the user NOVAK
    int IdlePerson = 0;    // the person of a user who has created nothing (KOVAR)
    int HiddenUnit = 0;    // a unit only Novák sees
    int ReadOnlyUnit = 0;  // a unit every user sees and only Novák changes
    int ReadOnlyUnitReference = 0;
    int Group = 0; // a unit group holding the hidden unit
    int Book = 0;
    int Period = 0;
    int NovakFolder = 0;   // a report folder only Novák uses
    int NovakReport = 0;   // a report in it
    int SvobodaFolder = 0; // a folder Svoboda writes to
    int SvobodaReport = 0; // his report in it
    int SystemReport = 0;
    int SystemFolder = 0;   // the root folder "Telefony" holding telephony's system reports
    int ReadOnlyReport = 0; // a report in a folder Svoboda only reads
    int NovakCall = 0;      // a call of Novák's
    int Pbx = 0;            // an exchange keeping its calls in a database of its own
    int Payment = 0;
    int SvobodaPerson = 0;
    int SvobodaCall = 0; // a call of Svoboda's own
    // Novák's statement holding his call, his call from the exchange, his payer (paying no one yet)
    // and his billing parameters.
    int NovakStatement = 0;
    int NovakPbxCall = 0;
    int NovakPayer = 0;
    int NovakBilling = 0;
    int SvobodaSubject = 0;
    int AdminFolder = 0; // an administrator's empty report folder at the root
    // The agendas: Novák's records of every kind and Svoboda's own work record.
    int NovakRecord = 0;
    int SvobodaRecord = 0;
    int NovakForm = 0;        // a continuous work-report form
    int NovakMonthlyForm = 0; // a monthly one
    int NovakBonus = 0;
    int NovakActivity = 0;     // a timed activity
    int NovakSemiFinished = 0; // a semi-finished record
    int Vehicle = 0;
    int NovakTrip = 0;
    int Machine = 0;
    int NovakMachineEntry = 0;
    // Novák's own documents and notations on each of his records.
    std::vector<TAttachedRecord> NovakAttachments;
    int SvobodaRecordReference = 0;
    int SvobodaHiddenRecordReference = 0; // Svoboda's work record on the unit hidden from him
    int SvobodaApprovedRecord = 0;        // his work record a manager approved
    int SvobodaMonthlyForm = 0;           // his monthly form whose first working day (Day) is approved
    int NovakFavourite = 0;
    int SvobodaHiddenFavourite = 0; // Svoboda's favourite activity on the unit hidden from him
    int SvobodaHiddenTrip = 0;      // his trip on that unit
};

// One try of SVOBODA on NOVAK's data: what it does and what the database must answer: the name of
// the exception that refuses it, "no permission" for a missing grant, or "nothing" for a read that
// finds none of the owner's data.
struct TTry
{
    QString Row; // the item of the list of what ordinary users must not do
    fb::DatabaseKind Kind;
    std::function<QString(DbSession& svoboda, const TOwnersData& data)> Do; // "found"/"done" or "nothing"
    QString Expected;
};

// What tries answer.
inline const QString Done = QStringLiteral("done");
inline const QString Found = QStringLiteral("found");
inline const QString Nothing = QStringLiteral("nothing");
inline const QString NoRight = QStringLiteral("E_SYS$NO_RIGHT");
inline QString Seen(bool found)
{
    return found ? Found : Nothing;
}

// Stores the owner's data (as NOVAK and SYSDBA) and answers its keys.
TOwnersData PrepareOwnersData(const TConnect& connect);
// Every try of the table.
std::vector<TTry> OrdinaryUserTries();
// The agendas' part: their data (as SYSDBA), their tries and the facts of their data.
void PrepareAgendaData(DbSession& sysdba, TOwnersData& data);
// Novák's documents and notations on his own agenda records, written as Novák.
void AttachToOwnRecords(DbSession& novak, TOwnersData& data);
std::vector<TTry> AgendaTries();
QString AgendaDataSnapshot(DbSession& sysdba);
// What a try came to: its result, or the refusal's exception name ("no permission" for a missing
// grant).
QString Outcome(const TTry& attempt, DbSession& svoboda, const TOwnersData& data);
// The owner's data as SYSDBA reads it, one line a fact: equal before and after the tries.
QString OwnersDataSnapshot(const TConnect& connect, const TOwnersData& data);

} // namespace kis::test
