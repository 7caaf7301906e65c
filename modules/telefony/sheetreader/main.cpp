// kestrovan-sheetreader --memory-mb N --cpu-seconds N < workbook
//
// Reads the first sheet of the .xls or .xlsx workbook on its standard input and writes its cells
// to its standard output as the telephony core's sheet protocol says. It is never told the
// workbook's path and can open no other file: the importer opens the workbook for it.
#include "CellWriter.h"
#include "Sandbox.h"
#include "XlsSheet.h"
#include "XlsxSheet.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sheetreader::SheetError;
using telefony::TTelSheetFailure;

int Argument(int argc, char* argv[], const char* name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return 0;
}

QByteArray ReadWholeInput(off_t size)
{
    if (size > telefony::sheetprotocol::MaxWorkbookBytes)
        throw SheetError{TTelSheetFailure::TooLarge};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(STDIN_FILENO, bytes.data() + done, std::size_t(bytes.size() - done), done);
        if (n <= 0)
            throw SheetError{TTelSheetFailure::Damaged};
        done += n;
    }
    return bytes;
}

void ReadWorkbook(sheetreader::CellWriter& out)
{
    struct stat file = {};
    char head[4] = {};
    if (fstat(STDIN_FILENO, &file) != 0 || !S_ISREG(file.st_mode) ||
        pread(STDIN_FILENO, head, sizeof head, 0) != sizeof head)
        throw SheetError{TTelSheetFailure::NotWorkbook};
    if (std::memcmp(head, "PK\x03\x04", 4) == 0) {
        sheetreader::LimitOpenFiles(3);
        sheetreader::ConfineToStandardStreams();
        sheetreader::ReadXlsx(ReadWholeInput(file.st_size), out);
    } else if (std::memcmp(head, "\xD0\xCF\x11\xE0", 4) == 0) {
        sheetreader::PrepareXlsConversions();
        // freexl opens by path: it opens the workbook once more, and nothing else, and has read it
        // whole before the cells are asked for.
        sheetreader::LimitOpenFiles(4);
        const sheetreader::XlsWorkbook workbook("/proc/self/fd/0");
        sheetreader::ConfineToStandardStreams();
        workbook.WriteCells(out);
    } else {
        throw SheetError{TTelSheetFailure::NotWorkbook};
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const int memoryMegabytes = Argument(argc, argv, "--memory-mb");
    const int cpuSeconds = Argument(argc, argv, "--cpu-seconds");
    if (memoryMegabytes <= 0 || cpuSeconds <= 0)
        return 2;
    // The times of zip entries mean nothing here; without a zone the sandbox needs no zone file.
    setenv("TZ", "UTC", 1);
    sheetreader::EnterSandbox(memoryMegabytes, cpuSeconds);
    sheetreader::LeaveNetwork();
    sheetreader::CellWriter out(STDOUT_FILENO);
    try {
        ReadWorkbook(out);
        out.End();
    } catch (const SheetError& error) {
        out.Fail(error.Reason);
    } catch (const std::bad_alloc&) {
        out.Fail(TTelSheetFailure::OutOfMemory);
    } catch (const std::exception&) {
        out.Fail(TTelSheetFailure::Damaged);
    }
    return 0;
}
