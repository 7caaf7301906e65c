/*
 * Makes the field and column values from which the registers are described. Make() sets what the
 * fields have in common, and the other makers add what their kind needs, some by building on
 * another maker, as Worker() does on Lookup(). Captions, page names and the queries of offered
 * values are read as UTF-8, while field names and lookup queries go through QLatin1String and so
 * have to stay plain ASCII.
 */
#include "agd_Fields.h"

namespace AgdFields {

namespace {

TAgdField Make(const char* name, const char* caption, TAgdField::Kind kind, bool required, const char* page)
{
    TAgdField field;
    field.Name = QLatin1String(name);
    field.Caption = QString::fromUtf8(caption);
    field.FieldKind = kind;
    field.Required = required;
    field.Page = QString::fromUtf8(page);
    return field;
}

} // namespace

TAgdField Text(const char* name, const char* caption, int length, bool required, const char* page)
{
    TAgdField field = Make(name, caption, TAgdField::Text, required, page);
    field.MaxLength = length;
    return field;
}

TAgdField Memo(const char* name, const char* caption, int length, const char* page)
{
    TAgdField field = Make(name, caption, TAgdField::Memo, false, page);
    field.MaxLength = length;
    return field;
}

// The maximum is used by the editor for Integer, Decimal and Hours. Minimum and Decimals keep the
// defaults of TAgdField, so a caller who needs others sets them on the returned field.
TAgdField Number(const char* name, const char* caption, TAgdField::Kind kind, double maximum, bool required,
                 const char* page)
{
    TAgdField field = Make(name, caption, kind, required, page);
    field.Maximum = maximum;
    return field;
}

TAgdField Date(const char* name, const char* caption, bool required, const char* page)
{
    return Make(name, caption, TAgdField::Date, required, page);
}

TAgdField Time(const char* name, const char* caption, const char* page)
{
    return Make(name, caption, TAgdField::Time, false, page);
}

TAgdField Check(const char* name, const char* caption, const char* page)
{
    TAgdField field = Make(name, caption, TAgdField::Check, false, page);
    // A new record thus starts with 0 in the field, not with null.
    field.NewValue = 0;
    return field;
}

TAgdField Lookup(const char* name, const char* caption, const char* sql, const char* shown, const char* grid,
                 const char* edit, bool required, const char* page)
{
    TAgdField field = Make(name, caption, TAgdField::Lookup, required, page);
    field.LookupSql = QLatin1String(sql);
    field.LookupShown = QLatin1String(shown);
    field.LookupGrid = QLatin1String(grid);
    field.LookupEdit = QLatin1String(edit);
    return field;
}

// Takes the lookup by value and returns the changed copy, so it can be wrapped around a call of
// Lookup() or Worker().
TAgdField WithListColumns(TAgdField lookup, std::vector<std::pair<QString, QString>> columns)
{
    lookup.LookupColumns = std::move(columns);
    return lookup;
}

TAgdField Worker(const char* name, const char* caption, bool required, const char* page)
{
    TAgdField field =
        Lookup(name, caption, "select ID, PLNE_JMENO from P_GLO_OSOBY_READ(NULL, NULL, 1, NULL, NULL)",
               "PLNE_JMENO", "TGloGridOsoby", "TGloEditOsoby", required, page);
    // This flag makes the editor ask for the chosen person's PRACOVNIK value and show a message
    // unless it is 1.
    field.WorkerOnly = true;
    return field;
}

TAgdField Offered(const char* name, const char* caption, int length, const char* sql, const char* page)
{
    TAgdField field = Text(name, caption, length, false, page);
    // Text() has already set the length, which the editor applies to the combo's edit line; only
    // the kind and the query differ from a plain text.
    field.FieldKind = TAgdField::Offered;
    field.OfferedSql = QString::fromUtf8(sql);
    return field;
}

TAgdField Unit(const char* caption, bool required, const char* page)
{
    return Lookup("ID_UTVARU", caption,
                  "select ID, KOD || ' - ' || NAZEV AS KOD_NAZEV from P_GLO_UTVARY_R(NULL, NULL)",
                  "KOD_NAZEV", "TGloGridUtvary", "", required, page);
}

TAgdField UnitItem(const char* caption, bool required, const char* page)
{
    // Only the items of the chosen unit (every item before a unit is chosen).
    TAgdField field = Lookup(
        "ID_POLOZKY_UTVARU", caption,
        "select ID, KOD || ' - ' || NAZEV AS KOD_NAZEV from P_GLO_POLOZKY_UTVARU_R(NULL, NULL, :ID_UTVARU)",
        "KOD_NAZEV", "", "", required, page);
    // The name serves twice, as the field watched for changes and as the query parameter set from
    // it. It must therefore match both the field made by Unit() and :ID_UTVARU in the query above.
    field.LookupMaster = QStringLiteral("ID_UTVARU");
    return field;
}

TAgdField State(const char* caption)
{
    TAgdField field = Make("STAV_ZAZNAMU", caption, TAgdField::State, false, "");
    field.NewValue = 0;
    return field;
}

TAgdField Hidden(const char* name, const kis::Variant& newValue)
{
    // The name stands in for the caption, as no label is made for a hidden field. The editor gives
    // it no control but still presets newValue in a new record.
    TAgdField field = Make(name, name, TAgdField::Text, false, "");
    field.Hidden = true;
    field.NewValue = newValue;
    return field;
}

TAgdColumn Column(const char* field, const char* caption, int width, bool visible)
{
    return {QLatin1String(field), QString::fromUtf8(caption), width, visible, false, QString()};
}

TAgdColumn CheckColumn(const char* field, const char* caption, int width, bool visible)
{
    return {QLatin1String(field), QString::fromUtf8(caption), width, visible, true, QString()};
}

} // namespace AgdFields
