#pragma once

#include <QByteArray>

namespace sheetreader {

class CellWriter;

// Writes the cells of the first sheet of an .xlsx workbook (the whole file in `bytes`) in the
// order the sheet holds them. Only the cells written in the file are visited, however far apart.
// Throws SheetError when the workbook cannot be read.
void ReadXlsx(const QByteArray& bytes, CellWriter& out);

} // namespace sheetreader
