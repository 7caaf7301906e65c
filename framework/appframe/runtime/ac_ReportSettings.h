#pragma once

#include <QString>

// Where problem reports go and with which accounts. Each value comes from its environment
// variable, else from the file "ProblemReports.ini" beside the program (used only when nobody
// but its owner may read it), else from its default. The passwords are never logged or shown.
//
//   value                 ini key               environment
//   SupportMailAddress    Mail/SupportAddress   KIS_SUPPORT_MAIL
//   MailFrom              Mail/From             KIS_MAIL_FROM
//   SmtpServerName        Mail/SmtpHost         KIS_SMTP_HOST
//   SmtpServerPort        Mail/SmtpPort         KIS_SMTP_PORT
//   SmtpServerUser        Mail/SmtpUser         KIS_SMTP_USER
//   SmtpServerPassword    Mail/SmtpPassword     KIS_SMTP_PASSWORD
//   SmtpAuthType          Mail/SmtpAuthType     KIS_SMTP_AUTH (0 none, 1 login)
//   TrackerEndpoint       Tracker/Url           KIS_TRACKER_URL
//   TrackerUser           Tracker/User          KIS_TRACKER_USER
//   TrackerPassword       Tracker/Password      KIS_TRACKER_PASSWORD
struct TacReportSettings
{
    QString SupportMailAddress = QStringLiteral("podpora@kestrovan.cz");
    QString MailFrom = QStringLiteral("kestrovanis@kestrovan.cz");
    QString SmtpServerName = QStringLiteral("smtp.kestrovan.cz");
    int SmtpServerPort = 25;
    QString SmtpServerUser = QStringLiteral("support");
    QString SmtpServerPassword;
    int SmtpAuthType = 0;

    QString TrackerEndpoint = QStringLiteral("https://tracker.kestrovan.cz/webservice/mantisconnect.php");
    QString TrackerUser = QStringLiteral("CLIENT_APP");
    QString TrackerPassword = QStringLiteral("480361Tracker");

    static TacReportSettings Load();
    static TacReportSettings Load(const QString& iniFileName);
    static QString DefaultFileName();
};
