#pragma once

#include <QObject>

class QMdiArea;

// The window in front of the MDI area holds the keyboard: when it comes to the front, or the main
// window becomes active again (after a message box, say), and no control of it has the keys, the
// control that had them last, else its first control, takes them. Without this the keys would go
// nowhere until the user clicks.
class TFrontWindowKeys : public QObject
{
    Q_OBJECT
public:
    explicit TFrontWindowKeys(QMdiArea& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GiveKeysToFront();

    QMdiArea& m_area;
};
