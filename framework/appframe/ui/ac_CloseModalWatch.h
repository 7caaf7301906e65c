#pragma once

#include "ac_Form.h"

#include <QObject>
#include <QPointer>

// Watches a form shown pseudo-modally: each time its modal result turns non-zero it tries to close
// the form and, once the form has closed, hands the result and copies of both parameter lists to
// the listener, shows the calling form again and deletes itself. It also ends, without a
// listener call, when the form is destroyed directly.
class TCloseModalWatch : public QObject
{
    Q_OBJECT

public:
    TCloseModalWatch(TacForm* form, QWidget* callForm);

    QWidget* CallForm() const { return m_callForm; }
    // The calling form is closing: it is not shown again and gets no result.
    void ForgetCallForm() { m_callForm = nullptr; }

    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int value) { m_modalResult = value; }
    // Taken over from the form as it closes.
    void TakeResult(TCloseModalEvent listener, int modalResult, const TVarList& parameters,
                    const TVarList& internalParameters);

private:
    void TestModalState();
    void Finish();

    QPointer<TacForm> m_form;
    QPointer<QWidget> m_callForm;
    int m_modalResult = 0;
    TCloseModalEvent m_listener;
    TVarList m_parameters;
    TVarList m_internalParameters;
    bool m_finished = false;
};
