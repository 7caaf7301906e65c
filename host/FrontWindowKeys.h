#pragma once

#include <QObject>

class QMdiArea;

// The window that comes to the front of the MDI area holds the keyboard: when no control of it
// has the keys (a window that sets none itself, a dialog-like window of buttons), the control that
// had them last, else its first control, takes them. Without this the keys would go nowhere until
// the user clicks.
class TFrontWindowKeys : public QObject
{
    Q_OBJECT
public:
    explicit TFrontWindowKeys(QMdiArea& area);

private:
    void GiveKeysToFront();

    QMdiArea& m_area;
};
