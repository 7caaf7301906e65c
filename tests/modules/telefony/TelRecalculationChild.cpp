// A program that recalculates the calls of an embedded company database as the program's thread does,
// as NOVAK (role USERS), and stops itself (SIGSTOP) once the step it is told has run, so that the
// test kills it inside the run's transaction. Arguments: database, step. It prints "STOPPED" before
// it stops.
#include "telefony/import/tel_u_calculatethread.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    kis::fb::ConnectionParams params;
    params.Database = arguments[1];
    params.User = QStringLiteral("NOVAK");
    params.Role = QStringLiteral("USERS");
    const int stopAfter = arguments[2].toInt();
    telefony::TCalculateThread thread(false, params);
    QObject::connect(
        &thread, &telefony::TCalculateThread::StepDone, &thread,
        [stopAfter](int part, bool) {
            if (part != stopAfter)
                return;
            std::printf("STOPPED %d\n", part);
            std::fflush(stdout);
            std::raise(SIGSTOP);
        },
        Qt::DirectConnection);
    thread.start();
    thread.wait();
    if (!thread.Succeeded())
        std::printf("ERROR %s\n", thread.Failure()->Message.toUtf8().constData());
    return thread.Succeeded() ? 0 : 1;
}
