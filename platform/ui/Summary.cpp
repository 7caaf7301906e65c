/*
 * Computes one summary by asking the callback for the value of each index from 0 to count - 1; a
 * plain count doesn't call it at all.
 */
#include "Summary.h"

#include "Values.h"

namespace kis::ui {

QVariant Summarize(SummaryKind kind, int count, const std::function<QVariant(int)>& value)
{
    switch (kind) {
    case SummaryKind::None:
        return {};
    case SummaryKind::Count:
        return qlonglong(count);
    case SummaryKind::Min:
    case SummaryKind::Max: {
        QVariant best;
        for (int i = 0; i < count; ++i) {
            const QVariant v = value(i);
            if (!v.isValid())
                continue;
            // The first valid value has nothing to be compared with, so the order is set to the
            // one that takes it. On a tie the earlier value stays.
            const int order = best.isValid() ? CompareValues(v, best) : (kind == SummaryKind::Min ? -1 : 1);
            if ((kind == SummaryKind::Min && order < 0) || (kind == SummaryKind::Max && order > 0))
                best = v;
        }
        return best;
    }
    case SummaryKind::Sum:
    case SummaryKind::Average: {
        double sum = 0;
        // Whole numbers are also added up as integers, since a double can't hold every integer
        // above 2^53. Values 2 and 3 give the integer 5; with 0.5 among them the result is the
        // double 5.5.
        qlonglong whole = 0;
        bool fractional = false;
        int numbers = 0;
        for (int i = 0; i < count; ++i) {
            const QVariant v = value(i);
            if (!IsNumber(v))
                continue;
            ++numbers;
            sum += v.toDouble();
            if (v.typeId() == QMetaType::Double)
                fractional = true;
            else
                whole += v.toLongLong();
        }
        if (numbers == 0)
            return {};
        if (kind == SummaryKind::Average)
            return sum / numbers;
        return fractional ? QVariant(sum) : QVariant(whole);
    }
    }
    return {};
}

} // namespace kis::ui
