#pragma once

#include <QWidget>

class QAction;
class QToolButton;

namespace kis::ui {

// The buttons of actions as a tool bar shows them, in as many rows as its width needs: a bar in a
// narrow side panel shows every button instead of hiding the last ones behind an overflow button.
// Tab reaches the buttons, as it reaches the other controls of the panel.
class FlowToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit FlowToolBar(QWidget* parent = nullptr);

    QToolButton* AddAction(QAction* action);
    void AddSeparator();
    // The button of the action; null for an action the bar does not show.
    QToolButton* ButtonOf(const QAction* action) const;
};

} // namespace kis::ui
