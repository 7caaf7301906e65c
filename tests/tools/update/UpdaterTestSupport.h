#pragma once

#include "appframe/TestFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

// A program folder of its own: the program is a stub that writes its version into the file
// "started" of its working folder, and "Update/" is the update folder beside it.
class ProgramFolder
{
public:
    ProgramFolder() { WriteProgram(Program(), "1"); }

    QString Path() const { return m_dir.path() + u'/'; }
    QString File(const QString& relative) const { return m_dir.filePath(relative); }
    QString Update(const QString& relative) const { return File(QStringLiteral("Update/") + relative); }
    QString Program() const { return File(QStringLiteral("kestrovan")); }

    void Write(const QString& path, const QByteArray& content) const { kis::test::WriteFile(path, content); }
    QByteArray Read(const QString& path) const { return kis::test::ReadFile(path); }

    // A copy written by the centre into the update folder carries no execute permission.
    void WriteProgram(const QString& path, const QByteArray& version, bool executable = true) const
    {
        Write(path, "#!/bin/sh\necho " + version + " > started\n");
        QFileDevice::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(path, permissions);
    }

    // The version the program wrote when it was started, empty while it has not been.
    QByteArray Started() const { return Read(File(QStringLiteral("started"))).trimmed(); }

    // Every path below the folder with its content, to compare before and after.
    QMap<QString, QByteArray> Snapshot(const QString& folder) const
    {
        QMap<QString, QByteArray> files;
        const QDir root(folder);
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(root.relativeFilePath(path),
                         QFileInfo(path).isDir() ? QByteArray("<dir>") : Read(path));
        }
        return files;
    }

private:
    QTemporaryDir m_dir;
};
