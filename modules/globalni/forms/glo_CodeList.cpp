/*
 * Turns a table of plain values into a working list window and record editor for each small code
 * list. The functions in GloCodeLists hold the values; GloSetUpCodeListGrid and
 * GloSetUpCodeListEditor read them and set the form's caption, rights tag, queries and properties.
 * Procedure names are built from one common prefix plus a suffix such as _READ, and the column
 * order also fixes the order of the procedure arguments. The two functions that set statements and
 * required fields take plain names rather than a code list, so other editors can call them too.
 */
#include "glo_CodeList.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"
#include "repository/lists/rps_SQLMemQuery.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QStringList>
#include <QTabWidget>

using Column = TGloCodeListColumn;

namespace GloCodeLists {

const TGloCodeList& Tituly()
{
    // The trailing flags are CacheOnly, AllowRelations and AllowNotations, so these records take
    // notations but no relations. The object is built on the first call and then shared, so the
    // returned reference stays valid until the program ends.
    static const TGloCodeList list{QStringLiteral(" Tituly"),
                                   8410,
                                   QStringLiteral("GLOBALNI.TITULY"),
                                   QStringLiteral("GLO_TITULY"),
                                   QStringLiteral("G_GLO_TITULY"),
                                   QStringLiteral("P_GLO_TITULY"),
                                   QStringLiteral("TGloEditTituly"),
                                   {{QStringLiteral("TITUL"), QStringLiteral("Titul"), true}},
                                   false,
                                   false,
                                   true};
    return list;
}

const TGloCodeList& Kraje()
{
    // The single trailing flag is CacheOnly; relations and notations keep their default of true.
    // With CacheOnly set the grid gets no _READ procedure, though the editor still uses one.
    static const TGloCodeList list{QStringLiteral(" Kraje"),
                                   8430,
                                   QStringLiteral("GLOBALNI.KRAJE"),
                                   QStringLiteral("GLO_KRAJE"),
                                   QStringLiteral("G_GLO_KRAJE"),
                                   QStringLiteral("P_GLO_KRAJE"),
                                   QStringLiteral("TGloEditKraje"),
                                   {{QStringLiteral("NAZEV"), QStringLiteral("Název"), true, 100}},
                                   true};
    return list;
}

// Address, firm and phone types: a name and a description.
static TGloCodeList TypeList(const QString& caption, int helpContext, const QString& tag,
                             const QString& suffix, const QString& generator, const QString& editor,
                             const QString& typeColumn)
{
    // The suffix completes both the table and the procedure names: TYPY_ADRES gives GLO_TYPY_ADRES
    // and P_GLO_TYPY_ADRES. The column names end in a different word, so with ADRESY they become
    // NAZEV_TYPU_ADRESY and POPIS_TYPU_ADRESY. Members left out here keep their defaults.
    return {
        caption,
        helpContext,
        tag,
        QStringLiteral("GLO_") + suffix,
        generator,
        QStringLiteral("P_GLO_") + suffix,
        editor,
        {{QStringLiteral("NAZEV_TYPU_") + typeColumn, QStringLiteral("Název"), true, 150},
         {QStringLiteral("POPIS_TYPU_") + typeColumn, QStringLiteral("Popis"), false, 300, Column::Memo}}};
}

const TGloCodeList& TypyAdres()
{
    static const TGloCodeList list =
        TypeList(QStringLiteral(" Typy adres"), 8450, QStringLiteral("GLOBALNI.TYPY_ADRES"),
                 QStringLiteral("TYPY_ADRES"), QStringLiteral("G_GLO_TYPY_ADRES"),
                 QStringLiteral("TGloEditTypyAdres"), QStringLiteral("ADRESY"));
    return list;
}

const TGloCodeList& TypyFirem()
{
    static const TGloCodeList list =
        TypeList(QStringLiteral(" Typy firem"), 8460, QStringLiteral("GLOBALNI.TYPY_FIREM"),
                 QStringLiteral("TYPY_FIREM"), QStringLiteral("G_GLO_TYPY_FIREM"),
                 QStringLiteral("TGloEditTypyFirem"), QStringLiteral("FIRMY"));
    return list;
}

const TGloCodeList& TypyTelefonu()
{
    static const TGloCodeList list = TypeList(
        QStringLiteral(" Typy telefonních  čísel"), 8470, QStringLiteral("GLOBALNI.TYPY_TELEFONNICH_CISEL"),
        QStringLiteral("TYPY_TELEFONU"), QStringLiteral("G_GLO_TYPY_TELEFONU"),
        QStringLiteral("TGloEditTypyTelefonu"), QStringLiteral("TELEFONU"));
    return list;
}

const TGloCodeList& Zeme()
{
    // The generator name ends in _ID, unlike those of the other lists, so it cannot be derived
    // from the table name. The four columns reach the insert and update procedures as :ID, :ZEME,
    // :PREDVOLBA, :ZKRATKA, :VLASTNI; reordering them here would shift the arguments.
    static const TGloCodeList list{
        QStringLiteral(" Země"),
        8420,
        QStringLiteral("GLOBALNI.ZEME"),
        QStringLiteral("GLO_ZEME"),
        QStringLiteral("G_GLO_ZEME_ID"),
        QStringLiteral("P_GLO_ZEME"),
        QStringLiteral("TGloEditZeme"),
        {{QStringLiteral("ZEME"), QStringLiteral("Země"), true, 100},
         {QStringLiteral("PREDVOLBA"), QStringLiteral("Předvolba"), true, 80},
         {QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka"), false, 70},
         {QStringLiteral("VLASTNI"), QStringLiteral("Vlastní"), false, 60, Column::CheckBox}},
        false,
        false,
        false};
    return list;
}

} // namespace GloCodeLists

namespace {

void SetUpForm(TrpsForm& form, const TGloCodeList& list)
{
    form.setWindowTitle(list.Caption);
    form.SetHelpContext(list.HelpContext);
    form.SecurityTags().SecurityTags().Add().SecurityTag = list.SecurityTag;
}

} // namespace

void GloSetUpCodeListGrid(TrpsGridForm& form, const TGloCodeList& list)
{
    SetUpForm(form, list);
    // A cache-only list has just the select over the table below as its source.
    if (!list.CacheOnly)
        form.spSeznam()->SetStoredProcName(list.Procedures + QStringLiteral("_READ"));
    form.mqSeznam()->SetSQL(QStringLiteral("select * from ") + list.TableName);
    std::vector<kis::ui::GridColumn> columns;
    for (const Column& column : list.Columns) {
        kis::ui::GridColumn& shown = columns.emplace_back(column.FieldName, column.Caption, column.ListWidth);
        // Only CheckBox changes how a column is set up here; Text and Memo columns are treated
        // alike.
        shown.CheckBox = column.ColumnKind == Column::CheckBox;
    }
    form.Grid()->SetColumns(std::move(columns));
    TrpsGridProperties& properties = *form.GridProperties();
    properties.SwitchToSQLMemTable = true;
    properties.TableName = list.TableName;
    properties.DeleteProcedure = list.Procedures + QStringLiteral("_DELETE");
    properties.EditClassName = list.EditClassName;
    // Columns must have at least one entry, because front() on an empty vector is undefined. The
    // editor relies on the same rule for its IdentificationField.
    properties.Sorting().Add().FieldName = list.Columns.front().FieldName;
}

void GloSetUpCodeListEditor(TrpsEditForm& form, const TGloCodeList& list, QWidget* startControl)
{
    SetUpForm(form, list);
    form.pcEdit()->setTabText(form.pcEdit()->indexOf(form.tsMain()), QStringLiteral("Obecné"));
    // Every column goes into the statements, required or not, in declaration order; the required
    // ones are picked out separately further down.
    QStringList fields;
    for (const Column& column : list.Columns)
        fields << column.FieldName;
    const QString& procedures = list.Procedures;
    GloSetProcedureStatements(form, procedures + QStringLiteral("_READ"),
                              procedures + QStringLiteral("_INSERT"), procedures + QStringLiteral("_UPDATE"),
                              procedures + QStringLiteral("_DELETE"), fields);
    TrpsEditProperties& properties = *form.EditProperties();
    properties.TableName = list.TableName;
    properties.GeneratorName = list.GeneratorName;
    properties.IdentificationField = list.Columns.front().FieldName;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = list.AllowRelations;
    properties.AllowNotations = list.AllowNotations;
    properties.SetStartControl(startControl);
    std::vector<std::pair<QString, QString>> required;
    for (const Column& column : list.Columns)
        if (column.Required)
            required.emplace_back(column.FieldName, column.Caption);
    // The caption travels with the field name, so the message about an empty field shows the same
    // text as the list's column heading.
    GloSetRequiredFields(form, std::move(required));
}

void GloSetProcedureStatements(TrpsEditForm& form, const QString& read, const QString& insert,
                               const QString& update, const QString& remove, const QStringList& fields)
{
    // The procedures take their arguments by position, with the ID first. For the regions list the
    // fields are just NAZEV, so the values become ":ID, :NAZEV" and the insert reads "execute
    // procedure P_GLO_KRAJE_INSERT(:ID, :NAZEV)". The delete passes only :ID.
    QStringList parameters{QStringLiteral(":ID")};
    for (const QString& field : fields)
        parameters << u':' + field;
    const QString values = parameters.join(QStringLiteral(", "));
    const QString select = QStringLiteral("select * from %1(:ID)").arg(read);
    form.qMain()->SetSQL(select);
    TacUpdateSQL& statements = *form.usMain();
    statements.InsertSQL = QStringLiteral("execute procedure %1(%2)").arg(insert, values);
    statements.ModifySQL = QStringLiteral("execute procedure %1(%2)").arg(update, values);
    statements.DeleteSQL = QStringLiteral("execute procedure %1(:ID)").arg(remove);
    statements.RefreshSQL = select;
}

void GloSetRequiredFields(TrpsEditForm& form, std::vector<std::pair<QString, QString>> fields)
{
    // The fields exist only once the query is open, so the work waits in a handler. The handler
    // outlives this call and therefore owns its list of names, moved into the capture. A name the
    // data set does not have is skipped without a message.
    form.qMain()->AfterOpen = [fields = std::move(fields)](kis::data::DataSet& dataSet) {
        for (const auto& [name, caption] : fields)
            if (kis::data::Field* field = dataSet.FindField(name)) {
                field->SetRequired(true);
                field->SetDisplayLabel(caption);
            }
    };
}
