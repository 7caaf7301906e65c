/*
 * Defines the columns of an editable grid of work rows and keeps the fields of a row consistent as
 * they change. Columns makes the editors that parse typed text, Hook ties the field handlers to a
 * data set, and both typed hours and a changed flag go through Book. Hours are stored as a
 * fraction of a day, either worked out from the two times or entered without them. A row belongs
 * to a unit and item or carries a flag, and setting one side clears the other. The handlers share
 * m_changing, so a field set by one does not start another.
 */
#include "vpr_u_workrows.h"

#include "vpr_u_cache.h"

#include "../vpr_u_utils.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_UnitsComboBox.h"

#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"

#include <QScopedValueRollback>

TVprWorkRows::TVprWorkRows(QObject* owner, const TVprCacheLookups& cache, QString dateField,
                           TVprDailyRule rule)
    : QObject(owner), m_cache(cache), m_dateField(std::move(dateField)), m_rule(rule)
{}

TVprWorkRows::~TVprWorkRows() = default;

std::vector<kis::ui::GridColumn> TVprWorkRows::Columns(kis::data::DataSetModel* flags,
                                                       TVprTextColumnEditor::TShow showHours)
{
    kis::ui::GridColumn date(m_dateField, QStringLiteral("Datum"), 85);
    auto dateEditor = std::make_shared<TVprTextColumnEditor>(
        TVprTextColumnEditor::EditorKind(), 10, [](const QString& typed, int) { return VprReadDate(typed); },
        VprShowDate);
    dateEditor->Refusal = VprDateRefusal;
    date.Editor = dateEditor;
    // Called once for each time column, so each has an editor of its own. The editors capture this
    // object and must not be used after it is gone.
    const auto timeEditor = [this] {
        auto editor = std::make_shared<TVprTextColumnEditor>(
            TVprTextColumnEditor::EditorKind(), 5,
            [this](const QString& typed, int sourceRow) -> std::optional<QVariant> {
                // An empty optional refuses the text. A row with a daily flag has no times, and
                // FlagChanged clears any it had.
                if (IsDailyRow(sourceRow))
                    return std::nullopt;
                return VprReadTime(typed);
            },
            VprShowTime);
        editor->Refusal = VprTimeRefusal;
        return editor;
    };
    kis::ui::GridColumn from(QStringLiteral("CAS_OD"), QStringLiteral("Čas od"), 60);
    from.Editor = timeEditor();
    // The format makes the column wide enough for any time of the day.
    from.DisplayFormat = QStringLiteral("hh:nn");
    kis::ui::GridColumn to(QStringLiteral("CAS_DO"), QStringLiteral("Čas do"), 60);
    to.Editor = timeEditor();
    to.DisplayFormat = from.DisplayFormat;
    kis::ui::GridColumn hours(QStringLiteral("POCET_HODIN"), QStringLiteral("Počet hodin"), 110);
    auto hoursEditor = std::make_shared<TVprTextColumnEditor>(
        TVprTextColumnEditor::EditorKind(), 5,
        [this](const QString& typed, int sourceRow) { return TypedHours(typed, sourceRow); },
        std::move(showHours));
    hoursEditor->Refusal = VprHoursRefusal;
    hours.Editor = hoursEditor;
    hours.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    hours.FooterSummary = kis::ui::SummaryKind::Sum;
    // The brackets let the hours run past a day: two rows of 0.75 sum to 1.5, shown as 36:00 and
    // not 12:00.
    hours.DisplayFormat = QStringLiteral("[h]:nn");
    m_unitsColumn = std::make_shared<TrpsUnitsColumnEditor>();
    auto items = std::make_shared<TrpsUnitItemsColumnEditor>();
    // The two editors are tied both ways: the unit column knows its item column, and the item
    // column reads the unit of the row from ID_UTVARU.
    m_unitsColumn->SetUnitItemsColumn(items, QStringLiteral("ID_POLOZKY_UTVARU"));
    items->SetUnitsField(QStringLiteral("ID_UTVARU"));
    m_unitsColumn->Properties()->SetModuleName(QString::fromLatin1(csVprModuleName));
    kis::ui::GridColumn unit(QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar"), 110);
    unit.Editor = m_unitsColumn;
    kis::ui::GridColumn item(QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka"), 110);
    item.Editor = items;
    kis::ui::GridColumn description(QStringLiteral("POPIS"), QStringLiteral("Popis"), 220);
    description.Editor = std::make_shared<TVprTextColumnEditor>(
        TVprTextColumnEditor::EditorKind(), 100, [](const QString& typed, int) -> std::optional<QVariant> {
            // Blank text is stored as NULL and not as an empty string; other text keeps its outer
            // spaces.
            return typed.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(typed);
        });
    m_flagsColumn = std::make_shared<TrpsGridLookupColumnEditor>();
    TrpsGridLookup& lookup = m_flagsColumn->Lookup();
    lookup.SetListSource(flags);
    lookup.SetKeyFieldNames(QStringLiteral("ID"));
    lookup.SetListFieldName(QStringLiteral("PRIZNAK"));
    lookup.SetListColumns({{QStringLiteral("PRIZNAK"), QStringLiteral("Příznak"), 0, 50},
                           {QStringLiteral("POPIS"), QStringLiteral("Popis"), 0, 160, true}});
    lookup.SetClearKey(QKeySequence(Qt::Key_Delete));
    lookup.Properties()->SetGridClassName(QStringLiteral("TVprGridMimopracovniPriznaky"));
    lookup.Properties()->SetAllowPeriods(false);
    kis::ui::GridColumn flag(QStringLiteral("ID_MIMOPRAC_PRIZNAKU"), QStringLiteral("MP"), 60);
    flag.Editor = m_flagsColumn;
    return {date, from, to, hours, unit, item, description, flag};
}

void TVprWorkRows::Hook(kis::data::DataSet& rows)
{
    // The editors made by Columns look at m_rows only when used, so Columns may run before Hook.
    // The fields named below must already exist in the data set.
    m_rows = &rows;
    rows.FieldByName(QStringLiteral("CAS_OD")).OnChange = [this](kis::data::Field&) { TimesChanged(); };
    rows.FieldByName(QStringLiteral("CAS_DO")).OnChange = [this](kis::data::Field&) { TimesChanged(); };
    rows.FieldByName(QStringLiteral("ID_UTVARU")).OnChange = [this](kis::data::Field&) { UnitChanged(); };
    rows.FieldByName(QStringLiteral("ID_POLOZKY_UTVARU")).OnChange = [this](kis::data::Field&) {
        UnitChanged();
    };
    rows.FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).OnChange = [this](kis::data::Field&) {
        FlagChanged();
    };
    rows.FieldByName(QStringLiteral("POCET_HODIN")).OnChange = [this](kis::data::Field&) { HoursChanged(); };
}

bool TVprWorkRows::IsDailyRow(int sourceRow) const
{
    // Before Hook there are no rows and the answer is false.
    return m_rows && m_cache.IsDailyFlag(m_rows->ValueAt(
                         sourceRow, m_rows->FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).FieldNo()));
}

std::optional<QVariant> TVprWorkRows::TypedHours(const QString& typed, int sourceRow) const
{
    if (!m_rows)
        return std::nullopt;
    const kis::data::DataSet& rows = *m_rows;
    // Values are read by source row and not from the current record, so the flag, worker and date
    // are those of the row being typed into.
    const auto value = [&rows, sourceRow](const QString& field) {
        return rows.ValueAt(sourceRow, rows.FieldByName(field).FieldNo());
    };
    return Book(typed, value(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")), value(QStringLiteral("ID_PRACOVNIKA")),
                value(m_dateField));
}

std::optional<QVariant> TVprWorkRows::Book(const QString& typed, const kis::Variant& flag,
                                           const kis::Variant& worker, const kis::Variant& date) const
{
    const bool daily = m_cache.IsDailyFlag(flag);
    std::optional<QString> workingTime;
    // The working time matters to daily flags alone, so other rows skip the lookup. A missing date
    // is looked up as an invalid QDate.
    if (daily)
        workingTime = m_cache.WorkingTime(worker, date.IsEmptyOrNull() ? QDate() : date.AsDate());
    const TVprBooking booking = VprBookHours(typed, daily, workingTime, m_rule);
    // The message only informs: the button pressed is not looked at, and the booking's result is
    // used as it stands.
    if (booking.MissingWorkingTime)
        acMessageDlg(
            QStringLiteral("Pro tento datum činnosti neexistuje pracovní doba vybraného pracovníka!"),
            mtWarning, {mbOK, mbCancel}, 0);
    // Two outcomes must be kept apart: an empty result gives a null number, which empties the
    // hours, while hours that cannot be parsed give an empty optional, which refuses the entry.
    if (booking.Result.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const std::optional<double> days = VprParseHours(booking.Result);
    if (!days)
        return std::nullopt;
    // The value is in days: seven and a half hours come out as 0.3125.
    return QVariant(*days);
}

bool TVprWorkRows::Modified() const
{
    // The handlers act only while a record is being edited or inserted, so values changing in any
    // other state rewrite nothing.
    return m_rows && m_rows->Active() &&
           (m_rows->State() == kis::data::DataSetState::Edit ||
            m_rows->State() == kis::data::DataSetState::Insert);
}

void TVprWorkRows::HoursChanged()
{
    // Hours typed replace the times.
    if (m_changing || !Modified())
        return;
    // Without the guard, clearing the times would call TimesChanged, which finds them null and
    // clears the hours just typed. The rollback resets the flag on leaving, also after an
    // exception.
    const QScopedValueRollback<bool> changing(m_changing, true);
    m_rows->FieldByName(QStringLiteral("CAS_OD")).Clear();
    m_rows->FieldByName(QStringLiteral("CAS_DO")).Clear();
}

void TVprWorkRows::TimesChanged()
{
    if (m_changing || !Modified())
        return;
    const QScopedValueRollback<bool> changing(m_changing, true);
    const kis::data::Field& from = m_rows->FieldByName(QStringLiteral("CAS_OD"));
    const kis::data::Field& to = m_rows->FieldByName(QStringLiteral("CAS_DO"));
    kis::data::Field& hours = m_rows->FieldByName(QStringLiteral("POCET_HODIN"));
    // From 08:00 to 14:00 is 21,600,000 ms, stored as 0.25. A missing time, equal times or an end
    // before the start leave no hours, so a row cannot run past midnight. HoursChanged is muted
    // here, or it would wipe both times.
    if (!from.IsNull() && !to.IsNull() && from.Value().AsTime() < to.Value().AsTime())
        hours.SetValue(from.Value().AsTime().msecsTo(to.Value().AsTime()) / 86400000.0);
    else
        hours.Clear();
}

void TVprWorkRows::UnitChanged()
{
    if (m_changing || !Modified())
        return;
    const QScopedValueRollback<bool> changing(m_changing, true);
    // Either of the two being filled removes the flag; emptying both leaves the flag alone.
    if (!m_rows->FieldByName(QStringLiteral("ID_UTVARU")).IsNull() ||
        !m_rows->FieldByName(QStringLiteral("ID_POLOZKY_UTVARU")).IsNull())
        m_rows->FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).Clear();
    // FlagChanged is muted while the flag is cleared, so the callback is called from here, even
    // when the flag did not change.
    if (OnFlagChanged)
        OnFlagChanged();
}

void TVprWorkRows::FlagChanged()
{
    if (m_changing || !Modified())
        return;
    const QScopedValueRollback<bool> changing(m_changing, true);
    kis::data::Field& flag = m_rows->FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU"));
    // Taking a flag away does not bring back the unit and item it replaced.
    if (!flag.IsNull()) {
        m_rows->FieldByName(QStringLiteral("ID_UTVARU")).Clear();
        m_rows->FieldByName(QStringLiteral("ID_POLOZKY_UTVARU")).Clear();
    }
    kis::data::Field& hours = m_rows->FieldByName(QStringLiteral("POCET_HODIN"));
    // Book parses typed text, so the stored fraction is turned back into text first. A refused or
    // empty booking keeps the old hours.
    if (!hours.IsNull()) {
        // The hours booked again by the flag's kind; a daily flag's row has no times.
        if (const std::optional<QVariant> booked =
                Book(VprHoursText(hours.AsFloat()), flag.Value(),
                     m_rows->FieldByName(QStringLiteral("ID_PRACOVNIKA")).Value(),
                     m_rows->FieldByName(m_dateField).Value());
            booked && !booked->isNull())
            hours.SetValue(booked->toDouble());
        // TimesChanged is muted, so clearing the times leaves the newly booked hours in place.
        if (m_cache.IsDailyFlag(flag.Value())) {
            m_rows->FieldByName(QStringLiteral("CAS_OD")).Clear();
            m_rows->FieldByName(QStringLiteral("CAS_DO")).Clear();
        }
    }
    // m_changing is still set during the callback, so fields it changes on this row do not start
    // these handlers.
    if (OnFlagChanged)
        OnFlagChanged();
}
