/*
 * Sorts a list of row numbers by turning each sort column into an array of comparable keys first
 * and then sorting positions in the list, not the rows themselves. ColumnKeys reads a column's
 * values, picks the narrowest kind of key that fits them all and compares two positions by it.
 * SortRows asks the columns in the order given until one of them tells two positions apart, and at
 * the end maps the sorted positions back to rows.
 */
#include "RowSorter.h"

#include "Values.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <numeric>

namespace kis::ui {

namespace {

class ColumnKeys
{
public:
    ColumnKeys(const std::vector<int>& rows, const SortColumn& sort,
               const std::function<QVariant(int, int)>& value)
        : m_descending(sort.Order == Qt::DescendingOrder)
    {
        std::vector<QVariant> values;
        values.reserve(rows.size());
        // Each flag holds until a value breaks it; nulls are skipped, so they don't decide the
        // kind. Whole numbers 1 and 2 give integer keys, 1 and 2.5 real ones, a number beside a
        // text mixed ones.
        bool integers = true, numbers = true, times = true, texts = true;
        for (int row : rows) {
            values.push_back(value(row, sort.Column));
            const QVariant& v = values.back();
            if (!v.isValid())
                continue;
            const bool number = IsNumber(v);
            integers = integers && number && v.typeId() != QMetaType::Double;
            numbers = numbers && number;
            times = times && IsDateLike(v);
            texts = texts && IsText(v);
        }
        m_null.reserve(values.size());
        for (const QVariant& v : values)
            m_null.push_back(!v.isValid());
        // A column of nulls alone also ends here, as no value has broken a flag; its keys are all
        // 0 and m_null makes every pair equal.
        if (integers || times) {
            m_kind = Kind::Integer;
            m_integers.reserve(values.size());
            for (const QVariant& v : values)
                m_integers.push_back(!v.isValid() ? 0
                                     : times      ? AsDateTime(v).toMSecsSinceEpoch()
                                                  : v.toLongLong());
        } else if (numbers) {
            m_kind = Kind::Real;
            m_reals.reserve(values.size());
            for (const QVariant& v : values)
                m_reals.push_back(v.toDouble());
        } else if (texts) {
            m_kind = Kind::Text;
            m_texts.reserve(values.size());
            const QCollator& collator = CzechCollator();
            // A collation key is computed once for each row, so the many comparisons of the sort
            // needn't collate the strings again.
            for (const QVariant& v : values)
                m_texts.push_back(collator.sortKey(v.toString()));
        } else {
            m_kind = Kind::Mixed;
            m_mixed = std::move(values);
        }
    }

    // <0, 0, >0 for positions a and b, in the column's direction.
    int Compare(int a, int b) const
    {
        const int order = CompareAscending(std::size_t(a), std::size_t(b));
        return m_descending ? -order : order;
    }

private:
    enum class Kind
    {
        Integer,
        Real,
        Text,
        Mixed
    };

    int CompareAscending(std::size_t a, std::size_t b) const
    {
        // Nulls are settled before any key is read, as their keys are mere fillers. With only a
        // null the result is 0 - 1 = -1, so nulls come first ascending and, negated by Compare,
        // last descending.
        if (m_null[a] || m_null[b])
            return int(m_null[b]) - int(m_null[a]);
        switch (m_kind) {
        case Kind::Integer:
            return m_integers[a] < m_integers[b] ? -1 : (m_integers[a] > m_integers[b] ? 1 : 0);
        case Kind::Real:
            return m_reals[a] < m_reals[b] ? -1 : (m_reals[a] > m_reals[b] ? 1 : 0);
        case Kind::Text:
            return m_texts[a].compare(m_texts[b]);
        case Kind::Mixed:
            return CompareValues(m_mixed[a], m_mixed[b]);
        }
        return 0;
    }

    bool m_descending;
    Kind m_kind = Kind::Mixed;
    std::vector<char> m_null;
    std::vector<qint64> m_integers;
    std::vector<double> m_reals;
    std::vector<QCollatorSortKey> m_texts;
    std::vector<QVariant> m_mixed;
};

} // namespace

void SortRows(std::vector<int>& rows, const std::vector<SortColumn>& sorting,
              const std::function<QVariant(int, int)>& value)
{
    if (sorting.empty() || rows.size() < 2)
        return;
    std::vector<ColumnKeys> keys;
    keys.reserve(sorting.size());
    for (const SortColumn& sort : sorting)
        keys.emplace_back(rows, sort, value);
    // The keys are indexed by position in rows, so positions are sorted. Rows 7, 3, 9 with values
    // 5, null, 2 give positions 1, 2, 0 ascending, hence rows 3, 9, 7.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const ColumnKeys& column : keys)
            if (const int c = column.Compare(a, b))
                return c < 0;
        return false;
    });
    std::vector<int> sorted;
    sorted.reserve(rows.size());
    for (int position : order)
        sorted.push_back(rows[std::size_t(position)]);
    rows = std::move(sorted);
}

} // namespace kis::ui
