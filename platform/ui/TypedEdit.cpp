/*
 * Turns typed text into a stored value and back through the hooks a subclass supplies. Leaving the
 * field, Enter and Commit all go through Take, which reads the text, normalizes the value and
 * rewrites the text. Values set by the program come in through setValue, which emits no
 * valueChanged.
 */
#include "TypedEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace kis::ui {

void TellRefusal(QObject* control, bool later, std::function<void()> tell)
{
    // The control is the call's context, so a queued refusal is dropped if the control is
    // destroyed first.
    if (later)
        QMetaObject::invokeMethod(control, std::move(tell), Qt::QueuedConnection);
    else
        tell();
}

TypedEdit::TypedEdit(QWidget* parent) : QLineEdit(parent) {}

void TypedEdit::setValue(const QVariant& value)
{
    m_value = value.isValid() && !value.isNull() ? Normal(value) : QVariant();
    // A value being typed keeps its text while it says the same.
    const std::optional<QVariant> typed = hasFocus() ? Read(text()) : std::nullopt;
    if (!typed || (typed->isNull() ? QVariant() : Normal(*typed)) != m_value)
        ShowValue();
}

void TypedEdit::ShowValue()
{
    const QString shown = m_value.isNull() ? QString() : Show(m_value);
    if (text() != shown)
        setText(shown);
}

bool TypedEdit::Commit()
{
    return Take(false);
}

bool TypedEdit::Take(bool tellLater)
{
    const QString typed = text();
    const std::optional<QVariant> read = Read(typed);
    if (!read) {
        const QString reason = Reason(typed);
        ShowValue();
        TellRefusal(this, tellLater, [this, reason] { emit Refused(reason); });
        return false;
    }
    const QVariant value = read->isNull() ? QVariant() : Normal(*read);
    const bool changed = value != m_value;
    // Stored and shown before the signal, so a slot that asks for value() or text() gets the new
    // state.
    m_value = value;
    ShowValue();
    if (changed)
        emit valueChanged(m_value);
    return true;
}

void TypedEdit::focusOutEvent(QFocusEvent* event)
{
    // Another window coming to the front is no leaving: the user comes back to his text.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason &&
        !isReadOnly())
        Take(true);
    QLineEdit::focusOutEvent(event);
}

void TypedEdit::keyPressEvent(QKeyEvent* event)
{
    // A refused text ends the key here, so it does not go on to press a dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isReadOnly() && !Take(false)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace kis::ui
