/*
 * Collects the report settings from the environment, the ini file and the built-in defaults. Load
 * starts with a structure holding the defaults and passes each field to a Source, which overwrites
 * it only when it finds a value. The file is opened once per Load, and only if its access check
 * passes.
 */
#include "ac_ReportSettings.h"

#include "ac_IniFiles.h"
#include "ac_Logger.h"
#include "ac_SystemInfo.h"
#include "ac_Utils.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

// A value from the environment, else from the file, else the default already in place.
class Source
{
public:
    explicit Source(const QString& iniFileName)
    {
        // A missing file is normal and goes unlogged; a refused one is logged. Either way m_ini
        // stays null and only the environment and the defaults count.
        const QFileInfo file(iniFileName);
        if (!file.isFile())
            return;
        if (!IsOwnerOnlyFile(file)) {
            LogRefused(file.absoluteFilePath());
            return;
        }
        m_ini = TacIniFiles::Open(file.absoluteFilePath());
    }

    void Read(QString& value, const char* variable, const QString& key) const
    {
        // A variable that is set but empty still wins over the file, so it can blank out a value.
        if (qEnvironmentVariableIsSet(variable))
            value = qEnvironmentVariable(variable);
        else if (m_ini && m_ini->contains(key))
            value = m_ini->value(key).toString();
    }

    void Read(int& value, const char* variable, const QString& key) const
    {
        QString text;
        // Picks the QString overload, so numbers follow the same order of sources. If neither
        // source has the key, the text stays empty, the conversion fails and the default remains.
        Read(text, variable, key);
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        // " 587 " gives 587. A text that is no number keeps the default; an unusable variable does
        // not make the file's value count.
        if (ok)
            value = number;
    }

private:
    static void LogRefused(const QString& fileName)
    {
        if (TacLogger* logger = DefaultLogger()) {
            TacLoggerGroupScope group(TacLoggerGroup::Framework);
            logger->Writeln(QStringLiteral("Soubor nastavení \"%1\" není přístupný jen jeho vlastníkovi, "
                                           "nepoužívám ho.")
                                .arg(fileName),
                            lfTimeStamp);
        }
    }

    // Null when there is no file to read from.
    std::unique_ptr<const QSettings> m_ini;
};

} // namespace

QString TacReportSettings::DefaultFileName()
{
    return AppInfo().ExePath() + QStringLiteral("ProblemReports.ini");
}

TacReportSettings TacReportSettings::Load()
{
    // Nothing is cached: each call reads the sources again, so a changed file takes effect at the
    // next report.
    return Load(DefaultFileName());
}

TacReportSettings TacReportSettings::Load(const QString& iniFileName)
{
    TacReportSettings settings;
    const Source source(iniFileName);
    // The part of the key before the slash is the section of the ini file, here [Mail].
    source.Read(settings.SupportMailAddress, "KIS_SUPPORT_MAIL", QStringLiteral("Mail/SupportAddress"));
    source.Read(settings.MailFrom, "KIS_MAIL_FROM", QStringLiteral("Mail/From"));
    source.Read(settings.SmtpServerName, "KIS_SMTP_HOST", QStringLiteral("Mail/SmtpHost"));
    source.Read(settings.SmtpServerPort, "KIS_SMTP_PORT", QStringLiteral("Mail/SmtpPort"));
    source.Read(settings.SmtpServerUser, "KIS_SMTP_USER", QStringLiteral("Mail/SmtpUser"));
    source.Read(settings.SmtpServerPassword, "KIS_SMTP_PASSWORD", QStringLiteral("Mail/SmtpPassword"));
    source.Read(settings.SmtpAuthType, "KIS_SMTP_AUTH", QStringLiteral("Mail/SmtpAuthType"));
    source.Read(settings.TrackerEndpoint, "KIS_TRACKER_URL", QStringLiteral("Tracker/Url"));
    source.Read(settings.TrackerUser, "KIS_TRACKER_USER", QStringLiteral("Tracker/User"));
    source.Read(settings.TrackerPassword, "KIS_TRACKER_PASSWORD", QStringLiteral("Tracker/Password"));
    return settings;
}
