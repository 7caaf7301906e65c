#pragma once

namespace sheetreader {

// Confines the program before it reads the workbook: no file descriptor but the standard ones,
// at most `memoryMegabytes` of data, `cpuSeconds` of processor time (then it ends with the
// time-limit exit code), no files written, no core dump, no new privileges. Opening files is
// left to LimitOpenFiles, once what the program needs is loaded.
void EnterSandbox(int memoryMegabytes, int cpuSeconds);

// Takes the program off the network, in a network namespace of its own without interfaces, where
// the kernel lets it make one; elsewhere the system-call filter alone keeps it off.
void LeaveNetwork();

// From now on the program holds at most `count` descriptors; with the three standard ones open,
// 3 means it can open nothing more, 4 lets a library open the one workbook again.
void LimitOpenFiles(int count);

// From now on the kernel refuses the program every system call but reading its standard input,
// writing its standard output, managing memory that is never executable, waiting on its own locks
// and ending: whatever a
// hostile workbook makes the reading code do, it can open, create, change or signal nothing.
// Refused calls fail with EPERM. Called once the workbook is open and before it is read.
void ConfineToStandardStreams();

} // namespace sheetreader
