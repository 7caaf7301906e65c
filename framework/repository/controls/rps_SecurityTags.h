#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

// One declared tag: "module.object", protecting a tab page of the form, or (no page) the form.
class TrpsSecurityTagsItem
{
public:
    QString SecurityTag;
    QPointer<QWidget> Page;

    void Assign(const TrpsSecurityTagsItem& source);
    // "TrpsSecurityTagsItem", with the tag (and the page's name) in parentheses.
    QString GetDisplayName() const;
};

class TrpsSecurityTagsCollection
{
public:
    TrpsSecurityTagsItem& Add();
    TrpsSecurityTagsItem& Insert(int index);
    TrpsSecurityTagsItem& Items(int index) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }
    // A page of a tab widget.
    static bool IsSecurityTagPage(const QWidget* control);

private:
    std::vector<std::unique_ptr<TrpsSecurityTagsItem>> m_items;
};

// The tags a form declares. In a form's .ui a tab page declares its tag by the dynamic property
// "securityTag"; ReadDeclarations collects them.
class TrpsSecurityTags : public QObject
{
    Q_OBJECT
public:
    explicit TrpsSecurityTags(QObject* owner = nullptr);

    TrpsSecurityTagsCollection& SecurityTags() { return m_tags; }
    const TrpsSecurityTagsCollection& SecurityTags() const { return m_tags; }
    // Adds an item for every widget of the form carrying "securityTag" (not yet listed).
    void ReadDeclarations(const QWidget* form);

private:
    TrpsSecurityTagsCollection m_tags;
};
