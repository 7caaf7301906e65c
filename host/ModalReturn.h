#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Gives the keyboard back to the window a modal window (a message box, a dialog) stood over once
// it closes. A window manager activates that window itself; a desktop without one activates
// none, and what the user types would go nowhere.
class TModalReturn : public QObject
{
    Q_OBJECT
public:
    explicit TModalReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Return
    {
        QPointer<QWidget> Modal;
        QPointer<QWidget> Back;
    };

    QList<Return> m_returns;
};
