/*
 * Keeps its own copy of the linked grid's filter criteria, so they can be changed, saved or read
 * from bytes without touching the grid until ApplyFilter hands them back.
 */
#include "rps_FilterControl.h"

#include "ui/Grid.h"

TrpsFilterControl::TrpsFilterControl(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FilterControl"));
}

void TrpsFilterControl::SetLinkedView(kis::ui::Grid* view)
{
    m_view = view;
    UpdateFromView();
}

void TrpsFilterControl::UpdateFromView()
{
    if (m_view)
        m_criteria = m_view->Filter();
}

void TrpsFilterControl::ApplyFilter() const
{
    if (m_view)
        m_view->SetFilter(m_criteria);
}

bool TrpsFilterControl::Read(const QByteArray& bytes)
{
    std::optional<kis::ui::FilterCriteria> criteria = kis::ui::FilterCriteria::Read(bytes);
    if (!criteria)
        return false;
    m_criteria = std::move(*criteria);
    return true;
}
