// The balance grid's columns: made from the result's fields each time the data open, captioned and
// shown by the fixed rules and the agendas' options, with the sums of cost, revenue and balance in
// every group row.
#include "bil_grid_Bilance.h"

#include "repository/lists/rps_SQLMemQuery.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_Utils.h"

#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/Values.h"

#include <QLocale>
#include <QStandardItemModel>

#include <cmath>

namespace {

// The columns the window keeps to itself.
const QStringList csHiddenColumns = {"ID", "ID_REFERENCE", "ID_MJ", "ID_REFERENCE_PRIM"};

// The unit of measure of hours.
constexpr int ciHoursUnit = 2;

// A sum as plain text in the user's numbers: no thousands separators, only the decimals it has.
QString PlainNumber(const QVariant& value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Rounding to four decimals hides the tails of binary sums: 12.34567 is multiplied to
    // 123456.7, rounded to 123457 and divided back to 12.3457. The shortest form then drops
    // trailing zeros, so 150.0 is shown as 150.
    return locale.toString(std::round(value.toDouble() * 10000) / 10000, 'g', QLocale::FloatingPointShortest);
}

// A column of one of the query's sums of a group ("Náklad = 150 Kč", in the user's currency); the
// column itself stays hidden.
kis::ui::GridColumn GroupSumColumn(const QString& field, const QString& name)
{
    kis::ui::GridColumn column(field, name, 140);
    // Hidden and kept out of the column chooser, so the sum is seen only in the group rows.
    column.Visible = false;
    column.Customizable = false;
    // The name is captured by value because the grid calls the formatter long after this function
    // has returned.
    column.GroupRowSummaries = {
        {kis::ui::SummaryKind::Sum, [name](const QVariant& sum, const QString&) {
             return QStringLiteral("%1 = %2 %3").arg(name, PlainNumber(sum), QLocale().currencySymbol());
         }}};
    return column;
}

} // namespace

void TBilGridBilance::ReadCostTypes()
{
    // Cleared before the checks, so without a base database the map stays empty and CostTypeOfRow
    // falls back to the type's number instead of using old descriptions.
    m_costTypes.clear();
    if (!AppCentre || !AppCentre->BaseDatabase())
        return;
    TSQLMemQuery costTypes;
    costTypes.setObjectName(QStringLiteral("mtTypyNakladu"));
    // The list is read from the cache's memory database, so no statement goes to the server for
    // it.
    costTypes.SetDatabase(AppCentre->BaseDatabase()->Cache().MemoryDatabase());
    costTypes.SetSQL(QStringLiteral("SELECT ID, POPIS FROM GLO_TYPY_NAKLADU"));
    try {
        costTypes.Open();
        for (costTypes.First(); !costTypes.Eof(); costTypes.Next())
            m_costTypes.insert(costTypes.FieldByName(QStringLiteral("ID")).AsInteger(),
                               costTypes.FieldByName(QStringLiteral("POPIS")).AsString());
    } catch (const std::exception&) {
        // Without the list the column shows the type's number.
    }
    costTypes.Close();
}

// Runs per row from the TYP column's RowValue. The row's side selects one of the two cost types in
// its agenda's options, and that number is looked up among the descriptions from ReadCostTypes.
QVariant TBilGridBilance::CostTypeOfRow(int row, int agendaField, int sideField, int typeField) const
{
    // The row's own type value is the fallback for each case that cannot be resolved: no agenda,
    // unknown agenda, a side that is null or other than 0 and 1, or a cost type without a
    // description.
    const kis::Variant type = m_query->ValueAt(row, typeField);
    const kis::Variant agenda = m_query->ValueAt(row, agendaField);
    const kis::Variant side = m_query->ValueAt(row, sideField);
    const TBilOptionsItem* options = agenda.IsEmptyOrNull() ? nullptr : OptionsItemByIDAgendy(agenda.AsInt());
    if (!options || side.IsEmptyOrNull() || (side.AsInt() != 0 && side.AsInt() != 1))
        return type.ToQVariant();
    // Side 0 is the primary side and side 1 the secondary one, the same numbers the STRANA column
    // shows as A and B.
    const int costType =
        side.AsInt() == 0 ? options->IDTypNakladuPrimarniStrany : options->IDTypNakladuSekundarniStrany;
    const auto found = m_costTypes.constFind(costType);
    return found == m_costTypes.constEnd() ? type.ToQVariant() : QVariant(*found);
}

void TBilGridBilance::SetGridColumns()
{
    // The texts of the agenda and side numbers.
    if (!findChild<QStandardItemModel*>(QStringLiteral("AgendaNames"))) {
        // Builds a two-column model, key first and text second. The window owns it and it is found
        // again by object name, so reopening the data reuses it instead of adding another copy.
        const auto texts = [this](const char* name, const std::vector<std::pair<int, QString>>& rows) {
            auto* model = new QStandardItemModel(this);
            model->setObjectName(QLatin1String(name));
            for (const auto& [key, text] : rows) {
                auto* keyItem = new QStandardItem;
                // The key is stored as a number rather than as text, to be matched with the
                // numeric values of the ID_AGENDY and STRANA fields.
                keyItem->setData(qlonglong(key), Qt::EditRole);
                model->appendRow({keyItem, new QStandardItem(text)});
            }
        };
        std::vector<std::pair<int, QString>> agendas;
        for (const TBilOptionsItem& item : m_columnsOptions)
            agendas.emplace_back(item.IDAgendy, item.NameAgendy);
        texts("AgendaNames", agendas);
        texts("Sides", {{0, QStringLiteral("A")}, {1, QStringLiteral("B")}});
    }
    const auto lookup = [this](const char* name) {
        kis::ui::GridLookup result;
        result.Model = findChild<QStandardItemModel*>(QLatin1String(name));
        return result;
    };
    // Gives -1 for a field the result lacks; the callbacks that depend on such a field are then
    // not attached, so they never read a missing column.
    const auto fieldNo = [this](const char* name) {
        const kis::data::Field* field = m_query->FindField(QLatin1String(name));
        return field ? field->FieldNo() : -1;
    };
    const int agendaField = fieldNo("ID_AGENDY");
    const int sideField = fieldNo("STRANA");
    const int unitField = fieldNo("ID_MJ");
    std::vector<kis::ui::GridColumn> columns;
    for (int i = 0; i < m_query->FieldCount(); ++i) {
        const QString name = m_query->Fields(i).FieldName();
        const int field = m_query->Fields(i).FieldNo();
        // The starting point for each field: a field that meets no rule below and has no agenda
        // option keeps its field name as caption and a width of 80.
        kis::ui::GridColumn column(name, name, 80);
        // This test comes first and ignores case, so no agenda option can bring these keys into
        // view. ID_MJ is hidden but still read by the hours formatting below.
        if (csHiddenColumns.contains(name, Qt::CaseInsensitive)) {
            column.Visible = false;
            column.Customizable = false;
        } else if (name == QLatin1String("ID_AGENDY")) {
            column.Caption = QStringLiteral("Agenda");
            column.Width = 100;
            column.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
            column.Lookup = lookup("AgendaNames");
        } else if (name == QLatin1String("STRANA")) {
            column.Caption = QStringLiteral("Strana");
            column.Width = 50;
            column.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
            column.Lookup = lookup("Sides");
        } else if (name == QLatin1String("TYP")) {
            // The cost type of the row's side.
            column.Caption = QStringLiteral("Typ");
            column.Width = 50;
            column.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
            if (agendaField >= 0 && sideField >= 0)
                column.RowValue = [this, agendaField, sideField, field](int row) {
                    return CostTypeOfRow(row, agendaField, sideField, field);
                };
        } else if (name == QLatin1String("NAKLAD") || name == QLatin1String("VYNOS") ||
                   name == QLatin1String("BILANCE")) {
            // Replaces the whole column prepared above, so these three take their width and hidden
            // state from GroupSumColumn.
            column = GroupSumColumn(name, name == QLatin1String("NAKLAD")  ? QStringLiteral("Náklad")
                                          : name == QLatin1String("VYNOS") ? QStringLiteral("Výnos")
                                                                           : QStringLiteral("Bilance"));
        } else if (const std::optional<TBilColumnOption> option = FindColumnOption(m_columnsOptions, name)) {
            // Asked only after the fixed names, which therefore cannot be recaptioned by an
            // agenda's options.
            column.Caption = option->Caption;
            column.Width = option->Width;
            // The options name an editor class, and here it only selects the display format; other
            // classes leave the column's default.
            if (option->PropertiesClass == QLatin1String("TcxDateEditProperties"))
                column.DisplayFormat = QStringLiteral("d.m.yyyy");
            else if (option->PropertiesClass == QLatin1String("TcxCurrencyEditProperties"))
                column.DisplayFormat = QStringLiteral(",#0.00");
        }
        // Hours are counted in hours and minutes.
        if (name == QLatin1String("POCET_MJ") && unitField >= 0)
            column.RowText = [this, unitField, field](int row) -> std::optional<QString> {
                // Field numbers are captured by value and the values are read when a row is drawn,
                // so the numbers must belong to the result currently open. Rebuilding the columns
                // at each opening keeps them matched.
                const kis::Variant unit = m_query->ValueAt(row, unitField);
                const kis::Variant quantity = m_query->ValueAt(row, field);
                // Returning no text leaves the cell to its ordinary formatting, which is what
                // quantities in other units and empty ones get.
                if (unit.IsEmptyOrNull() || unit.AsInt() != ciHoursUnit || quantity.IsEmptyOrNull())
                    return std::nullopt;
                // The formatter takes time in days, hence the division by 24: 1.5 hours become
                // 0.0625 of a day, shown as one hour and thirty minutes.
                return GetFormatTimeAsHourMinute(quantity.AsDouble() / 24);
            };
        columns.push_back(column);
    }
    // The grid receives the complete set at once, in the order of the result's fields.
    m_grid->SetColumns(std::move(columns));
}
