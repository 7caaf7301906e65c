// The extended editor's own form settings: the information panel's layout and the widths of the
// documents list.
#include "rps_ExtEditForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/lists/rps_InfoPanel.h"

#include "appframe/models/ac_UserSettings.h"

#include "ui/SidePages.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeWidget>
#include <QtEndian>

namespace {

// These keys name values in the stored user settings. Changing one makes layouts already saved
// under the old name unreachable.
const QString LayoutSettingsKey = QStringLiteral("LayoutSettings");
const QString DocumentsViewSettingsKey = QStringLiteral("DocumentsViewSettings");
const QString ParentFormKey = QStringLiteral("ParentForm");

// The documents list's columns that are sized by the user (date, time, size); the name takes the rest.
constexpr int FirstSizedColumn = 1;
// Three widths of four bytes each make a stored value of 12 bytes.
constexpr int SizedColumns = 3;

} // namespace

// Writes the layout as one section of key=value lines, for example Area=right and Width=360.
// ApplyLayoutText reads the same keys back, so the two methods must change together.
QByteArray TrpsExtEditForm::LayoutText() const
{
    QStringList lines{u'[' + m_dock->objectName() + u']', ParentFormKey + u'=' + objectName()};
    auto* host = qobject_cast<QMainWindow*>(m_dock->parentWidget());
    // Only a dock in the left area counts as left; a dock without a main window is written as
    // right.
    const bool left = host && host->dockWidgetArea(m_dock) == Qt::LeftDockWidgetArea;
    lines << QStringLiteral("Visible=%1").arg(m_dock->isHidden() ? 0 : 1)
          << QStringLiteral("Floating=%1").arg(m_dock->isFloating() ? 1 : 0)
          << QStringLiteral("Area=%1").arg(left ? QStringLiteral("left") : QStringLiteral("right"))
          << QStringLiteral("Width=%1").arg(m_dock->width())
          << QStringLiteral("ActivePage=%1")
                 .arg(m_panel->tbPages()->currentWidget() ? m_panel->tbPages()->currentWidget()->objectName()
                                                          : QString());
    return lines.join(u'\n').toUtf8();
}

void TrpsExtEditForm::ApplyLayoutText(const QByteArray& text)
{
    QHash<QString, QString> values;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        // Skips lines without an equals sign, such as the section header, and lines that begin
        // with one. In Width=360 the sign is at 5, so the key is Width and the value 360.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The layout belongs to this window whatever window wrote it.
        values.insert(key, key == ParentFormKey ? objectName() : line.mid(equals + 1).trimmed());
    }
    // Only the left side needs a move, since CreatePanel has already docked the panel on the
    // right.
    auto* host = qobject_cast<QMainWindow*>(m_dock->parentWidget());
    if (host && values.value(QStringLiteral("Area")) == QLatin1String("left"))
        host->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    // The width is just remembered here and applied in DoAfterShow. Text that is no number, zero
    // or a negative value leaves the previous width.
    bool ok = false;
    const int width = values.value(QStringLiteral("Width")).toInt(&ok);
    if (ok && width > 0)
        m_dockWidth = width;
    const QString page = values.value(QStringLiteral("ActivePage"));
    // The page is matched by object name, so a changed page order does no harm, and a page the
    // properties removed is simply not found.
    for (int i = 0; i < m_panel->tbPages()->count(); ++i)
        if (!page.isEmpty() && m_panel->tbPages()->widget(i)->objectName() == page)
            m_panel->tbPages()->setCurrentIndex(i);
    // A stored visibility counts only where the properties let the panel show; otherwise a layout
    // saved earlier could bring a forbidden panel back.
    if (values.contains(QStringLiteral("Visible")) && EditProperties()->InfoPanelVisible)
        SetInfoPanelVisible(values.value(QStringLiteral("Visible")) != QLatin1String("0"));
}

// The byte order is fixed as little-endian, so the value reads the same on every machine: a width
// of 100 is stored as the bytes 64 00 00 00 in hexadecimal.
QByteArray TrpsExtEditForm::DocumentsViewWidths() const
{
    QByteArray widths;
    const QHeaderView* header = m_panel->DocumentsList()->header();
    for (int column = FirstSizedColumn; column < FirstSizedColumn + SizedColumns; ++column) {
        char bytes[4];
        qToLittleEndian<qint32>(header->sectionSize(column), bytes);
        widths.append(bytes, 4);
    }
    return widths;
}

void TrpsExtEditForm::ApplyDocumentsViewWidths(const QByteArray& widths)
{
    QHeaderView* header = m_panel->DocumentsList()->header();
    // A shorter value is used as far as it holds whole widths: 7 bytes set the first sized column
    // only, and an empty value sets none.
    for (int i = 0; i < SizedColumns && (i + 1) * 4 <= widths.size(); ++i) {
        // A negative width keeps the column as it is; the next widths stay in their own columns.
        const qint32 width = qFromLittleEndian<qint32>(widths.constData() + i * 4);
        if (width < 0)
            continue;
        // Interactive mode lets the given width hold and leaves the column open to the user's
        // dragging.
        header->setSectionResizeMode(FirstSizedColumn + i, QHeaderView::Interactive);
        header->resizeSection(FirstSizedColumn + i, width);
    }
}

void TrpsExtEditForm::LoadFormSettings()
{
    TrpsEditForm::LoadFormSettings();
    TacUserSettings* settings = UserSettings();
    // Without a panel there is nothing to restore into, as both apply methods use it without a
    // test of their own.
    if (!settings || !settings->Active() || !m_panel)
        return;
    if (const std::optional<QByteArray> layout = settings->ReadBlobValue(LayoutSettingsKey); layout)
        ApplyLayoutText(*layout);
    if (EditProperties()->AllowDocuments) {
        if (const std::optional<QByteArray> widths = settings->ReadBlobValue(DocumentsViewSettingsKey);
            widths)
            ApplyDocumentsViewWidths(*widths);
    }
}

void TrpsExtEditForm::SaveFormSettings()
{
    TrpsEditForm::SaveFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active() || !m_panel)
        return;
    // The same conditions as in loading apply, so an editor without the documents page leaves the
    // stored column widths untouched.
    settings->WriteBlobValue(LayoutSettingsKey, LayoutText());
    if (EditProperties()->AllowDocuments)
        settings->WriteBlobValue(DocumentsViewSettingsKey, DocumentsViewWidths());
}

void TrpsExtEditForm::DeleteFormSettings()
{
    TrpsEditForm::DeleteFormSettings();
    TacUserSettings* settings = UserSettings();
    // Unlike loading and saving, this does not need the panel, so the settings can be deleted even
    // when the interface was not built.
    if (!settings || !settings->Active())
        return;
    for (const QString& key : {LayoutSettingsKey, DocumentsViewSettingsKey})
        if (settings->ValueExists(key))
            settings->Delete(key);
}
