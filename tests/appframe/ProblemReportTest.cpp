/*
 * Checks how an exception is reported to support, by mail and by filing an issue over SOAP, and
 * how secrets are masked in the log that goes along. Mail and tracker are replaced by local
 * servers that record what they receive, and environment overrides point the application's
 * settings at them, so a server has to exist before its address can be set. A report takes its log
 * from the default logger, which the tests install for a limited scope. Each report is judged
 * twice: by the result the caller gets and by what arrived at the server.
 */
#include "HttpSink.h"
#include "ModalDriver.h"
#include "SmtpSink.h"
#include "TestEnvironment.h"
#include "TestFolders.h"
#include "TrackerAnswers.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_ExceptionInfo.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_Mail.h"
#include "appframe/runtime/ac_ProblemReport.h"
#include "appframe/runtime/ac_ReportSettings.h"
#include "appframe/ui/ac_MessageForm.h"
#include "zip/Zip.h"

#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using kis::test::EnvOverride;
using kis::test::HttpSink;
using kis::test::SmtpSink;

namespace {

// The first line holds a password after its keyword, the second a secret in running text with no
// keyword beside it. The second can be masked only by someone who knows the secret's value.
const QString LogLines = QStringLiteral("Spojení [user_name=JAN, password=tajne123, lc_ctype=UTF8]\r\n"
                                        "Heslo SMTP je smtpSecret9 a nemá tu co dělat\r\n");

// A default logger on "KestrovanIS.log" in a temporary folder, with a few lines holding secrets,
// one of them the configured SMTP password.
class ReportLog
{
public:
    // The lines are written before the logger becomes the default one, so they are in the file
    // when an exception is reported.
    ReportLog()
    {
        m_logger.SetFileName(m_dir.filePath(QStringLiteral("KestrovanIS.log")));
        m_logger.SetLoggingInterval(TacLoggerInterval::Manual);
        m_logger.SetEnabled(true);
        m_logger.WriteString(LogLines);
        SetDefaultLogger(&m_logger);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the logger
    // still exists and never points to a dead object.
    ~ReportLog() { SetDefaultLogger(nullptr); }

private:
    // Makes the secret of the second log line the configured SMTP password, which is how the
    // masking gets to know it. The order of members matters too: the folder is declared before the
    // logger and therefore outlives it.
    EnvOverride m_smtpPassword{"KIS_SMTP_PASSWORD", QStringLiteral("smtpSecret9")};
    QTemporaryDir m_dir;
    TacLogger m_logger;
};

// Writes the archive to disk first because the reader opens it by path. The log has to contain the
// entry of the exception being reported, so callers must raise it with the text "Disk je plný". A
// failed ASSERT leaves only this function, and the calling test runs on.
void ExpectMaskedLog(const QByteArray& zip, const QString& zipPath)
{
    kis::test::WriteFile(zipPath, zip);
    const kis::zip::Reader archive(zipPath);
    ASSERT_EQ(archive.Entries(), QStringList{QStringLiteral("KestrovanIS.log")});
    const QString log = QString::fromUtf8(archive.Read(0));
    // The text after the password has to survive, which shows that masking stops at the comma and
    // does not swallow the rest of the line.
    EXPECT_TRUE(log.contains(QStringLiteral("password=***, lc_ctype=UTF8"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("tajne123")));
    EXPECT_FALSE(log.contains(QStringLiteral("smtpSecret9")));
    EXPECT_TRUE(log.contains(QStringLiteral("Nastala výjimka!: Disk je plný")));
}

// Port 0 lets the system choose a free port, and the server closes when the function returns, so
// nothing of ours listens there and a connection attempt fails.
quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

TEST(ProblemReportTest, MasksPasswordsAndKnownSecrets)
{
    struct Case
    {
        const char* text;
        const char* masked;
    };
    // Masking works in two ways. After a keyword, in either letter case, the value goes but its
    // surroundings stay: a double-quoted value disappears with its quotes, a single-quoted one
    // keeps them, a doubled apostrophe does not end it, and an XML tag keeps its attributes. Known
    // secrets are masked wherever they occur, even twice in one text.
    const Case cases[] = {
        {"[user_name=JAN, password=tajne, lc_ctype=UTF8]", "[user_name=JAN, password=***, lc_ctype=UTF8]"},
        {"PASSWORD = \"a b\" dál", "PASSWORD = *** dál"},
        {"CREATE USER JAN PASSWORD 'it''s' GRANT ADMIN ROLE",
         "CREATE USER JAN PASSWORD '***' GRANT ADMIN ROLE"},
        {"<password xsi:type=\"xsd:string\">480361Tracker</password>",
         "<password xsi:type=\"xsd:string\">***</password>"},
        {"heslo: 1234;", "heslo: ***;"},
        {"Tajemství je Kocour99 i zde: Kocour99.", "Tajemství je *** i zde: ***."},
        {"krátké abc zůstane", "krátké abc zůstane"},
    };
    // Two known secrets are passed in, and the three-letter one has to stay readable: masking such
    // a short text would damage ordinary words.
    for (const Case& c : cases)
        EXPECT_EQ(
            MaskPasswords(QString::fromUtf8(c.text), {QStringLiteral("Kocour99"), QStringLiteral("abc")}),
            QString::fromUtf8(c.masked));
}

TEST(ProblemReportTest, SettingsComeFromTheEnvironmentElseFromAnOwnerOnlyFileElseTheDefaults)
{
    // Loaded before the override below is set, since the environment would take precedence over
    // the default tracker password.
    const TacReportSettings defaults =
        TacReportSettings::Load(QStringLiteral("/nonexistent/ProblemReports.ini"));
    EXPECT_EQ(defaults.TrackerUser, QStringLiteral("CLIENT_APP"));
    EXPECT_EQ(defaults.TrackerPassword, QStringLiteral("480361Tracker"));
    EXPECT_EQ(defaults.SmtpServerUser, QStringLiteral("support"));
    EXPECT_EQ(defaults.SmtpServerPassword, QString());
    EXPECT_EQ(defaults.SmtpAuthType, 0);
    EXPECT_EQ(defaults.SmtpServerPort, 25);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ProblemReports.ini"));
    kis::test::WriteFile(ini, "[Mail]\nSmtpHost=mail.firma.cz\nSmtpPort=2525\n[Tracker]\nPassword=zFile\n");
    const EnvOverride password("KIS_TRACKER_PASSWORD", QStringLiteral("zProstredi"));

    // Permissions are set explicitly because those of a newly written file depend on the process's
    // umask. With access for the owner alone, the file is accepted.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TacReportSettings settings = TacReportSettings::Load(ini);
    EXPECT_EQ(settings.SmtpServerName, QStringLiteral("mail.firma.cz"));
    EXPECT_EQ(settings.SmtpServerPort, 2525);
    // Both the file and the environment give this value, and the environment wins; host and port
    // come from the file.
    EXPECT_EQ(settings.TrackerPassword, QStringLiteral("zProstredi"));

    // One extra bit, reading by others, and the whole file is ignored, so the server name falls
    // back to the default.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    settings = TacReportSettings::Load(ini);
    EXPECT_EQ(settings.SmtpServerName, defaults.SmtpServerName);
}

// Directs outgoing mail to a local SMTP server through the environment, so the code under test
// runs with its usual way of reading settings.
class MailReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no mail is sent when the
        // local server could not start.
        ASSERT_TRUE(m_sink.Error().isEmpty()) << m_sink.Error().toStdString();
        m_env.push_back(std::make_unique<EnvOverride>("KIS_SMTP_HOST", QStringLiteral("127.0.0.1")));
        m_env.push_back(std::make_unique<EnvOverride>("KIS_SMTP_PORT", QString::number(m_sink.Port())));
        m_env.push_back(std::make_unique<EnvOverride>("KIS_SUPPORT_MAIL", QStringLiteral("podpora@test.cz")));
        m_env.push_back(
            std::make_unique<EnvOverride>("KIS_MAIL_FROM", QStringLiteral("Klient <klient@test.cz>")));
    }

    SmtpSink m_sink;
    // The overrides have to last for the test body too, so they are kept in the fixture and not as
    // locals of SetUp. Holding them by pointer lets the vector grow without moving them.
    std::vector<std::unique_ptr<EnvOverride>> m_env;
};

TEST_F(MailReportTest, ReportGoesToTheSupportAddressWithTheMaskedLogZipped)
{
    const ReportLog log;
    const EacException e(QStringLiteral("Disk je plný"));
    ASSERT_TRUE(e.SendMessageByMail());

    const QList<SmtpSink::Mail> mails = m_sink.WaitForMails(1);
    ASSERT_EQ(mails.size(), 1);
    const SmtpSink::Mail& mail = mails[0];
    // The sender is configured with a display name, but the server is given the bare address; the
    // headers below carry the full form.
    EXPECT_EQ(mail.From, QStringLiteral("klient@test.cz"));
    EXPECT_EQ(mail.To, QStringList{QStringLiteral("podpora@test.cz")});
    // A header may occur more than once and is kept as an array, of which the first value is
    // taken. A missing header reads as an empty string, so the comparison fails without a crash.
    const auto header = [&](const char* name) {
        return mail.Headers.value(QLatin1String(name)).toArray().at(0).toString();
    };
    EXPECT_EQ(header("Subject"), FormatExceptionTitle(nullptr, &e));
    EXPECT_EQ(header("Disposition-Notification-To"), QStringLiteral("Klient <klient@test.cz>"));
    EXPECT_EQ(header("Reply-To"), QStringLiteral("Klient <klient@test.cz>"));
    // The exception was raised without a sender, so the sender's class stays blank in the report.
    EXPECT_TRUE(mail.Body.startsWith(QStringLiteral("Message: Disk je plný \r\nSenderClass:  \r\n")))
        << mail.Body.toStdString();

    // Stops the test when there is no attachment, as the lines below index the list.
    ASSERT_EQ(mail.AttachmentNames.size(), 1);
    EXPECT_TRUE(mail.AttachmentNames[0].endsWith(QStringLiteral(".zip")));
    ExpectMaskedLog(kis::test::ReadFile(mail.AttachmentPath(mail.AttachmentNames[0])),
                    mail.Folder + QStringLiteral("/check.zip"));
    // The temporary archive is gone.
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(mail.AttachmentNames[0])));
}

TEST_F(MailReportTest, WithoutALogTheMailGoesWithoutAttachment)
{
    // No ReportLog is created here, so there is no default logger to take a file from; the report
    // still has to go out and count as sent.
    const EacException e(QStringLiteral("Bez logu"));
    ASSERT_TRUE(e.SendMessageByMail());
    const QList<SmtpSink::Mail> mails = m_sink.WaitForMails(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].AttachmentNames.isEmpty());
}

TEST_F(MailReportTest, TextMailReachesEveryRecipientAndAFailureIsShown)
{
    // Recipients may be separated by semicolons or commas, with or without spaces: the three
    // addresses here must arrive as one mail with three recipients.
    ASSERT_TRUE(SendTextSubjMail(QStringLiteral("První řádek\nDruhý"), QStringLiteral("Žádost o podporu"),
                                 QStringLiteral("a@test.cz; b@test.cz,c@test.cz")));
    const QList<SmtpSink::Mail> mails = m_sink.WaitForMails(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].To, QStringList({QStringLiteral("a@test.cz"), QStringLiteral("b@test.cz"),
                                        QStringLiteral("c@test.cz")}));
    EXPECT_EQ(mails[0].Headers.value(QStringLiteral("Subject")).toArray().at(0).toString(),
              QStringLiteral("Žádost o podporu"));
    // Line ends are turned into CR LF for the mail, so the single LF passed in arrives as a pair.
    EXPECT_EQ(mails[0].Body, QStringLiteral("První řádek\r\nDruhý"));

    // Replaces the port set by the fixture, so the next mail meets a port with no server.
    const EnvOverride closed("KIS_SMTP_PORT", QString::number(ClosedPort()));
    QString shown;
    // Has to be arranged before sending, because the error box is modal and SendTextMail does not
    // return until it is closed. The callback keeps the text and closes the box, without which the
    // test would hang.
    kis::test::WhenModal([&](QWidget* box) {
        shown = static_cast<TacMessageForm*>(box)->MessageLabel()->text();
        box->close();
    });
    EXPECT_FALSE(SendTextMail(QStringLiteral("x"), QStringLiteral("a@test.cz")));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Chyba při odesílání e-mailu!\n\n"))) << shown.toStdString();
}

// The issue tracker's answers, by operation.
class TrackerReportTest : public ::testing::Test
{
protected:
    // Builds a SOAP array of id and name pairs, the form in which the tracker lists projects and
    // enumerations. The items are filled in by the last arg call, so a percent sign in a name is
    // not taken for a placeholder.
    static QString Refs(const QString& type, const std::vector<std::pair<int, QString>>& refs)
    {
        QString items;
        for (const auto& [id, name] : refs)
            items += QStringLiteral("<item xsi:type=\"ns1:%1\"><id xsi:type=\"xsd:integer\">%2</id>"
                                    "<name xsi:type=\"xsd:string\">%3</name></item>")
                         .arg(type)
                         .arg(id)
                         .arg(name);
        return QStringLiteral(
                   "<return SOAP-ENC:arrayType=\"ns1:%1[%2]\" xsi:type=\"SOAP-ENC:Array\">%3</return>")
            .arg(type)
            .arg(refs.size())
            .arg(items);
    }
    static QByteArray Fault()
    {
        // The SOAP 1.1 envelope for an error; it is sent with HTTP status 500, as that protocol
        // prescribes for faults.
        return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
               "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
               "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
               "<faultstring>Access "
               "denied</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    }

    // Answers every operation; `faulty` answers with a fault; `projects` lists the projects.
    HttpSink::Handler Tracker(const QString& faulty, std::vector<std::pair<int, QString>> projects)
    {
        // Captures by value because the handler is called long after the parameters of Tracker are
        // gone. The faulty operation is tested first, so it fails even if an answer for it exists
        // below.
        return [=](const HttpSink::Request& request) -> HttpSink::Response {
            const QString operation = kis::test::TrackerOperation(request);
            if (operation == faulty)
                return {500, Fault()};
            if (operation == QLatin1String("mc_projects_get_user_accessible"))
                return {200,
                        kis::test::TrackerAnswer(operation, Refs(QStringLiteral("ProjectData"), projects))};
            // The wanted entry is not the first one here or among the severities, so a client that
            // simply took the first would be found out.
            if (operation == QLatin1String("mc_enum_priorities"))
                return {200, kis::test::TrackerAnswer(operation, Refs(QStringLiteral("ObjectRef"),
                                                                      {{10, QStringLiteral("low")},
                                                                       {30, QStringLiteral("Normal")}}))};
            if (operation == QLatin1String("mc_enum_severities"))
                return {200, kis::test::TrackerAnswer(operation, Refs(QStringLiteral("ObjectRef"),
                                                                      {{50, QStringLiteral("minor")},
                                                                       {60, QStringLiteral("major")}}))};
            if (operation == QLatin1String("mc_enum_reproducibilities"))
                return {200, kis::test::TrackerAnswer(operation, Refs(QStringLiteral("ObjectRef"),
                                                                      {{30, QStringLiteral("sometimes")}}))};
            if (operation == QLatin1String("mc_issue_add"))
                return {200, kis::test::TrackerAnswer(
                                 operation, QStringLiteral("<return xsi:type=\"xsd:integer\">123</return>"))};
            // Reached by operations not named above; in these tests that is the adding of an
            // attachment.
            return {200, kis::test::TrackerAnswer(
                             operation, QStringLiteral("<return xsi:type=\"xsd:integer\">5</return>"))};
        };
    }

    // Keeps the order of arrival, so comparing the result with a list checks the sequence and the
    // number of calls at once.
    static QStringList Operations(const HttpSink& sink)
    {
        QStringList operations;
        for (const HttpSink::Request& request : sink.Requests())
            operations << kis::test::TrackerOperation(request);
        return operations;
    }

    // name -> text of the direct children of the first element of that name in the request body
    static std::map<QString, QString> Fields(const HttpSink::Request& request, const QString& element)
    {
        QDomDocument document;
        // The second argument turns on namespace processing, without which localName() below would
        // be empty and the children would all fall under one key.
        document.setContent(request.Body, true);
        std::map<QString, QString> fields;
        // If the element is missing the map stays empty, and a later at() throws, which fails the
        // test. Of children with the same name the last one counts.
        const QDomElement parent = document.elementsByTagName(element).item(0).toElement();
        for (QDomElement child = parent.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            fields[child.localName()] = child.text();
        return fields;
    }

    // The order in which the client has to call the tracker: the lookups come first because the
    // issue refers to their IDs, and the attachment comes last because it needs the ID of the
    // issue. A run that ends early matches the beginning of this list.
    const QStringList AllOperations = {QStringLiteral("mc_projects_get_user_accessible"),
                                       QStringLiteral("mc_enum_priorities"),
                                       QStringLiteral("mc_enum_severities"),
                                       QStringLiteral("mc_enum_reproducibilities"),
                                       QStringLiteral("mc_issue_add"),
                                       QStringLiteral("mc_issue_attachment_add")};
};

TEST_F(TrackerReportTest, FilesAnIssueInTheProjectWithPreferredEnumsAndAttachesTheLog)
{
    // Our project is listed second, so it has to be found by name. The spelling here is in
    // capitals and in the next test in mixed case, and both must match.
    HttpSink sink(Tracker({}, {{1, QStringLiteral("Jiný")}, {7, QStringLiteral("KESTROVAN IS")}}));
    const EnvOverride url("KIS_TRACKER_URL", sink.Url(QStringLiteral("/webservice/mantisconnect.php")));
    const ReportLog log;
    const EacException e(QStringLiteral("Disk je plný"));
    ASSERT_TRUE(e.PostProblemToMantisBugTracker());

    const QList<HttpSink::Request> requests = sink.Requests();
    // Also guards the fixed indexes below: with six requests in this order, number 4 is the new
    // issue and number 5 the attachment.
    ASSERT_EQ(Operations(sink), AllOperations);
    for (const HttpSink::Request& request : requests) {
        EXPECT_EQ(request.Path, "/webservice/mantisconnect.php");
        // The header holds the address, a slash and the operation, all inside double quotes.
        EXPECT_EQ(request.Headers.value("soapaction"),
                  '"' + sink.Url(QStringLiteral("/webservice/mantisconnect.php/")).toUtf8() +
                      kis::test::TrackerOperation(request).toUtf8() + '"');
        const std::map<QString, QString> call = Fields(request, kis::test::TrackerOperation(request));
        EXPECT_EQ(call.at(QStringLiteral("username")), QStringLiteral("CLIENT_APP"));
        EXPECT_EQ(call.at(QStringLiteral("password")), QStringLiteral("480361Tracker"));
    }

    const HttpSink::Request& add = requests[4];
    EXPECT_EQ(Fields(add, QStringLiteral("project")),
              (std::map<QString, QString>{{QStringLiteral("id"), QStringLiteral("7")},
                                          {QStringLiteral("name"), QStringLiteral("KESTROVAN IS")}}));
    // Expects "Normal" with ID 30 and "major" with ID 60, each the second entry of its list.
    EXPECT_EQ(Fields(add, QStringLiteral("priority")).at(QStringLiteral("id")), QStringLiteral("30"));
    EXPECT_EQ(Fields(add, QStringLiteral("severity")).at(QStringLiteral("id")), QStringLiteral("60"));
    EXPECT_EQ(Fields(add, QStringLiteral("reproducibility")).at(QStringLiteral("name")),
              QStringLiteral("sometimes"));
    EXPECT_EQ(Fields(add, QStringLiteral("reporter")).at(QStringLiteral("name")),
              QStringLiteral("CLIENT_APP"));
    const std::map<QString, QString> issue = Fields(add, QStringLiteral("issue"));
    EXPECT_EQ(issue.at(QStringLiteral("summary")), QStringLiteral("Disk je plný"));
    // XML readers turn the report's CR LF into LF.
    EXPECT_TRUE(QString(issue.at(QStringLiteral("description")))
                    .remove(u'\r')
                    .startsWith(QStringLiteral("Message: Disk je plný \nSenderClass:  \n")));

    const std::map<QString, QString> attachment =
        Fields(requests[5], QStringLiteral("mc_issue_attachment_add"));
    // The number is the one the server answered to mc_issue_add, so the client has carried it over
    // from one call to the next.
    EXPECT_EQ(attachment.at(QStringLiteral("issue_id")), QStringLiteral("123"));
    EXPECT_EQ(attachment.at(QStringLiteral("name")), QStringLiteral("LogFile.zip"));
    QTemporaryDir dir;
    // The archive travels as base64 text inside the XML and is decoded before the same check that
    // the mailed log goes through.
    ExpectMaskedLog(QByteArray::fromBase64(attachment.at(QStringLiteral("content")).toLatin1()),
                    dir.filePath(QStringLiteral("LogFile.zip")));
}

TEST_F(TrackerReportTest, ResultTellsWhetherAnIssueWasFiled)
{
    struct Case
    {
        const char* name;
        QString faulty;
        std::vector<std::pair<int, QString>> projects;
        bool withLog;
        bool filed;
        int operations;
    };
    const std::vector<std::pair<int, QString>> ours = {{7, QStringLiteral("Kestrovan IS")}};
    // The last number tells how many calls are made before the client stops. Without a matching
    // project it ends after the first call, and a refused issue is the fifth and last. A refused
    // attachment is the sixth call, but the issue already exists by then, so the result is still
    // true. Without a log the sixth call is not made at all.
    const Case cases[] = {
        {"no accessible project", {}, {{1, QStringLiteral("Jiný")}}, true, false, 1},
        {"projects cannot be listed", QStringLiteral("mc_projects_get_user_accessible"), ours, true, false,
         1},
        {"issue refused", QStringLiteral("mc_issue_add"), ours, true, false, 5},
        {"attachment refused", QStringLiteral("mc_issue_attachment_add"), ours, true, true, 6},
        {"no log to attach", {}, ours, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server with its own port, so the address has to be overridden
        // anew in every pass.
        HttpSink sink(Tracker(c.faulty, c.projects));
        const EnvOverride url("KIS_TRACKER_URL", sink.Url(QStringLiteral("/webservice/mantisconnect.php")));
        // An optional lets the log exist for some cases only and still live until the end of the
        // pass, past the report that reads it.
        std::optional<ReportLog> log;
        if (c.withLog)
            log.emplace();
        const EacException e(QStringLiteral("Chyba"));
        EXPECT_EQ(e.PostProblemToMantisBugTracker(), c.filed);
        EXPECT_EQ(Operations(sink), AllOperations.mid(0, c.operations));
    }

    const EnvOverride unreachable(
        "KIS_TRACKER_URL",
        QStringLiteral("http://127.0.0.1:%1/webservice/mantisconnect.php").arg(ClosedPort()));
    // A server that cannot be reached gives the same false as one that refuses, and no exception
    // may escape to the caller.
    EXPECT_FALSE(EacException(QStringLiteral("Chyba")).PostProblemToMantisBugTracker());
}
