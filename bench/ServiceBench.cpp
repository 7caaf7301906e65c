// The call-import service as it runs: PBX lines through a pseudo serial port (socat), at 9 600 baud
// and at full speed, must all be in the company database within 2 s after the last line; a new
// line must cost the service no more processor time after 150 000 earlier lines than after 100
// (1.5 times at most); and the idle service must use under 5 % of one core.
//
// bench_service [lines at full speed] [lines at 9 600 baud] [earlier lines]   (10 000, 10 000 and
// 150 000; the paced run takes about eight minutes)
#include "BenchSupport.h"
#include "BenchTemplates.h"

#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace kis;

namespace {

const QByteArray PbxDescription = R"(<?xml version="1.0"?><pbx name="Ústředna" extension="*.txt">
<parser class="TTelTXTReader"><columns>
  <dateTime columnID="0" format="dd.mm.yyyy;hh:nn:ss"/><internalBranch columnID="1"/><externalLine columnID="2"/>
  <destNumber columnID="3"/><length columnID="4" format="hh:nn:ss"/>
</columns><options><separator>;</separator></options></parser></pbx>)";

const QString Port = QStringLiteral("ttyBENCH");

QByteArray Line(int i)
{
    return QStringLiteral("%1;%2;%3;0777%4;00:%5:%6\r\n")
        .arg(QDateTime(QDate(2024, 1, 1), QTime(0, 0))
                 .addSecs(qint64(i) * 53)
                 .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
        .arg(100 + i % 200)
        .arg(1 + i % 8)
        .arg(i, 6, 10, QLatin1Char('0'))
        .arg(1 + i % 59, 2, 10, QLatin1Char('0'))
        .arg(i * 13 % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

void Fail(const QString& why)
{
    qFatal("%s", qPrintable(why));
}

// The processor time a process has used, in milliseconds.
double CpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

class ServiceBench
{
public:
    ServiceBench()
    {
        // The service and this program share a lock folder of their own and the build's Firebird root.
        qputenv("KIS_TEST_FIREBIRD_LOCK", QFile::encodeName(m_dir.filePath(QStringLiteral("lock"))));
        fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
        m_database.Attach(bench::NewDatabase(File("firma.fdb"), fb::DatabaseKind::Base));
        fb::Transaction transaction(m_database, {"write", "read_committed", "nowait"});
        transaction.Start();
        fb::Statement type(
            m_database, transaction,
            QStringLiteral("INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI) VALUES ('T', :C) RETURNING ID"));
        type.SetParam(0, PbxDescription);
        type.Execute();
        fb::Statement pbx(
            m_database, transaction,
            QStringLiteral("INSERT INTO TEL_USTREDNY (ID_TYPU_USTREDNY, NAZEV, TYP_KOMUNIKACE, SERIAL_PORT, "
                           "BAUD_RATE, DATA_BITS) VALUES (:T, 'U', 0, :P, 9600, 8)"));
        pbx.SetParam(0, type.Value(0));
        pbx.SetParam(1, Port);
        pbx.Execute();
        transaction.Commit();

        QDir().mkpath(File("devices"));
        StartCable();
        StartService();
    }

    ~ServiceBench()
    {
        m_service.terminate();
        m_service.waitForFinished(60000);
        ::close(m_writer);
        m_socat.terminate();
        m_socat.waitForFinished();
    }

    // Sends the lines, each line's bytes at once, `bytesPerSecond` at most (0: as fast as the
    // cable takes them); the time from the last byte sent until every call is stored, in ms.
    double Stream(int from, int to, double bytesPerSecond)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 sent = 0;
        for (int i = from; i < to; ++i) {
            const QByteArray line = Line(i);
            if (bytesPerSecond > 0) {
                const qint64 due = qint64(double(sent) * 1000.0 / bytesPerSecond);
                if (due > clock.elapsed())
                    QThread::msleep(ulong(due - clock.elapsed()));
            }
            Write(line);
            sent += line.size();
        }
        QElapsedTimer after;
        after.start();
        const QDeadlineTimer deadline(120000);
        while (Calls() < to) {
            if (deadline.hasExpired())
                Fail(QStringLiteral("only %1 of %2 calls arrived").arg(Calls()).arg(to));
            QThread::msleep(10);
        }
        return double(after.nsecsElapsed()) / 1e6;
    }

    // The processor time the service spends on one new line: each of `lines` lines sent alone, stored,
    // and the service's round after it ended; in ms per line.
    double CpuPerLine(int from, int lines)
    {
        QThread::msleep(ulong(bench::Size(1500, 100)));
        const double before = CpuMs(m_service.processId());
        for (int i = from; i < from + lines; ++i) {
            Stream(i, i + 1, 0);
            QThread::msleep(ulong(bench::Size(700, 100)));
        }
        return (CpuMs(m_service.processId()) - before) / lines;
    }

    // The service's use of one core while nothing comes, in per cent.
    double IdleCpu(int ms)
    {
        const double before = CpuMs(m_service.processId());
        QThread::msleep(ulong(ms));
        return (CpuMs(m_service.processId()) - before) * 100.0 / ms;
    }

private:
    fb::ConnectionParams Params() const
    {
        fb::ConnectionParams params;
        params.Database = File("firma.fdb");
        return params;
    }
    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    int Calls()
    {
        fb::Transaction transaction(m_database, {"read", "read_committed", "rec_version", "nowait"});
        transaction.Start();
        fb::Statement count(m_database, transaction, QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY"));
        count.Execute();
        count.Fetch();
        return count.Value(0).AsInt();
    }

    void StartCable()
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            Fail(QStringLiteral("socat is missing: apt-get install socat"));
        m_socat.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + File("pbx"),
                              QStringLiteral("pty,raw,echo=0,link=") + File("devices") + u'/' + Port});
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(File("pbx")) || !QFileInfo::exists(File("devices") + u'/' + Port)) {
            if (deadline.hasExpired())
                Fail(QStringLiteral("socat made no terminals"));
            QThread::msleep(10);
        }
        m_writer = ::open(QFile::encodeName(File("pbx")).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios settings = {};
        if (m_writer < 0 || ::tcgetattr(m_writer, &settings) != 0)
            Fail(QStringLiteral("cannot open the PBX's end"));
        ::cfmakeraw(&settings);
        ::tcsetattr(m_writer, TCSANOW, &settings);
    }

    void StartService()
    {
        const QString program = File("KestrovanISService");
        if (!QFile::copy(QStringLiteral(KIS_PROGRAM_DIR) + QStringLiteral("/KestrovanISService"), program))
            Fail(QStringLiteral("build KestrovanISService first"));
        QFile ini(File("KestrovanISService.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            Fail(QStringLiteral("cannot write the ini file"));
        ini.write(QStringLiteral("[connections]\nfirma=%1;SYSDBA;masterkey\n[pbx]\ninspect_connection=firma\n"
                                 "[serial]\ndevices=%2\n")
                      .arg(File("firma.fdb"), File("devices"))
                      .toUtf8());
        ini.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(KIS_PROGRAM_DIR));
        m_service.setProcessEnvironment(environment);
        m_service.setProcessChannelMode(QProcess::ForwardedChannels);
        m_service.start(program, {});
        if (!m_service.waitForStarted())
            Fail(QStringLiteral("the service did not start"));
    }

    void Write(const QByteArray& data)
    {
        for (qsizetype written = 0; written < data.size();) {
            const ssize_t n =
                ::write(m_writer, data.constData() + written, std::size_t(data.size() - written));
            if (n < 0 && errno != EINTR)
                Fail(QStringLiteral("the cable broke"));
            written += std::max<ssize_t>(n, 0);
        }
    }

    QTemporaryDir m_dir;
    fb::Attachment m_database;
    QProcess m_socat;
    QProcess m_service;
    int m_writer = -1;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int fast = arguments.value(1, QString::number(bench::Size(10000, 50))).toInt();
    const int paced = arguments.value(2, QString::number(bench::Size(10000, 20))).toInt();
    const int earlier = arguments.value(3, QString::number(bench::Size(150000, 300))).toInt();
    const int Measured = bench::Size(5, 1);

    ServiceBench bench;
    // The first line waits until the service has found the database and opened the port.
    bench.Stream(0, 1, 0);
    bench.Stream(1, 100, 0);
    int sent = 100;
    const double smallCpu = bench.CpuPerLine(sent, Measured);
    sent += Measured;
    const double fastMs = bench.Stream(sent, sent + fast, 0);
    sent += fast;
    bench::PrintLimit(qPrintable(QStringLiteral("%1 lines at full speed: stored after").arg(fast)), fastMs,
                      2000, "ms");
    const double pacedMs = bench.Stream(sent, sent + paced, 960);
    sent += paced;
    bench::PrintLimit(qPrintable(QStringLiteral("%1 lines at 9 600 baud: stored after").arg(paced)), pacedMs,
                      2000, "ms");
    if (sent < earlier) {
        bench.Stream(sent, earlier, 0);
        sent = earlier;
    }
    const double largeCpu = bench.CpuPerLine(sent, Measured);
    bench::PrintGrowth("a new line, processor", "after 100", smallCpu,
                       qPrintable(QStringLiteral("after %1").arg(sent)), largeCpu, 1.5);
    bench::PrintLimit("idle service, share of one core", bench.IdleCpu(bench::Size(10000, 500)), 5, "%");
    return 0;
}
