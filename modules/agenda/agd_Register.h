#pragma once

#include "core/Variant.h"

#include "globalni/forms/glo_u_detail.h"
#include "ui/Summary.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// One field of a register's editor, in the order its insert and update procedures take them.
struct TAgdField
{
    enum Kind
    {
        Text,
        Memo,
        Integer,
        Decimal,
        Date,
        Moment, // a day and its time of day, as the database keeps a moment
        Time,
        Hours, // a number of hours typed as people write them ("6:30", "6,5"), kept as decimal hours
        Check,
        Lookup, // a key chosen from a list (LookupSql, shown column LookupShown)
        Choice, // a small number chosen by its text: item i stands for i
        State,  // the record state of a document, offered as its table's states allow
        Offered // free text, with the values of a query (OfferedSql) offered to choose from
    };
    // The value a new record starts with, besides a constant in NewValue.
    enum Preset
    {
        NoPreset,
        Today,
        Now
    };

    QString Name;
    QString Caption; // with its "&" where the field has a key of its own
    Kind FieldKind = Text;
    bool Required = false;
    int MaxLength = 0;
    double Minimum = 0;
    double Maximum = 999999;
    // The places a Decimal field keeps after the decimal point.
    int Decimals = 2;
    // The editor's page; empty for the first page.
    QString Page;
    QString LookupSql;
    QString LookupShown = QStringLiteral("NAZEV");
    // The lookup's list columns, field and caption, where it shows more than the shown field.
    std::vector<std::pair<QString, QString>> LookupColumns;
    // The values an Offered field offers: the first column of its rows.
    QString OfferedSql;
    QString LookupGrid;
    QString LookupEdit;
    QStringList Choices = {};
    // A lookup whose list depends on another field (its query's parameter of the same name): the
    // list is read again when that field changes.
    QString LookupMaster;
    // The control is locked when the editor was opened from this editor class (which sets the
    // field itself).
    QString LockedByCaller;
    // A worker chosen among the persons: the person list opens on the workers, and a person who is
    // none is told when the list gives him back.
    bool WorkerOnly = false;
    kis::Variant NewValue;
    Preset NewPreset = NoPreset;
    // Written by the procedures but never shown (kept as read).
    bool Hidden = false;
};

// A detail page of a master-detail editor and the master's fields a detail row's editor is given.
struct TAgdDetail
{
    TGloDetail Page;
    QStringList PassedFields;
};

// A column of a register's list.
struct TAgdColumn
{
    QString Field;
    QString Caption;
    int Width = 100;
    bool Visible = true;
    bool CheckBox = false;
    QString Format;
    // What the footer and each group's footer show of the column.
    kis::ui::SummaryKind Summary = kis::ui::SummaryKind::None;
    // The texts of the values 0, 1, ... that the column shows in place of the numbers.
    QStringList Choices = {};
};

// A band of a list's columns under one caption; a hidden band's columns wait in the column
// chooser until the user shows them.
struct TAgdBand
{
    QString Caption;
    bool Visible = true;
    QStringList Fields;
};

// A list filter over one parameter of the list procedure: a combo "[Vše]" + the rows of a query
// (ID, NAZEV); a new record opened from the list gets the chosen key in InsertParameter.
struct TAgdListFilter
{
    QString Parameter;
    QString InsertParameter;
    QString Sql;
    QString Caption;
    QString ComboName;
};

// What sets up a register's list and editor: the agendas' simple registers differ only by these
// values.
struct TAgdRegister
{
    QString ListCaption;
    QString EditCaption;
    // "MODULE.TAG" or empty for a register without a tag.
    QString SecurityTag;
    QString Table;
    QString Generator;
    // The selectable procedure of the list; its parameters are null unless a filter sets them.
    QString ListProcedure;
    // The editor's read ("select * from P(:ID)") and the write procedures.
    QString ReadSql;
    QString InsertProcedure;
    QString UpdateProcedure;
    QString DeleteProcedure;
    QString EditClass;
    QString IdentificationField;
    // Identifies the record as "first - second" (the first alone without the second, nothing
    // without the first) instead of by IdentificationField.
    QStringList IdentificationPair;
    std::vector<TAgdField> Fields;
    std::vector<TAgdColumn> Columns;
    // The list's columns in bands; none shows them under their own captions only.
    std::vector<TAgdBand> Bands;
    QStringList Sorting;
    std::vector<TAgdListFilter> Filters;
    QSize EditorSize{560, 300};
    // The control the editor starts in; the first one when empty.
    QString StartField;
    // The detail pages of a master-detail editor.
    std::vector<TAgdDetail> Details;
    // The window's page in the help.
    int HelpContext = 0;
    // Documents numbered in books (the editor takes the book and its numbering).
    bool Documents = false;
    // The list shows the records of the period chosen on its tool bar (AID_OBDOBI).
    bool Periods = false;

    bool HasEditor() const { return !EditClass.isEmpty(); }
    // "execute procedure P(:ID, :F1, ...)" over the fields.
    QString WriteStatement(const QString& procedure) const;
};

// A register over its table and the procedures named <procedures> + the suffixes of the read, insert,
// update and delete ("_READ", "_INSERT", ... or "_R", "_I", ...); the editor reads one record by
// "select * from <read>(:ID)". A tag "MODULE.TAG", or none.
TAgdRegister AgdRegister(const QString& caption, const QString& table, const QString& generator,
                         const QString& procedures, const QStringList& suffixes, const QString& editClass,
                         const QString& identification, const QString& tag);

// The description with the help page of its windows.
TAgdRegister AgdWithHelp(int helpContext, TAgdRegister description);
