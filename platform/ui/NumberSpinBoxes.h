#pragma once

#include "TypedEdit.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace kis::ui {

// Spin boxes that keep what the user types until he leaves them, whatever the machine's locale:
// a decimal comma or point, blanks grouping thousands. A text that is no number of the box (a
// decimal in a whole number like "1077,5", a number out of range, letters) is refused when he
// leaves or the window saves: the box shows its last value again and tells why through Refused.
// An empty text is no value where the box shows one (its special value text).
class IntegerSpinBox : public QSpinBox, public CommittingControl
{
    Q_OBJECT
public:
    explicit IntegerSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& position) const override;
    int valueFromText(const QString& text) const override;
    bool Commit() override;

signals:
    void Refused(const QString& reason);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Take(bool tellLater);
    // The typed whole number without the box's prefix and suffix; none when it is none.
    std::optional<int> Typed(const QString& text) const;
};

class DecimalSpinBox : public QDoubleSpinBox, public CommittingControl
{
    Q_OBJECT
    // What Page Up and Page Down add and take away; 0: ten single steps, as any spin box.
    Q_PROPERTY(double largeStep READ LargeStep WRITE SetLargeStep)
public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    double LargeStep() const { return m_largeStep; }
    void SetLargeStep(double step) { m_largeStep = step; }

    QValidator::State validate(QString& input, int& position) const override;
    double valueFromText(const QString& text) const override;
    bool Commit() override;

signals:
    void Refused(const QString& reason);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Take(bool tellLater);
    // The typed number without the box's prefix and suffix; none when it does not read.
    std::optional<double> Typed(const QString& text) const;

    double m_largeStep = 0;
};

} // namespace kis::ui
