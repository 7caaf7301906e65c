/*
 * Looks a setting up in the user's ini file first and in the program's file second. Value() gets
 * both through Open() at each call and keeps no QSettings object between calls.
 */
#include "ac_IniFiles.h"

#include "ac_Logger.h"

#include "core/BoundedFile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

TacIniFiles::TacIniFiles(QString programFile, QString userFile)
    : m_programFile(std::move(programFile)), m_userFile(std::move(userFile))
{}

TacIniFiles TacIniFiles::OfProgram(const QString& programFolder, const QString& fileName)
{
    return {QDir(programFolder).filePath(fileName), UserFileOf(fileName)};
}

QString TacIniFiles::UserFileOf(const QString& fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // An empty result means no user file, and Value() then goes straight to the program's file.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Kestrovan/") + fileName);
}

QVariant TacIniFiles::Value(const QString& key, const QVariant& defaultValue) const
{
    if (!m_userFile.isEmpty()) {
        const auto user = Open(m_userFile);
        // The test is for the key, not its value: a key the user left empty still hides the
        // program's value. A refused file counts like one without the key.
        if (user && user->contains(key))
            return user->value(key);
    }
    const auto program = Open(m_programFile);
    return program ? program->value(key, defaultValue) : defaultValue;
}

std::unique_ptr<const QSettings> TacIniFiles::Open(const QString& fileName)
{
    // Checked before QSettings gets to parse the file. Without a default logger the refusal stays
    // silent, and the caller sees just the null pointer.
    if (const std::optional<QString> refusal = kis::FileOverBound(fileName, MaxFileBytes)) {
        if (TacLogger* logger = DefaultLogger()) {
            TacLoggerGroupScope group(TacLoggerGroup::Framework);
            logger->Writeln(QStringLiteral("Soubor nastavení „%1“ nepoužívám: %2").arg(fileName, *refusal),
                            lfTimeStamp);
        }
        return nullptr;
    }
    return std::make_unique<const QSettings>(fileName, QSettings::IniFormat);
}
