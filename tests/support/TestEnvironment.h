#pragma once

#include "fb/Attachment.h"
#include "QtPrinters.h"
#include "fb/UpdateArchive.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace kis::test {

// The build's program folder (Firebird root, UpdateScripts.zip, messages.xml).
QString ProgramDir();
QString UpdateArchivePath();
// The folder of this test executable.
QString TestBinaryDir();

// Processes events until the condition holds or the time is up; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// A database made by the real creation path, in a temporary folder of its own. The first test
// that needs one builds a template per archive content; later ones copy it.
class TestDatabase
{
public:
    explicit TestDatabase(fb::DatabaseKind kind = fb::DatabaseKind::Base,
                          const QString& fileName = QStringLiteral("test.fdb"));

    const QString& Path() const { return m_path; }
    QString Dir() const { return m_dir.path(); }
    fb::ConnectionParams Params(const QString& user = QStringLiteral("SYSDBA"),
                                const QString& role = {}) const;

    // The template file for a kind of database, built when missing or out of date.
    static QString Template(fb::DatabaseKind kind);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace kis::test
