// The time clock window in the tray: the icon, its menu of the day's activities and its hint.
#include "vpr_frm_Stopky.h"

#include "dm_ImageList.h"
#include "vpr_u_StopkyRows.h"

#include "appframe/db/ac_Query.h"

#include "data/Field.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

// Shows the tray icon and keeps its menu and hint in line with the rows of m_qStopky.
// BuildTrayMenu refills the one m_pmTray object in place, so the icon keeps its menu through each
// rebuild. TrayHint works out the text and UpdateTrayHint passes it to the icon, paced by
// m_hintTimer. Without a system tray m_tray stays null, which UpdateTrayHint checks before using
// it.
void TVprFrmStopky::CreateTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(TdmImageList::Icon(TdmImageList::piTray), this);
    m_tray->setObjectName(QStringLiteral("CoolTrayIcon"));
    m_tray->setContextMenu(m_pmTray);
    m_tray->setToolTip(QStringLiteral("Stopky nejsou aktivní"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            m_pmTray->popup(QCursor::pos());
        } else if (reason == QSystemTrayIcon::DoubleClick) {
            // A minimized window counts as put away, so a double click brings it back instead of
            // hiding it.
            if (isHidden() || isMinimized())
                ShowFromTray();
            else
                hide();
        }
    });
    m_tray->show();
}

void TVprFrmStopky::BuildTrayMenu()
{
    // Clearing deletes the actions the menu owns, so no pointer to an item may be kept from one
    // build to the next.
    m_pmTray->clear();
    if (m_qStopky->Active()) {
        const kis::data::Field* id = m_qStopky->FindField(QStringLiteral("ID"));
        const kis::data::Field* popis = m_qStopky->FindField(QStringLiteral("POPIS"));
        const kis::data::Field* status = m_qStopky->FindField(QStringLiteral("STATUS"));
        // If one of the three fields is missing, the loop adds no activities.
        for (int row = 0; id && popis && status && row < m_qStopky->RecordCount(); ++row) {
            const int activity = m_qStopky->ValueAt(row, id->FieldNo()).AsInt();
            const bool running = m_qStopky->ValueAt(row, status->FieldNo()).AsInt() == 1;
            QAction* item = m_pmTray->addAction(m_qStopky->ValueAt(row, popis->FieldNo()).AsString());
            item->setCheckable(true);
            item->setChecked(running);
            item->setIcon(TdmImageList::Icon(running ? TdmImageList::piRunning : TdmImageList::piStopped));
            item->setData(activity);
            // The menu is rebuilt by what the choice sets off: the choice runs once the menu is closed.
            connect(item, &QAction::triggered, this, [this, activity] {
                // The ID is captured by value, so the delayed call still works after the rebuild
                // has deleted the item.
                QTimer::singleShot(0, this, [this, activity] { ChooseTrayActivity(activity); });
            });
        }
        m_pmTray->addSeparator();
    }
    // Added outside the check for an open query, so the window can be restored and the program
    // ended even when no activities are loaded.
    QAction* restore = m_pmTray->addAction(QStringLiteral("Obnovit"), this, &TVprFrmStopky::ShowFromTray);
    QFont bold = restore->font();
    bold.setBold(true);
    restore->setFont(bold);
    m_pmTray->setDefaultAction(restore);
    m_pmTray->addAction(QStringLiteral("Konec"), this,
                        [this] { QTimer::singleShot(0, this, &TVprFrmStopky::Quit); });
    UpdateTrayHint();
}

// Names the first row whose STATUS is 1 and stops there; the elapsed time comes from ElapsedOfRow,
// so it matches what the window shows for that row. A closed query and a day with nothing running
// give different texts.
QString TVprFrmStopky::TrayHint() const
{
    if (!m_qStopky->Active())
        return QStringLiteral("Stopky nejsou aktivní");
    const kis::data::Field* status = m_qStopky->FindField(QStringLiteral("STATUS"));
    const kis::data::Field* popis = m_qStopky->FindField(QStringLiteral("POPIS"));
    for (int row = 0; status && popis && row < m_qStopky->RecordCount(); ++row)
        if (m_qStopky->ValueAt(row, status->FieldNo()).AsInt() == 1)
            return QStringLiteral("Právě běžící činnost je %1.\r\nNastopováno(h): %2 ")
                .arg(m_qStopky->ValueAt(row, popis->FieldNo()).AsString(),
                     StopkyDurationText(ElapsedOfRow(*m_qStopky, row, false)));
    return QStringLiteral("Právě neběží žádná činnost.");
}

// A call made while the timer runs is dropped, not queued, so the hint can lag behind the menu
// until a later call. The timer has to be single-shot: a repeating one would stay active and block
// all further updates.
void TVprFrmStopky::UpdateTrayHint()
{
    // The hint is worked out at most every three seconds.
    if (!m_tray || m_hintTimer->isActive())
        return;
    m_tray->setToolTip(TrayHint());
    m_hintTimer->start();
}
