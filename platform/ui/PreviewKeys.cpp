/*
 * Puts one event filter on a print preview dialog and on the graphics view inside it: when the
 * dialog shows, the view gets the focus, and Home or End pressed there moves its vertical scroll
 * bar to that end.
 */
#include "PreviewKeys.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QScrollBar>

namespace kis::ui {

namespace {

class PreviewKeysFilter : public QObject
{
public:
    PreviewKeysFilter(QPrintPreviewDialog& preview, QAbstractScrollArea& page)
        : QObject(&preview), m_preview(preview), m_page(page)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_preview && event->type() == QEvent::Show) {
            m_page.setFocus(Qt::OtherFocusReason);
        } else if (watched == &m_page && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool home = key->key() == Qt::Key_Home;
            // Ctrl is not excluded, so Ctrl+Home scrolls as Home does; with Alt, Shift or Meta the
            // key goes on to the view.
            if ((home || key->key() == Qt::Key_End) &&
                !(key->modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))) {
                QScrollBar* lines = m_page.verticalScrollBar();
                lines->setValue(home ? lines->minimum() : lines->maximum());
                // The key ends here, else the view would handle it too.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPrintPreviewDialog& m_preview;
    QAbstractScrollArea& m_page;
};

} // namespace

void ReadPreviewByKeys(QPrintPreviewDialog& preview)
{
    auto* page = preview.findChild<QGraphicsView*>();
    if (!page)
        return;
    page->setFocusPolicy(Qt::StrongFocus);
    // The dialog is the filter's parent and deletes it.
    auto* filter = new PreviewKeysFilter(preview, *page);
    preview.installEventFilter(filter);
    page->installEventFilter(filter);
}

} // namespace kis::ui
