#include "vpr_grid_Workreports.h"

#include "vpr_u_columneditors.h"
#include "vpr_u_workerfilter.h"

#include "../vpr_u_utils.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_UnitsComboBox.h"

#include "appframe/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QStyledItemDelegate>

namespace {

using Column = kis::ui::GridColumn;

// Shows a cell by a text made from its row of the list's data.
class RowTextDelegate : public QStyledItemDelegate
{
public:
    using TText = std::function<QString(const kis::data::DataSet& rows, int row)>;

    RowTextDelegate(kis::ui::Grid& grid, TText text)
        : QStyledItemDelegate(&grid), m_grid(grid), m_text(std::move(text))
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = qobject_cast<const kis::data::DataSetModel*>(m_grid.SourceModel());
        const kis::data::DataSet* rows = model ? model->GetDataSet() : nullptr;
        const int row = m_grid.SourceRowOf(index);
        if (rows && rows->Active() && row >= 0 && row < rows->RecordCount())
            option->text = m_text(*rows, row);
    }

private:
    kis::ui::Grid& m_grid;
    TText m_text;
};

kis::Variant ValueOf(const kis::data::DataSet& rows, int row, const char* field)
{
    const kis::data::Field* column = rows.FindField(QLatin1String(field));
    return column ? rows.ValueAt(row, column->FieldNo()) : kis::Variant::Null();
}

Column Shown(const char* field, const char* caption, int width, const char* format = nullptr)
{
    Column column(QLatin1String(field), QString::fromUtf8(caption), width);
    if (format)
        column.DisplayFormat = QLatin1String(format);
    return column;
}

Column Hidden(const char* field, const char* caption)
{
    Column column = Shown(field, caption, 80);
    column.Visible = false;
    return column;
}

} // namespace

TVprGridWorkreports::TVprGridWorkreports(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TrpsExtGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Výkaz práce"));
    SetHelpContext(11000);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("WORKREPORTS.WORKREPORTS");
    spSeznam()->SetStoredProcName(QStringLiteral("P_VPR_WORKREPORTS_R_EXT"));

    auto units = std::make_shared<TrpsUnitsColumnEditor>();
    auto items = std::make_shared<TrpsUnitItemsColumnEditor>();
    units->SetUnitItemsColumn(items, QStringLiteral("ID_POLOZKY_UTVARU"));
    items->SetUnitsField(QStringLiteral("ID_UTVARU"));
    units->Properties()->SetModuleName(QString::fromLatin1(csVprModuleName));
    Column unit = Shown("ID_UTVARU", "Útvar", 140);
    unit.Editor = units;
    Column item = Shown("ID_POLOZKY_UTVARU", "Položka útvaru", 160);
    item.Editor = items;
    Column confirmed = Shown("SCHVALENO", "Schváleno", 70);
    confirmed.CheckBox = true;
    // The entry source is made from the row's form links.
    Column source = Shown("ID_VPR_VYKAZ_M_P", "Zdroj zadání", 170);
    Grid()->SetColumns({Shown("NAZEV_FIRMY", "Firma", 120), Shown("PLNE_JMENO_PRACOVNIKA", "Pracovník", 150),
                        Shown("DATUM", "Datum", 80, "dd.mm.yyyy"), Shown("CAS_OD", "Od", 50, "hh:nn"),
                        Shown("CAS_DO", "Do", 50, "hh:nn"), Shown("POCET_HODIN", "Počet hodin", 80), unit,
                        item, Shown("POPIS", "Popis", 220), confirmed,
                        Shown("MIMOPRAC_PRIZNAK", "Mimopracovní příznak", 150), source, Hidden("ID", "ID"),
                        Hidden("ID_PRACOVNIKA", "ID pracovníka"), Hidden("CHYBA", "Chyba"),
                        Hidden("DATOVY_ZDROJ", "Datový zdroj"), Hidden("PLNE_JMENO_ZADAVATELE", "Zadal")});
    kis::ui::Grid& grid = *Grid();
    grid.View()->setItemDelegateForColumn(
        grid.ColumnOfField(QStringLiteral("POCET_HODIN")),
        new RowTextDelegate(grid, [](const kis::data::DataSet& rows, int row) {
            return VprShowHours(ValueOf(rows, row, "POCET_HODIN").ToQVariant());
        }));
    grid.View()->setItemDelegateForColumn(
        grid.ColumnOfField(QStringLiteral("ID_VPR_VYKAZ_M_P")),
        new RowTextDelegate(grid, [](const kis::data::DataSet& rows, int row) {
            return VprSourceType(!ValueOf(rows, row, "ID_VPR_VYKAZ_M_P").IsEmptyOrNull(),
                                 !ValueOf(rows, row, "ID_VPR_VYKAZ_D_P").IsEmptyOrNull());
        }));

    TrpsGridProperties& properties = *GridProperties();
    properties.SetAllowPeriods(true);
    properties.SetAllowPeriodsSegments(true);
    properties.AllowRecordInfo = true;
    properties.AllowStates = true;
    properties.TableName = QStringLiteral("VPR_WORKREPORTS");
    properties.FieldsToStateChange = QStringLiteral("DATUM,PLNE_JMENO_PRACOVNIKA,NAZEV_FIRMY");
    properties.GridColumnAutoWidth = false;
    for (const char* field : {"DATUM", "PLNE_JMENO_PRACOVNIKA", "CAS_OD"})
        properties.Sorting().Add().FieldName = QLatin1String(field);
}

void TVprGridWorkreports::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    m_workerFilter = new TVprWorkerFilter(*this, {QStringLiteral("Pracovníci "), true, true, 1});
    m_workerFilter->OnChange = [this] { RefreshData(); };
}

void TVprGridWorkreports::AfterBuildUserInterface()
{
    TrpsExtGridForm::AfterBuildUserInterface();
    m_editAllWorkers = VprEditAllWorkers(*this);
    m_workerFilter->Fill(Transaction());
    m_workerFilter->ApplyRight(m_editAllWorkers);
}

void TVprGridWorkreports::FilterDataset()
{
    TrpsExtGridForm::FilterDataset();
    for (const char* unset : {"AID", "AID_SELECTION"})
        if (kis::data::Param* param = FindCurrentDatasetParam(QLatin1String(unset)))
            param->Clear();
    VprSetWorkerParam(FindCurrentDatasetParam(QStringLiteral("AID_PRACOVNIKA")), m_workerFilter);
}

bool TVprGridWorkreports::OnEditRecordUpdate()
{
    return TrpsExtGridForm::OnEditRecordUpdate() &&
           (m_editAllWorkers || VprWorkerOfRow(*this, FocusedRow()) == VprUserPersonID());
}

void TVprGridWorkreports::EditRecord()
{
    if (!m_editAllWorkers)
        VprKeepOwnRowsSelected(*this);
    TrpsExtGridForm::EditRecord();
}
