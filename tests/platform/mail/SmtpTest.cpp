/*
 * Sends messages through the mail client to a sink server on the loopback address and compares
 * what arrived with what was sent. The first test follows one message from its fields through the
 * SMTP envelope, the headers, the body and the attachment stored by the sink. The second makes
 * sending fail, once before there is a recipient and once at a port where nobody listens, and
 * expects a mail error both times.
 */
#include "SmtpSink.h"
#include "mail/MailMessage.h"
#include "mail/SmtpClient.h"

#include <QFile>
#include <QJsonArray>
#include <QTcpServer>

#include <gtest/gtest.h>

using kis::test::SmtpSink;

namespace {

// The sink keeps the values of a header as an array, and this takes the first. An absent header
// gives an empty string, so the comparison fails instead of crashing.
QString Header(const SmtpSink::Mail& mail, const char* name)
{
    return mail.Headers.value(QLatin1String(name)).toArray().at(0).toString();
}

} // namespace

TEST(SmtpTest, MessageReachesEveryRecipientWithItsHeadersAndAttachments)
{
    SmtpSink sink;
    ASSERT_TRUE(sink.Error().isEmpty()) << sink.Error().toStdString();

    kis::mail::Message message;
    message.From = QStringLiteral("Účetní oddělení <ucetni@test.cz>");
    // The semicolon separates addresses, while the comma inside the quoted name does not, so two
    // recipients come out of this.
    message.To = kis::mail::SplitAddresses(QStringLiteral("a@test.cz; \"Novák, Jan\" <b@test.cz>"));
    message.Cc = {QStringLiteral("c@test.cz")};
    message.Bcc = {QStringLiteral("skryty@test.cz")};
    // Three repeats give 116 characters with Czech letters, more than one encoded word of a header
    // may hold (75), so the subject has to be split and joined again without loss.
    message.Subject =
        QString(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy ")).repeated(3).trimmed();
    message.Body = QStringLiteral("Dobrý den,\r\nv příloze.\r\n");
    message.Priority = 1;
    // The length is given because the data holds a zero byte; without it the array would end after
    // four bytes.
    message.Attachments.push_back({QStringLiteral("výpis.zip"), QByteArray("PK\x03\x04\x00\xff", 6)});

    kis::mail::SmtpServer server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Port = sink.Port();
    ASSERT_NO_THROW(kis::mail::Send(server, message));

    const QList<SmtpSink::Mail> mails = sink.WaitForMails(1);
    ASSERT_EQ(mails.size(), 1);
    const SmtpSink::Mail& mail = mails[0];
    EXPECT_EQ(mail.From, QStringLiteral("ucetni@test.cz"));
    // The envelope names the bare addresses in the order To, Cc, Bcc. The hidden recipient has to
    // be here, yet must not appear in the headers checked below.
    EXPECT_EQ(mail.To, QStringList({QStringLiteral("a@test.cz"), QStringLiteral("b@test.cz"),
                                    QStringLiteral("c@test.cz"), QStringLiteral("skryty@test.cz")}));
    EXPECT_EQ(Header(mail, "Subject"), message.Subject);
    EXPECT_EQ(Header(mail, "From"), message.From);
    EXPECT_EQ(Header(mail, "To"), QStringLiteral("a@test.cz, \"Novák, Jan\" <b@test.cz>"));
    EXPECT_EQ(Header(mail, "X-Priority"), QStringLiteral("1"));
    EXPECT_FALSE(mail.Headers.contains(QStringLiteral("Bcc")));
    EXPECT_FALSE(mail.Raw.left(mail.Raw.indexOf("\r\n\r\n")).contains("skryty"));
    EXPECT_EQ(mail.Body, message.Body);
    ASSERT_EQ(mail.AttachmentNames, QStringList{QStringLiteral("výpis.zip")});
    QFile attachment(mail.AttachmentPath(QStringLiteral("výpis.zip")));
    ASSERT_TRUE(attachment.open(QIODevice::ReadOnly));
    EXPECT_EQ(attachment.readAll(), message.Attachments[0].Content);
    // A line may have 998 characters before its CRLF. Splitting at the line feed leaves the
    // carriage return on, hence 999.
    for (const QByteArray& line : mail.Raw.split('\n'))
        EXPECT_LE(line.size(), 999);
}

TEST(SmtpTest, FailuresRaiseMailErrorWithTheReason)
{
    kis::mail::Message message;
    message.From = QStringLiteral("a@test.cz");
    kis::mail::SmtpServer server;
    server.Host = QStringLiteral("127.0.0.1");
    EXPECT_THROW(kis::mail::Send(server, message), kis::mail::MailError); // no recipient

    message.To = {QStringLiteral("b@test.cz")};
    // Port 0 lets the system pick a free port. Its number has to be read before closing, and
    // afterwards a connection to it is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    server.Port = closed.serverPort();
    closed.close();
    try {
        kis::mail::Send(server, message);
        FAIL() << "sent to a closed port";
    } catch (const kis::mail::MailError& e) {
        EXPECT_FALSE(e.Text().isEmpty());
    }
}
