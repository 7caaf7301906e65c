/*
 * Reduces a relative path to one spelling by text alone, without consulting the file system.
 */
#include "RelativePath.h"

#include <QStringList>

namespace kis {

std::optional<QString> NormalRelativePath(const QString& path)
{
    QString name = path;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/') || name.contains(u':') || name.contains(QChar(u'\0')))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        // Refused even where later parts would lead back inside, as in "a/../b".
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts << part;
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

} // namespace kis
