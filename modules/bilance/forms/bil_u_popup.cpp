/*
 * Opens a menu over a widget by watching the widget's events instead of subclassing it.
 * BilInstallPopup creates one event filter and hangs it on the target, and on the viewport as well
 * when the target is an item view. The filter works out the position, shows the menu and returns
 * true to consume the event; other events go on as usual.
 */
#include "bil_u_popup.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace {

class TBilPopupFilter : public QObject
{
public:
    // The target is the filter's parent, so the filter dies with it and m_target stays valid while
    // events arrive. The menu is not owned, hence the QPointer, which turns null once the menu is
    // deleted.
    TBilPopupFilter(QWidget* target, QMenu* menu) : QObject(target), m_target(target), m_menu(menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_menu)
            return false;
        if (event->type() == QEvent::ContextMenu) {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            m_menu->popup(request->reason() == QContextMenuEvent::Mouse ? request->globalPos()
                                                                        : KeyboardPosition());
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
            const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
            if (menuKey || shiftF10) {
                m_menu->popup(KeyboardPosition());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPoint KeyboardPosition() const
    {
        // visualRect gives viewport coordinates, so the viewport and not the view has to map them.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(m_target);
            view && view->currentIndex().isValid())
            return view->viewport()->mapToGlobal(view->visualRect(view->currentIndex()).bottomLeft());
        return m_target->mapToGlobal(m_target->rect().center());
    }

    QWidget* m_target;
    QPointer<QMenu> m_menu;
};

} // namespace

void BilInstallPopup(QWidget* target, QMenu* menu)
{
    auto* filter = new TBilPopupFilter(target, menu);
    target->installEventFilter(filter);
    // A list takes its mouse's requests on its viewport.
    if (auto* view = qobject_cast<QAbstractItemView*>(target))
        view->viewport()->installEventFilter(filter);
}
