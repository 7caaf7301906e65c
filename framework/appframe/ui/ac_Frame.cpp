/*
 * Copies both parameter lists and remembers the nearest enclosing TacForm, searching for it at
 * construction and again whenever the frame gets another parent widget.
 */
#include "ac_Frame.h"

#include "ac_Form.h"

#include <QEvent>

TacFrame::TacFrame(QWidget* parent, const TVarList* parameters, const TVarList* internalParameters)
    : QWidget(parent)
{
    m_parameters.Assign(parameters);
    m_internalParameters.Assign(internalParameters);
    FindParentForm();
}

bool TacFrame::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        FindParentForm();
    return QWidget::event(event);
}

void TacFrame::FindParentForm()
{
    // Cleared first, so a frame moved out of a form does not keep the old one.
    m_parentForm = nullptr;
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* form = qobject_cast<TacForm*>(parent)) {
            m_parentForm = form;
            return;
        }
    }
}
