// The time clock window's size, slices panel and grid layouts, kept for the next start.
#include "vpr_frm_Stopky.h"

#include "ui_vpr_frm_Stopky.h"

#include "u_AppCore.h"

#include "ui/Grid.h"

#include <QSettings>

namespace {

// Keeps the window's layout in one settings group under SettingsKey. WriteWindowSettings stores
// the keys that ReadWindowSettings looks up, so a key renamed in one method must be renamed in the
// other. Each grid's view is filed under its object name, and renaming a grid widget therefore
// loses its saved view.
const QString SettingsKey = QStringLiteral("VprFrmStopky");

} // namespace

void TVprFrmStopky::ReadWindowSettings()
{
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    // Without a saved group the window keeps the layout it already has.
    if (!stored->childGroups().contains(SettingsKey))
        return;
    stored->beginGroup(SettingsKey);
    const QRect geometry(stored->value(QStringLiteral("Left"), x()).toInt(),
                         stored->value(QStringLiteral("Top"), y()).toInt(),
                         stored->value(QStringLiteral("Width"), width()).toInt(),
                         stored->value(QStringLiteral("Height"), height()).toInt());
    // Both sizes must exceed the limits: a stored 200 x 600 is dropped together with its position,
    // while 201 x 151 is applied.
    if (geometry.width() > 200 && geometry.height() > 150)
        setGeometry(geometry);
    m_ui->csdockDetail->setVisible(!stored->value(QStringLiteral("csdockpnlAutoHide"), false).toBool());
    // A missing, zero or unreadable width gives 0 and leaves the panel as it is.
    if (const int detail = stored->value(QStringLiteral("csdockDetailWidth"), 0).toInt(); detail > 0)
        resizeDocks({m_ui->csdockDetail}, {detail}, Qt::Horizontal);
    for (kis::ui::Grid* grid : {m_ui->grdStopkyTV, m_ui->grdStopkyDetailTV}) {
        const QByteArray view =
            stored->value(QStringLiteral("GridsSettings/") + grid->objectName()).toByteArray();
        if (!view.isEmpty())
            grid->RestoreView(view, true);
    }
    stored->endGroup();
}

void TVprFrmStopky::WriteWindowSettings() const
{
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    stored->beginGroup(SettingsKey);
    const QRect frame = geometry();
    stored->setValue(QStringLiteral("Top"), frame.top());
    stored->setValue(QStringLiteral("Left"), frame.left());
    stored->setValue(QStringLiteral("Width"), frame.width());
    stored->setValue(QStringLiteral("Height"), frame.height());
    // isHidden() is true only for a panel hidden itself; isVisible() would also be false while the
    // whole window is hidden in the tray.
    stored->setValue(QStringLiteral("csdockpnlAutoHide"), m_ui->csdockDetail->isHidden());
    stored->setValue(QStringLiteral("csdockDetailWidth"), m_ui->csdockDetail->width());
    for (const kis::ui::Grid* grid : {m_ui->grdStopkyTV, m_ui->grdStopkyDetailTV})
        stored->setValue(QStringLiteral("GridsSettings/") + grid->objectName(), grid->SaveView(true));
    stored->endGroup();
}
