#pragma once

#include "core/Variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The six kinds of balance filter, in the order the window offers them.
enum TFiltreType
{
    ftAgenda,
    ftPeriod,
    ftWorker,
    ftUtvar,
    ftVozidlo,
    ftStroj
};
inline constexpr int ciFiltreTypesCount = 6;

// The key of a kind in filter strings ("Agenda", "Obdobi", ...) and its caption in the tree.
QString FilterItemName(TFiltreType type);
QString FilterItemCaption(TFiltreType type);
std::optional<TFiltreType> FilterTypeByName(const QString& name);

// What follows the first "=" of a filter line; empty without one.
QString TrimFilterName(const QString& filter);
// The parts of a value between "|", trimmed.
QStringList SplitFilterParams(const QString& value);

// Items joined by ",", an item holding a blank, a comma or a double quote quoted; and back.
QString CommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);

// Dates in filter strings and files: the system's Czech short form (1.1.2008).
QString FilterDateText(const QDate& date);
QDate FilterDateFromText(const QString& text);

// The values of one filter item: the IDs of the chosen rows, or the period's days.
struct TBilFilterValue
{
    QList<int> IDs;
    QDate From;
    QDate To;
};
// Reads an item's values; false with the reason when a part is no ID or no date.
bool ParseFilterValue(TFiltreType type, const QString& value, TBilFilterValue* result, QString* error);

// The balance options of one agenda, as the options procedure gives them.
struct TBilOptionsItem
{
    QStringList ColumnOptions;
    QString ViewFormClass;
    int IDAgendy = 0;
    QString ModuleName;
    QString TableName;
    QString EditProcedureName;
    QString NameAgendy;
    int IDTypNakladuPrimarniStrany = 0;
    int IDTypNakladuSekundarniStrany = 0;
    QString BilTableName;
    QString BilModulFormClass;
};

// A line "column=caption,width,editor properties" of the column options.
struct TBilColumnOption
{
    QString Name;
    QString Caption;
    int Width = 80;
    QString PropertiesClass;
};
TBilColumnOption ParseColumnOption(const QString& line);
// The first line naming the column among all agendas' options, in read order.
std::optional<TBilColumnOption> FindColumnOption(const std::vector<TBilOptionsItem>& options,
                                                 const QString& column);
// The column names of an agenda's options, without repeats.
QStringList ColumnsOfOptions(const TBilOptionsItem& options);

// The filter kinds the loaded modules offer (all of them for a module run on its own).
QList<TFiltreType> OfferedFilterTypes(const QStringList& loadedModules, bool testModul);

// The balance query: its text with named parameters and their values.
struct TBilQuery
{
    QString SQL;
    std::vector<std::pair<QString, kis::Variant>> Params;
};
// An enabled item whose readable text is not empty, with its values.
using TBilEnabledFilter = std::pair<TFiltreType, TBilFilterValue>;
// Every value is a parameter; the columns are the fixed ones and those of the agendas chosen (or
// of the loaded modules' agendas), each checked to be a plain column name. The cost, revenue and
// balance a row adds to its group's sums come with it as NAKLAD, VYNOS and BILANCE.
TBilQuery BuildBilanceQuery(const std::vector<TBilEnabledFilter>& filters,
                            const std::vector<TBilOptionsItem>& options, const QStringList& loadedModules,
                            bool testModul);
