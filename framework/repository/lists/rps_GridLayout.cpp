/*
 * Turns a grid's layout into bytes and back, and keeps one such layout as the default template in
 * the user settings. SaveItems writes the mark, the check value of the columns, the view, the
 * option bytes and the print settings; LoadItems reads them in that order, so the two must change
 * together. The template methods supply the buffer and take the writer or reader as a parameter,
 * so a window can put its own data behind these items. Without a stored template the default
 * sorting is applied.
 */
#include "rps_GridLayout.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "ui/Grid.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>

#include <array>

namespace {

// Data with no known mark counts as version 1, which has no check value. Version 2 has one but
// lacks the print settings that end version 3.
constexpr char Version3[] = "###3";
constexpr char Version2[] = "###2";
constexpr int MarkSize = 4;
// An MD5 hash is 16 bytes, written as 32 hexadecimal digits.
constexpr int CheckSize = 32;
constexpr int OptionCount = 8;
// Bit 1 of the summary options: footer summaries over the selected rows only.
constexpr quint8 SummarySelectedOnlyBit = 0x02;

// Keeps the grid from repainting while a layout is applied, also when applying fails.
class SuspendUpdates
{
public:
    // The earlier setting is kept because these objects may nest: an inner one then leaves updates
    // off until the outer one ends.
    explicit SuspendUpdates(QWidget& widget) : m_widget(widget), m_enabled(widget.updatesEnabled())
    {
        m_widget.setUpdatesEnabled(false);
    }
    ~SuspendUpdates() { m_widget.setUpdatesEnabled(m_enabled); }
    SuspendUpdates(const SuspendUpdates&) = delete;
    SuspendUpdates& operator=(const SuspendUpdates&) = delete;

private:
    QWidget& m_widget;
    bool m_enabled;
};

// A byte's place here is its index in ApplyOptions and in stored layouts, so the order must not
// change.
std::array<quint8, OptionCount> Options(const kis::ui::Grid& grid)
{
    return {
        quint8(grid.ColumnFilterButtons()), quint8(grid.FooterVisible()),
        quint8(grid.GroupFooter()),         quint8(grid.SummarySelectedOnly() ? SummarySelectedOnlyBit : 0),
        quint8(grid.FilterPanel()),         quint8(grid.ColumnAutoWidth()),
        quint8(grid.FilterRowVisible()),    quint8(grid.DateGroupingMode())};
}

// A value out of range keeps the grid's setting.
void ApplyOptions(kis::ui::Grid& grid, const QByteArray& bytes)
{
    // Reads without a length check; LoadItems has made sure of all OptionCount bytes.
    const auto option = [&bytes](int index) { return quint8(bytes.at(index)); };
    grid.SetColumnFilterButtons(option(0) != 0);
    grid.SetFooterVisible(option(1) != 0);
    if (option(2) <= quint8(kis::ui::GroupFooterMode::Always))
        grid.SetGroupFooterMode(kis::ui::GroupFooterMode(option(2)));
    grid.SetSummarySelectedOnly((option(3) & SummarySelectedOnlyBit) != 0);
    if (option(4) <= quint8(kis::ui::FilterPanelMode::Always))
        grid.SetFilterPanelMode(kis::ui::FilterPanelMode(option(4)));
    grid.SetColumnAutoWidth(option(5) != 0);
    grid.SetFilterRowVisible(option(6) != 0);
    if (option(7) <= quint8(kis::ui::DateGrouping::ByYear))
        grid.SetDateGrouping(kis::ui::DateGrouping(option(7)));
}

bool ReadBlock(QIODevice& device, QByteArray& block)
{
    QDataStream in(&device);
    // The stream version is fixed, and the same as in WriteBlock, so stored layouts do not depend
    // on the Qt release in use.
    in.setVersion(QDataStream::Qt_6_4);
    in >> block;
    return in.status() == QDataStream::Ok;
}

void WriteBlock(QIODevice& device, const QByteArray& block)
{
    QDataStream out(&device);
    out.setVersion(QDataStream::Qt_6_4);
    out << block;
}

} // namespace

// Quotes an item that is empty or holds a comma, a quote, a space or a control character, and
// doubles inner quotes. The items A, B C and an empty one give A,"B C","".
QString CommaText(const QStringList& items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString& item : items) {
        const bool needsQuotes = item.isEmpty() || std::any_of(item.begin(), item.end(), [](QChar c) {
                                     return c.unicode() <= u' ' || c == u',' || c == u'"';
                                 });
        quoted << (needsQuotes ? u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"' : item);
    }
    return quoted.join(u',');
}

// Adding, removing, renaming or reordering the grid's columns changes the value, and layouts saved
// before are then refused by LoadItems.
QString TrpsGridLayout::CheckValue() const
{
    QStringList names;
    for (int column = 0; column < m_grid.ColumnCount(); ++column)
        names << m_grid.Column(column).FieldName;
    return QString::fromLatin1(
        QCryptographicHash::hash(CommaText(names).toUtf8(), QCryptographicHash::Md5).toHex());
}

void TrpsGridLayout::SaveItems(QIODevice& device, bool withFilter) const
{
    device.write(Version3, MarkSize);
    device.write(CheckValue().toLatin1());
    WriteBlock(device, m_grid.SaveView(withFilter));
    const auto options = Options(m_grid);
    device.write(reinterpret_cast<const char*>(options.data()), OptionCount);
    WriteBlock(device, m_grid.PrintSettings());
}

bool TrpsGridLayout::LoadItems(QIODevice& device, bool loadPrintSettings, bool withFilter)
{
    const SuspendUpdates suspended(m_grid);
    // Version 1 starts straight with the view, so the four bytes read as a mark have to be given
    // back.
    const qint64 start = device.pos();
    const QByteArray mark = device.read(MarkSize);
    int version = 1;
    if (mark.compare(Version3, Qt::CaseInsensitive) == 0)
        version = 3;
    else if (mark.compare(Version2, Qt::CaseInsensitive) == 0)
        version = 2;
    if (version == 1) {
        if (!device.seek(start))
            return false;
    } else {
        const QByteArray stored = device.read(CheckSize);
        // The layout belongs to other columns; it is refused before anything in the grid has
        // changed.
        if (QString::fromLatin1(stored).compare(CheckValue(), Qt::CaseInsensitive) != 0)
            return false;
    }
    QByteArray view;
    if (!ReadBlock(device, view) || !m_grid.RestoreView(view, withFilter))
        return false;
    const QByteArray options = device.read(OptionCount);
    if (options.size() != OptionCount)
        return false;
    ApplyOptions(m_grid, options);
    if (version == 3) {
        // Read also when not applied: a derived window's data follows.
        QByteArray print;
        if (ReadBlock(device, print) && loadPrintSettings)
            m_grid.SetPrintSettings(print);
    }
    return true;
}

void TrpsGridLayout::SaveDefaultTemplate(TacUserSettings* settings) const
{
    SaveDefaultTemplate(settings, [this](QIODevice& device) { SaveItems(device); });
}

// A failure while writing is shown to the user and goes no further, so the caller does not learn
// of it.
void TrpsGridLayout::SaveDefaultTemplate(TacUserSettings* settings, const ItemsWriter& writeItems) const
{
    if (!settings || !settings->Active())
        return;
    const TacHourGlassCursor cursor;
    try {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writeItems(buffer);
        settings->WriteBlobValue(DefaultTemplateName(), buffer.data());
    } catch (const std::exception& e) {
        acShowDatabaseException(e,
                                CentreMessage(QStringLiteral("messages.errors.cannot_save_form_settings")));
    }
}

bool TrpsGridLayout::LoadDefaultTemplate(TacUserSettings* settings, bool loadPrintSettings,
                                         const TrpsSortingCollection& defaultSorting)
{
    return LoadDefaultTemplate(settings, defaultSorting, [this, loadPrintSettings](QIODevice& device) {
        // The last argument leaves the filter of the template unapplied.
        return LoadItems(device, loadPrintSettings, false);
    });
}

bool TrpsGridLayout::LoadDefaultTemplate(TacUserSettings* settings,
                                         const TrpsSortingCollection& defaultSorting,
                                         const ItemsReader& readItems)
{
    const TacHourGlassCursor cursor;
    if (settings && settings->Active()) {
        if (const std::optional<QByteArray> blob = settings->ReadBlobValue(DefaultTemplateName()); blob) {
            QBuffer buffer;
            buffer.setData(*blob);
            buffer.open(QIODevice::ReadOnly);
            // A stored template settles the result; the default sorting below is for the case
            // where there is none.
            return readItems(buffer);
        }
    }
    const SuspendUpdates suspended(m_grid);
    defaultSorting.ApplyTo(m_grid);
    return false;
}
