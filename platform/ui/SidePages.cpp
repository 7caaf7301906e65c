/*
 * Stacks captions and pages in one vertical layout, with a filler widget kept last. The index of
 * the open page is the only state: a click on a caption or a call changes it, and ShowCurrent then
 * derives from it which widgets are visible and how the captions look. The signal goes out after
 * that, so its receivers find the panel already up to date.
 */
#include "SidePages.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace kis::ui {

SidePages::SidePages(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_rest(new QWidget(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_rest->setObjectName(QStringLiteral("pnlClosedPages"));
    m_rest->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_layout->addWidget(m_rest, 1);
}

int SidePages::addItem(QWidget* page, const QString& text)
{
    auto* caption = new QToolButton(this);
    caption->setObjectName(page->objectName() + QStringLiteral("Caption"));
    caption->setText(text);
    caption->setCheckable(true);
    caption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    caption->setFocusPolicy(Qt::NoFocus);
    page->setParent(this);
    // Inserting at the filler's place pushes it down, so each new caption and its page land behind
    // the earlier ones and before the filler.
    const int position = m_layout->indexOf(m_rest);
    m_layout->insertWidget(position, caption);
    m_layout->insertWidget(position + 1, page, 1);
    m_pages.push_back({caption, page});
    // The index is looked up at the click, since removing an earlier page shifts the ones after
    // it.
    connect(caption, &QToolButton::clicked, this, [this, page] {
        const int index = indexOf(page);
        setCurrentIndex(index == m_current ? -1 : index);
    });
    ShowCurrent();
    return count() - 1;
}

void SidePages::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // A copy, because the entry is erased before its widgets are dealt with.
    const Page page = m_pages[std::size_t(index)];
    const bool wasOpen = index == m_current;
    m_pages.erase(m_pages.begin() + index);
    // Leaving the layout doesn't change the parent: the page is still deleted with the panel
    // unless it gets another one.
    m_layout->removeWidget(page.Widget);
    page.Widget->hide();
    delete page.Caption;
    if (wasOpen)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    ShowCurrent();
    if (wasOpen)
        emit currentChanged(-1);
}

QWidget* SidePages::widget(int index) const
{
    return index >= 0 && index < count() ? m_pages[std::size_t(index)].Widget : nullptr;
}

int SidePages::indexOf(const QWidget* page) const
{
    for (int i = 0; i < count(); ++i)
        if (m_pages[std::size_t(i)].Widget == page)
            return i;
    return -1;
}

QString SidePages::itemText(int index) const
{
    const QToolButton* caption = Caption(index);
    return caption ? caption->text() : QString();
}

void SidePages::setItemText(int index, const QString& text)
{
    if (QToolButton* caption = Caption(index))
        caption->setText(text);
}

QToolButton* SidePages::Caption(int index) const
{
    return index >= 0 && index < count() ? m_pages[std::size_t(index)].Caption : nullptr;
}

void SidePages::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        index = -1;
    if (index == m_current)
        return;
    m_current = index;
    ShowCurrent();
    emit currentChanged(m_current);
}

void SidePages::ShowCurrent()
{
    for (int i = 0; i < count(); ++i) {
        const Page& page = m_pages[std::size_t(i)];
        const bool open = i == m_current;
        // Needed after a click too, as a checkable button has toggled itself by then. setChecked
        // doesn't emit clicked, so this can't start another change.
        page.Caption->setChecked(open);
        page.Caption->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        page.Widget->setVisible(open);
    }
    m_rest->setVisible(m_current < 0);
}

} // namespace kis::ui
