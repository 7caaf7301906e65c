/*
 * Builds detail pages whose grids list the master's rows and allow several to be selected, from a
 * TGloDetailPageData description. GloSetUpMainDetail fills a page structure with the form's
 * built-in components, while GloAddDetailPage creates and wires a new set. Both then pass it to
 * Declare, which applies the statements, grid and properties they have in common.
 */
#include "glo_u_detailpage.h"

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_MDEditForm.h"

#include "appframe/ac_DBComponents.h"
#include "appframe/ac_Query.h"

#include "data/DataSetModel.h"
#include "ui/Grid.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Expects all components except the grid to be present in the page, and creates the grid itself.
// It installs a layout on the page, so it is meant to run once for each page.
void Declare(TrpsMDEditForm& form, TGloDetailPage& page, const TGloDetailPageData& data)
{
    page.Page->setObjectName(data.PageName);
    page.Query->SetSQL(data.Select);
    page.Update->DeleteSQL = data.DeleteSQL;
    auto* layout = new QVBoxLayout(page.Page);
    layout->setContentsMargins(0, 0, 0, 0);
    page.Grid = new kis::ui::Grid(page.Page);
    page.Grid->setObjectName(data.PageName + QStringLiteral("Grid"));
    page.Grid->SetColumns(data.Columns);
    page.Grid->SetSourceModel(page.Model);
    page.Grid->SetMultiSelect(true);
    layout->addWidget(page.Grid);
    auto* unificator = new TrpsGridUnificator(&form);
    unificator->SetGrid(page.Grid);
    TrpsDetailProperties& properties = *page.Properties;
    properties.SetGridUnificator(unificator);
    properties.SetReadOnly(false);
    properties.SetSeparateEditing(data.SeparateEditing);
    properties.TableName = data.TableName;
    properties.ForeignKeyFieldName = data.ForeignKeyFieldName;
    properties.EditClassName = data.EditClassName;
    // An empty name adds no sorting entry rather than one without a field.
    if (!data.SortField.isEmpty())
        properties.Sorting().Add().FieldName = data.SortField;
    properties.SetStartControl(page.Grid);
}

} // namespace

// Needs no wiring of query, model or binder, because the form supplies these components; just the
// caption and the description are applied.
TGloDetailPage GloSetUpMainDetail(TrpsMDEditForm& form, const TGloDetailPageData& data)
{
    TGloDetailPage page{form.tsDetail(), form.qDetail(), form.usDetail(), form.dsDetail(), form.dpDetail()};
    form.pcDetail()->setTabText(form.pcDetail()->indexOf(page.Page), data.Caption);
    Declare(form, page, data);
    return page;
}

TGloDetailPage GloAddDetailPage(TrpsMDEditForm& form, const TGloDetailPageData& data, int position)
{
    TGloDetailPage page;
    page.Page = new QWidget(form.pcDetail());
    form.pcDetail()->insertTab(position, page.Page, data.Caption);
    page.Update = new TacUpdateSQL(&form);
    page.Update->SetAlowMultipleRecords(true);
    page.Query = new TacQuery(&form);
    // Replaces the two-character prefix of the page name: "tsPhones" gives "qPhones" here and
    // "dsPhones" and "dpPhones" below. The page name therefore has to begin with such a prefix.
    page.Query->setObjectName(u'q' + data.PageName.mid(2));
    page.Query->SetTransaction(form.traMain());
    // The main query acts as master, so the select's parameters can follow its current row, in the
    // same transaction as set above.
    page.Query->SetDataSource(form.qMain());
    page.Query->SetUpdateObject(page.Update);
    page.Update->SetDataSet(page.Query);
    page.Model = new kis::data::DataSetModel(page.Query, &form);
    page.Model->setObjectName(QStringLiteral("ds") + data.PageName.mid(2));
    page.Properties = new TrpsDetailProperties(&form);
    page.Properties->setObjectName(QStringLiteral("dp") + data.PageName.mid(2));
    page.Properties->SetDataSource(page.Model);
    page.Properties->SetTabSheet(page.Page);
    // Comes last because Declare uses the query, statements, model and properties created above.
    Declare(form, page, data);
    return page;
}
