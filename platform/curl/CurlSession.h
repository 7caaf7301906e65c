#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <optional>
#include <stdexcept>

namespace kis::curl {

class CurlError : public std::runtime_error
{
public:
    explicit CurlError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// A list of header lines or recipients handed to libcurl.
class StringList
{
public:
    StringList() = default;
    ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    void Append(const QByteArray& item);
    curl_slist* Get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

// One transfer handle with its error text. libcurl's global state is set up once, on first use.
class Session
{
public:
    Session(); // throws CurlError
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    template <class T> void Set(CURLoption option, T value)
    {
        Check(curl_easy_setopt(m_handle, option, value));
    }
    // Runs the transfer; throws CurlError with libcurl's explanation when it fails.
    void Perform();
    long ResponseCode() const;

private:
    void Check(CURLcode code) const;

    CURL* m_handle = nullptr;
    char m_errorText[CURL_ERROR_SIZE] = {};
};

} // namespace kis::curl
