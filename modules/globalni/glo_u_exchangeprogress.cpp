/*
 * Shows a run's progress as a parent action and a counting child, and passes the user's wish to
 * stop back through the result of Step. The constructor adds both actions, and the destructor
 * removes the parent if it still exists.
 */
#include "glo_u_exchangeprogress.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/ui/ac_ProgressManager.h"

#include <QCoreApplication>

TGloExchangeProgress::TGloExchangeProgress(const QString& caption, const QString& name, const QString& text,
                                           int steps)
    : m_text(text)
{
    TacProgressManager* manager = AppCentre ? AppCentre->ProgressManager() : nullptr;
    if (!manager)
        return;
    m_root = manager->AddAction(nullptr);
    m_root->SetCaption(caption);
    m_root->SetProgressName(caption);
    m_root->SetProgressMode(TacProgressMode());
    m_root->SetCancellable(true);
    m_steps = manager->AddAction(m_root);
    m_steps->SetCaption(name);
    m_steps->SetProgressName(name);
    m_steps->SetProgressText(text);
    m_steps->SetProgressMode(pmText | pmProgress);
    m_steps->SetMin(0);
    m_steps->SetMax(steps);
    m_root->Show();
    m_steps->Show();
    QCoreApplication::processEvents();
}

TGloExchangeProgress::~TGloExchangeProgress()
{
    // The guarded pointer turns null if the action was destroyed earlier, so it is tested before
    // the manager is asked to remove it.
    if (m_root && m_root->Manager())
        m_root->Manager()->RemoveAction(m_root);
}

bool TGloExchangeProgress::Step(int step)
{
    if (m_steps) {
        m_steps->SetProgressText(m_text + QString::number(step));
        m_steps->SetPosition(step);
    }
    // Pending events are handled before the flag is read, so a click on cancel counts in this very
    // step.
    QCoreApplication::processEvents();
    return !m_root || !m_root->Cancelled();
}

void TGloExchangeProgress::Complete()
{
    QCoreApplication::processEvents();
    if (m_steps)
        m_steps->SetCompleted(true);
    if (m_root)
        m_root->SetCompleted(true);
}

void TGloExchangeProgress::Fail()
{
    if (m_steps)
        m_steps->SetError(true);
}
