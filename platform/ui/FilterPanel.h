#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace kis::ui {

// The strip under the grid that shows the filter as text, with a check box that switches it
// off and on, a button that clears it and one that opens the filter builder.
class FilterPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FilterPanel(QWidget* parent = nullptr);

    // An empty text shows "<Filtr je prázdný>".
    void SetFilter(const QString& text, bool active);
    QString Text() const;
    bool Active() const;
    QCheckBox* ActiveBox() const { return m_active; }

signals:
    void ActiveToggled(bool active);
    void ClearRequested();
    void CustomizeRequested();

private:
    QToolButton* m_clear;
    QCheckBox* m_active;
    QLabel* m_text;
    QToolButton* m_customize;
};

} // namespace kis::ui
