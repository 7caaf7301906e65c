#pragma once

#include "QtPrinters.h"
#include "fb/Attachment.h"
#include "fb/UpdateArchive.h"

#include <QString>
#include <QStringList>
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

// A kill test's child: a program that prints "STOPPED" once it has stopped itself (SIGSTOP) in the
// step the test names. Runs it until then (or until it ends) and kills it there.
struct KilledChild
{
    QString Output;
    bool Stopped = false; // it said it stopped, and the kill ended it
};
KilledChild KillWhenStopped(const QString& program, const QStringList& arguments);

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
