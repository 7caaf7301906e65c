#include "Error.h"

#include "Client.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cerrno>

namespace kis::fb {

namespace {

constexpr std::intptr_t Random = 335544382; // isc_random: the argument is free text
constexpr std::intptr_t FormattedException =
    335545016; // a user exception's message with its parameters filled in

QString FormatStatus(const Firebird::IStatus* status)
{
    char buffer[4096];
    // formatStatus only reads the status; the interface lacks const.
    const unsigned length =
        Client::Util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    return QString::fromUtf8(buffer, std::min<unsigned>(length, sizeof buffer)).trimmed();
}

} // namespace

Error::Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

Error::Error(const Firebird::IStatus* status)
    : std::runtime_error(FormatStatus(status).toStdString()), m_text(QString::fromStdString(what()))
{
    const std::intptr_t* errors = const_cast<Firebird::IStatus*>(status)->getErrors();
    m_sqlCode = static_cast<int>(isc_sqlcode(errors));
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, errors);
    m_sqlState = QString::fromLatin1(state);

    std::intptr_t lastCode = 0;
    bool expectExceptionName = false;
    bool expectExceptionMessage = false;
    for (const std::intptr_t* v = errors; *v != isc_arg_end;) {
        const std::intptr_t kind = *v++;
        switch (kind) {
        case isc_arg_gds:
            lastCode = *v++;
            m_codes.push_back(lastCode);
            break;
        case isc_arg_number:
            if (lastCode == gds::Except && !m_exceptionNumber) {
                m_exceptionNumber = static_cast<int>(*v);
                expectExceptionName = true;
            }
            ++v;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state: {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(*v++));
            if (kind == isc_arg_interpreted)
                m_osErrorText = text;
            if (kind != isc_arg_string)
                break;
            m_arguments.append(text);
            if (lastCode == Random && expectExceptionName) {
                m_exceptionName = text;
                expectExceptionName = false;
                expectExceptionMessage = true;
            } else if ((lastCode == Random || lastCode == FormattedException) && expectExceptionMessage) {
                m_exceptionMessage = text;
                expectExceptionMessage = false;
            }
            break;
        }
        case isc_arg_cstring: {
            const auto length = static_cast<int>(*v++);
            m_arguments.append(QString::fromUtf8(reinterpret_cast<const char*>(*v++), length));
            break;
        }
        case isc_arg_unix:
            m_osError = static_cast<int>(*v++);
            break;
        default:
            ++v; // warnings, other systems' codes: value skipped
            break;
        }
        if (kind == isc_arg_gds && lastCode != Random && lastCode != FormattedException &&
            lastCode != gds::Except) {
            expectExceptionName = false;
            expectExceptionMessage = false;
        }
    }
}

bool Error::HasCode(std::intptr_t code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool Error::IsMissingDatabase() const
{
    // A server passes the system's error on as its text, in the C locale a daemon runs in.
    return HasCode(gds::IoError) && HasCode(gds::IoOpenError) &&
           (m_osError == ENOENT || m_osErrorText == QLatin1String("No such file or directory"));
}

bool Error::IsLockConflict() const
{
    // A row locked by another transaction (SELECT ... WITH LOCK) reports a read conflict; a lock
    // waited for in vain (lock_timeout) reports the time-out.
    constexpr std::intptr_t LockTimeout = 335544510;
    return HasCode(gds::LockConflict) || HasCode(LockTimeout) ||
           (HasCode(gds::Deadlock) && (HasCode(gds::UpdateConflict) || HasCode(gds::ReadConflict)));
}

} // namespace kis::fb
