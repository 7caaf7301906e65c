#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace isservice {

// Splits a value of the service's configuration into items: the separator and line breaks end an
// item, blanks at the start of an item are skipped, a separator inside single or double quotes
// belongs to the item (the quotes stay part of it), and empty items are dropped.
QStringList SplitItems(const QString& text, QChar separator = u';');

// A database named in section "connections".
struct TConnectionValue
{
    QString Database;
    QString User;
    QString Password;
};

// The database, user and password of a connection value; nullopt when it names no usable
// connection: fewer than two items, or two items whose user is not SYSDBA. SYSDBA given without a
// password takes the installation's administrator password from `systemPassword`.
std::optional<TConnectionValue> ParseConnection(const QString& value,
                                                const std::function<QString()>& systemPassword);

} // namespace isservice
