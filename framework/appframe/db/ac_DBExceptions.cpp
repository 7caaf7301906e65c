// TacDBExceptions of ac_DBComponents.
#include "ac_DBComponents.h"

#include "ac_ErrorDisplay.h"
#include "ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Error.h"

TacDBExceptions::TacDBExceptions(QObject* owner) : QObject(owner) {}

// A null transaction is ignored and the one already set stays.
void TacDBExceptions::SetTransaction(TacTransaction* transaction)
{
    if (transaction)
        m_transaction = transaction;
}

// Passing the current value does nothing, so a fresh read of the list needs false and then true.
void TacDBExceptions::SetActive(bool active)
{
    if (active == m_active)
        return;
    TacSQLWaitCursor cursor;
    m_active = active;
    if (!active) {
        m_exceptions.clear();
        return;
    }
    if (!m_transaction || !m_transaction->DefaultDatabase() || !m_transaction->DefaultDatabase()->Connected())
        return;
    m_exceptions.clear();
    TacQuery query(this);
    query.setObjectName(QStringLiteral("qExceptionsRead"));
    query.SetTransaction(m_transaction);
    query.SetSQL(QStringLiteral(
        "Select RDB$EXCEPTION_NAME, RDB$EXCEPTION_NUMBER From RDB$EXCEPTIONS order by RDB$EXCEPTION_NUMBER"));
    // A failing read is shown to the user and not thrown on; the entries read before the failure
    // stay in the list. Names are trimmed because the catalogue can pad them with blanks, which
    // would defeat the comparison in GetIndexByName.
    try {
        for (query.Open(); !query.Eof(); query.Next())
            m_exceptions.emplace_back(query.Fields(0).AsString().trimmed(), query.Fields(1).AsInteger());
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {});
    }
}

// Gives -1 both for an error that is not the engine's and for an engine error without an exception
// number. GetNameByException hands that value on to the lookup unchecked.
int TacDBExceptions::GetIndexByException(const std::exception& error)
{
    const auto* engineError = dynamic_cast<const kis::fb::Error*>(&error);
    if (!engineError || !engineError->ExceptionNumber())
        return -1;
    return *engineError->ExceptionNumber();
}

QString TacDBExceptions::GetNameByIndex(int number) const
{
    for (const auto& [name, index] : m_exceptions)
        if (index == number)
            return name;
    return {};
}

QString TacDBExceptions::GetNameByException(const std::exception& error) const
{
    return GetNameByIndex(GetIndexByException(error));
}

// The list is in number order, so the lowest number wins should two names differ in case alone.
int TacDBExceptions::GetIndexByName(const QString& name) const
{
    for (const auto& [exceptionName, index] : m_exceptions)
        if (exceptionName.compare(name, Qt::CaseInsensitive) == 0)
            return index;
    return -1;
}
