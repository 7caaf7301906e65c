/*
 * Holds one pattern in two forms: a validator that filters the typing and an anchored expression
 * that judges the finished text when the focus leaves.
 */
#include "adm_u_maskededit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

TAdmMaskedEdit::TAdmMaskedEdit(QWidget* parent) : QLineEdit(parent) {}

void TAdmMaskedEdit::SetMask(const QString& pattern)
{
    // Anchoring makes partial hits fail: with five \d, both 1234 and 123456 are refused.
    m_mask.setPattern(QRegularExpression::anchoredPattern(pattern));
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

bool TAdmMaskedEdit::IsValid() const
{
    // An unset or malformed pattern lets any text pass.
    return text().isEmpty() || !m_mask.isValid() || m_mask.pattern().isEmpty() ||
           m_mask.match(text()).hasMatch();
}

void TAdmMaskedEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus leaves nothing; the box runs once the focus has gone.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !IsValid())
        QMetaObject::invokeMethod(this, &TAdmMaskedEdit::ValidationFailed, Qt::QueuedConnection);
}
