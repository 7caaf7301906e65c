#pragma once

#include "ui/FilterCriteria.h"

#include <QObject>
#include <QPointer>

namespace kis::ui {
class Grid;
}

// The list window's hidden filter control: criteria linked to the grid's current view, kept apart
// from the grid's own filter until they are applied. Saved filters are its criteria as a
// self-describing byte stream, which Read takes back.
class TrpsFilterControl : public QObject
{
    Q_OBJECT
public:
    explicit TrpsFilterControl(QObject* owner = nullptr);

    kis::ui::Grid* LinkedView() const { return m_view; }
    // Links the control to a view and reads its filter.
    void SetLinkedView(kis::ui::Grid* view);

    const kis::ui::FilterCriteria& Criteria() const { return m_criteria; }
    void SetCriteria(const kis::ui::FilterCriteria& criteria) { m_criteria = criteria; }
    void Clear() { m_criteria.Clear(); }
    // Takes the filter the linked view has now.
    void UpdateFromView();
    // Gives the view the control's criteria.
    void ApplyFilter() const;

    QByteArray Write() const { return m_criteria.Write(); }
    // False for bytes that are no saved criteria; the control is then left as it was.
    bool Read(const QByteArray& bytes);

private:
    QPointer<kis::ui::Grid> m_view;
    kis::ui::FilterCriteria m_criteria;
};
