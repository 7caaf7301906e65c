#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;
class TacUserSettings;
class TrpsSortingCollection;

namespace kis::ui {
class Grid;
}

// The list window's grid layout as one value of bytes, the user setting "DefaultTemplate":
//   "###3", 32 hexadecimal digits of the check value, the grid's stored view, eight option
//   bytes (column filtering, footer, group footers, summary options, filter box, column auto
//   width, filter row, date-time grouping) and the print settings.
// "###2" is the same without the print settings; anything else is the stored view followed by
// the option bytes, without a check value. The view and the print settings are written as
// length-prefixed blocks, so a derived window can append its own data behind them.
class TrpsGridLayout
{
public:
    explicit TrpsGridLayout(kis::ui::Grid& grid) : m_grid(grid) {}

    // The MD5 digest (lowercase hexadecimal) of the comma text of the columns' field names in
    // column order: a layout stored for other columns does not match.
    QString CheckValue() const;

    // Writes a version-3 value at the device's position; a view (a saved layout with its filter)
    // keeps the grid's filter too.
    void SaveItems(QIODevice& device, bool withFilter = false) const;
    // Reads a value from the device's position and applies it; false when it was refused (other
    // columns, damaged) and nothing after the check value was read.
    bool LoadItems(QIODevice& device, bool loadPrintSettings, bool withFilter);

    // Writes and reads the items of a value; a window that appends its own data gives its own.
    using ItemsWriter = std::function<void(QIODevice&)>;
    using ItemsReader = std::function<bool(QIODevice&)>;

    // The setting "DefaultTemplate" of the store; nothing while the store is inactive.
    void SaveDefaultTemplate(TacUserSettings* settings) const;
    void SaveDefaultTemplate(TacUserSettings* settings, const ItemsWriter& writeItems) const;
    // Applies the stored layout; without one, the default sorting. True when a stored layout was
    // applied.
    bool LoadDefaultTemplate(TacUserSettings* settings, bool loadPrintSettings,
                             const TrpsSortingCollection& defaultSorting);
    bool LoadDefaultTemplate(TacUserSettings* settings, const TrpsSortingCollection& defaultSorting,
                             const ItemsReader& readItems);

    static QString DefaultTemplateName() { return QStringLiteral("DefaultTemplate"); }

private:
    kis::ui::Grid& m_grid;
};

// The list's standard comma-separated text: items with blanks, commas or quotes are quoted,
// quotes inside doubled.
QString CommaText(const QStringList& items);
