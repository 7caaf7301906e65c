// tel_sheetreader_probe FILE < input
//
// Confines itself as the spreadsheet reader program does once its workbook is open, then tries what
// a hostile workbook could make the reader try, and writes one line a call: its name and "ok", or
// the errno the kernel answered. FILE is one it may try to remove, rename and change.
#include "Sandbox.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const std::string file = argv[1];
    const std::string moved = file + ".moved";
    sheetreader::EnterSandbox(64, 10);
    sheetreader::LeaveNetwork();
    sheetreader::LimitOpenFiles(3);
    sheetreader::ConfineToStandardStreams();

    std::string report;
    const auto note = [&report](const char* call, bool failed) {
        report += std::string(call) + ' ' + (failed ? std::to_string(errno) : std::string("ok")) + '\n';
    };
    char byte = 0;
    note("read", read(STDIN_FILENO, &byte, 1) != 1);
    note("open", open("/etc/passwd", O_RDONLY) < 0);
    note("socket", socket(AF_INET, SOCK_STREAM, 0) < 0);
    note("unlink", unlink(file.c_str()) != 0);
    note("rename", rename(file.c_str(), moved.c_str()) != 0);
    note("chmod", chmod(file.c_str(), 0777) != 0);
    // Signal 0 tests the call without disturbing the parent, should it get through.
    note("kill", kill(getppid(), 0) != 0);
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    note("fork", child < 0);
    note("mmap-exec",
         mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED);
    note("stderr", write(STDERR_FILENO, "x", 1) != 1);
    return write(STDOUT_FILENO, report.data(), report.size()) == ssize_t(report.size()) ? 0 : 1;
}
