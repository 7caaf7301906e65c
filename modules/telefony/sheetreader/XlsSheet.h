#pragma once

namespace sheetreader {

class CellWriter;

// Loads the text conversions freexl may ask for while the program may still open files: once
// the sandbox closes, it can open no conversion module.
void PrepareXlsConversions();

// Writes the cells of the first sheet of an .xls workbook that `path` names. Throws SheetError
// when the workbook cannot be read.
void ReadXls(const char* path, CellWriter& out);

} // namespace sheetreader
