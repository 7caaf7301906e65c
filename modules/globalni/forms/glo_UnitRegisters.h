#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

class QWidget;
class TGloLookupList;
class TVarList;
class TrpsEditForm;
class TrpsForm;
class TrpsGridForm;

// The small registers around organisational units (item kinds, unit groups, item templates): a
// code and a name, read, written and deleted through procedures named "<Procedures>_R", "_I",
// "_U" and "_D"; the list sorted by the name.
struct TGloUnitRegister
{
    QString Caption;
    QString EditCaption;
    QString SecurityTag;
    QString TableName;
    QString GeneratorName;
    QString Procedures;
    QString EditClassName;
    bool AllowConfiguration = true;
};

namespace GloUnitRegisters {
const TGloUnitRegister& DruhyPolozek();
const TGloUnitRegister& Skupiny();
const TGloUnitRegister& Sablony();
} // namespace GloUnitRegisters

void GloSetUpUnitRegisterGrid(TrpsGridForm& form, const TGloUnitRegister& list);
// The list's procedure reads every row: the parameters the window does not fill are null.
void GloNullParams(TrpsGridForm& form, std::initializer_list<const char*> names);
// The editor of one code and name; its controls carry the fields KOD and NAZEV.
void GloSetUpUnitRegisterEditor(TrpsEditForm& form, const TGloUnitRegister& list, QWidget* startControl);

// The caption and security tag a window of the unit registers declares.
void GloSetUpUnitForm(TrpsForm& form, const QString& caption, const QString& securityTag);

// Opens the lookup lists of an editor under the SQL-wait cursor; a failure is shown as "cannot open
// data" and the editor closes.
bool GloOpenLookupLists(TrpsEditForm& form, std::initializer_list<TGloLookupList*> lists);
// Shows a failed read as "cannot open data" and marks the window to close.
void GloCannotOpenData(TrpsForm& form, const std::exception& error);

// "(4,9,12)" from the values of an "EDITEDRECORDS" parameter: an array's elements, or one
// non-null value; empty when there is none.
QString GloRecordsListText(const TVarList& parameters);

namespace kis::data {
class DataSet;
}

// Values a new record starts with, for the fields the data set has.
void GloPresetFields(kis::data::DataSet& dataSet, std::initializer_list<std::pair<const char*, int>> values);

namespace kis::ui {
class Grid;
struct GridColumn;
} // namespace kis::ui

// A list column of a field; a date column shows "dd.mm.yyyy".
kis::ui::GridColumn GloColumn(const char* field, const char* caption, int width, bool visible = true,
                              bool date = false);

// The grid's column of a key shows the lookup list's text for it.
void GloShowLookupColumn(kis::ui::Grid& grid, const QString& keyField, const TGloLookupList& list,
                         const QString& textField);

// What an editor of rows belonging to a unit declares: read through "select * from <Read>(:ID)",
// written through "<Procedures>_I", "_U" and "_D" with :ID and the fields in their order.
struct TGloUnitDetailEditor
{
    QString Caption;
    QString SecurityTag;
    QString Read;
    QString Procedures;
    QStringList Fields;
    QString TableName;
    QString GeneratorName;
    QString IdentificationField;
};

// Sets the editor up without books, configuration, documents, notations and relations.
void GloSetUpUnitDetailEditor(TrpsEditForm& form, const TGloUnitDetailEditor& editor, QWidget* startControl);

// The persons a unit's head or responsible person is chosen from: ID and JMENO, by name.
QString GloPersonsLookupSql();
