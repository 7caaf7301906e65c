/*
 * Parses the ini file afresh for each lookup. One visitor loop reads the text and reports section
 * lines and keys in order; the value lookup stops it at the first match, while the key listing
 * lets it run to the end.
 */
#include "IniFile.h"

#include "core/BoundedFile.h"

#include <QFile>
#include <QSet>

#include <stdexcept>

namespace isservice {

namespace {

QStringView Unquoted(QStringView value)
{
    // A lone quote character is both first and last, so without the size test the slice would get
    // a length of -1.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

void TIniFile::Check() const
{
    QFile file(m_path);
    // Opened only to learn whether reading is possible; a missing file passes.
    if (file.exists() && !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Soubor %1 nelze číst: %2").arg(m_path, file.errorString()).toStdString());
    if (const std::optional<QString> refusal = kis::FileOverBound(m_path, MaxFileBytes))
        throw std::runtime_error(
            QStringLiteral("Soubor %1 nepoužívám: %2").arg(m_path, *refusal).toStdString());
}

void TIniFile::Visit(const TVisitor& visit) const
{
    // A file over the bound reads as empty; Check() says why.
    QString error;
    const std::optional<QByteArray> bytes = kis::ReadFileWithin(m_path, MaxFileBytes, error);
    if (!bytes)
        return;
    // The views handed to the visitor point into this text, so whatever must outlive the call has
    // to be copied.
    const QString text = QString::fromUtf8(*bytes);
    QStringView section;
    for (const QStringView raw : QStringView(text).tokenize(u'\n')) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // For `[db]` the bracket is at 3, so two characters from 1 are taken; without a
            // closing bracket the rest of the line is the name.
            section = line.sliced(1, (end < 0 ? line.size() : end) - 1).trimmed();
            if (!visit(section, {}, {}))
                return;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // A line with nothing before `=` is dropped, as an empty key marks a section line.
        if (equals <= 0)
            continue;
        // Cut at the first `=`, so `a=b=c` gives key `a` and value `b=c`.
        if (!visit(section, line.first(equals).trimmed(), Unquoted(line.sliced(equals + 1).trimmed())))
            return;
    }
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    std::optional<QString> found;
    Visit([&](QStringView entrySection, QStringView entryKey, QStringView value) {
        if (!entryKey.isEmpty() && entrySection.compare(section, Qt::CaseInsensitive) == 0 &&
            entryKey.compare(key, Qt::CaseInsensitive) == 0)
            found = value.toString();
        return !found;
    });
    return found.value_or(defaultValue);
}

std::optional<QStringList> TIniFile::ReadSection(const QString& section) const
{
    std::optional<QStringList> keys;
    QSet<QString> seen;
    Visit([&](QStringView entrySection, QStringView key, QStringView) {
        if (entrySection.compare(section, Qt::CaseInsensitive) != 0)
            return true;
        // Done on the section line itself, so a section without keys gives an empty list, not
        // nullopt.
        if (!keys)
            keys.emplace();
        // Of keys differing only in case, the first spelling is kept.
        if (!key.isEmpty() && !seen.contains(key.toString().toLower())) {
            seen.insert(key.toString().toLower());
            keys->append(key.toString());
        }
        // Goes on to the end, since a section may appear again further down.
        return true;
    });
    return keys;
}

} // namespace isservice
