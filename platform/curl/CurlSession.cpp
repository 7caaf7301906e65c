/*
 * Owns libcurl's handles and lists and turns its error codes into CurlError. A Session makes sure
 * the global setup has run, then sends its options and transfers through Check.
 */
#include "CurlSession.h"

#include <mutex>

namespace kis::curl {

namespace {

// The result is kept because call_once does not repeat a setup that returned an error; later calls
// then throw as well.
void InitializeOnce()
{
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (result != CURLE_OK)
        throw CurlError(QString::fromUtf8(curl_easy_strerror(result)));
}

} // namespace

StringList::~StringList()
{
    curl_slist_free_all(m_list);
}

void StringList::Append(const QByteArray& item)
{
    // A failed append returns null and leaves the old list intact, so m_list is replaced only
    // after the check.
    curl_slist* list = curl_slist_append(m_list, item.constData());
    if (!list)
        throw CurlError(QStringLiteral("Nedostatek paměti."));
    m_list = list;
}

Session::Session()
{
    InitializeOnce();
    m_handle = curl_easy_init();
    if (!m_handle)
        throw CurlError(QStringLiteral("Knihovnu libcurl nelze inicializovat."));
    Set(CURLOPT_ERRORBUFFER, m_errorText);
    // Timeouts must not raise signals in a program with threads.
    Set(CURLOPT_NOSIGNAL, 1L);
}

Session::~Session()
{
    curl_easy_cleanup(m_handle);
}

void Session::Check(CURLcode code) const
{
    if (code == CURLE_OK)
        return;
    const QString detail = QString::fromUtf8(m_errorText);
    throw CurlError(detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail);
}

void Session::Perform()
{
    // Text left by an earlier failure would otherwise be reported for this one.
    m_errorText[0] = '\0';
    Check(curl_easy_perform(m_handle));
}

long Session::ResponseCode() const
{
    long code = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

} // namespace kis::curl
