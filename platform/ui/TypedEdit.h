#pragma once

#include <QLineEdit>
#include <QVariant>

#include <functional>
#include <optional>

namespace kis::ui {

// A control whose typed text is read when the user leaves it (Tab, Enter, a click elsewhere) or when
// the window saves with the focus still in it. A text that does not read is refused: the control
// shows its last value again and tells why through Refused, so that the window can name the field.
class CommittingControl
{
public:
    virtual ~CommittingControl() = default;
    // Reads what is typed; false (and Refused told) when it does not read.
    virtual bool Commit() = 0;
};

// Tells a refusal at once, or (when the focus is on its way elsewhere) once it has arrived, so
// that the message does not come between the control and the one the user moves to.
void TellRefusal(QObject* control, bool later, std::function<void()> tell);

// A value typed as a line of text: a time, a number of hours. An empty text is no value.
class TypedEdit : public QLineEdit, public CommittingControl
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit TypedEdit(QWidget* parent = nullptr);

    // A null QVariant for no value.
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    bool Commit() override;

signals:
    // The user's typing changed the value (also to none).
    void valueChanged(const QVariant& value);
    void Refused(const QString& reason);

protected:
    // The value of a typed text: a null QVariant for an empty one, none for one that does not read.
    virtual std::optional<QVariant> Read(const QString& text) const = 0;
    virtual QString Show(const QVariant& value) const = 0;
    // Why the text does not read.
    virtual QString Reason(const QString& text) const = 0;
    // The value as the control keeps it (a number of a kind, a time).
    virtual QVariant Normal(const QVariant& value) const { return value; }
    // Shows the value again (after a property that changes its text).
    void ShowValue();

    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Reads the text; a refusal is told at once or, when the focus is on its way elsewhere, once
    // it has arrived.
    bool Take(bool tellLater);

    QVariant m_value;
};

} // namespace kis::ui
