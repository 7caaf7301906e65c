/*
 * Carries a pseudo-modal form from its modal result back to its caller. TestModalState asks the
 * form to close and then reads m_modalResult, where a non-zero value counts as closed. Finish runs
 * once, whichever way the watch ends.
 */
#include "ac_CloseModalWatch.h"

#include "ac_Dialogs.h"
#include "appframe/centre/ac_CentreLink.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

// A refused close with the result still set is tried again after this pause.
constexpr int RetryIntervalMs = 50;

// Inside an MDI area the form's window is the sub-window around it, so that one is shown and
// activated.
void ShowAgain(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->show();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

} // namespace

TCloseModalWatch::TCloseModalWatch(TacForm* form, QWidget* callForm) : m_form(form), m_callForm(callForm)
{
    // Queued, so the test runs from the event loop and not inside the code that changes the
    // result.
    connect(form, &TacForm::ModalResultChanged, this, &TCloseModalWatch::TestModalState,
            Qt::QueuedConnection);
    connect(form, &QObject::destroyed, this, &TCloseModalWatch::Finish, Qt::QueuedConnection);
    if (callForm) {
        // Also without a centre to tell it, the form learns that its caller is gone.
        connect(callForm, &QObject::destroyed, this, [this] {
            ForgetCallForm();
            if (m_form)
                m_form->OnCloseModal = nullptr;
        });
    }
}

void TCloseModalWatch::TakeResult(TCloseModalEvent listener, int modalResult, const TVarList& parameters,
                                  const TVarList& internalParameters)
{
    m_listener = std::move(listener);
    m_modalResult = modalResult;
    m_parameters.Assign(&parameters);
    m_internalParameters.Assign(&internalParameters);
}

void TCloseModalWatch::TestModalState()
{
    // A queued test or a pending retry can still arrive between Finish and the deferred deletion.
    if (m_finished)
        return;
    if (!m_form) {
        Finish();
        return;
    }
    if (m_form->ModalResult() == 0)
        return;
    try {
        m_form->CloseModal();
        if (m_modalResult != 0) {
            if (m_listener)
                m_listener(m_modalResult, m_parameters, m_internalParameters);
            Finish();
        } else if (m_form && m_form->ModalResult() != 0) {
            // m_form turns null if the form was destroyed meanwhile. A result put back to 0 needs
            // no retry, as the next change signals again.
            QTimer::singleShot(RetryIntervalMs, this, &TCloseModalWatch::TestModalState);
        }
    } catch (const std::exception& e) {
        acExceptionDlg(&e, CentreMessage(QStringLiteral("messages.errors.cannot_close_modal_form")), this,
                       true, true);
        Finish();
    }
}

void TCloseModalWatch::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_listener = nullptr;
    m_parameters.Clear();
    m_internalParameters.Clear();
    if (m_callForm) {
        auto* callForm = qobject_cast<TacForm*>(m_callForm.data());
        // The earlier value is put back afterwards, so a guard that was already set stays set.
        const bool guard = callForm && callForm->m_zOrderGuard;
        if (callForm)
            callForm->m_zOrderGuard = true;
        ShowAgain(m_callForm);
        if (callForm)
            callForm->m_zOrderGuard = guard;
    }
    deleteLater();
}
