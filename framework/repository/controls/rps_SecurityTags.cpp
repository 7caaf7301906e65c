/*
 * Gathers the tags that widgets of a form carry as a dynamic property into a list of tag and page
 * pairs. ReadDeclarations walks the form's descendants and appends through Add, which is an Insert
 * at the end. Items are held by pointer, so a reference returned by Add survives later insertions.
 */
#include "rps_SecurityTags.h"

#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

void TrpsSecurityTagsItem::Assign(const TrpsSecurityTagsItem& source)
{
    Page = source.Page;
    SecurityTag = source.SecurityTag;
}

QString TrpsSecurityTagsItem::GetDisplayName() const
{
    const QString name = QStringLiteral("TrpsSecurityTagsItem");
    if (SecurityTag.isEmpty())
        return name;
    if (Page)
        return QStringLiteral("%1 (%2 - %3)").arg(name, SecurityTag, Page->objectName());
    return QStringLiteral("%1 (%2)").arg(name, SecurityTag);
}

TrpsSecurityTagsItem& TrpsSecurityTagsCollection::Add()
{
    return Insert(Count());
}

TrpsSecurityTagsItem& TrpsSecurityTagsCollection::Insert(int index)
{
    // With 3 items, index 7 appends and -1 inserts at the front.
    index = std::clamp(index, 0, Count());
    return **m_items.insert(m_items.begin() + index, std::make_unique<TrpsSecurityTagsItem>());
}

TrpsSecurityTagsItem& TrpsSecurityTagsCollection::Items(int index) const
{
    // A negative index becomes a huge unsigned value, so at() throws for it as for one past the
    // end.
    return *m_items.at(static_cast<std::size_t>(index));
}

bool TrpsSecurityTagsCollection::IsSecurityTagPage(const QWidget* control)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent.
    const auto* stack = control ? qobject_cast<const QStackedWidget*>(control->parentWidget()) : nullptr;
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

TrpsSecurityTags::TrpsSecurityTags(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("SecurityTags"));
}

void TrpsSecurityTags::ReadDeclarations(const QWidget* form)
{
    if (!form)
        return;
    const QList<QWidget*> widgets = form->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QString tag = widget->property("securityTag").toString();
        if (tag.isEmpty())
            continue;
        bool listed = false;
        // The widget alone is compared, so a repeated call keeps the tag stored first.
        for (int i = 0; i < m_tags.Count() && !listed; ++i)
            listed = m_tags.Items(i).Page == widget;
        if (listed)
            continue;
        TrpsSecurityTagsItem& item = m_tags.Add();
        item.SecurityTag = tag;
        item.Page = widget;
    }
}
