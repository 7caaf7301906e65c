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

// An editor that reads its record through a selectable procedure ("select * from <read>(:ID)", also
// the refresh) and writes it through procedures called with :ID and the fields in their order.
void GloSetProcedureStatements(TrpsEditForm& form, const QString& read, const QString& insert,
                               const QString& update, const QString& remove, const QStringList& fields);
// Marks the fields required and gives them the captions the empty-field message names, each time
// the editor's query opens.
void GloSetRequiredFields(TrpsEditForm& form, std::vector<std::pair<QString, QString>> fields);

// The list over the in-memory copy of the cached table, sorted by the name column.
void GloSetUpCodeListGrid(TrpsGridForm& form, const TGloCodeList& list);
// The editor over the list's read, insert, update and delete procedures; required fields carry
// their captions for the empty-field message.
void GloSetUpCodeListEditor(TrpsEditForm& form, const TGloCodeList& list, QWidget* startControl);
