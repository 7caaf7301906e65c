#pragma once

#include "ui/GridColumn.h"

#include <QString>
#include <QStringList>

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

// One detail page of a register's master-detail editor: the rows it reads for the master, how they
// are written, the table they are locked in, the key that ties a new row to the master, the detail
// editor that opens a row in a window of its own, and the columns of its grid.
struct TGloDetail
{
    // Names the detail's components: q<Name>, ds<Name>, dp<Name>, ts<Name>. "Detail" is the
    // editor's first detail, which the base has made already.
    QString Name;
    QString Caption;
    QString SelectSQL;
    QString InsertSQL;
    QString ModifySQL;
    QString DeleteSQL;
    QString RefreshSQL;
    QString GeneratorName;
    QString TableName;
    QString ForeignKeyFieldName;
    QString EditClassName;
    std::vector<kis::ui::GridColumn> Columns;
    QStringList Sorting;
    // Columns of 1/0 values shown as check boxes.
    QStringList CheckBoxColumns;
    // Fields a row cannot be saved without, with the captions the empty-field message names.
    std::vector<std::pair<QString, QString>> Required;
    // Rows open each in the detail editor instead of being edited in place; several rows can be
    // selected for deleting at once.
    bool SeparateEditing = false;
    // Where the page stands among the editor's detail pages (-1: after the existing ones).
    int Position = -1;
    // The edit panel stands below the rows instead of beside them (a narrow editor).
    bool EditPanelBelow = false;
};

// The components of a detail as the editor holds them.
struct TGloDetailParts
{
    TacQuery* Query = nullptr;
    kis::data::DataSetModel* Model = nullptr;
    TrpsDetailProperties* Properties = nullptr;
    QWidget* Page = nullptr;
    kis::ui::Grid* Grid = nullptr;
    TacUpdateSQL* Statements = nullptr;
};

// A detail whose rows open each in the detail editor: read over the master, deleted by the
// statement given, sorted by the fields given.
TGloDetail GloSeparatelyEditedDetail(const QString& name, const QString& caption, const QString& selectSQL,
                                     const QString& deleteSQL, const QString& tableName,
                                     const QString& foreignKeyFieldName, const QString& editClassName,
                                     std::vector<kis::ui::GridColumn> columns,
                                     const QStringList& sorting = {});

// Sets the detail up on its page: its grid, and beside it the panel whose controls edit the current
// row in place (they are bound to the detail's rows here). Rows are new, changed and deleted in
// place and stored when the row is saved (with the window's save while the master is being changed
// too); the detail editor opens a row on its own.
TGloDetailParts GloAddDetail(TrpsMDEditForm& form, const TGloDetail& detail, QWidget* editPanel);

// "execute procedure NAME(:ID, :A, :B)" for the fields A, B.
QString GloProcedureCall(const QString& procedure, const QStringList& fields);

// The windows of the editor's calling class read their rows again when a row of the detail is
// saved or deleted.
void GloRefreshCallerOnDetailChange(TrpsMDEditForm& form, TrpsDetailProperties& detail);
// The detail editor opens tied to the master's field (not its ID) under the key name given.
void GloOpenDetailEditorWithKey(TrpsMDEditForm& form, TrpsDetailProperties& detail, const QString& keyName,
                                const QString& masterField);
