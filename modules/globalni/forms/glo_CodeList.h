#pragma once

#include <QString>

#include <vector>

class QWidget;
class TrpsEditForm;
class TrpsGridForm;

// What sets up one of the small code lists (titles, regions, address, firm and phone types,
// countries): its list and its editor differ only by these values.
struct TGloCodeListColumn
{
    enum Kind
    {
        Text,
        Memo,
        CheckBox
    };
    QString FieldName;
    QString Caption;
    bool Required = false;
    int ListWidth = 100;
    Kind ColumnKind = Text;
};

struct TGloCodeList
{
    QString Caption;
    int HelpContext = 0;
    QString SecurityTag;
    QString TableName;
    QString GeneratorName;
    // The procedures' common part: "P_GLO_KRAJE" for P_GLO_KRAJE_READ, _INSERT, _UPDATE, _DELETE.
    QString Procedures;
    QString EditClassName;
    // The editable columns in the order the insert and update procedures take them; the first one
    // names the record and sorts the list.
    std::vector<TGloCodeListColumn> Columns;
    // The list reads the in-memory copy of the table only.
    bool CacheOnly = false;
    bool AllowRelations = true;
    bool AllowNotations = true;
};

namespace GloCodeLists {
const TGloCodeList& Tituly();
const TGloCodeList& Kraje();
const TGloCodeList& TypyAdres();
const TGloCodeList& TypyFirem();
const TGloCodeList& TypyTelefonu();
const TGloCodeList& Zeme();
} // namespace GloCodeLists

// The list over the in-memory copy of the cached table, sorted by the name column.
void GloSetUpCodeListGrid(TrpsGridForm& form, const TGloCodeList& list);
// The editor over the list's read, insert, update and delete procedures; required fields carry
// their captions for the empty-field message.
void GloSetUpCodeListEditor(TrpsEditForm& form, const TGloCodeList& list, QWidget* startControl);
