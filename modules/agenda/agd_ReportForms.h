#pragma once

#include "agd_Register.h"

// What a module's report forms differ in: the numbered documents in a book that gather the
// entries of one vehicle or machine for a date range.
struct TAgdReportForm
{
    QString ListCaption;
    QString EditCaption;
    QString Prefix; // "VVO": the table <Prefix>_FORMULARE and its procedures _R, _I, _U, _D
    QString EditClass;
    QString Tag;         // "VEHICLELOG.FORMULARE_VYKAZU_VOZIDLA"
    TAgdField Subject;   // the vehicle or machine lookup
    QString SubjectName; // the read's name of the subject ("NAZEV_VOZIDLA")
    const char* SubjectColumn = "";
    const char* RangeWord = ""; // "Jízdy": "Jízdy od:", "Jízdy do:"
    // The entries page: its caption, the read of the entries, their table, delete and editor.
    QString EntriesCaption;
    QString EntriesRead;
    QString EntriesTable;
    QString EntriesDelete;
    QString EntriesEditor;
    std::vector<kis::ui::GridColumn> EntriesColumns;
};

// The register of the report forms with the page of their entries; an entry opened from a form is
// given the form's subject and date range.
TAgdRegister AgdReportFormRegister(const TAgdReportForm& form);
