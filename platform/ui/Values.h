#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QCollator;
class QLocale;

namespace kis::ui {

// The grid works on plain QVariants: null is an invalid QVariant, money and other platform
// values arrive as numbers, text stays text. Everything a cell shows, sorts, filters or sums by
// goes through these few functions so that all of them agree.

// The one value form the grid uses: null for invalid or null variants, double for money.
QVariant NormalValue(QVariant value);
// The text a text value holds, without copying it.
inline const QString& TextOf(const QVariant& textValue)
{
    return *static_cast<const QString*>(textValue.constData());
}
bool IsNumber(const QVariant& value);
bool IsDateLike(const QVariant& value); // QDate or QDateTime
bool IsText(const QVariant& value);

// Czech, case-insensitive collation: "Č" after "C", "Ch" after "H".
const QCollator& CzechCollator();
const QLocale& CzechLocale();
// The texts in the collator's order, as a list the user picks from shows them.
void SortCzech(QStringList& texts);

// Orders two normal values: nulls first, numbers by value, dates by time, text by the Czech
// collator; values of different kinds by their text.
int CompareValues(const QVariant& left, const QVariant& right);
// Equal for filtering: text case-insensitive, dates and numbers by value.
bool EqualValues(const QVariant& left, const QVariant& right);

// A date or date-time as the moment it starts.
QDateTime AsDateTime(const QVariant& value);

// The text of a value with a display format written the way the system's forms write them:
// numbers "0", "0.00", "#,##0.00 Kč"; dates "d.m.yyyy", "dd.mm.yyyy hh:nn", "mmmm yyyy"; a fraction
// of a day as the hours it lasts "[h]:nn" ("37:30").
// Without a format: Czech number text, dates "d.M.yyyy", date-times "d.M.yyyy H:mm:ss".
QString FormatValue(const QVariant& value, const QString& format = {});

// Reads a text typed by the user as a value of the same kind as `like` (a number with a
// decimal comma or point, a Czech date); the text itself when it does not read.
QVariant ParseValue(const QString& text, const QVariant& like);

// A key equal for values that group together (text case-insensitive).
QString GroupKey(const QVariant& value);

} // namespace kis::ui
