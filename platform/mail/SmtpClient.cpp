/*
 * Delivers a composed message through libcurl. Send checks the recipients and the host, builds the
 * whole message in memory and lets libcurl fetch it piece by piece through ReadChunk. Failures
 * reported by curl come out as MailError, so callers need not know about curl.
 */
#include "SmtpClient.h"

#include "curl/CurlSession.h"

#include <cstring>

namespace kis::mail {

namespace {

// The message being sent and how much of it libcurl has already taken.
struct Upload
{
    QByteArray Data;
    qsizetype Offset = 0;
};

// Copies as much as fits into libcurl's buffer. Once Offset reaches the end it returns 0, which
// tells libcurl that the data is complete.
size_t ReadChunk(char* buffer, size_t size, size_t count, void* userData)
{
    auto* upload = static_cast<Upload*>(userData);
    const size_t chunk =
        std::min<size_t>(size * count, static_cast<size_t>(upload->Data.size() - upload->Offset));
    std::memcpy(buffer, upload->Data.constData() + upload->Offset, chunk);
    upload->Offset += static_cast<qsizetype>(chunk);
    return chunk;
}

QByteArray Bracketed(const QString& address)
{
    return '<' + BareAddress(address).toUtf8() + '>';
}

} // namespace

void Send(const SmtpServer& server, const Message& message)
{
    const QStringList recipients = message.Recipients();
    if (recipients.isEmpty())
        throw MailError(QStringLiteral("Zpráva nemá žádného příjemce."));
    if (server.Host.isEmpty())
        throw MailError(QStringLiteral("Není zadán server SMTP."));
    try {
        curl::Session session;
        Upload upload{ComposeMessage(message)};
        curl::StringList envelopeRecipients;
        // The envelope names the Bcc recipients as well; the headers do not.
        for (const QString& recipient : recipients)
            envelopeRecipients.Append(Bracketed(recipient));

        const QByteArray url = QStringLiteral("smtp://%1:%2").arg(server.Host).arg(server.Port).toUtf8();
        const QByteArray from = Bracketed(message.From);
        session.Set(CURLOPT_URL, url.constData());
        session.Set(CURLOPT_MAIL_FROM, from.constData());
        // libcurl keeps only the pointers to this list and to the upload below, so both must live
        // until Perform returns.
        session.Set(CURLOPT_MAIL_RCPT, envelopeRecipients.Get());
        session.Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        session.Set(CURLOPT_UPLOAD, 1L);
        session.Set(CURLOPT_READFUNCTION, &ReadChunk);
        session.Set(CURLOPT_READDATA, &upload);
        session.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.Data.size()));
        session.Set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(server.TimeoutSeconds));
        // This limit covers the whole transfer, connecting included, so a large message must also
        // get through within it.
        session.Set(CURLOPT_TIMEOUT, static_cast<long>(server.TimeoutSeconds));
        const QByteArray user = server.User.toUtf8();
        const QByteArray password = server.Password.toUtf8();
        if (server.Login) {
            session.Set(CURLOPT_USERNAME, user.constData());
            session.Set(CURLOPT_PASSWORD, password.constData());
        }
        session.Perform();
    } catch (const curl::CurlError& e) {
        throw MailError(e.Text());
    }
}

} // namespace kis::mail
