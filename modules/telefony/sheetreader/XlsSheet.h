#pragma once

#include <memory>

namespace sheetreader {

class CellWriter;

// Loads the text conversions freexl may ask for while the program may still open files: once
// the sandbox closes, it can open no conversion module.
void PrepareXlsConversions();

// An .xls workbook that freexl has opened and read into memory.
class XlsWorkbook
{
public:
    // Opens the workbook that `path` names. Throws SheetError when it cannot be read.
    explicit XlsWorkbook(const char* path);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    // Writes the cells of the first sheet. Throws SheetError when it cannot be read.
    void WriteCells(CellWriter& out) const;

private:
    struct Closer
    {
        void operator()(const void* handle) const;
    };
    std::unique_ptr<const void, Closer> m_handle;
};

} // namespace sheetreader
