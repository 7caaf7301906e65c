// A program that sets up the databases of a new installation on a server as the desktop program
// does, and that stops itself (SIGSTOP) when it announces the step it is told, so that the test
// kills it there. Arguments: program folder, script archive, sample data, server, port, user,
// password, step text. It prints "STOPPED" before it stops and "DONE" when the set-up has run to its
// end.
#include "DemoDatabases.h"

#include "fb/Client.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 9)
        return 2;
    kis::fb::Client::PrepareEnvironment(arguments[1]);
    const QString stopAt = arguments[8];
    const auto stop = [&](const QString& step) {
        if (step != stopAt)
            return;
        std::printf("STOPPED\n");
        std::fflush(stdout);
        std::raise(SIGSTOP);
    };
    try {
        kestrovan::CreateServerDemoDatabases({{}, arguments[2], arguments[3], {}},
                                             {arguments[4], arguments[5].toInt(), arguments[6], arguments[7]},
                                             QStringLiteral("Settings"), stop);
    } catch (const std::exception& error) {
        std::printf("FAILED %s\n", error.what());
        return 1;
    }
    std::printf("DONE\n");
    return 0;
}
