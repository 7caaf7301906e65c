// Copies an update folder over a program folder and stops itself (SIGSTOP) before the change on the
// disk it is told, so that the test kills it there. Arguments: update folder, program folder, step.
#include "upd_Files.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    const int stopAt = arguments[3].toInt();
    const bool copied = CopyUpdateFiles(arguments[1], arguments[2], [stopAt](int step) {
        if (step != stopAt)
            return;
        std::puts("STOPPED");
        std::fflush(stdout);
        std::raise(SIGSTOP);
    });
    std::puts(copied ? "COPIED" : "FAILED");
    return 0;
}
