/*
 * Joins the non-empty texts of one page's items with newlines; a page index out of range gives an
 * empty string.
 */
#include "Document.h"

namespace kis::report {

QString Document::PageText(int page) const
{
    QStringList texts;
    if (page >= 0 && page < PageCount())
        for (const Item& item : Pages[page].Items)
            if (item.Kind == ItemKind::Text && !item.Text.isEmpty())
                texts << item.Text;
    return texts.join(QLatin1Char('\n'));
}

} // namespace kis::report
