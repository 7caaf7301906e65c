#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// A program's ini file beside the program with the user's own file of the same name laid over it:
// a key the user's file holds wins. An installed program folder is not the user's to write, so
// his own file is where he points his program at another server.
class TacIniFiles
{
public:
    TacIniFiles(QString programFile, QString userFile);
    // The file beside the program and the user's file of the same name.
    static TacIniFiles OfProgram(const QString& programFolder, const QString& fileName);
    // The user's file of the name: "Kestrovan/<name>" in his configuration folder
    // (~/.config, or $XDG_CONFIG_HOME).
    static QString UserFileOf(const QString& fileName);

    QVariant Value(const QString& key, const QVariant& defaultValue = {}) const;

    // An ini file holds a few settings: a larger file is not read, the log says why, and its
    // settings keep their defaults.
    static constexpr qint64 MaxFileBytes = 64 * 1024;
    // The settings of an ini file; none when it is larger than MaxFileBytes.
    static std::unique_ptr<const QSettings> Open(const QString& fileName);
    const QString& ProgramFile() const { return m_programFile; }
    const QString& UserFile() const { return m_userFile; }

private:
    QString m_programFile;
    QString m_userFile;
};
