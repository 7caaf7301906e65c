// The program-file check of a start when nothing changed: with a release of 225 MB published against
// the same check with nothing published. Only names, sizes and remembered digests should be read.
#include "BenchSupport.h"
#include "BenchTemplates.h"

#include "appframe/centre/ac_Update.h"
#include "appframe/db/ac_DBComponents.h"
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace fb = kis::fb;

namespace {

const int Files = kis::bench::Size(90, 4);
const qsizetype FileSize = kis::bench::Size(2500 * 1000, 100 * 1000); // 90 files: 225 MB

// Resident memory of this process in MB: now, and the peak since the last ResetPeak.
double MemoryMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Cost
{
    double Ms = 1e300;
    double ExtraMB = 0; // peak above the memory before the check
};

// The check as a start runs it; the best time of the runs and the largest memory peak.
Cost Check(TacDatabase& settings, const QString& programFolder, const QString& digestStore, int runs = 5)
{
    Cost cost;
    for (int run = 0; run < runs; ++run) {
        const double before = MemoryMB("VmRSS:");
        ResetPeak();
        QElapsedTimer timer;
        timer.start();
        TacUpdate update;
        update.SetProgramFolder(programFolder);
        update.SetDigestStore(digestStore);
        update.SetMaxFileSize(512ll * 1024 * 1024);
        update.SetSettings(&settings);
        update.SetActive(true);
        bool ok = false;
        bool updated = false;
        update.Update(ok, updated);
        settings.DefaultTransaction()->Commit();
        cost.Ms = std::min(cost.Ms, double(timer.nsecsElapsed()) / 1e6);
        cost.ExtraMB = std::max(cost.ExtraMB, MemoryMB("VmHWM:") - before);
        if (!ok || updated)
            qFatal("the check wrote files: ok %d, updated %d", ok, updated);
    }
    return cost;
}

} // namespace

void RunProgramCheckBench()
{
    fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program/"));
    QDir().mkpath(program + QStringLiteral("modules"));
    QList<QByteArray> contents;
    for (int i = 0; i < Files; ++i) {
        QByteArray content(FileSize, char('a' + i % 26));
        content.replace(0, 8, QByteArray::number(i).rightJustified(8, '0'));
        QFile file(program + QStringLiteral("modules/lib%1.so").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write a program file");
        contents << content;
    }
    // Files changed in the last moments are read again at every check, as they may change again.
    QDeadlineTimer settled(2100);

    const fb::ConnectionParams params =
        kis::bench::NewDatabase(dir.filePath(QStringLiteral("Settings.fdb")), fb::DatabaseKind::Settings);
    TacDatabase settings;
    settings.SetDatabaseName(params.Database);
    settings.SetParams({QStringLiteral("user_name=SYSDBA")});
    auto* transaction = new TacTransaction(&settings); // owned by the connection
    transaction->SetDefaultDatabase(&settings);
    settings.SetDefaultTransaction(transaction);
    settings.Open();
    const QString digests = dir.filePath(QStringLiteral("ProgramFiles.digests"));

    const Cost empty = Check(settings, program, digests);

    {
        fb::Attachment database;
        database.Attach(params);
        fb::Transaction transaction(database);
        transaction.Start();
        fb::Statement store(database, transaction,
                            QStringLiteral("EXECUTE PROCEDURE P_CLIENT_BINARIES_STORE(:N, :H, :C)"));
        for (int i = 0; i < Files; ++i) {
            store.SetParam(0, QStringLiteral("modules/lib%1.so").arg(i));
            store.SetParam(1, QString::fromLatin1(
                                  QCryptographicHash::hash(contents[i], QCryptographicHash::Md5).toHex()));
            store.SetParam(2, contents[i]);
            store.Execute();
        }
        transaction.Commit();
    }
    contents.clear();
    QThread::msleep(static_cast<unsigned long>(settled.remainingTime()));

    // The first check reads every file once and remembers the digests.
    const Cost first = Check(settings, program, digests, 1);
    const Cost published = Check(settings, program, digests);

    std::printf(
        "program-file check, nothing changed: %d files, %.0f MB published (first check, reading every "
        "file: %.1f ms, %.1f MB)\n",
        Files, double(Files) * FileSize / 1e6, first.Ms, first.ExtraMB);
    kis::bench::PrintExtra("program-file check, time", "ms", published.Ms, empty.Ms, 50);
    kis::bench::PrintExtra("program-file check, memory", "MB", published.ExtraMB, empty.ExtraMB, 20);
}
