// Sending a framework exception's problem report by e-mail or to the issue tracker.
#include "ac_ProblemReport.h"

#include "ac_Exception.h"
#include "ac_ExceptionInfo.h"
#include "ac_Logger.h"
#include "ac_Mail.h"
#include "ac_MantisConnect.h"
#include "ac_ReportSettings.h"
#include "ac_Utils.h"
#include "zip/Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Mask = QStringLiteral("***");
const QString ProjectName = QStringLiteral("Kestrovan IS");

// A temporary ".zip" file name, removed again when the report is done.
class TemporaryZip
{
public:
    // Only the name is taken here; ZipLogForReport writes the file.
    TemporaryZip() : m_fileName(GetTempFile(QStringLiteral(".zip"))) {}
    // Removing a file that was not written merely returns false, so a failed archive needs no
    // special case. Whatever reads the archive must have closed it by now, since some platforms
    // refuse to delete an open file.
    ~TemporaryZip() { QFile::remove(m_fileName); }
    TemporaryZip(const TemporaryZip&) = delete;
    TemporaryZip& operator=(const TemporaryZip&) = delete;

    const QString& FileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// Reads the settings afresh, so the list holds the passwords in force at the time of the report.
QStringList KnownSecrets()
{
    const TacReportSettings settings = TacReportSettings::Load();
    return {SystemPassword(), settings.SmtpServerPassword, settings.TrackerPassword};
}

// The scope marks the line as a Framework message and restores the previous group afterwards.
// Without a default logger the text is dropped.
void LogReportFailure(const QString& text)
{
    if (TacLogger* logger = DefaultLogger()) {
        TacLoggerGroupScope group(TacLoggerGroup::Framework);
        logger->Writeln(QStringLiteral("Protokol o problému se nepodařilo odeslat: %1").arg(text),
                        lfTimeStamp);
    }
}

} // namespace

QString MaskPasswords(QString text, const QStringList& secrets)
{
    // Covers key and value pairs such as "password=abc, x", which becomes "password=***, x". The
    // key may go on with word characters ("PasswordOld"). A quoted value is taken up to its
    // closing quote and replaced with its quotes; a bare one ends at white space or a separator.
    static const QRegularExpression keyValue(
        QStringLiteral("((?:password|passwd|heslo)\\w*\\s*[=:]\\s*)(\"[^\"]*\"|'[^']*'|[^\\s,;\\]\\)&\"']+)"),
        QRegularExpression::CaseInsensitiveOption);
    // SQL writes the password without an equals sign, so the first pattern misses it. A doubled
    // quote belongs to the literal: PASSWORD 'a''b' becomes PASSWORD '***'.
    static const QRegularExpression sqlPassword(QStringLiteral("(\\bpassword\\s+)('(?:[^']|'')*')"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The opening tag may carry attributes; both tags are kept and only the text between them is
    // replaced.
    static const QRegularExpression xmlPassword(QStringLiteral("(<password\\b[^>]*>)([^<]*)(</password>)"),
                                                QRegularExpression::CaseInsensitiveOption);
    text.replace(keyValue, QStringLiteral("\\1") + Mask);
    text.replace(sqlPassword, QStringLiteral("\\1'") + Mask + u'\'');
    text.replace(xmlPassword, QStringLiteral("\\1") + Mask + QStringLiteral("\\3"));
    // Short values would mask ordinary words.
    for (const QString& secret : secrets) {
        // These are replaced literally and with regard to case, wherever they stand. A length of 4
        // is the shortest that counts, which also keeps an empty value out of the replacement.
        if (secret.size() >= 4)
            text.replace(secret, Mask);
    }
    return text;
}

bool ZipLogForReport(const QString& zipFileName)
{
    try {
        TacLogger* logger = DefaultLogger();
        if (!logger)
            return false;
        // Lines still in the logger's buffer go to the file first; otherwise the latest ones,
        // usually those about the problem, would be absent from the archive.
        logger->SaveLog();
        const QFileInfo log(logger->FileName());
        QFile file(log.absoluteFilePath());
        if (!log.isFile() || !file.open(QIODevice::ReadOnly))
            return false;
        // The masked copy exists in memory only; the log file itself stays as it is.
        const QString masked = MaskPasswords(QString::fromUtf8(file.readAll()), KnownSecrets());
        kis::zip::Writer archive(zipFileName);
        archive.Add(log.fileName(), masked.toUtf8());
        archive.Close();
        return true;
    } catch (...) {
        // Any error becomes false, so that callers can send the report without a log.
        return false;
    }
}

bool EacException::SendMessageByMail() const
{
    try {
        // Declared before the mail and alive until Send has returned, because Send opens the
        // attachment by its file name.
        const TemporaryZip zip;
        TacMail mail;
        mail.Body = FormatExceptionInfo(m_sender, this).split(QStringLiteral("\r\n"));
        mail.Recipients = TacReportSettings::Load().SupportMailAddress;
        mail.Subject = FormatExceptionTitle(m_sender, this);
        if (ZipLogForReport(zip.FileName()))
            mail.Attachments << zip.FileName();
        return mail.Send();
    } catch (...) {
        return false;
    }
}

bool EacException::PostProblemToMantisBugTracker() const
{
    try {
        const TacReportSettings settings = TacReportSettings::Load();
        const TacMantisConnect tracker(settings.TrackerEndpoint, settings.TrackerUser,
                                       settings.TrackerPassword);
        // Set once an issue has been accepted; it decides the result and whether the absence of a
        // project is logged.
        bool filed = false;
        for (const TacMantisObjectRef& project : tracker.ProjectsGetUserAccessible()) {
            if (project.Name.compare(ProjectName, Qt::CaseInsensitive) != 0)
                continue;
            TacMantisIssue issue;
            // The tracker's lists are asked for only after a project has matched. A tracker with
            // other names gets its first entry, and an empty list leaves the field out of the
            // request.
            issue.Priority = PreferredRef(tracker.EnumPriorities(), QStringLiteral("normal"));
            issue.Severity = PreferredRef(tracker.EnumSeverities(), QStringLiteral("major"));
            issue.Reproducibility = PreferredRef(tracker.EnumReproducibilities(), QStringLiteral("always"));
            issue.Project = project;
            issue.Summary = m_message;
            issue.Description = FormatExceptionInfo(m_sender, this);
            issue.ReporterName = settings.TrackerUser;
            const qint64 issueId = tracker.IssueAdd(issue);
            // Set before the attachment is tried, so a failure there does not turn a filed issue
            // into a failed report.
            filed = true;
            if (issueId < 0)
                continue;
            // The issue stands also when its attachment cannot be added.
            try {
                const TemporaryZip zip;
                if (!ZipLogForReport(zip.FileName()))
                    continue;
                // Declared after the temporary name, hence closed before the name's destructor
                // removes the file.
                QFile archive(zip.FileName());
                if (archive.open(QIODevice::ReadOnly))
                    tracker.IssueAttachmentAdd(issueId, QStringLiteral("LogFile.zip"),
                                               QStringLiteral("application/zip"), archive.readAll());
            } catch (...) {
            }
        }
        // Without an accessible project nothing reached the tracker.
        if (!filed)
            LogReportFailure(
                QStringLiteral("v systému hlášení chyb není přístupný projekt \"%1\".").arg(ProjectName));
        return filed;
    } catch (const std::exception& e) {
        // Written to the log instead of being thrown on, since this already runs while another
        // problem is being reported.
        LogReportFailure(QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        return false;
    }
}
