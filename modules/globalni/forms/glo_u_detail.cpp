/*
 * Turns a TGloDetail description into a working page of a master-detail editor: query, statements,
 * model, properties, grid and, if given, an edit panel. GloAddDetail obtains the components from
 * Components, which returns the form's built-in detail or creates a new set, and then applies the
 * description to them. The data source name is what links the parts: the model's object name is
 * known to the binder and is written into the panel's controls. The remaining functions prepare
 * descriptions and procedure calls, or hang handlers on a detail that is already set up.
 */
#include "glo_u_detail.h"

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_MDEditForm.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_WindowMessages.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "ui/DataBinder.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QBoxLayout>
#include <QTabWidget>

namespace {

// Plain pointers without ownership; the objects belong to the form or its tab widget through their
// Qt parents.
struct DetailComponents
{
    TacQuery* Query;
    TacUpdateSQL* Statements;
    kis::data::DataSetModel* Model;
    TrpsDetailProperties* Properties;
    QWidget* Page;
};

// The base's first detail, or a new one with its own query, statements, source and page.
DetailComponents Components(TrpsMDEditForm& form, const QString& name, int position)
{
    // The built-in components are returned as they are, with none of the wiring below. A second
    // detail of this name on the same form would therefore set up the same objects again.
    if (name == QLatin1String("Detail"))
        return {form.qDetail(), form.usDetail(), form.dsDetail(), form.dpDetail(), form.tsDetail()};
    auto* statements = new TacUpdateSQL(&form);
    statements->setObjectName(QStringLiteral("us") + name);
    statements->SetAlowMultipleRecords(true);
    auto* query = new TacQuery(&form);
    query->setObjectName(QStringLiteral("q") + name);
    query->SetTransaction(form.traMain());
    // Makes the main query the master, so that :ID in a detail's select can take the master's key.
    query->SetDataSource(form.qMain());
    query->SetUpdateObject(statements);
    // The query and its statements have to know each other, so the link is set in both directions.
    statements->SetDataSet(query);
    auto* model = new kis::data::DataSetModel(query, &form);
    model->setObjectName(QStringLiteral("ds") + name);
    auto* properties = new TrpsDetailProperties(&form);
    properties->setObjectName(QStringLiteral("dp") + name);
    properties->SetDataSource(model);
    auto* page = new QWidget(form.pcDetail());
    page->setObjectName(QStringLiteral("ts") + name);
    // The name serves as a temporary tab text until GloAddDetail sets the caption. A position of
    // -1 is out of range for the tab widget, which then appends the page.
    form.pcDetail()->insertTab(position, page, name);
    properties->SetTabSheet(page);
    // Registered under the model's object name, the same text GloAddDetail puts into the controls'
    // dataSource property.
    form.Binder().AddDataSource(model->objectName(), query);
    return {query, statements, model, properties, page};
}

} // namespace

// Applies the description in one pass and returns the components for further adjustment. The
// description is not needed after the call, since whatever is used later is copied; a panel may be
// null.
TGloDetailParts GloAddDetail(TrpsMDEditForm& form, const TGloDetail& detail, QWidget* editPanel)
{
    const DetailComponents parts = Components(form, detail.Name, detail.Position);
    form.pcDetail()->setTabText(form.pcDetail()->indexOf(parts.Page), detail.Caption);

    parts.Query->SetSQL(detail.SelectSQL);
    // Details edited in their own window may name no generator, and then no key generation is set.
    if (!detail.GeneratorName.isEmpty())
        parts.Query->SetGeneratorField(QStringLiteral("ID"), detail.GeneratorName);
    parts.Statements->InsertSQL = detail.InsertSQL;
    parts.Statements->ModifySQL = detail.ModifySQL;
    parts.Statements->DeleteSQL = detail.DeleteSQL;
    parts.Statements->RefreshSQL = detail.RefreshSQL;

    TrpsDetailProperties& properties = *parts.Properties;
    properties.TableName = detail.TableName;
    properties.ForeignKeyFieldName = detail.ForeignKeyFieldName;
    properties.EditClassName = detail.EditClassName;
    properties.SetReadOnly(false);
    properties.SetSeparateEditing(detail.SeparateEditing);
    for (const QString& field : detail.Sorting)
        properties.Sorting().Add().FieldName = field;
    // The handler keeps its own copy of the list because it runs when the data is opened, after
    // the description may be gone. Fields exist in the result by then; a name that is not found is
    // skipped.
    properties.AfterDataOpen = [required = detail.Required](kis::data::DataSet& dataSet) {
        for (const auto& [name, caption] : required)
            if (kis::data::Field* field = dataSet.FindField(name)) {
                field->SetRequired(true);
                field->SetDisplayLabel(caption);
            }
    };

    auto* grid = new kis::ui::Grid(parts.Page);
    grid->setObjectName(QStringLiteral("grid") + detail.Name);
    std::vector<kis::ui::GridColumn> columns = detail.Columns;
    // CheckBoxColumns alone decides which columns are check boxes: any flag already set on a
    // column is overwritten. For addresses SIDLO becomes true and the others false.
    for (kis::ui::GridColumn& column : columns)
        column.CheckBox = detail.CheckBoxColumns.contains(column.FieldName);
    grid->SetColumns(std::move(columns));
    grid->SetSourceModel(parts.Model);
    auto* unificator = new TrpsGridUnificator(&form);
    unificator->setObjectName(QStringLiteral("gu") + detail.Name);
    unificator->SetGrid(grid);
    properties.SetGridUnificator(unificator);
    // A detail's few rows need no grouping: the space goes to the rows.
    grid->SetGroupByBoxVisible(false);
    if (detail.SeparateEditing) {
        // With no fields to edit on the page, the grid takes the focus, and several rows can be
        // selected.
        grid->SetMultiSelect(true);
        properties.SetStartControl(grid);
    }

    auto* layout =
        new QBoxLayout(detail.EditPanelBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, parts.Page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the spare room to the grid, while the panel added later has none.
    layout->addWidget(grid, 1);
    if (editPanel) {
        // The panel's controls edit the detail's current row.
        const QString source = parts.Model->objectName();
        // Searches all levels of the panel. Controls without a dataField property, such as labels
        // or the post code chooser if it has none, keep their properties unchanged.
        for (QWidget* control : editPanel->findChildren<QWidget*>())
            if (control->property("dataField").isValid())
                control->setProperty("dataSource", source);
        // Adding the panel to the layout also makes the page its parent.
        layout->addWidget(editPanel);
    }
    // The order follows TGloDetailParts, which differs from DetailComponents: the statements come
    // last here.
    return {parts.Query, parts.Model, parts.Properties, parts.Page, grid, parts.Statements};
}

// Leaves the insert, modify and refresh statements and the generator empty, as rows are entered
// and changed in the detail editor; the page itself needs just the select and the delete.
TGloDetail GloSeparatelyEditedDetail(const QString& name, const QString& caption, const QString& selectSQL,
                                     const QString& deleteSQL, const QString& tableName,
                                     const QString& foreignKeyFieldName, const QString& editClassName,
                                     std::vector<kis::ui::GridColumn> columns, const QStringList& sorting)
{
    TGloDetail detail;
    detail.Name = name;
    detail.Caption = caption;
    detail.SelectSQL = selectSQL;
    detail.DeleteSQL = deleteSQL;
    detail.TableName = tableName;
    detail.ForeignKeyFieldName = foreignKeyFieldName;
    detail.EditClassName = editClassName;
    detail.Columns = std::move(columns);
    detail.Sorting = sorting;
    detail.SeparateEditing = true;
    return detail;
}

// Arguments are positional, so the fields have to come in the order of the procedure's parameters.
// With no fields the result is "execute procedure NAME(:ID)".
QString GloProcedureCall(const QString& procedure, const QStringList& fields)
{
    QStringList parameters{QStringLiteral(":ID")};
    for (const QString& field : fields)
        parameters << u':' + field;
    return QStringLiteral("execute procedure %1(%2)").arg(procedure, parameters.join(QStringLiteral(", ")));
}

// Call this after the detail's own handlers are set: those present are wrapped and still run,
// while one assigned later would replace the refresh. The form is captured by reference and has to
// outlive the handlers.
void GloRefreshCallerOnDetailChange(TrpsMDEditForm& form, TrpsDetailProperties& detail)
{
    // The master's row of the list shows its details (the current phone numbers, the current head),
    // whether a row is saved here or in the detail's own editor.
    const auto refresh = [&form] {
        // The class name and record ID are read when the event occurs, so a master that received
        // its ID after this setup is still reported correctly.
        PostMessageToFormsOfClass(form.CallClassName(), WM_GRID_REFRESH, 0, form.GetMainEditedRecordID());
    };
    // Takes the handler in place by value and returns one that runs it first, if there is one, and
    // then refreshes.
    const auto after = [refresh](TDataSetNotifyEvent previous) {
        return [refresh, previous](kis::data::DataSet& dataSet) {
            if (previous)
                previous(dataSet);
            refresh();
        };
    };
    detail.AfterDataPost = after(detail.AfterDataPost);
    detail.AfterDataDelete = after(detail.AfterDataDelete);
    // This handler is assigned without wrapping, so an earlier one on the form is replaced.
    form.OnDetailEditorChange = refresh;
}

void GloOpenDetailEditorWithKey(TrpsMDEditForm& form, TrpsDetailProperties& detail, const QString& keyName,
                                const QString& masterField)
{
    // Runs when the editor is about to open, so the key is taken from the master's current row.
    // The parameter list passed in is left unused; the name and value go into the class creator's
    // internal parameters.
    detail.OnGetOpenParameters = [&form, keyName, masterField](TVarList&) {
        TVarList& internal = form.ClassCreator().InternalParameters();
        internal.PutValue(QLatin1String(csForeignKeyFieldName), keyName);
        internal.PutValue(QLatin1String(csForeignKeyFieldValue),
                          form.qMain()->FieldByName(masterField).Value());
    };
}
