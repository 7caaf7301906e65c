/*
 * Builds the editor of a work report over a span of days on top of the shared master form, adding
 * one detail grid of work rows. The constructor declares the columns, the SQL and the handlers of
 * the detail, and OpenMaster opens the lookups and the master only once the form is initialised.
 * Inserting a row takes two steps that share state: RowBeforeInsert stores where to go on in
 * m_newDate and m_newStart, then NewRow writes them into the blank row. The detail query gets its
 * parameters from the master through FillDetailParameters.
 */
#include "vpr_edit_DenniPracovnik.h"

#include "ui_vpr_edit_DenniPracovnik.h"

#include "vpr_u_cache.h"
#include "vpr_u_columneditors.h"
#include "vpr_u_entryform.h"
#include "vpr_u_workrows.h"

#include "globalni/forms/glo_u_detail.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_Properties.h"

#include "../vpr_u_utils.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_States.h"
#include "appframe/runtime/ac_Utils.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

// Members are initialised in the order the header declares them, so m_cache has to stay declared
// ahead of m_rows, whose constructor takes a reference to it.
TVprEditDenniPracovnik::TVprEditDenniPracovnik(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TVprEditFormular(owner, parameters, internalParameters,
                       {QStringLiteral("Formulář výkazu práce"), 11021,
                        QStringLiteral("WORKREPORTS.FORMULARE_VYKAZU_PRACE"),
                        QStringLiteral("P_VPR_VYKAZ_D_P"), QStringLiteral("VPR_VYKAZ_D_P"),
                        QStringLiteral("G_VPR_VYKAZ_D_P")}),
      m_ui(std::make_unique<Ui::TVprEditDenniPracovnik>()), m_cache(new TVprCacheLookups(this)),
      m_rows(new TVprWorkRows(this, *m_cache, QStringLiteral("DATUM"), TVprDailyRule::HalfOrWhole))
{
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Formulář"));
    // The master's controls are found by object name, so setupUi must have created them before
    // this call.
    SetUpMaster();
    TrpsEditProperties& properties = *EditProperties();
    properties.AllowDocuments = true;
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->deDatumOd), static_cast<QWidget*>(m_ui->deDatumDo)}) {
        TrpsRequiredControlItem& required = properties.RequiredControls().Add();
        required.SetControl(control);
        required.FromState = 1;
    }

    std::vector<kis::ui::GridColumn> columns = m_rows->Columns(m_cache->FlagsModel(), VprShowHours);
    // A group of rows tells its hours, whole hours past a day's 24 included.
    for (kis::ui::GridColumn& column : columns)
        if (column.FieldName == QLatin1String("POCET_HODIN"))
            column.GroupRowSummaries = {
                {kis::ui::SummaryKind::Sum, [](const QVariant& sum, const QString&) {
                     // A group without hours has a null sum, and then the label stands with
                     // nothing after it.
                     return QStringLiteral("Součet: %1")
                         .arg(sum.isNull() ? QString() : GetFormatTimeAsHourMinute(sum.toDouble()));
                 }}};
    kis::ui::GridColumn state(QStringLiteral("STAV_ZAZNAMU"), QStringLiteral("Stav záznamu"), 110);
    columns.push_back(state);
    kis::ui::GridColumn order(QStringLiteral("PORADI_ZAZNAMU"), QStringLiteral("Pořadí zadání"), 60);
    // Hidden, but it has to be a column of the grid, as SortByEntryOrder looks it up by its field
    // to sort by it.
    order.Visible = false;
    columns.push_back(order);
    // The columns are moved into this call, so a change to their declarations has to be made above
    // it.
    const TGloDetailParts records =
        GloAddDetail(*this,
                     {QStringLiteral("Detail"),
                      QStringLiteral("&Záznamy výkazu"),
                      QStringLiteral("select * from P_VPR_WORKREPORTS_DET_R(:ID, 'DP')"),
                      VprWorkreportsWrite(true),
                      VprWorkreportsWrite(false),
                      QStringLiteral("execute procedure P_VPR_WORKREPORTS_D(:ID)"),
                      QStringLiteral("select * from P_VPR_WORKREPORTS_DET_F(:ID)"),
                      QStringLiteral("G_VPR_WORKREPORTS"),
                      QStringLiteral("VPR_WORKREPORTS"),
                      QStringLiteral("ID_VPR_VYKAZ_D_P"),
                      QStringLiteral("TVprEditDenniPracovnikDetail"),
                      std::move(columns),
                      {QStringLiteral("DATUM")},
                      {},
                      {{QStringLiteral("DATUM"), QStringLiteral("Datum")},
                       {QStringLiteral("POCET_HODIN"), QStringLiteral("Počet hodin")}}},
                     nullptr);
    m_grid = records.Grid;
    m_grid->SetMultiSelect(true);
    m_grid->SetFooterVisible(true);
    m_grid->SetColumnAutoWidth(false);
    // A single click only makes a cell current. Editing begins with the platform's edit key, a
    // typed character or a double click.
    m_grid->View()->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::DoubleClicked);
    VprShowColumnAs(*m_grid, QStringLiteral("STAV_ZAZNAMU"), [this](const kis::data::DataSet& rows, int row) {
        return StateText(VprRowValue(rows, row, "STAV_ZAZNAMU"));
    });
    records.Query->BeforeInsert = [this](kis::data::DataSet&) { RowBeforeInsert(); };
    records.Query->OnNewRecord = [this](kis::data::DataSet& row) { NewRow(row); };
    records.Query->AfterOpen = [this](kis::data::DataSet& rows) { m_rows->Hook(rows); };
    // update() only schedules a repaint, so several flag changes within one event end in a single
    // painting.
    m_rows->OnFlagChanged = [this] { m_grid->View()->viewport()->update(); };
    records.Properties->OnGetOpenParameters = [this](TVarList& parameters) {
        FillDetailParameters(parameters);
    };

    m_actPoradiZaznamu = NewAction("actPoradiZaznamu", QStringLiteral("Třídit podle pořadí zadání záznamů"),
                                   QStringLiteral("Třídit podle pořadí zadání záznamů"), -1, QKeySequence(),
                                   QStringLiteral("Zobrazení"));
    m_actPoradiZaznamu->setCheckable(true);
    // The slot hangs on triggered, which setChecked does not send, so SortByEntryOrder can set the
    // check mark without calling itself.
    connect(m_actPoradiZaznamu, &QAction::triggered, this, &TVprEditDenniPracovnik::SortByEntryOrder);
    // The records of a couple of weeks beside the form's head on a small screen.
    resize(1300, 660);
}

// Defined here and not in the header, where the Ui class is only declared and std::unique_ptr
// could not delete it.
TVprEditDenniPracovnik::~TVprEditDenniPracovnik() = default;

// The action is created in the constructor, so the menu must not be built before that has run. The
// base makes its own entries first.
void TVprEditDenniPracovnik::BuildMenu()
{
    TVprEditFormular::BuildMenu();
    CreateMenuItem(m_actPoradiZaznamu, QStringLiteral("siZobrazeni"), -1, true, bsChecked);
}

// The cache opens first, so that its lookups are ready when the base opens the master. The unit
// columns come last, shown or hidden by the module's units setting. An exception from one of these
// steps ends in the handler that SetUpMaster put into OnAfterInit, which shows it and closes the
// form.
void TVprEditDenniPracovnik::OpenMaster()
{
    m_cache->Open();
    TVprEditFormular::OpenMaster();
    m_rows->UnitsColumn()->SetActive(true);
    HideUnitsColumns(*m_grid, GetModuleUnitsSettings(QString::fromLatin1(csVprModuleName)));
}

// An empty state gives an empty text. When the application's list of states is not there or not
// active, the stored value itself is shown, so the cell does not look as if it had no state.
QString TVprEditDenniPracovnik::StateText(const kis::Variant& state) const
{
    if (state.IsEmptyOrNull())
        return {};
    if (AppCentre && AppCentre->States() && AppCentre->States()->Active())
        return AppCentre->States()->GetState(state.AsInt());
    return state.AsString();
}

// Has to run before the insert, while the row to go on from is still the current one. When the
// current row is of 12 May from 8:00 to 12:00, the new one gets 12 May and starts at 12:00.
void TVprEditDenniPracovnik::RowBeforeInsert()
{
    // A new row goes on from the current one: its day, starting when it ended.
    const kis::data::DataSet* rows = dpDetail()->DataSource()->GetDataSet();
    const kis::data::DataSet* master = GetMainQuery();
    const kis::data::Field* date =
        rows->Active() && !rows->IsEmpty() ? rows->FindField(QStringLiteral("DATUM")) : nullptr;
    const kis::data::Field* end =
        rows->Active() && !rows->IsEmpty() ? rows->FindField(QStringLiteral("CAS_DO")) : nullptr;
    const kis::data::Field& from = master->FieldByName(QStringLiteral("DATUM_OD"));
    // The day and the start are settled apart. Without rows, or with no day in the current one,
    // the day is the master's DATUM_OD, and if that is null too, an invalid date. The start has no
    // such substitute, so a row without CAS_DO leaves it invalid.
    m_newDate = date && !date->IsNull() ? date->Value().AsDate()
                : from.IsNull()         ? QDate()
                                        : from.Value().AsDate();
    m_newStart = end && !end->IsNull() ? end->Value().AsTime() : QTime();
}

// Takes the firm, the worker and the period from the master, so that the row agrees with the form
// it is entered in. An invalid m_newDate or m_newStart means there was nothing to go on from, and
// the field is left as it is.
void TVprEditDenniPracovnik::NewRow(kis::data::DataSet& row)
{
    const kis::data::DataSet* master = GetMainQuery();
    row.FieldByName(QStringLiteral("STAV_ZAZNAMU")).SetValue(1);
    row.FieldByName(QStringLiteral("SCHVALENO")).SetValue(0);
    for (const char* field : {"ID_FIRMY", "ID_PRACOVNIKA", "ID_OBDOBI"})
        row.FieldByName(QLatin1String(field)).SetValue(master->FieldByName(QLatin1String(field)).Value());
    if (m_newDate.isValid())
        row.FieldByName(QStringLiteral("DATUM")).SetValue(m_newDate);
    if (m_newStart.isValid())
        row.FieldByName(QStringLiteral("CAS_OD")).SetValue(m_newStart);
}

// A failed post leaves the rows and the focus alone. After a successful one the rows are read
// again and the focus goes to the last of them in the data set's order, whatever the grid is
// sorted by. Source rows count from 0, so with 12 records it is row 11.
bool TVprEditDenniPracovnik::DetailDataPost()
{
    const bool posted = TVprEditFormular::DetailDataPost();
    if (posted) {
        DetailDataRefresh();
        const kis::data::DataSet* rows = dpDetail()->DataSource()->GetDataSet();
        if (rows->Active() && rows->RecordCount() > 0)
            m_grid->SetFocusedSourceRow(rows->RecordCount() - 1);
    }
    return posted;
}

// Decides by the grid's present sorting and not by the check mark, because the two can differ once
// the grid was sorted in another way. Only an ascending sort by PORADI_ZAZNAMU alone switches back
// to DATUM; a descending one, or one with a second column, counts as another sort and goes to
// entry order. The check mark is set at the end, over the toggle Qt made at the click.
void TVprEditDenniPracovnik::SortByEntryOrder()
{
    const int order = m_grid->ColumnOfField(QStringLiteral("PORADI_ZAZNAMU"));
    const bool byOrder = m_grid->Sorting() == std::vector<kis::ui::SortColumn>{{order, Qt::AscendingOrder}};
    m_grid->SetSorting(
        {{byOrder ? m_grid->ColumnOfField(QStringLiteral("DATUM")) : order, Qt::AscendingOrder}});
    m_actPoradiZaznamu->setChecked(!byOrder);
}

// Hands the editor of a row what it needs from the master. A bound of the form that is still empty
// is replaced by that of the period, each bound by itself, so a form with only DATUM_OD gets its
// own start and the period's end.
void TVprEditDenniPracovnik::FillDetailParameters(TVarList& parameters) const
{
    const kis::data::DataSet* master = GetMainQuery();
    const auto masterValue = [master](const char* field) {
        return master->FieldByName(QLatin1String(field)).Value();
    };
    parameters.PutValue(QStringLiteral("AID_FIRMY"), masterValue("ID_FIRMY"));
    parameters.PutValue(QStringLiteral("AID_PRACOVNIKA"), masterValue("ID_PRACOVNIKA"));
    parameters.PutValue(QStringLiteral("ID_OBDOBI"), masterValue("ID_OBDOBI"));
    const kis::Variant from = masterValue("DATUM_OD");
    const kis::Variant to = masterValue("DATUM_DO");
    parameters.PutValue(QStringLiteral("DATUM_VYKAZU_OD"),
                        from.IsEmptyOrNull() ? kis::Variant(PeriodDateFrom()) : from);
    parameters.PutValue(QStringLiteral("DATUM_VYKAZU_DO"),
                        to.IsEmptyOrNull() ? kis::Variant(PeriodDateTo()) : to);
    // The row's day is passed on only for a row that already has a key. With an ID that is null or
    // 0, or with no rows, the DATUM parameter is not put in at all.
    const kis::data::DataSet* rows = dpDetail()->DataSource()->GetDataSet();
    if (rows->Active() && !rows->IsEmpty() && !rows->FieldByName(QStringLiteral("ID")).IsNull() &&
        rows->FieldByName(QStringLiteral("ID")).AsInteger() != 0)
        parameters.PutValue(QStringLiteral("DATUM"), rows->FieldByName(QStringLiteral("DATUM")).Value());
}

// Returns true for a key used up here and leaves the others to the base. The modifiers are
// compared as a whole, so Ctrl+Backspace is not taken for Backspace, nor the plus of the main
// keyboard for that of the keypad.
bool TVprEditDenniPracovnik::KeyDown(QKeyEvent* key)
{
    // Backspace in a cell being typed empties the cell.
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
        // While a cell is edited, the focus is in a line edit inside the grid's viewport. The
        // ancestor test leaves Backspace in the master's own fields to its usual work of deleting
        // one character.
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (cell && m_grid->View()->viewport()->isAncestorOf(cell)) {
            cell->clear();
            return true;
        }
    }
    // In the grid's date cell the keypad's plus and minus move the day.
    if (key->modifiers() == Qt::KeypadModifier &&
        (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus) && m_grid->View()->hasFocus()) {
        // The view itself has the focus here, so no cell editor is open and the day is changed
        // directly in the data set.
        kis::data::DataSet* rows = dpDetail()->DataSource()->GetDataSet();
        const QModelIndex current = m_grid->View()->currentIndex();
        if (rows->Active() && !rows->IsEmpty() && current.isValid() &&
            current.column() == m_grid->ColumnOfField(QStringLiteral("DATUM"))) {
            kis::data::Field& date = rows->FieldByName(QStringLiteral("DATUM"));
            if (!date.IsNull()) {
                // Only a data set that is browsing is switched to editing. A row being inserted or
                // edited already takes the value as it is.
                if (rows->State() == kis::data::DataSetState::Browse)
                    rows->Edit();
                // addDays carries over the ends of months, so plus on 31 January gives 1 February.
                // A null date never gets here, and its key goes on to the base.
                date.SetValue(date.Value().AsDate().addDays(key->key() == Qt::Key_Plus ? 1 : -1));
                return true;
            }
        }
    }
    return TVprEditFormular::KeyDown(key);
}
