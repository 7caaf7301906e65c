/*
 * Catches only exceptions derived from std::exception; the event that raised one is reported as
 * not handled.
 */
#include "KestrovanApplication.h"

#include "appframe/centre/ac_AppCentre.h"

bool TKestrovanApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (AppCentre)
            AppCentre->AppException(receiver, error);
        return false;
    }
}
