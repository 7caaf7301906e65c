#pragma once

#include "core/Variant.h"

#include <QString>

#include <vector>

namespace kis::report {

struct Document;

struct TableCell
{
    QString Text;
    Variant Value;
};

// A document as rows and columns for spreadsheets: a row per band print (the page header of the
// first page only, no page footers), a column per left edge that texts share.
struct DocumentTable
{
    int Columns = 0;
    std::vector<std::vector<TableCell>> Rows; // each Columns wide

    static DocumentTable Of(const Document& document);
};

} // namespace kis::report
