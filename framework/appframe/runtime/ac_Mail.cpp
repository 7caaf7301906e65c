/*
 * Builds an SMTP message from the public fields of a mail and hands it to the mail library. The
 * constructor fills server, account and sender from the report settings, the caller sets the rest,
 * and Send converts and delivers it in one blocking call. The two free functions wrap these steps
 * for plain text mails.
 */
#include "ac_Mail.h"

#include "ac_ReportSettings.h"
#include "appframe/appframeStrings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "mail/SmtpClient.h"

#include <QFile>
#include <QFileInfo>

namespace {

void ShowMailError(const char* caption, const QString& detail)
{
    acShowMessage(QString::fromUtf8(caption) + QStringLiteral("\n\n") + detail);
}

} // namespace

TacMail::TacMail()
{
    const TacReportSettings settings = TacReportSettings::Load();
    From = settings.MailFrom;
    // Both are copies of From, so a caller that changes From later must change them too.
    ReadReceipt = From;
    ReplyTo = From;
    AuthType = settings.SmtpAuthType;
    Host = settings.SmtpServerName;
    Port = settings.SmtpServerPort;
    User = settings.SmtpServerUser;
    Password = settings.SmtpServerPassword;
}

bool TacMail::Send() const
{
    try {
        kis::mail::Message message;
        message.Body = Body.join(QStringLiteral("\r\n"));
        message.From = From;
        message.To = kis::mail::SplitAddresses(Recipients);
        message.ReplyTo = kis::mail::SplitAddresses(ReplyTo);
        message.Subject = Subject;
        // Shifts the 0 to 4 scale to 1 to 5; the normal priority 2 goes out as 3.
        message.Priority = Priority + 1;
        message.Cc = kis::mail::SplitAddresses(Copy);
        message.Bcc = kis::mail::SplitAddresses(BlindCopy);
        message.ReadReceiptTo = ReadReceipt;

        bool attachmentsRead = true;
        for (const QString& fileName : Attachments) {
            QFile file(fileName);
            if (!file.open(QIODevice::ReadOnly)) {
                ShowMailError(appframeStrings::EMailSendAttachmentError,
                              QStringLiteral("%1: %2").arg(fileName, file.errorString()));
                attachmentsRead = false;
                // Goes on to the next file, so that one call reports each unreadable attachment
                // before giving up.
                continue;
            }
            message.Attachments.push_back({QFileInfo(fileName).fileName(), file.readAll()});
        }
        // Checked before the server is contacted: a mail is not sent with part of its attachments.
        if (!attachmentsRead)
            return false;

        kis::mail::SmtpServer server;
        server.Host = Host;
        server.Port = Port;
        server.Login = AuthType == 1;
        server.User = User;
        server.Password = Password;
        kis::mail::Send(server, message);
        return true;
    } catch (const kis::mail::MailError& e) {
        ShowMailError(appframeStrings::EMailSendError, e.Text());
    } catch (const std::exception& e) {
        ShowMailError(appframeStrings::EMailSendError, QString::fromUtf8(e.what()));
    }
    return false;
}

bool SendTextSubjMail(const QString& body, const QString& subject, const QString& recipients)
{
    TacMail mail;
    // Split at the line feed, then freed of a trailing carriage return: "a\r\nb" and "a\nb" both
    // give "a" and "b", which Send joins with CRLF.
    mail.Body = body.split(QStringLiteral("\n"));
    for (QString& line : mail.Body) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    mail.Subject = subject;
    mail.Recipients = recipients;
    return mail.Send();
}

bool SendTextMail(const QString& body, const QString& recipients)
{
    return SendTextSubjMail(body, QString(), recipients);
}
