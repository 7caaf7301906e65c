#pragma once

#include "ui/GridColumn.h"

#include <QString>

#include <vector>

class QWidget;
class TacQuery;
class TacUpdateSQL;
class TrpsDetailProperties;
class TrpsMDEditForm;

namespace kis::data {
class DataSetModel;
}
namespace kis::ui {
class Grid;
}

// What a detail page of a master-detail editor declares: its page, the rows read over the master
// ("... :ID" is the master's ID), the delete statement, its table and foreign key, the editor of
// one row and the grid's columns.
struct TGloDetailPageData
{
    QString PageName;
    QString Caption;
    QString Select;
    QString DeleteSQL;
    QString TableName;
    QString ForeignKeyFieldName;
    QString EditClassName;
    QString SortField;
    std::vector<kis::ui::GridColumn> Columns;
    // Rows are edited each in the detail editor; else in place on the page.
    bool SeparateEditing = true;
};

// The components of one detail page.
struct TGloDetailPage
{
    QWidget* Page = nullptr;
    TacQuery* Query = nullptr;
    TacUpdateSQL* Update = nullptr;
    kis::data::DataSetModel* Model = nullptr;
    TrpsDetailProperties* Properties = nullptr;
    kis::ui::Grid* Grid = nullptr;
};

// The editor's own detail page (tsDetail) declared as the data says, several rows selectable.
TGloDetailPage GloSetUpMainDetail(TrpsMDEditForm& form, const TGloDetailPageData& data);
// A further detail page at the position (-1: after the existing ones).
TGloDetailPage GloAddDetailPage(TrpsMDEditForm& form, const TGloDetailPageData& data, int position = -1);
