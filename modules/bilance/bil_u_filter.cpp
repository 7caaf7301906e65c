/*
 * Reads and writes the balance's filters and column options as text and builds the balance query
 * from them. A filter's text is split and checked by ParseFilterValue into dates or keys, and the
 * column options tell which result columns each agenda needs. BuildBilanceQuery joins the two:
 * columns go into the SQL as text, filter values as named parameters. The table of filter kinds
 * ties each type to its name, caption and result column, so parsing, captions and conditions
 * agree.
 */
#include "bil_u_filter.h"

#include <QRegularExpression>

namespace {

struct TFilterKind
{
    const char* Name;
    const char* Caption;
    // The result column a condition of the kind restricts; none for the period.
    const char* Column;
};

// The type is used directly as the index, so the rows must stand in the order of the enum's
// values, one row for each. The type is not range-checked.
const TFilterKind& Kind(TFiltreType type)
{
    static const TFilterKind kinds[ciFiltreTypesCount] = {
        {"Agenda", "Agenda", "ID_AGENDY"},           {"Obdobi", "Období", nullptr},
        {"Pracovnik", "Pracovník", "ID_PRACOVNIKA"}, {"Utvar", "Útvar", "ID_UTVARU"},
        {"Vozidlo", "Vozidlo", "ID_VOZIDLA"},        {"Stroj", "Stroj", "ID_STROJE"}};
    return kinds[type];
}

const QString csDateFormat = QStringLiteral("d.M.yyyy");

// The columns every balance query reads, before those of the agendas.
const QStringList csFixedColumns = {"ID",  "ID_REFERENCE", "ID_AGENDY",        "STRANA",
                                    "TYP", "ID_MJ",        "ID_REFERENCE_PRIM"};

// Column names become part of the SQL text and cannot be passed as parameters, so they are held to
// a letter followed by at most 30 letters, digits, "_" or "$".
bool IsColumnName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    return plain.match(name).hasMatch();
}

} // namespace

QString FilterItemName(TFiltreType type)
{
    return QString::fromUtf8(Kind(type).Name);
}

QString FilterItemCaption(TFiltreType type)
{
    return QString::fromUtf8(Kind(type).Caption);
}

// Finds the type by its name in any letter case, so "obdobi" gives the period; an unknown name
// gives no value.
std::optional<TFiltreType> FilterTypeByName(const QString& name)
{
    for (int i = 0; i < ciFiltreTypesCount; ++i)
        if (name.compare(FilterItemName(TFiltreType(i)), Qt::CaseInsensitive) == 0)
            return TFiltreType(i);
    return std::nullopt;
}

// Gives what follows the first "=": "Agenda=1,2" becomes "1,2". Later equals signs stay in the
// value, and a text without one gives an empty string.
QString TrimFilterName(const QString& filter)
{
    const qsizetype equals = filter.indexOf(u'=');
    return equals < 0 ? QString() : filter.mid(equals + 1);
}

// Empty parts are kept, so a part's position holds its meaning: in "1.1.2024|31.1.2024" the first
// is the start and the second the end.
QStringList SplitFilterParams(const QString& value)
{
    QStringList parts = value.split(u'|');
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

QString CommaText(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items) {
        // An item is quoted only when it holds a space, a comma or a quote, and its inner quotes
        // are doubled: the item a "b" is written as "a ""b""".
        if (item.contains(u' ') || item.contains(u',') || item.contains(u'"')) {
            QString escaped = item;
            escaped.replace(u'"', QStringLiteral("\"\""));
            quoted << u'"' + escaped + u'"';
        } else {
            quoted << item;
        }
    }
    return quoted.join(u',');
}

// Walks the text one character at a time, with inQuotes telling whether a comma separates items or
// belongs to one. Spaces outside quotes are kept, so "3, 5" gives "3" and " 5" and the caller
// trims where needed.
QStringList FromCommaText(const QString& text)
{
    QStringList items;
    QString current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            // A doubled quote inside quotes stands for one quote character; the extra step of i
            // skips its second half, which would otherwise close the item.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                current += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == u',') {
            items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item has no comma after it and is added here. An empty text gives no items, while
    // "a," gives "a" and an empty one.
    if (!text.isEmpty())
        items << current;
    return items;
}

QString FilterDateText(const QDate& date)
{
    return date.toString(csDateFormat);
}

// The text must fit the form FilterDateText writes, such as "5.3.2024" for 5 March 2024; otherwise
// the date returned is invalid.
QDate FilterDateFromText(const QString& text)
{
    return QDate::fromString(text.trimmed(), csDateFormat);
}

// Works on a local value and copies it to the result only on success, so a failed parse leaves the
// caller's result untouched and sets the error text. Both pointers must be valid.
bool ParseFilterValue(TFiltreType type, const QString& value, TBilFilterValue* result, QString* error)
{
    TBilFilterValue parsed;
    if (type == ftPeriod) {
        const QStringList parts = SplitFilterParams(value);
        for (int i = 0; i < 2; ++i) {
            // A missing part reads as empty and fails the date check, so a period needs both its
            // ends. Parts after the second are ignored.
            const QString part = parts.value(i);
            const QDate date = FilterDateFromText(part);
            if (!date.isValid()) {
                *error = QStringLiteral("„%1“ není datum.").arg(part);
                return false;
            }
            (i == 0 ? parsed.From : parsed.To) = date;
        }
    } else {
        // An empty value has no items and succeeds with no keys, which BuildBilanceQuery takes as
        // no condition. An empty item, as in "3,,5", is no number and fails the whole value.
        for (const QString& part : FromCommaText(value)) {
            bool ok = false;
            const int id = part.trimmed().toInt(&ok);
            if (!ok) {
                *error = QStringLiteral("„%1“ není celé číslo.").arg(part);
                return false;
            }
            parsed.IDs << id;
        }
    }
    *result = parsed;
    return true;
}

// Reads "NAME=caption,width,class". "CASTKA=Částka,120" gives the name CASTKA, the caption Částka,
// the width 120 and an empty class. The caption ends at the first comma, so it cannot contain one.
TBilColumnOption ParseColumnOption(const QString& line)
{
    TBilColumnOption option;
    const qsizetype equals = line.indexOf(u'=');
    option.Name = (equals < 0 ? line : line.left(equals)).trimmed();
    const QStringList parts = equals < 0 ? QStringList() : line.mid(equals + 1).split(u',');
    option.Caption = parts.value(0);
    if (parts.size() >= 2) {
        bool ok = false;
        const int width = parts.at(1).trimmed().toInt(&ok);
        // A width that is given but is no number becomes 80; when no width is given, the option
        // keeps its default.
        option.Width = ok ? width : 80;
    }
    option.PropertiesClass = parts.value(2).trimmed();
    return option;
}

// The first match in the order of the options wins, so when two agendas describe the same column,
// the earlier one sets its caption and width.
std::optional<TBilColumnOption> FindColumnOption(const std::vector<TBilOptionsItem>& options,
                                                 const QString& column)
{
    for (const TBilOptionsItem& item : options)
        for (const QString& line : item.ColumnOptions) {
            TBilColumnOption option = ParseColumnOption(line);
            if (option.Name.compare(column, Qt::CaseInsensitive) == 0)
                return option;
        }
    return std::nullopt;
}

// Collects the options' column names in their order, leaving out empty names and repeats that
// differ only in letter case.
QStringList ColumnsOfOptions(const TBilOptionsItem& options)
{
    QStringList names;
    for (const QString& line : options.ColumnOptions) {
        const QString name = ParseColumnOption(line).Name;
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

QList<TFiltreType> OfferedFilterTypes(const QStringList& loadedModules, bool testModul)
{
    // Flags indexed by type merge what several modules offer: "vehiclelog" and "machinelog"
    // together give the agenda, the period and ftUtvar once each, besides ftVozidlo and ftStroj.
    bool offered[ciFiltreTypesCount] = {};
    const auto offer = [&](std::initializer_list<TFiltreType> types) {
        for (TFiltreType type : types)
            offered[type] = true;
    };
    if (testModul)
        offer({ftAgenda, ftPeriod, ftWorker, ftUtvar, ftVozidlo, ftStroj});
    for (const QString& module : loadedModules) {
        if (module.compare(QLatin1String("workreports"), Qt::CaseInsensitive) == 0)
            offer({ftAgenda, ftPeriod, ftWorker, ftUtvar});
        else if (module.compare(QLatin1String("vehiclelog"), Qt::CaseInsensitive) == 0)
            offer({ftAgenda, ftPeriod, ftUtvar, ftVozidlo});
        else if (module.compare(QLatin1String("machinelog"), Qt::CaseInsensitive) == 0)
            offer({ftAgenda, ftPeriod, ftUtvar, ftStroj});
    }
    QList<TFiltreType> types;
    // Collected by rising type, so the order of the loaded modules does not affect the order of
    // the filters.
    for (int i = 0; i < ciFiltreTypesCount; ++i)
        if (offered[i])
            types << TFiltreType(i);
    return types;
}

namespace {

// Starts from the fixed columns and adds those of the chosen agendas or, with no agenda filter,
// those of the modules' agendas. Names that fail IsColumnName or are already present are dropped,
// so a column is selected once even when several agendas list it.
QStringList SelectedColumns(const std::vector<TBilEnabledFilter>& filters,
                            const std::vector<TBilOptionsItem>& options, const QStringList& loadedModules,
                            bool testModul)
{
    QStringList columns = csFixedColumns;
    const auto add = [&](const QStringList& names) {
        for (const QString& name : names)
            if (IsColumnName(name) && !columns.contains(name, Qt::CaseInsensitive))
                columns << name;
    };
    const auto agendas = std::find_if(filters.begin(), filters.end(),
                                      [](const TBilEnabledFilter& f) { return f.first == ftAgenda; });
    if (agendas != filters.end()) {
        // The columns follow the order of the chosen keys; a key without options adds nothing.
        for (int id : agendas->second.IDs)
            for (const TBilOptionsItem& item : options)
                if (item.IDAgendy == id)
                    add(ColumnsOfOptions(item));
        // With agendas chosen, the loaded modules no longer matter.
        return columns;
    }
    const QStringList modules =
        testModul ? QStringList{"workreports", "vehiclelog", "machinelog"} : loadedModules;
    for (const QString& module : modules)
        for (const TBilOptionsItem& item : options)
            if (item.ModuleName.compare(module, Qt::CaseInsensitive) == 0)
                add(ColumnsOfOptions(item));
    return columns;
}

} // namespace

// Builds the select and its parameters together: each condition added to the SQL puts its values
// into Params under the same names. The conditions are joined by And, so a row has to meet every
// filter that has a value.
TBilQuery BuildBilanceQuery(const std::vector<TBilEnabledFilter>& filters,
                            const std::vector<TBilOptionsItem>& options, const QStringList& loadedModules,
                            bool testModul)
{
    TBilQuery query;
    QStringList columns = SelectedColumns(filters, options, loadedModules, testModul);
    // The computed columns are added after the name check, which would reject expressions, and
    // only when the amount they are computed from is selected. An amount of -500 with TYP 0 gives
    // NAKLAD 500, VYNOS 0 and BILANCE -500; 500 with TYP 1 gives 0, 500 and 500. With another TYP
    // all three carry the amount with its own sign.
    if (columns.contains(QLatin1String("CELKOVA_CASTKA"), Qt::CaseInsensitive))
        columns << QStringLiteral(
                       "CASE TYP WHEN 0 THEN ABS(CELKOVA_CASTKA) WHEN 1 THEN 0 ELSE CELKOVA_CASTKA END "
                       "AS NAKLAD")
                << QStringLiteral(
                       "CASE TYP WHEN 0 THEN 0 WHEN 1 THEN ABS(CELKOVA_CASTKA) ELSE CELKOVA_CASTKA END "
                       "AS VYNOS")
                << QStringLiteral("CASE TYP WHEN 0 THEN -ABS(CELKOVA_CASTKA) WHEN 1 THEN ABS(CELKOVA_CASTKA) "
                                  "ELSE CELKOVA_CASTKA END AS BILANCE");

    // The period also bounds the days the procedure walks, so a month reads only that month.
    kis::Variant from = kis::Variant::Null();
    kis::Variant to = kis::Variant::Null();
    QStringList conditions;
    for (const auto& [type, value] : filters) {
        if (type == ftPeriod) {
            // Each end is tested on its own, so a period with one valid date restricts only that
            // side. The comparisons include the boundary days.
            if (value.From.isValid()) {
                from = value.From;
                conditions << QStringLiteral("(Datum >= :OBDOBI_OD)");
                query.Params.emplace_back(QStringLiteral("OBDOBI_OD"), value.From);
            }
            if (value.To.isValid()) {
                to = value.To;
                conditions << QStringLiteral("(Datum <= :OBDOBI_DO)");
                query.Params.emplace_back(QStringLiteral("OBDOBI_DO"), value.To);
            }
            continue;
        }
        if (value.IDs.isEmpty())
            continue;
        QStringList names;
        // Each key gets a numbered parameter: agendas 3 and 7 give "(ID_AGENDY in
        // (:AGENDA_0,:AGENDA_1))" with 3 and 7 in Params.
        for (int i = 0; i < value.IDs.size(); ++i) {
            const QString name = QStringLiteral("%1_%2").arg(FilterItemName(type).toUpper()).arg(i);
            names << u':' + name;
            query.Params.emplace_back(name, value.IDs.at(i));
        }
        // Only the period has no column in the table of kinds, and it was dealt with above, so the
        // column here is not null.
        conditions << QStringLiteral("(%1 in (%2))").arg(QLatin1String(Kind(type).Column), names.join(u','));
    }
    // The SQL names both procedure parameters in every case, so they are added even without a
    // period, then as null. They follow the conditions' values in Params though they come first in
    // the SQL, so parameters have to be set by name, not by position.
    query.Params.emplace_back(QStringLiteral("ADATUM_OD"), from);
    query.Params.emplace_back(QStringLiteral("ADATUM_DO"), to);
    query.SQL =
        QStringLiteral("Select %1 From P_BIL_BILANCE_READ(:ADATUM_OD, :ADATUM_DO)").arg(columns.join(u','));
    if (!conditions.isEmpty())
        query.SQL += QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "));
    return query;
}
