/*
 * Sets up the list windows and editors of the unit registers and holds helpers for forms around
 * them. A register's constant values go through GloSetUpUnitRegisterGrid for the list and
 * GloSetUpUnitRegisterEditor for the editor, which passes them on to the more general
 * GloSetUpUnitDetailEditor. Procedure names come from a common prefix with the suffixes _R, _I, _U
 * and _D. The remaining helpers open lookup lists, show them in grid columns, prepare parameters
 * and field values, and report data that cannot be opened.
 */
#include "glo_UnitRegisters.h"

#include "glo_CodeList.h"
#include "glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/Grid.h"
#include "ui/LookupCombo.h"

#include <QComboBox>
#include <QStringList>
#include <QTabWidget>

namespace GloUnitRegisters {

const TGloUnitRegister& DruhyPolozek()
{
    static const TGloUnitRegister list{
        QStringLiteral(" Druhy položek útvarů"),         QStringLiteral(" Druhy položek útvarů"),
        QStringLiteral("GLOBALNI.DRUHY_POLOZEK_UTVARU"), QStringLiteral("GLO_DRUHY_POLOZEK_UTVARU"),
        QStringLiteral("G_GLO_DRUHY_POLOZEK_UTVARU"),    QStringLiteral("P_GLO_DRUHY_POLOZEK_UTVARU"),
        QStringLiteral("TGloEditDruhyPolozekUtvaru"),    false};
    return list;
}

const TGloUnitRegister& Skupiny()
{
    static const TGloUnitRegister list{
        QStringLiteral(" Skupiny útvarů"),         QStringLiteral(" Skupiny útvarů"),
        QStringLiteral("GLOBALNI.SKUPINY_UTVARU"), QStringLiteral("GLO_SKUPINY_UTVARU"),
        QStringLiteral("G_GLO_SKUPINY_UTVARU"),    QStringLiteral("P_GLO_SKUPINY_UTVARU"),
        QStringLiteral("TGloEditSkupinyUtvaru")};
    return list;
}

const TGloUnitRegister& Sablony()
{
    static const TGloUnitRegister list{
        QStringLiteral(" Šablony útvarů"),         QStringLiteral(" Šablona útvaru"),
        QStringLiteral("GLOBALNI.SABLONY_UTVARU"), QStringLiteral("GLO_SABLONY_UTVARU"),
        QStringLiteral("G_GLO_SABLONY_UTVARU"),    QStringLiteral("P_GLO_SABLONY_UTVARU"),
        QStringLiteral("TGloEditSablonyUtvaru")};
    return list;
}

} // namespace GloUnitRegisters

void GloSetUpUnitForm(TrpsForm& form, const QString& caption, const QString& securityTag)
{
    form.setWindowTitle(caption);
    form.SecurityTags().SecurityTags().Add().SecurityTag = securityTag;
}

void GloSetUpUnitRegisterGrid(TrpsGridForm& form, const TGloUnitRegister& list)
{
    GloSetUpUnitForm(form, list.Caption, list.SecurityTag);
    // These procedures use one-letter suffixes, unlike the _READ and _DELETE of the small code
    // lists, so the two set-up functions are not interchangeable.
    form.spSeznam()->SetStoredProcName(list.Procedures + QStringLiteral("_R"));
    form.Grid()->SetColumns({{QStringLiteral("KOD"), QStringLiteral("Kód"), 70},
                             {QStringLiteral("NAZEV"), QStringLiteral("Název"), 300}});
    TrpsGridProperties& properties = *form.GridProperties();
    properties.TableName = list.TableName;
    properties.DeleteProcedure = list.Procedures + QStringLiteral("_D");
    properties.EditClassName = list.EditClassName;
    properties.KeyParamName = QStringLiteral("AID");
    properties.AllowNotations = false;
    properties.AllowConfiguration = list.AllowConfiguration;
    properties.Sorting().Add().FieldName = QStringLiteral("NAZEV");
}

// Sets the named parameters of the current data set to null and passes over names it does not
// have. The try block surrounds the whole loop, so after an error is shown the names that follow
// are left unchanged.
void GloNullParams(TrpsGridForm& form, std::initializer_list<const char*> names)
{
    try {
        for (const char* name : names)
            if (kis::data::Param* param = form.FindCurrentDatasetParam(QLatin1String(name)))
                param->SetValue(kis::Variant::Null());
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), &form);
    }
}

void GloSetUpUnitRegisterEditor(TrpsEditForm& form, const TGloUnitRegister& list, QWidget* startControl)
{
    const QString& procedures = list.Procedures;
    // The prefix is passed twice: once completed with _R as the read procedure, once bare for the
    // three writing procedures. With the fields KOD and NAZEV the unit groups are inserted by
    // "execute procedure P_GLO_SKUPINY_UTVARU_I(:ID, :KOD, :NAZEV)".
    GloSetUpUnitDetailEditor(form,
                             {list.EditCaption,
                              list.SecurityTag,
                              procedures + QStringLiteral("_R"),
                              procedures,
                              {QStringLiteral("KOD"), QStringLiteral("NAZEV")},
                              list.TableName,
                              list.GeneratorName,
                              QStringLiteral("NAZEV")},
                             startControl);
    GloSetRequiredFields(form, {{QStringLiteral("KOD"), QStringLiteral("Kód")},
                                {QStringLiteral("NAZEV"), QStringLiteral("Název")}});
}

// Shows the error first and only then marks the form for closing, so the user learns why the
// window does not stay open.
void GloCannotOpenData(TrpsForm& form, const std::exception& error)
{
    acShowDatabaseException(error, form.GetMessage(QStringLiteral("messages.errors.cannot_open_data")),
                            &form);
    form.SetCloseForm(true);
}

// Opens the lists in the order given and stops at the first that fails; lists opened before it are
// not closed again. On false the error has already been shown and the form marked for closing, so
// the caller only has to give up.
bool GloOpenLookupLists(TrpsEditForm& form, std::initializer_list<TGloLookupList*> lists)
{
    const TacSQLWaitCursor cursor;
    try {
        for (TGloLookupList* list : lists) {
            list->Open();
            // The lookups over the list show the text of the value they already hold.
            for (kis::ui::LookupCombo* lookup : form.findChildren<kis::ui::LookupCombo*>())
                if (lookup->ListSource() == list->Model())
                    lookup->SetEditValue(lookup->EditValue());
        }
        return true;
    } catch (const std::exception& error) {
        GloCannotOpenData(form, error);
        return false;
    }
}

// Builds the bracketed ID list of the edited records: an array of 3 and 7 gives "(3,7)" and a
// single value 5 gives "(5)". A missing parameter, a null or empty value and an empty array all
// give an empty string, never "()", so callers must test for that before putting the text into a
// condition.
QString GloRecordsListText(const TVarList& parameters)
{
    const QString name = QLatin1String(csEditedRecords);
    if (!parameters.Exists(name))
        return {};
    const kis::Variant value = parameters.GetValue(name);
    if (value.IsArray()) {
        QStringList ids;
        for (const kis::Variant& item : value.AsArray())
            ids << item.AsString();
        return ids.isEmpty() ? QString() : u'(' + ids.join(u',') + u')';
    }
    if (value.IsEmptyOrNull())
        return {};
    return u'(' + value.AsString() + u')';
}

// Writes starting values into the fields; a name the data set lacks is skipped, so one set of
// values can serve data sets with different fields.
void GloPresetFields(kis::data::DataSet& dataSet, std::initializer_list<std::pair<const char*, int>> values)
{
    for (const auto& [name, value] : values)
        if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
            field->SetValue(value);
}

void GloShowLookupColumn(kis::ui::Grid& grid, const QString& keyField, const TGloLookupList& list,
                         const QString& textField)
{
    const int column = grid.ColumnOfField(keyField);
    // A grid without the key field is left as it is.
    if (column < 0)
        return;
    // The column's declaration is copied, given its lookup and handed back through UpdateColumn,
    // which keeps its other settings such as caption and width. The key is matched against the
    // list's ID column and textField supplies the text shown.
    kis::ui::GridColumn declaration = grid.Column(column);
    declaration.Lookup.Model = list.Model();
    declaration.Lookup.KeyColumn = list.Model()->ColumnOfField(QStringLiteral("ID"));
    declaration.Lookup.TextColumn = list.Model()->ColumnOfField(textField);
    grid.UpdateColumn(column, declaration);
}

void GloSetUpUnitDetailEditor(TrpsEditForm& form, const TGloUnitDetailEditor& editor, QWidget* startControl)
{
    GloSetUpUnitForm(form, editor.Caption, editor.SecurityTag);
    form.pcEdit()->setTabText(form.pcEdit()->indexOf(form.tsMain()), QStringLiteral("Obecné"));
    // The read procedure comes as a full name because it need not share the prefix of the writing
    // ones, which get _I, _U and _D added here.
    GloSetProcedureStatements(form, editor.Read, editor.Procedures + QStringLiteral("_I"),
                              editor.Procedures + QStringLiteral("_U"),
                              editor.Procedures + QStringLiteral("_D"), editor.Fields);
    TrpsEditProperties& properties = *form.EditProperties();
    properties.TableName = editor.TableName;
    properties.GeneratorName = editor.GeneratorName;
    properties.IdentificationField = editor.IdentificationField;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.AllowNotations = false;
    properties.AllowDocuments = false;
    properties.InfoPanelVisible = false;
    properties.SetStartControl(startControl);
    // Some read procedures give one record only when asked for it by its ID.
    properties.BeforeMainDataOpen = [&form](kis::data::DataSet& dataSet) {
        auto* query = qobject_cast<TacQuery*>(&dataSet);
        kis::data::Param* id = query ? query->Params().FindParam(QStringLiteral("ID")) : nullptr;
        if (!id)
            return;
        const QStringList& records = form.RequestedRecords();
        // Only a single requested record outside new mode is read by its ID: one record "12" sets
        // 12, while two records, none, or a new record set null. Text that is not a number would
        // convert to 0.
        id->SetValue(records.size() == 1 && form.EditMode() != emNew ? kis::Variant(records.front().toInt())
                                                                     : kis::Variant::Null());
    };
}

// COALESCE guards every part because joining a null with || would make the whole name null.
// Surname Novák, first name Jan and a preceding title Ing. give "Novák Jan, Ing.". The left joins
// keep persons without titles, and ORDER BY 2 sorts by the composed name, not by the surname
// column alone.
QString GloPersonsLookupSql()
{
    // Surname, second and first name, then the titles before and after the name, each part with
    // its separator only when it is there.
    return QStringLiteral("SELECT O.ID, COALESCE(O.PRIJMENI, '') "
                          "|| IIF(COALESCE(O.DRUHE_JMENO, '') = '', '', ' ' || O.DRUHE_JMENO) "
                          "|| IIF(COALESCE(O.JMENO, '') = '', '', ' ' || O.JMENO) "
                          "|| IIF(COALESCE(TP.TITUL, '') = '', '', ', ' || TP.TITUL) "
                          "|| IIF(COALESCE(TZ.TITUL, '') = '', '', ', ' || TZ.TITUL) AS JMENO "
                          "FROM GLO_OSOBY O LEFT JOIN GLO_TITULY TP ON TP.ID = O.TITUL_PRED "
                          "LEFT JOIN GLO_TITULY TZ ON TZ.ID = O.TITUL_ZA ORDER BY 2");
}

// The caption is decoded as UTF-8 so that Czech letters survive, while the field name must be
// plain Latin-1. Only date columns get a display format; the others keep the column's default.
kis::ui::GridColumn GloColumn(const char* field, const char* caption, int width, bool visible, bool date)
{
    kis::ui::GridColumn column(QLatin1String(field), QString::fromUtf8(caption), width);
    column.Visible = visible;
    if (date)
        column.DisplayFormat = QStringLiteral("dd.mm.yyyy");
    return column;
}
