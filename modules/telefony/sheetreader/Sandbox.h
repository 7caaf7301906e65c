#pragma once

namespace sheetreader {

// Confines the program before it reads the workbook: no file descriptor but the standard ones,
// at most `memoryMegabytes` of data, `cpuSeconds` of processor time (then it ends with the
// time-limit exit code), no files written, no core dump, no new privileges. Opening files is
// left to LimitOpenFiles, once what the program needs is loaded.
void EnterSandbox(int memoryMegabytes, int cpuSeconds);

// From now on the program holds at most `count` descriptors; with the three standard ones open,
// 3 means it can open nothing more, 4 lets a library open the one workbook again.
void LimitOpenFiles(int count);

} // namespace sheetreader
