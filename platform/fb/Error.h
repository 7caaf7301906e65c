#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Firebird {
class IStatus;
}

namespace kis::fb {

// Well-known engine error codes.
namespace gds {
constexpr std::intptr_t Arith = 335544321;    // arithmetic exception, numeric overflow, or string truncation
constexpr std::intptr_t Deadlock = 335544336; // deadlock (what a no-wait update conflict reports)
constexpr std::intptr_t LockConflict = 335544345;   // lock conflict on no wait transaction
constexpr std::intptr_t UpdateConflict = 335544451; // update conflicts with concurrent update
constexpr std::intptr_t ReadConflict = 335545096;   // read conflicts with concurrent update
constexpr std::intptr_t ForeignKey = 335544466;     // violation of FOREIGN KEY constraint
constexpr std::intptr_t NoPermission = 335544352;   // no permission for access
constexpr std::intptr_t UniqueKey = 335544665;      // violation of PRIMARY or UNIQUE KEY constraint
constexpr std::intptr_t Except = 335544517;         // exception N (a user exception)
constexpr std::intptr_t TransliterationFailed = 335544565;
constexpr std::intptr_t StringTruncation = 335544914;
constexpr std::intptr_t DsqlError = 335544569; // Dynamic SQL Error
constexpr std::intptr_t TableUnknown = 335544580;
constexpr std::intptr_t ShutdownInProgress = 335544528;
constexpr std::intptr_t NotNull = 335544347; // validation error for column
constexpr std::intptr_t CheckConstraint = 335544558;
constexpr std::intptr_t IoError = 335544344;     // I/O error during an operation on a file
constexpr std::intptr_t IoOpenError = 335544734; // error while trying to open a file
constexpr std::intptr_t LoginFailed = 335544472; // user name and password are not defined
constexpr std::intptr_t Cancelled = 335544794;   // operation was cancelled
} // namespace gds

// An error of the database engine or of this client layer.
// Engine errors carry the status vector's codes and arguments, SQLCODE and SQLSTATE; a user
// exception also its number and name as the status vector gives them.
class Error : public std::runtime_error
{
public:
    // An error raised by this layer itself (no engine codes).
    explicit Error(const QString& text);
    // Copies everything it needs from the status; the status may be reused afterwards.
    explicit Error(const Firebird::IStatus* status);

    const QString& Text() const { return m_text; }
    const std::vector<std::intptr_t>& GdsCodes() const { return m_codes; }
    // The string arguments of the status vector in order (constraint, table, exception names...).
    const QStringList& Arguments() const { return m_arguments; }
    std::intptr_t GdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    int SqlCode() const { return m_sqlCode; }
    const QString& SqlState() const { return m_sqlState; }
    bool HasCode(std::intptr_t code) const;
    bool IsEngineError() const { return !m_codes.empty(); }

    // A row-lock conflict: 335544345, or 335544336 together with 335544451 or 335545096; or a lock
    // waited for in vain (335544510).
    bool IsLockConflict() const;
    // The statement was stopped from outside before it ended (a cancel of its connection).
    bool IsCancelled() const { return HasCode(gds::Cancelled); }
    // The engine (or the server) found no database file of the name it was given.
    bool IsMissingDatabase() const;
    std::optional<int> ExceptionNumber() const { return m_exceptionNumber; }
    const QString& ExceptionName() const { return m_exceptionName; }
    // The user exception's own message (what follows its name in the status vector).
    const QString& ExceptionMessage() const { return m_exceptionMessage; }

private:
    QString m_text;
    std::vector<std::intptr_t> m_codes;
    QStringList m_arguments;
    int m_sqlCode = 0;
    QString m_sqlState;
    std::optional<int> m_exceptionNumber;
    std::optional<int> m_osError; // errno the engine passed on
    QString m_osErrorText;        // the system's error as a server passed it on
    QString m_exceptionName;
    QString m_exceptionMessage;
};

} // namespace kis::fb
