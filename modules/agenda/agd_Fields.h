#pragma once

#include "agd_Register.h"

// Short makers of a register's fields and columns for the descriptions of the agendas.
namespace AgdFields {

TAgdField Text(const char* name, const char* caption, int length, bool required = false,
               const char* page = "");
TAgdField Memo(const char* name, const char* caption, int length, const char* page = "");
TAgdField Number(const char* name, const char* caption, TAgdField::Kind kind, double maximum,
                 bool required = false, const char* page = "");
TAgdField Date(const char* name, const char* caption, bool required = false, const char* page = "");
TAgdField Time(const char* name, const char* caption, const char* page = "");
TAgdField Check(const char* name, const char* caption, const char* page = "");
TAgdField Lookup(const char* name, const char* caption, const char* sql, const char* shown, const char* grid,
                 const char* edit, bool required = false, const char* page = "");
// The lookup's list with these columns, each a field and its caption, the first sorted.
TAgdField WithListColumns(TAgdField lookup, std::vector<std::pair<QString, QString>> columns);
// Free text of up to length characters, offering the values the query reads (its first column).
TAgdField Offered(const char* name, const char* caption, int length, const char* sql, const char* page = "");
// A worker of the company, chosen by name.
TAgdField Worker(const char* name, const char* caption, bool required = false, const char* page = "");
// An organisational unit and an item of units, chosen by code and name.
TAgdField Unit(const char* caption, bool required = false, const char* page = "");
TAgdField UnitItem(const char* caption, bool required = false, const char* page = "");
// The record state of a document ("STAV_ZAZNAMU").
TAgdField State(const char* caption);
// Carried through by the procedures, never shown.
TAgdField Hidden(const char* name, const kis::Variant& newValue = {});

TAgdColumn Column(const char* field, const char* caption, int width, bool visible = true);
TAgdColumn CheckColumn(const char* field, const char* caption, int width, bool visible = true);

} // namespace AgdFields
