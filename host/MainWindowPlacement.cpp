// The main window's size, position and state belong to the user, kept in the user's form settings
// as every window's are.
#include "MainWindow.h"

#include "repository/forms/rps_FormPlacement.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Logger.h"

#include <QScreen>

namespace {

const QString Domain = QStringLiteral("Forms.TfrmMain");
const QString NormPosKey = QStringLiteral("FormSettings.NormPos");
const QString ShowCmdKey = QStringLiteral("FormSettings.ShowCmd");
constexpr int ShowMaximized = 3;
constexpr int ShowNormal = 1;
constexpr QSize SmallScreen(1366, 768);

} // namespace

void TfrmMain::RestorePlacement()
{
    QRect normal(QPoint(0, 0), QSize(1024, 700));
    // The first start fills the screen; later ones open as the user left the window.
    bool maximized = true;
    try {
        TrpsSettingsStore store;
        store.Open(QStringLiteral("usMainForm"), Domain, DefaultLogger());
        if (store.Active()) {
            const kis::Variant stored = store.Settings()->GetValue(NormPosKey);
            if (!stored.IsEmptyOrNull()) {
                TrpsFormPlacement placement;
                placement.ReadNormPos(stored.AsString(), normal);
                if (placement.Right > placement.Left && placement.Bottom > placement.Top)
                    normal = QRect(QPoint(placement.Left, placement.Top),
                                   QPoint(placement.Right - 1, placement.Bottom - 1));
            }
            const kis::Variant state = store.Settings()->GetValue(ShowCmdKey);
            maximized = state.IsEmptyOrNull() || state.AsString().toInt() == ShowMaximized;
        }
    } catch (const std::exception&) {
        // A placement that cannot be read leaves the window where it starts.
    }
    if (const QScreen* screen = this->screen()) {
        // A small screen is filled whatever the window was left as: the lists' last columns would
        // hide behind the information panel.
        if (screen->size().width() <= SmallScreen.width() && screen->size().height() <= SmallScreen.height())
            maximized = true;
        const QRect area = screen->availableGeometry();
        if (normal.topLeft() == QPoint(0, 0))
            normal.moveCenter(area.center());
        normal = FitRectInto(normal, area);
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(normal);
    if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::SavePlacement()
{
    try {
        TrpsSettingsStore store;
        store.Open(QStringLiteral("usMainForm"), Domain, DefaultLogger());
        if (!store.Active())
            return;
        const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
        TrpsFormPlacement placement;
        placement.Left = normal.left();
        placement.Top = normal.top();
        placement.Right = normal.left() + normal.width();
        placement.Bottom = normal.top() + normal.height();
        store.Settings()->SetValue(NormPosKey, placement.NormPosText());
        store.Settings()->SetValue(ShowCmdKey, isMaximized() ? ShowMaximized : ShowNormal);
        store.Save();
    } catch (const std::exception&) {
        // The placement is a convenience: a failure to keep it stops nothing.
    }
}
