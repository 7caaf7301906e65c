#include "ac_IniFiles.h"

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
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Kestrovan/") + fileName);
}

QVariant TacIniFiles::Value(const QString& key, const QVariant& defaultValue) const
{
    if (!m_userFile.isEmpty()) {
        const QSettings user(m_userFile, QSettings::IniFormat);
        if (user.contains(key))
            return user.value(key);
    }
    const QSettings program(m_programFile, QSettings::IniFormat);
    return program.value(key, defaultValue);
}
