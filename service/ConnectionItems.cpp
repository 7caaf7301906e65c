/*
 * Cuts a configuration value into items in one pass over its characters, then reads the first
 * three as database, user and password. The parser relies on the splitter's default separator and
 * on empty items being dropped.
 */
#include "ConnectionItems.h"

namespace isservice {

QStringList SplitItems(const QString& text, QChar separator)
{
    QStringList items;
    QString item;
    QChar quote;
    const auto finish = [&] {
        if (!item.isEmpty())
            items.append(item);
        item.clear();
    };
    // With `;` as separator, `a; "b;c"` gives `a` and `"b;c"`: the open quote hides the second
    // semicolon. A quote left unclosed takes the rest of the text.
    for (const QChar c : text) {
        if (!quote.isNull()) {
            item += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == separator || c == u'\n' || c == u'\r') {
            finish();
            continue;
        }
        if (item.isEmpty() && (c == u' ' || c == u'\t'))
            continue;
        if (c == u'"' || c == u'\'')
            quote = c;
        item += c;
    }
    finish();
    return items;
}

std::optional<TConnectionValue> ParseConnection(const QString& value,
                                                const std::function<QString()>& systemPassword)
{
    const QStringList items = SplitItems(value);
    // `db;user;` also counts as two items.
    if (items.size() < 2)
        return std::nullopt;
    TConnectionValue connection{items.at(0), items.at(1), {}};
    if (items.size() >= 3)
        connection.Password = items.at(2);
    else if (connection.User.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        connection.Password = systemPassword();
    else
        return std::nullopt;
    return connection;
}

} // namespace isservice
