#pragma once

#include "DbSession.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace servicetest {

// A PBX that prints "dd.mm.yyyy hh:nn:ss;branch;line;called number;hh:nn:ss" per call.
extern const QByteArray PbxDescription;
// The line of the i-th call of a long stream: every call starts at another second.
QByteArray PbxLine(int i);
// Its start as the database shows it ("2024-01-02 08:00:10.0000").
QString PbxLineStart(int i);

// What tells two lists of call starts apart: the starts missing, stored twice or not expected;
// empty when they are equal.
std::string StartDifferences(const QStringList& stored, const QStringList& expected);

// A PBX type with the call format description, and a PBX of it through its register's procedure,
// in the database of the session (SYSDBA's).
int AddPbxType(kis::test::DbSession& sysdba, const QByteArray& description);
int AddPbx(kis::test::DbSession& sysdba, int typeId, int communication, const QString& serialPort = {},
           const QString& dbName = {});

// A company database with telephony, set up by SYSDBA.
class ServiceDbTest : public ::testing::Test
{
protected:
    ServiceDbTest();

    // SYSDBA's connection, made at its first use.
    kis::test::DbSession& Sysdba();
    // Closes every connection of the test: an engine killed while it holds the shared lock table
    // of a database blocks every other process that has the database open then.
    void Detach() { m_sysdba.reset(); }
    int AddPbxType(const QByteArray& description) { return servicetest::AddPbxType(Sysdba(), description); }
    int AddPbx(int typeId, int communication, const QString& serialPort = {}, const QString& dbName = {})
    {
        return servicetest::AddPbx(Sysdba(), typeId, communication, serialPort, dbName);
    }
    // The starts of the stored calls, in order.
    QStringList CallStarts(const kis::test::TestDatabase& database);
    QStringList CallStarts() { return CallStarts(db); }
    int CallCount(const kis::test::TestDatabase& database);
    QStringList SerialPorts(const kis::test::TestDatabase& database);

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};

private:
    std::optional<kis::test::DbSession> m_sysdba;
};

// The service program run as a child in a program folder of its own: the executable copied in, the
// ini file the test writes, the log and the raw data folder the program makes there. The child
// shares the test's Firebird root and lock folder.
class ServiceProgram
{
public:
    ServiceProgram();
    ~ServiceProgram();

    QString Dir() const { return m_dir.path(); }
    QString LogPath() const;
    QString RawDataFile(const QString& port) const;
    // Everything the port's raw data holds, over its rotated files too.
    QByteArray Received(const QString& port) const;
    QByteArray Rejected(const QString& port) const;
    void WriteIni(const QString& text);
    QProcessEnvironment& Environment() { return m_environment; }

    bool Start(const QStringList& arguments = {});
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    void Kill();
    // Ends it with SIGTERM; its exit code, -1 when it crashed or did not end.
    int Stop();
    QString Log() const;
    int LogCount(const QString& text) const;
    bool WaitForLog(const QString& text, int count = 1, int timeoutMs = 30000) const;

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    QProcess m_process;
};

// The ini file of a service that serves the databases through its PBX thread and its scheduler,
// with short periods; `devices` is the folder of the machine's serial ports.
QString ServiceIni(const QStringList& connections, const QString& devices, int pbxPeriodMs = 200,
                   int schedulerPeriodMs = 200, qint64 rotateSize = -1);

} // namespace servicetest
