#pragma once

#include <QObject>

#include <functional>

class QAction;

// The application's action-execute hook: every action that is triggered anywhere in the
// application, from a menu, a tool bar or a shortcut of any window, is handed to the callback.
// An action is followed from the moment it is added to a widget.
class TacActionHook : public QObject
{
    Q_OBJECT
public:
    using TOnActionExecute = std::function<void(const QAction* action)>;

    explicit TacActionHook(TOnActionExecute onActionExecute, QObject* parent = nullptr);
    ~TacActionHook() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActionTriggered();

    TOnActionExecute m_onActionExecute;
};
