/*
 * Edits a monthly work report as two grids, one of work and one of non-working flags, with a
 * column for each day of the month. The choice of year and month writes DATUM_OD and DATUM_DO into
 * the master, and the visible days, their captions and colours are all derived from DATUM_OD. It
 * works the other way too: when another record becomes current, the combo boxes are set from its
 * date. m_guard separates the two directions, so that boxes set in code do not write to the
 * record.
 */
#include "vpr_edit_MesicniPracovnik.h"

#include "ui_vpr_edit_MesicniPracovnik.h"

#include "vpr_u_cache.h"
#include "vpr_u_columneditors.h"

#include "../vpr_u_hodiny.h"
#include "../vpr_u_utils.h"

#include "globalni/forms/glo_u_detail.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_UnitsComboBox.h"
#include "repository/editors/rps_MDEditFormSupport.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/TypedNumbers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace {

// Day 3 gives "D03" and day 31 "D31". These names tie together the SQL parameters, the grid
// columns and the sums, so they have to be made here alone.
QString DayField(int day)
{
    return QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0'));
}

// Hours of a cell as the user reads them: "8", "7.5", "7.25".
QString CellText(const QVariant& value)
{
    bool ok = false;
    const double hours = value.toDouble(&ok);
    if (value.isNull() || !ok)
        return {};
    // The number is written with two decimals in the user's locale and then shortened: with a
    // decimal comma 7.5 goes from "7,50" to "7,5", and 8 from "8,00" over "8," to "8". The zeros
    // are cut only down to the decimal point, so 10 stays "10".
    QString text = QLocale().toString(hours, 'f', 2);
    const QChar point = QLocale().decimalPoint().at(0);
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

// A key typed into a cell starts its editing with the key, as in a spreadsheet (a change of the
// columns sets the grid's triggers anew).
void TypingStartsEditing(kis::ui::Grid& grid)
{
    grid.View()->setEditTriggers(grid.View()->editTriggers() | QAbstractItemView::AnyKeyPressed);
}

// The place of the days among the bands that ShowBands sets: the key is 0, the days 1 and the
// total 2. FitDaysBand relies on that order.
constexpr std::size_t DaysBand = 1;
constexpr int LeastDaysWidth = 990;
constexpr int DayWidth = 38;

// The grid under its three bands: the row's key (its columns shown as the flags say) kept at the
// left edge, the days of the month as far as the month has them, and the total kept at the right
// edge; the days scroll between them.
void ShowBands(kis::ui::Grid& grid, const QString& keyCaption, int keyWidth,
               std::vector<kis::ui::Grid::BandColumn> key)
{
    using Pin = kis::ui::Grid::BandPin;
    kis::ui::Grid::Band days{QStringLiteral("Dny v měsíci"), {}, Pin::None, 860};
    // Each day keeps the visibility it has now, so setting the bands again does not bring back the
    // days that ShowDaysOfMonth hid.
    for (int day = 1; day <= 31; ++day)
        days.Columns.push_back({DayField(day), grid.ColumnVisible(grid.ColumnOfField(DayField(day)))});
    grid.SetBands({{keyCaption, std::move(key), Pin::Left, keyWidth},
                   std::move(days),
                   {QStringLiteral("Celkem"), {{QStringLiteral("CELKEM")}}, Pin::Right, 80}});
    TypingStartsEditing(grid);
}

// A day's cell shows a day's longest value ("10,00") whole, beside the cell's margins.
int LeastDayWidth(const QWidget& view)
{
    // Qt draws the text of a cell with this margin on both sides. With a text 34 pixels wide and a
    // margin of 3, the least width is 34 + 6 + 2 = 42, which wins over DayWidth.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return std::max(DayWidth, view.fontMetrics().horizontalAdvance(QStringLiteral("00,00")) + 2 * margin + 2);
}

// The days take the grid's width beside the other bands, never less than a month needs to be read:
// the band scrolls rather than cut a day's value short.
void FitDaysBand(kis::ui::Grid& grid)
{
    int days = 0;
    for (int day = 1; day <= 31; ++day)
        days += grid.ColumnVisible(grid.ColumnOfField(DayField(day))) ? 1 : 0;
    // In a viewport of 1300 with a key of 170 and a total of 80, 1300 - 170 - 80 - 5 = 1045 is
    // left. Thirty-one days of 38 need 1178, so the band takes 1178 and scrolls; in a wider
    // viewport the rest would win.
    const int rest = grid.View()->viewport()->width() - grid.BandWidth(0) - grid.BandWidth(2) - 5;
    grid.SetBandWidth(DaysBand, std::max({rest, LeastDaysWidth, days * LeastDayWidth(*grid.View())}));
}

// Fits the grid's days to its width whenever its rows are laid out anew (the page control's size
// reaches them only then).
class DaysBandFitter : public QObject
{
public:
    // The viewport is the parent, so the fitter is deleted along with it and whoever creates one
    // need not keep it.
    explicit DaysBandFitter(kis::ui::Grid& grid) : QObject(grid.View()->viewport()), m_grid(grid)
    {
        parent()->installEventFilter(this);
    }

    // Returns false so that the viewport still handles its own resize.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            FitDaysBand(m_grid);
        return false;
    }

private:
    kis::ui::Grid& m_grid;
};

const QColor WeekendColour(157, 185, 253);
const QColor HolidayColour(240, 0, 0);

// The list follows the order of the procedure's arguments. A work row is known by its unit and
// item, which can themselves be edited, so the OLD_ pair is sent beside the new values.
QStringList WorkCells()
{
    QStringList fields{QStringLiteral("ID_VYKAZU"),
                       QStringLiteral("ID_PRACOVNIKA"),
                       QStringLiteral("ID_FIRMY"),
                       QStringLiteral("ID_UTVARU"),
                       QStringLiteral("ID_POLOZKY_UTVARU"),
                       QStringLiteral("OLD_ID_UTVARU"),
                       QStringLiteral("OLD_ID_POLOZKY_UTVARU"),
                       QStringLiteral("ID_ZDROJE")};
    for (int day = 1; day <= 31; ++day)
        fields << DayField(day);
    return fields;
}

// Here the flag tells the rows apart instead of the unit and item, and there is no OLD_ pair. This
// order too has to match the procedure's arguments.
QStringList FlagCells()
{
    QStringList fields{QStringLiteral("ID_VYKAZU"), QStringLiteral("ID_PRACOVNIKA"),
                       QStringLiteral("ID_FIRMY"), QStringLiteral("ID_MIMOPRAC_PRIZNAKU"),
                       QStringLiteral("ID_ZDROJE")};
    for (int day = 1; day <= 31; ++day)
        fields << DayField(day);
    return fields;
}

QString Call(const QString& procedure, const QStringList& fields)
{
    QStringList parameters;
    for (const QString& field : fields)
        parameters << u':' + field;
    return QStringLiteral("execute procedure %1(%2)").arg(procedure, parameters.join(QStringLiteral(", ")));
}

} // namespace

TVprEditMesicniPracovnik::TVprEditMesicniPracovnik(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TVprEditFormular(owner, parameters, internalParameters,
                       {QStringLiteral("Formulář měsíčního výkazu práce"), 11031,
                        QStringLiteral("WORKREPORTS.FORMULARE_VYKAZU_PRACE_MESICNI"),
                        QStringLiteral("P_VPR_VYKAZ_M_P"), QStringLiteral("VPR_VYKAZ_M_P"),
                        QStringLiteral("G_VPR_VYKAZ_M_P")}),
      m_ui(std::make_unique<Ui::TVprEditMesicniPracovnik>()), m_cache(new TVprCacheLookups(this))
{
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Formulář"));
    // Needs the controls created by setupUi above, which it looks up by name.
    SetUpMaster();
    TrpsEditProperties& properties = *EditProperties();
    properties.AllowDocuments = false;
    properties.AllowNotations = false;
    TrpsRequiredControlItem& year = properties.RequiredControls().Add();
    year.SetControl(m_ui->cmbRok);
    year.FromState = 0;
    TrpsRequiredControlItem& month = properties.RequiredControls().Add();
    month.SetControl(m_ui->cmbMesic);
    month.FromState = 0;

    m_unitsColumn = std::make_shared<TrpsUnitsColumnEditor>();
    auto items = std::make_shared<TrpsUnitItemsColumnEditor>();
    // The editors of the unit and of its item are given each other's field, because an item is
    // chosen within the unit of the same row.
    m_unitsColumn->SetUnitItemsColumn(items, QStringLiteral("ID_POLOZKY_UTVARU"));
    items->SetUnitsField(QStringLiteral("ID_UTVARU"));
    m_unitsColumn->Properties()->SetModuleName(QString::fromLatin1(csVprModuleName));
    std::vector<kis::ui::GridColumn> work{
        {QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar"), 95},
        {QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka"), 95}};
    work[0].Editor = m_unitsColumn;
    work[1].Editor = items;
    for (kis::ui::GridColumn& day : DayColumns(false))
        work.push_back(std::move(day));
    // New and changed rows go through one and the same procedure. The deletion names the row by
    // its OLD_ unit and item, since the row has no key of its own.
    const TGloDetailParts workPage =
        GloAddDetail(*this,
                     {QStringLiteral("Detail"),
                      QStringLiteral("&Záznamy výkazu"),
                      QStringLiteral("select * from P_VPR_WORKREPORTS_DET_M_R(:ID)"),
                      Call(QStringLiteral("P_VPR_WORKREPORTS_DET_M_I"), WorkCells()),
                      Call(QStringLiteral("P_VPR_WORKREPORTS_DET_M_I"), WorkCells()),
                      Call(QStringLiteral("P_VPR_WORKREPORTS_DET_M_D"),
                           {QStringLiteral("ID_VYKAZU"), QStringLiteral("OLD_ID_UTVARU"),
                            QStringLiteral("OLD_ID_POLOZKY_UTVARU")}),
                      QString(),
                      QString(),
                      QStringLiteral("VPR_WORKREPORTS"),
                      QStringLiteral("ID_VYKAZU"),
                      QString(),
                      std::move(work),
                      {QStringLiteral("ID_UTVARU")},
                      {},
                      {}},
                     nullptr);
    m_workGrid = workPage.Grid;
    // A new row takes over the worker and the firm of the master, as the grid has no columns to
    // enter them in.
    workPage.Query->OnNewRecord = [this](kis::data::DataSet& row) {
        const kis::data::DataSet* master = GetMainQuery();
        row.FieldByName(QStringLiteral("ID_PRACOVNIKA"))
            .SetValue(master->FieldByName(QStringLiteral("ID_PRACOVNIKA")).Value());
        row.FieldByName(QStringLiteral("ID_FIRMY"))
            .SetValue(master->FieldByName(QStringLiteral("ID_FIRMY")).Value());
        row.FieldByName(QStringLiteral("ID_ZDROJE")).SetValue(5);
    };
    // The setting is looked at on each opening of the rows and not fixed when the form is built.
    // With musNone neither field is required, with another setting the unit is, and with
    // musUnitsWithItems the item as well.
    workPage.Query->AfterOpen = [this](kis::data::DataSet& rows) {
        const bool required = m_unitsSetting != musNone;
        if (kis::data::Field* unit = rows.FindField(QStringLiteral("ID_UTVARU"))) {
            unit->SetRequired(required);
            unit->SetDisplayLabel(QStringLiteral("Útvar"));
        }
        if (kis::data::Field* item = rows.FindField(QStringLiteral("ID_POLOZKY_UTVARU"))) {
            item->SetRequired(m_unitsSetting == musUnitsWithItems);
            item->SetDisplayLabel(QStringLiteral("Položka útvaru"));
        }
    };

    std::vector<kis::ui::GridColumn> flags{
        {QStringLiteral("POPIS_MP"), QStringLiteral("Mimopracovní příznak"), 190}};
    for (kis::ui::GridColumn& day : DayColumns(true))
        flags.push_back(std::move(day));
    // This page has no SQL for deletion, in line with OnDeleteDetailRecordUpdate, which allows
    // deleting on the work page only.
    const TGloDetailParts flagsPage =
        GloAddDetail(*this,
                     {QStringLiteral("MimopracPriznaky"),
                      QStringLiteral("&Mimopracovní příznaky"),
                      QStringLiteral("select * from P_VPR_WORKREPORTS_DET_M_MP_R(:ID)"),
                      Call(QStringLiteral("P_VPR_WORKREPORTS_DET_M_MP_I"), FlagCells()),
                      Call(QStringLiteral("P_VPR_WORKREPORTS_DET_M_MP_I"), FlagCells()),
                      QString(),
                      QString(),
                      QString(),
                      QStringLiteral("VPR_WORKREPORTS"),
                      QStringLiteral("ID_VYKAZU"),
                      QString(),
                      std::move(flags),
                      {QStringLiteral("POPIS_MP")},
                      {},
                      {}},
                     nullptr);
    m_flagsGrid = flagsPage.Grid;
    // The key of this grid is the same under all settings, so its bands can be set at once. Those
    // of the work grid wait for ApplyUnitsSetting.
    ShowBands(*m_flagsGrid, QStringLiteral("Mimopracovní příznaky"), 150, {{QStringLiteral("POPIS_MP")}});
    m_flagsDetail = flagsPage.Properties;
    for (kis::ui::Grid* grid : {m_workGrid, m_flagsGrid}) {
        grid->SetColumnAutoWidth(false);
        grid->SetFooterVisible(true);
        // A day's narrow header shows its number and weekday, with no filter button over them
        // (nor the room the columns were given for one).
        grid->SetColumnFilterButtons(false);
        for (int day = 1; day <= 31; ++day)
            grid->SetColumnWidth(grid->ColumnOfField(DayField(day)), DayWidth);
        TypingStartsEditing(*grid);
    }
    for (kis::ui::Grid* grid : {m_workGrid, m_flagsGrid})
        new DaysBandFitter(*grid);
    // A whole month of days in view beside the units' band on a small screen.
    resize(1340, 680);
    // currentIndexChanged also comes when code moves a box, unlike a signal of the user's choice
    // alone. That is why the code filling or setting the boxes raises m_guard.
    connect(m_ui->cmbRok, &QComboBox::currentIndexChanged, this,
            &TVprEditMesicniPracovnik::YearOrMonthChosen);
    connect(m_ui->cmbMesic, &QComboBox::currentIndexChanged, this,
            &TVprEditMesicniPracovnik::YearOrMonthChosen);
}

TVprEditMesicniPracovnik::~TVprEditMesicniPracovnik()
{
    // The day cells ask this form for their colours: the grids are laid out no more once it goes.
    for (kis::ui::Grid* grid : {m_workGrid, m_flagsGrid})
        if (grid)
            grid->hide();
}

QComboBox* TVprEditMesicniPracovnik::YearCombo() const
{
    return m_ui->cmbRok;
}

QComboBox* TVprEditMesicniPracovnik::MonthCombo() const
{
    return m_ui->cmbMesic;
}

// Makes all 31 days whatever the month is, and the total after them; ShowDaysOfMonth hides the
// days a month lacks. The handlers run long after the loop has ended, so they capture the day by
// value.
std::vector<kis::ui::GridColumn> TVprEditMesicniPracovnik::DayColumns(bool flags)
{
    std::vector<kis::ui::GridColumn> columns;
    for (int day = 1; day <= 31; ++day) {
        kis::ui::GridColumn column(DayField(day), QString::number(day), DayWidth);
        column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        column.FooterSummary = kis::ui::SummaryKind::Sum;
        column.DisplayFormat = QStringLiteral("#0.00");
        // TypedCell turns the typed text into the value of the cell, and CellText turns the value
        // back into text.
        auto editor = std::make_shared<TVprTextColumnEditor>(
            TVprTextColumnEditor::EditorKind(), 5,
            [this, day, flags](const QString& typed, int sourceRow) {
                return TypedCell(typed, sourceRow, day, flags);
            },
            CellText);
        // Judges the text by itself, without the row's kind or a working time. An empty result
        // means the text is accepted.
        editor->Refusal = [](const QString& typed) {
            return VprMonthlyCell(typed, false, std::nullopt) ? QString() : kis::ui::NotHoursText(typed);
        };
        editor->RefusalCaption = QStringLiteral("%1. den").arg(day);
        editor->Background = [this, day](int) { return DayColour(day); };
        // Enter moves on to the next day of the month; on its last day it stays.
        editor->OnEnter = [this, day](kis::ui::Grid& grid) {
            // In a month of 30 days Enter on the 30th finds no 31st and stays. The test for 31
            // comes first, so no field is sought for a day 32.
            if (day >= 31 || !DayOf(day + 1).isValid())
                return;
            const QModelIndex current = grid.View()->currentIndex();
            if (current.isValid())
                grid.View()->setCurrentIndex(
                    current.sibling(current.row(), grid.ColumnOfField(DayField(day + 1))));
        };
        // The total is not computed by the grid, so it is brought up to date after each written
        // cell.
        editor->OnWritten = [this](kis::ui::Grid& grid, int sourceRow, const QVariant&) {
            CellWritten(grid, sourceRow);
        };
        column.Editor = editor;
        columns.push_back(std::move(column));
    }
    kis::ui::GridColumn total(QStringLiteral("CELKEM"), QStringLiteral("Celkem"), 62);
    total.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    total.FooterSummary = kis::ui::SummaryKind::Sum;
    total.DisplayFormat = QStringLiteral("#0.00");
    columns.push_back(std::move(total));
    return columns;
}

// Only the year and month of DATUM_OD count, so with 15 May day 3 still gives 3 May. A day that
// the month does not have, such as 30 February, gives an invalid date, and so does a master
// without DATUM_OD.
QDate TVprEditMesicniPracovnik::DayOf(int day) const
{
    const kis::data::DataSet* master = GetMainQuery();
    const kis::data::Field* from =
        master && master->Active() ? master->FindField(QStringLiteral("DATUM_OD")) : nullptr;
    if (!from || from->IsNull())
        return {};
    const QDate first = from->Value().AsDate();
    const QDate date(first.year(), first.month(), day);
    return date.isValid() ? date : QDate();
}

// The holiday is tested before the weekend, so one that falls on a Saturday gets the holiday's
// colour. A day outside the month has no colour of its own.
std::optional<QColor> TVprEditMesicniPracovnik::DayColour(int day) const
{
    const QDate date = DayOf(day);
    if (!date.isValid())
        return std::nullopt;
    if (IsHoliday(date))
        return HolidayColour;
    if (date.dayOfWeek() >= Qt::Saturday)
        return WeekendColour;
    return std::nullopt;
}

// There are three outcomes: a null value for a cleared cell, no value for a text that cannot be
// read as hours, and otherwise the hours.
std::optional<QVariant> TVprEditMesicniPracovnik::TypedCell(const QString& typed, int sourceRow, int day,
                                                            bool flags)
{
    // A null of type double and not 0, so that the cell stays blank and CellWritten leaves it out
    // of the sum.
    if (typed.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    bool daily = false;
    std::optional<double> workingTime;
    if (flags) {
        const kis::data::DataSet* rows = m_flagsDetail->DataSource()->GetDataSet();
        // The kind is read from the row being typed in by its index, which need not be the current
        // record. Only a row with TYP_MP of 1 needs the worker's working time for that day; if the
        // cache has none, VprMonthlyCell is called without it.
        daily = rows->ValueAt(sourceRow, rows->FieldByName(QStringLiteral("TYP_MP")).FieldNo()).AsInt() == 1;
        if (daily) {
            const std::optional<QString> text = m_cache->WorkingTime(
                GetMainQuery()->FieldByName(QStringLiteral("ID_PRACOVNIKA")).Value(), DayOf(day));
            if (text)
                workingTime = VprParseWorkingTime(*text);
        }
    }
    const std::optional<double> hours = VprMonthlyCell(typed, daily, workingTime);
    if (!hours)
        return std::nullopt;
    return QVariant(*hours);
}

// Adds up the days of the row anew instead of adding a difference, so a cell that was overwritten
// or cleared comes out right. Cells of 8 and 7.5 with the rest null give 15.5.
void TVprEditMesicniPracovnik::CellWritten(kis::ui::Grid& grid, int sourceRow)
{
    kis::data::DataSet* rows = (&grid == m_workGrid ? dpDetail() : m_flagsDetail)->DataSource()->GetDataSet();
    // Records count from 1 and source rows from 0, so row 4 is record 5. The fields read below
    // belong to the current record, and if that is another row, its total must not be touched.
    if (rows->RecNo() != sourceRow + 1)
        return;
    double total = 0;
    for (int day = 1; day <= 31; ++day)
        if (const kis::data::Field* cell = rows->FindField(DayField(day)); cell && !cell->IsNull())
            total += cell->AsFloat();
    rows->FieldByName(QStringLiteral("CELKEM")).SetValue(total);
}

// The guard stays up while the boxes are filled and the base opens the master, since both would
// otherwise set off a choice of month on a half-prepared form. SetCombosFromMaster returns at once
// under the guard, so it is called after it is lowered, and the month is shown in one go.
void TVprEditMesicniPracovnik::OpenMaster()
{
    m_guard = true;
    m_cache->Open();
    FillYearsAndMonths();
    TVprEditFormular::OpenMaster();
    m_guard = false;
    SetCombosFromMaster();
    ApplyUnitsSetting();
}

// Shows the unit for musUnits and musUnitsWithItems, and the item for the latter alone. The
// caption of the band changes to match.
void TVprEditMesicniPracovnik::ApplyUnitsSetting()
{
    m_unitsSetting = GetModuleUnitsSettings(QString::fromLatin1(csVprModuleName));
    const bool items = m_unitsSetting == musUnitsWithItems;
    ShowBands(*m_workGrid, items ? QStringLiteral("Útvar a položka") : QStringLiteral("Útvar"), 170,
              {{QStringLiteral("ID_UTVARU"), items || m_unitsSetting == musUnits},
               {QStringLiteral("ID_POLOZKY_UTVARU"), items}});
    // ShowBands gives the days a fixed width, so they have to be fitted again after it.
    FitDaysBand(*m_workGrid);
    if (m_unitsSetting != musNone)
        m_unitsColumn->SetActive(true);
}

// Clearing and filling a box changes its index, so the guard is needed here. A period from July
// 2023 to June 2024 offers 2023 and 2024; without bounds the current year alone is offered. All
// twelve months are listed, and YearOrMonthChosen deals with those outside the period.
void TVprEditMesicniPracovnik::FillYearsAndMonths()
{
    const QScopedValueRollback<bool> guard(m_guard, true);
    m_ui->cmbRok->clear();
    const QDate from =
        PeriodDateFrom().isValid() ? PeriodDateFrom() : QDate(QDate::currentDate().year(), 1, 1);
    const QDate to = PeriodDateTo().isValid() ? PeriodDateTo() : QDate(QDate::currentDate().year(), 12, 31);
    for (int year = from.year(); year <= to.year(); ++year)
        m_ui->cmbRok->addItem(QString::number(year), year);
    m_ui->cmbMesic->clear();
    // The standalone form is the name as it is used without a day, "leden" and not "ledna". The
    // locale is set outright, so the names are Czech whatever the user's locale is.
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    for (int month = 1; month <= 12; ++month)
        m_ui->cmbMesic->addItem(czech.standaloneMonthName(month, QLocale::LongFormat), month);
}

void TVprEditMesicniPracovnik::MasterRecordChanged()
{
    SetCombosFromMaster();
}

// Does nothing until both boxes have their items. A record without DATUM_OD is given a month as if
// the user had chosen it, while one with a date only moves the boxes.
void TVprEditMesicniPracovnik::SetCombosFromMaster()
{
    if (m_guard || m_ui->cmbRok->count() == 0 || m_ui->cmbMesic->count() == 0)
        return;
    const kis::data::DataSet* master = GetMainQuery();
    const kis::data::Field* from =
        master && master->Active() ? master->FindField(QStringLiteral("DATUM_OD")) : nullptr;
    if (!from || from->IsNull()) {
        // The last year and December, as a choice of the user.
        m_ui->cmbRok->setCurrentIndex(m_ui->cmbRok->count() - 1);
        m_ui->cmbMesic->setCurrentIndex(m_ui->cmbMesic->count() - 1);
        // Called outright because setting an index that is already current sends no signal, and
        // the dates would stay null.
        YearOrMonthChosen();
        return;
    }
    {
        // The boxes follow the record here, so their signals must not write the dates back and
        // switch it to editing. For 15 May 2024 the month's index is 4.
        const QScopedValueRollback<bool> guard(m_guard, true);
        // A year that is not offered gives -1, which leaves the box without a choice.
        m_ui->cmbRok->setCurrentIndex(m_ui->cmbRok->findData(from->Value().AsDate().year()));
        m_ui->cmbMesic->setCurrentIndex(from->Value().AsDate().month() - 1);
    }
    // Here a failure is only shown and the days still follow, whereas in YearOrMonthChosen it
    // closes the form.
    try {
        ReadHolidays(from->Value().AsDate().year(), from->Value().AsDate().month());
    } catch (const std::exception& error) {
        ShowOpenError(error);
    }
    ShowDaysOfMonth();
}

// Writes the chosen month into the master as a span of days cut to the period, then reads the
// holidays and shows the days. It leaves a record that is only browsed as it is.
void TVprEditMesicniPracovnik::YearOrMonthChosen()
{
    kis::data::DataSet* master = GetMainQuery();
    if (m_guard || !master || !master->Active() || BrowsingMode())
        return;
    // Writes a date only when it differs from the one stored, so choosing the same month again
    // does not switch the record to editing.
    const auto setDate = [master](const char* name, const QDate& date) {
        kis::data::Field& field = master->FieldByName(QLatin1String(name));
        if (date.isValid() ? (!field.IsNull() && field.Value().AsDate() == date) : field.IsNull())
            return;
        if (master->State() == kis::data::DataSetState::Browse)
            master->Edit();
        if (date.isValid())
            field.SetValue(date);
        else
            field.Clear();
    };
    const int year = m_ui->cmbRok->currentData().toInt();
    const int month = m_ui->cmbMesic->currentIndex() + 1;
    const QDate from = PeriodDateFrom();
    const QDate to = PeriodDateTo();
    // A month before the start or after the end of the period clears both dates. In a period from
    // October 2023 to September 2024, September 2023 is such a choice. ShowDaysOfMonth then finds
    // no date and leaves the columns as they were.
    if (m_ui->cmbRok->currentIndex() < 0 || month < 1 ||
        (from.isValid() && year == from.year() && month < from.month()) ||
        (to.isValid() && year == to.year() && month > to.month())) {
        setDate("DATUM_OD", {});
        setDate("DATUM_DO", {});
        ShowDaysOfMonth();
        return;
    }
    // The span is cut at the edges of the period. If that runs from 15 January to 20 December
    // 2024, January gives the 15th to the 31st, February the 1st to the 29th and December the 1st
    // to the 20th.
    const int firstDay = from.isValid() && year == from.year() && month == from.month() ? from.day() : 1;
    const QDate first(year, month, firstDay);
    const QDate last = to.isValid() && year == to.year() && month == to.month()
                           ? to
                           : QDate(year, month, QDate(year, month, 1).daysInMonth());
    setDate("DATUM_OD", first);
    setDate("DATUM_DO", last);
    try {
        // The holidays have to be read before the days are shown, because the repainting there
        // asks for the colour of each day.
        ReadHolidays(year, month);
    } catch (const std::exception& error) {
        ShowOpenError(error);
        SetCloseForm(true);
        return;
    }
    ShowDaysOfMonth();
}

// The old holidays are dropped first, so a failed reading does not leave those of another month
// behind. The query runs in the form's own transaction, which is started only if it is not running
// yet.
void TVprEditMesicniPracovnik::ReadHolidays(int year, int month)
{
    m_holidays.clear();
    TacQuery holidays(this);
    holidays.SetDatabase(traMain()->DefaultDatabase());
    holidays.SetTransaction(traMain());
    if (!traMain()->InTransaction())
        traMain()->StartTransaction();
    holidays.SetSQL(QStringLiteral("SELECT DATUM_SVATKU FROM P_GLO_STATNI_SVATKY_R(:ROK, :MESIC, NULL)"));
    holidays.ParamByName(QStringLiteral("ROK")).SetValue(year);
    holidays.ParamByName(QStringLiteral("MESIC")).SetValue(month);
    holidays.Open();
    for (holidays.First(); !holidays.Eof(); holidays.Next())
        m_holidays.insert(holidays.FieldByName(QStringLiteral("DATUM_SVATKU")).Value().AsDate());
    holidays.Close();
}

// Works from the date in the master and not from the boxes, so DATUM_OD has to be written first.
// Both grids are kept alike.
void TVprEditMesicniPracovnik::ShowDaysOfMonth()
{
    const kis::data::DataSet* master = GetMainQuery();
    const kis::data::Field* from =
        master && master->Active() ? master->FindField(QStringLiteral("DATUM_OD")) : nullptr;
    if (!from || from->IsNull())
        return;
    const QDate first = from->Value().AsDate();
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    for (kis::ui::Grid* grid : {m_workGrid, m_flagsGrid}) {
        for (int day = 1; day <= 31; ++day) {
            const int column = grid->ColumnOfField(DayField(day));
            const QDate date(first.year(), first.month(), day);
            // In February 2024 the 30th and the 31st give invalid dates, so their columns are
            // hidden and their captions left alone.
            grid->SetColumnVisible(column, date.isValid());
            if (!date.isValid())
                continue;
            // The day's number over its weekday, whole in the day's narrow column.
            kis::ui::GridColumn declaration = grid->Column(column);
            // The present declaration is taken as it is and only the caption changed, so the
            // column keeps its editor, format and sum.
            declaration.Caption =
                QStringLiteral("%1\n%2").arg(day).arg(czech.dayName(date.dayOfWeek(), QLocale::ShortFormat));
            grid->UpdateColumn(column, declaration);
        }
        // The width depends on the number of visible days, so it is fitted after the loop has
        // settled them.
        FitDaysBand(*grid);
        TypingStartsEditing(*grid);
        grid->View()->viewport()->update();
    }
}

// A duplicate keeps the dates it was copied with. Another new record gets the last year offered
// and December. If the boxes are still empty, as before the first OpenMaster, nothing is chosen
// here and SetCombosFromMaster does it later.
void TVprEditMesicniPracovnik::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditFormular::DoMainQueryAfterInsert(dataSet);
    if (MainDataInDuplicate())
        return;
    // The guard is lowered here, not raised, so that the choice below reaches the record even when
    // a caller holds it up. Its former value comes back at the end.
    const QScopedValueRollback<bool> guard(m_guard, false);
    if (m_ui->cmbRok->count() > 0) {
        m_ui->cmbRok->setCurrentIndex(m_ui->cmbRok->count() - 1);
        m_ui->cmbMesic->setCurrentIndex(m_ui->cmbMesic->count() - 1);
        YearOrMonthChosen();
    }
}

// The guard keeps the boxes still while the base restores the record. The inner block has to end
// before SetCombosFromMaster, which would return at once under the guard.
void TVprEditMesicniPracovnik::MainDataCancel()
{
    {
        const QScopedValueRollback<bool> guard(m_guard, true);
        TVprEditFormular::MainDataCancel();
    }
    SetCombosFromMaster();
}

bool TVprEditMesicniPracovnik::OnWorkPage() const
{
    return GetDetailActivePage() == tsDetail();
}

// Without units nothing would tell two work rows apart, so with musNone a second row cannot be
// started. On the flags page no row can be added at all.
bool TVprEditMesicniPracovnik::OnNewDetailRecordUpdate() const
{
    const kis::data::DataSet* rows = dpDetail()->DataSource()->GetDataSet();
    return OnWorkPage() && TVprEditFormular::OnNewDetailRecordUpdate() &&
           !(m_unitsSetting == musNone && rows->Active() && !rows->IsEmpty());
}

// A duplicate is a new row as well, so it falls under the same limit on rows; the base adds its
// own conditions.
bool TVprEditMesicniPracovnik::OnDuplicateDetailRecordUpdate() const
{
    return OnNewDetailRecordUpdate() && TVprEditFormular::OnDuplicateDetailRecordUpdate();
}

bool TVprEditMesicniPracovnik::OnSaveAndNewDetailRecordUpdate() const
{
    return OnNewDetailRecordUpdate() && TVprEditFormular::OnSaveAndNewDetailRecordUpdate();
}

// A work row has no key of its own, only its unit and item: the rows chosen in the grid are what
// a delete takes.
bool TVprEditMesicniPracovnik::OnDeleteDetailRecordUpdate() const
{
    // Deleting waits until a row being edited is posted or cancelled, and it needs a selection in
    // the grid, since a current record alone is not enough.
    const TacQuery* rows = GetDetailQuery();
    return OnWorkPage() && IsDetail() && rows && rows->Active() && !rows->IsEmpty() && !IsEditing(rows) &&
           !BrowsingMode() && RightDelete() && !m_workGrid->SelectedSourceRows().empty();
}

// Removes the chosen rows in a transaction of its own, so either all of them go or none. If the
// third of three fails, the first two are rolled back with it.
void TVprEditMesicniPracovnik::DetailDataDelete()
{
    if (!OnWorkPage())
        return;
    if (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.delete_records")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    // Read before anything is deleted. The indexes stay right throughout the loop, because the
    // rows are read again only after the commit.
    const std::vector<int> chosen = m_workGrid->SelectedSourceRows();
    const TacQuery* rows = GetDetailQuery();
    if (chosen.empty() || !rows)
        return;
    const TacHourGlassCursor cursor;
    TacTransaction transaction(this);
    transaction.SetDefaultDatabase(traMain()->DefaultDatabase());
    // With nowait, a row locked by someone else makes the deletion fail at once instead of holding
    // the form up.
    transaction.SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                           QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    try {
        transaction.StartTransaction();
        TacStoredProc remove(this);
        remove.SetDatabase(transaction.DefaultDatabase());
        remove.SetTransaction(&transaction);
        remove.SetStoredProcName(QStringLiteral("P_VPR_WORKREPORTS_DET_M_D"));
        // One prepared procedure serves all the rows, and the three parameters are set anew for
        // each. The values are taken by row index, so the row need not be the current one.
        for (const int row : chosen) {
            remove.ParamByName(QStringLiteral("AID_VYKAZU")).SetValue(GetMainEditedRecordID());
            remove.ParamByName(QStringLiteral("AID_UTVARU")).SetValue(VprRowValue(*rows, row, "ID_UTVARU"));
            remove.ParamByName(QStringLiteral("AID_POLOZKY_UTVARU"))
                .SetValue(VprRowValue(*rows, row, "ID_POLOZKY_UTVARU"));
            remove.ExecProc();
        }
        transaction.Commit();
    } catch (const std::exception& error) {
        // The failure may have come from starting the transaction itself, and then there is
        // nothing to roll back.
        if (transaction.InTransaction())
            transaction.Rollback();
        ShowOpenError(error);
        return;
    }
    // Reached only after the commit. The rows on the screen are still the old ones, and the
    // selection that the delete action depends on has changed.
    DetailDataRefresh();
    UpdateDetailActions();
}

// Checks a new work row for a repeated unit and item before the base posts it. When there is one,
// a warning is shown and false returned, so the row stays open for another choice. Changed rows
// and those of the flags page go straight to the base.
bool TVprEditMesicniPracovnik::DetailDataPost()
{
    kis::data::DataSet* rows = dpDetail()->DataSource()->GetDataSet();
    if (OnWorkPage() && rows->State() == kis::data::DataSetState::Insert) {
        const kis::Variant unit = rows->FieldByName(QStringLiteral("ID_UTVARU")).Value();
        const kis::Variant item = rows->FieldByName(QStringLiteral("ID_POLOZKY_UTVARU")).Value();
        bool duplicate = false;
        if (unit.IsNull() && item.IsNull()) {
            // A row with neither unit nor item has nothing to set it apart, so another row beside
            // it makes it a duplicate. A count of 1 passes, as that is the new row itself.
            duplicate = rows->RecordCount() > 1;
        } else {
            try {
                // The database is asked about the pair within this one report. An empty answer
                // counts as no duplicate, the same as IS_EXISTS of 0.
                TacQuery check(this);
                check.SetDatabase(traMain()->DefaultDatabase());
                check.SetTransaction(traMain());
                check.SetSQL(
                    QStringLiteral("SELECT IS_EXISTS FROM P_VPR_WORKREPORTS_DET_M_KONTROL(:AID_UTVARU, "
                                   ":AID_POLOZKY_UTVARU, :AID_MASTER)"));
                check.ParamByName(QStringLiteral("AID_UTVARU")).SetValue(unit);
                check.ParamByName(QStringLiteral("AID_POLOZKY_UTVARU")).SetValue(item);
                check.ParamByName(QStringLiteral("AID_MASTER")).SetValue(GetMainEditedRecordID());
                check.Open();
                duplicate =
                    !check.IsEmpty() && check.FieldByName(QStringLiteral("IS_EXISTS")).AsInteger() != 0;
                check.Close();
            } catch (const std::exception& error) {
                ShowOpenError(error);
            }
        }
        if (duplicate) {
            acWarningMessage(QStringLiteral(
                "Kombinace Útvaru, případně útvaru a položky útvary, je již použitá u jiného záznamu!"));
            return false;
        }
    }
    const bool posted = TVprEditFormular::DetailDataPost();
    if (posted)
        DetailDataRefresh();
    return posted;
}

// An open cell editor holds the focus itself, so its Enter is not caught by this test.
bool TVprEditMesicniPracovnik::KeyDown(QKeyEvent* key)
{
    // Enter in the work grid moves between its cells, never out of it.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_workGrid->View()->hasFocus())
        return true;
    return TVprEditFormular::KeyDown(key);
}
