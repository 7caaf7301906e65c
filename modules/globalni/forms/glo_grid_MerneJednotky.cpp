/*
 * Lists the units of measure, shades the system's units and keeps them from being edited or
 * deleted. A second reading of the units, m_unitsRead, feeds the lookup column that shows the code
 * of the unit a multiple refers to. It is opened after the form's initialisation and read again
 * after the list or a record is refreshed. IsSystemUnit decides by the SYS field and serves the
 * shading, the edit and delete checks and the selection, from which the system's units are dropped
 * except while records are being opened.
 */
#include "glo_grid_MerneJednotky.h"

#include "glo_UnitsRead.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/GroupingProxy.h"

#include <QApplication>
#include <QPalette>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <set>

namespace {

// Draws the cells of the system's units on the button face.
class TSystemUnitShading : public QStyledItemDelegate
{
public:
    explicit TSystemUnitShading(TGloGridMerneJednotky& form)
        : QStyledItemDelegate(form.GridTV()), m_form(form)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model, the background included, so the shading
        // has to come after it.
        QStyledItemDelegate::initStyleOption(option, index);
        const kis::ui::Grid& grid = *m_form.Grid();
        // The index belongs to the grouped view and is mapped back through grouping and then
        // filtering to the row of the data set: the third row shown may be row 7 of the data. A
        // row without a source keeps its normal look.
        const QModelIndex filtered = grid.GroupModel()->mapToSource(index);
        if (filtered.isValid() && m_form.IsSystemUnit(grid.FilterModel()->mapToSource(filtered).row()))
            option->backgroundBrush = QApplication::palette().button();
    }

private:
    TGloGridMerneJednotky& m_form;
};

} // namespace

TGloGridMerneJednotky::TGloGridMerneJednotky(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters), m_unitsRead(new TGloUnitsRead(this))
{
    setWindowTitle(QStringLiteral("Měrné jednotky"));
    SetHelpContext(9350);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.MERNE_JEDNOTKY");
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_MERNE_JEDNOTKY_R"));
    kis::ui::GridColumn base(QStringLiteral("ID_JEDNOTKY_NASOBKU"), QStringLiteral("Jednotka násobku"), 110);
    // Only the model can be set now. The numbers of its key and text columns are known once the
    // units are open, and acFormAfterInit adds them.
    base.Lookup.Model = m_unitsRead->Model();
    Grid()->SetColumns({{QStringLiteral("KOD"), QStringLiteral("Kód"), 70},
                        {QStringLiteral("NAZEV"), QStringLiteral("Název"), 160},
                        {QStringLiteral("NASOBEK"), QStringLiteral("Násobek"), 80},
                        base,
                        {QStringLiteral("POPIS"), QStringLiteral("Popis"), 220}});
    // A Qt view does not take ownership of its delegate; this one is deleted with the view because
    // the view is its parent.
    GridTV()->setItemDelegate(new TSystemUnitShading(*this));
    TrpsGridProperties& properties = *GridProperties();
    properties.EditClassName = QStringLiteral("TGloEditMerneJednotky");
    properties.TableName = QStringLiteral("GLO_MERNE_JEDNOTKY");
    properties.KeyParamName = QStringLiteral("AID");
    properties.DeleteProcedure = QStringLiteral("P_GLO_MERNE_JEDNOTKY_D");
    properties.Sorting().Add().FieldName = QStringLiteral("ID");
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

void TGloGridMerneJednotky::acFormAfterInit()
{
    try {
        m_unitsRead->Reopen(Transaction());
    } catch (const std::exception& error) {
        const QString text = GetMessage(QStringLiteral("messages.errors.cannot_open_data"));
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, this);
        // Without the units the form cannot show its lookup column, so it is closed, and the
        // return skips the field look-ups below, which need the opened data.
        SetCloseForm(true);
        return;
    }
    // The lookup column shows the other unit's code.
    kis::ui::GridColumn base = Grid()->Column(Grid()->ColumnOfField(QStringLiteral("ID_JEDNOTKY_NASOBKU")));
    base.Lookup.KeyColumn = m_unitsRead->spJednotky()->FieldByName(QStringLiteral("ID")).FieldNo();
    base.Lookup.TextColumn = m_unitsRead->spJednotky()->FieldByName(QStringLiteral("KOD")).FieldNo();
    // "base" is a local copy, so the column numbers reach the grid only through this call.
    Grid()->UpdateColumn(Grid()->ColumnOfField(QStringLiteral("ID_JEDNOTKY_NASOBKU")), base);
}

void TGloGridMerneJednotky::RefreshData()
{
    TrpsGridForm::RefreshData();
    ReadUnits();
}

bool TGloGridMerneJednotky::RefreshRecord(int id)
{
    // Other rows show the saved unit's code: the units are read again too (with the whole list
    // they already were).
    if (!TrpsGridForm::RefreshRecord(id))
        return false;
    ReadUnits();
    return true;
}

void TGloGridMerneJednotky::ReadUnits()
{
    try {
        GridTV()->setUpdatesEnabled(false);
        // The grid is not painted while the units are being reopened. The guard turns painting on
        // again even when Reopen throws, and does so before the catch block shows its message.
        const auto repaint = qScopeGuard([this] { GridTV()->setUpdatesEnabled(true); });
        m_unitsRead->Reopen(Transaction());
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")),
                                this);
    }
}

bool TGloGridMerneJednotky::IsSystemUnit(int sourceRow) const
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    // A closed data set or a row out of range counts as not being a system unit, so callers that
    // need a real row must check that themselves.
    if (!dataSet || !dataSet->Active() || sourceRow < 0 || sourceRow >= dataSet->RecordCount())
        return false;
    const kis::data::Field* sys = dataSet->FindField(QStringLiteral("SYS"));
    return sys && dataSet->ValueAt(sourceRow, sys->FieldNo()).AsInt() == 1;
}

bool TGloGridMerneJednotky::FocusedIsUserUnit() const
{
    // The row is tested first, because IsSystemUnit(-1) is false and having no focused row would
    // otherwise pass as a user's unit.
    return FocusedRow() >= 0 && !IsSystemUnit(FocusedRow());
}

bool TGloGridMerneJednotky::OnEditRecordUpdate()
{
    return TrpsGridForm::OnEditRecordUpdate() && FocusedIsUserUnit();
}

bool TGloGridMerneJednotky::OnDeleteRecordUpdate()
{
    return TrpsGridForm::OnDeleteRecordUpdate() && FocusedIsUserUnit();
}

void TGloGridMerneJednotky::OpenRecord()
{
    // Looking at a record shows every selected unit, the system's too.
    m_openingRecord = true;
    // Resets the flag even when opening throws; left set, it would let system units into later
    // selections, such as one for deleting.
    const auto release = qScopeGuard([this] { m_openingRecord = false; });
    TrpsGridForm::OpenRecord();
}

void TGloGridMerneJednotky::FillSelectedRecords(QStringList& list) const
{
    TrpsGridForm::FillSelectedRecords(list);
    if (m_openingRecord)
        return;
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet || !dataSet->Active())
        return;
    // The keys of all system units are collected first and then taken out of the selection. With
    // "3" and "8" selected and SYS = 1 on unit 8, only "3" remains.
    std::set<QString> systemUnits;
    const int id = dataSet->FieldByName(QStringLiteral("ID")).FieldNo();
    for (int row = 0; row < dataSet->RecordCount(); ++row)
        if (IsSystemUnit(row))
            systemUnits.insert(dataSet->ValueAt(row, id).AsString());
    list.removeIf([&](const QString& key) { return systemUnits.count(key) > 0; });
}
