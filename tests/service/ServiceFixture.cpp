/*
 * Supplies the service's tests with call data, database rows and a service program that runs as a
 * child process. PbxLine and PbxLineStart work from the same start time, so what a test sends can
 * be compared with what CallStarts reads back, through StartDifferences. AddPbxType returns the ID
 * that AddPbx needs, and both commit, because the child works over connections of its own.
 * ServiceProgram keeps the executable, ini file, log and raw data in one temporary folder; a test
 * follows the child's progress by polling the log.
 */
#include "ServiceFixture.h"

#include "RawDataStream.h"
#include "RejectedLines.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace servicetest {

using kis::test::Row;

// The column IDs 0 to 4 follow the order of the fields PbxLine writes, so the two must change
// together.
const QByteArray PbxDescription = R"(<?xml version="1.0" encoding="utf-8"?>
<pbx name="Výstup ústředny" extension="*.txt"><parser class="TTelTXTReader"><columns>
  <dateTime columnID="0" format="dd.mm.yyyy;hh:nn:ss"/><internalBranch columnID="1"/><externalLine columnID="2"/>
  <destNumber columnID="3"/><length columnID="4" format="hh:nn:ss"/>
</columns><options><separator>;</separator></options></parser></pbx>)";

namespace {

// Calls lie 37 seconds apart: call 0 starts at 08:00:10, call 1 at 08:00:47. The cast comes before
// the multiplication so that a large index does not overflow int.
QDateTime StartOf(int i)
{
    return QDateTime(QDate(2024, 1, 2), QTime(8, 0, 10)).addSecs(qint64(i) * 37);
}

} // namespace

QByteArray PbxLine(int i)
{
    return QStringLiteral("%1;%2;1;0777%3;00:%4:%5\r\n")
        .arg(StartOf(i).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
        .arg(20 + i % 7)
        .arg(i, 6, 10, QLatin1Char('0'))
        .arg(1 + i % 9, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QString PbxLineStart(int i)
{
    // The four zeros are literal: Firebird casts a timestamp to text with four decimals, 24
    // characters in all, as CallStarts selects it.
    return StartOf(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.0000"));
}

// Order is not compared, and expected should hold no start twice, because a start stored more than
// once is reported as twice in any case. With a, a, x stored and a, b expected, b is missing, a is
// twice and x was not sent.
std::string StartDifferences(const QStringList& stored, const QStringList& expected)
{
    QStringList missing;
    QStringList twice;
    QStringList foreign;
    for (const QString& start : expected) {
        const qsizetype count = stored.count(start);
        if (count == 0)
            missing << start;
        else if (count > 1)
            twice << start;
    }
    for (const QString& start : stored) {
        if (!expected.contains(start))
            foreign << start;
    }
    // The sizes catch what the three lists cannot: a start expected twice but stored once leaves
    // them all empty.
    if (missing.isEmpty() && twice.isEmpty() && foreign.isEmpty() && stored.size() == expected.size())
        return {};
    return QStringLiteral("%1 stored, %2 expected; missing: %3; twice: %4; not sent: %5")
        .arg(stored.size())
        .arg(expected.size())
        .arg(missing.join(u','), twice.join(u','), foreign.join(u','))
        .toStdString();
}

ServiceDbTest::ServiceDbTest() = default;

kis::test::DbSession& ServiceDbTest::Sysdba()
{
    // After Detach the next call connects anew, so a reference obtained before Detach must not be
    // used again.
    if (!m_sysdba)
        m_sysdba.emplace(db, QStringLiteral("SYSDBA"), QStringLiteral("USERS"));
    return *m_sysdba;
}

int AddPbxType(kis::test::DbSession& sysdba, const QByteArray& description)
{
    const int id =
        sysdba
            .Execute(QStringLiteral("INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI) VALUES ('Typ', :C) "
                                    "RETURNING ID"),
                     {{"C", description}})["ID"]
            .AsInt();
    // Until the commit, the service's own connections would not see the row.
    sysdba.Commit();
    return id;
}

int AddPbx(kis::test::DbSession& sysdba, int typeId, int communication, const QString& serialPort,
           const QString& dbName)
{
    const kis::Variant null = kis::Variant::Null();
    // A port or database name left out is stored as NULL, not as an empty text.
    const auto text = [&](const QString& value) { return value.isEmpty() ? null : kis::Variant(value); };
    // The procedure takes the ID as a parameter, so it is drawn from the generator first.
    // RDB$DATABASE has exactly one row, which makes at(0) valid.
    const int id =
        sysdba.Select(QStringLiteral("SELECT NEXT VALUE FOR G_TEL_USTREDNY AS ID FROM RDB$DATABASE"))
            .at(0)["ID"]
            .AsInt();
    sysdba.Execute(
        QStringLiteral("EXECUTE PROCEDURE P_TEL_USTREDNY_INSERT(:ID, :T, 'Ústředna', NULL, :K, NULL, "
                       "NULL, :S, 9600, 'One', 8, 'None', 'None', :DN, 'ustredna', NULL, NULL)"),
        {{"ID", id}, {"T", typeId}, {"K", communication}, {"S", text(serialPort)}, {"DN", text(dbName)}});
    sysdba.Commit();
    return id;
}

QStringList ServiceDbTest::CallStarts(const kis::test::TestDatabase& database)
{
    // A session of its own for each call sees what the service has committed by now and leaves no
    // connection open that Detach would not close.
    kis::test::DbSession session(database, QStringLiteral("SYSDBA"), {});
    QStringList starts;
    for (const Row& row : session.Select(QStringLiteral(
             "SELECT CAST(DATUM_CAS AS VARCHAR(24)) AS V FROM TEL_HOVORY ORDER BY DATUM_CAS, ID")))
        starts << row["V"].AsString();
    return starts;
}

int ServiceDbTest::CallCount(const kis::test::TestDatabase& database)
{
    kis::test::DbSession session(database, QStringLiteral("SYSDBA"), {});
    // COUNT gives a row for an empty table too, so at(0) is there.
    return session.Select(QStringLiteral("SELECT COUNT(*) AS N FROM TEL_HOVORY")).at(0)["N"].AsInt();
}

QStringList ServiceDbTest::SerialPorts(const kis::test::TestDatabase& database)
{
    kis::test::DbSession session(database, QStringLiteral("SYSDBA"), {});
    QStringList ports;
    for (const Row& row :
         session.Select(QStringLiteral("SELECT JMENO FROM TEL_SERIOVE_PORTY ORDER BY JMENO")))
        ports << row["JMENO"].AsString();
    return ports;
}

ServiceProgram::ServiceProgram() : m_environment(QProcessEnvironment::systemEnvironment())
{
    // The program's libraries stay in the build's program folder.
    m_environment.insert(QStringLiteral("LD_LIBRARY_PATH"), kis::test::ProgramDir());
    // QFile::copy takes the permissions along, so the copy can be executed.
    const QString program = QDir(Dir()).filePath(QStringLiteral("KestrovanISService"));
    if (!QFile::copy(QStringLiteral(KIS_SERVICE_PROGRAM), program))
        ADD_FAILURE() << "cannot copy the service program";
    m_process.setProgram(program);
    m_process.setWorkingDirectory(Dir());
    // The child's output goes straight to the test's own output and cannot be read from m_process.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

ServiceProgram::~ServiceProgram()
{
    // The child has to be gone before the members are destroyed, as m_dir then removes the folder
    // it works in.
    if (IsRunning())
        Kill();
}

QString ServiceProgram::LogPath() const
{
    return QDir(Dir()).filePath(QStringLiteral("KestrovanISService.log"));
}

QString ServiceProgram::RawDataFile(const QString& port) const
{
    return QDir(Dir()).filePath(QStringLiteral("ComPortRawData/PBX_%1.dat").arg(port));
}

QByteArray ServiceProgram::Received(const QString& port) const
{
    const QString path = RawDataFile(port);
    // The current file begins where the rotated ones end: with 24 bytes rotated and 8 in the file,
    // it covers positions 24 to 32. Its end is taken from the file size, so a line still arriving
    // is included.
    const qint64 base = isservice::StreamBase(path);
    isservice::TRawDataStream stream({path, base, base + QFileInfo(path).size()});
    return stream.Read(stream.Begin(), stream.End());
}

QByteArray ServiceProgram::Rejected(const QString& port) const
{
    QFile file(isservice::RejectedLinesPath(RawDataFile(port)));
    // No file and an empty file both give an empty result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ServiceProgram::WriteIni(const QString& text)
{
    QFile file(QDir(Dir()).filePath(QStringLiteral("KestrovanISService.ini")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        ADD_FAILURE() << "cannot write the ini file";
}

bool ServiceProgram::Start(const QStringList& arguments)
{
    // Changes made through Environment() reach the child only here, at the next start.
    m_process.setProcessEnvironment(m_environment);
    m_process.setArguments(arguments);
    m_process.start();
    // True means only that the process runs; whether the service has got to work shows in its log.
    return m_process.waitForStarted();
}

void ServiceProgram::Kill()
{
    // On Unix this is SIGKILL, so the child gets no chance to tidy up. Waiting afterwards makes
    // IsRunning() false.
    m_process.kill();
    m_process.waitForFinished();
}

int ServiceProgram::Stop()
{
    ::kill(pid_t(m_process.processId()), SIGTERM);
    // A child that outlasts the minute is killed, and the result is -1 as for a crash.
    if (!m_process.waitForFinished(60000)) {
        Kill();
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString ServiceProgram::Log() const
{
    QFile file(LogPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int ServiceProgram::LogCount(const QString& text) const
{
    return int(Log().count(text));
}

bool ServiceProgram::WaitForLog(const QString& text, int count, int timeoutMs) const
{
    // The count covers the whole log, including entries from before the call; to await a new one,
    // pass the present LogCount plus one.
    return kis::test::WaitFor([&] { return LogCount(text) >= count; }, timeoutMs);
}

QString ServiceIni(const QStringList& connections, const QString& devices, int pbxPeriodMs,
                   int schedulerPeriodMs, qint64 rotateSize)
{
    QStringList names;
    // A connection is given as "name=value", and the part before the first equals sign is the name
    // both threads list under inspect_connection.
    for (const QString& connection : connections)
        names << connection.section(u'=', 0, 0);
    // A negative rotateSize leaves the rotate_size line out, while 0 is written as a value.
    return QStringLiteral("[connections]\n%1\n[pbx]\ninspect_connection=%2\nperiod=%3\n"
                          "[scheduler]\ninspect_connection=%2\nperiod=%4\n[serial]\ndevices=%5\n%6")
        .arg(connections.join(u'\n'), names.join(u';'))
        .arg(pbxPeriodMs)
        .arg(schedulerPeriodMs)
        .arg(devices, rotateSize >= 0 ? QStringLiteral("rotate_size=%1\n").arg(rotateSize) : QString());
}

} // namespace servicetest
