#pragma once

#include <QEvent>

#include <QString>

#include <cstdint>

class QWidget;

// The system's window messages between forms, as Qt events carrying the same numbers.
inline constexpr QEvent::Type WM_GRID_REFRESH = static_cast<QEvent::Type>(1791);
inline constexpr QEvent::Type WM_EDIT_CLOSED = static_cast<QEvent::Type>(1792);
inline constexpr QEvent::Type WM_EDIT_REFRESH = static_cast<QEvent::Type>(1793);
inline constexpr QEvent::Type WM_EDIT_REFRESH_DETAILS = static_cast<QEvent::Type>(1794);
inline constexpr QEvent::Type WM_DBCACHE_REFRESH = static_cast<QEvent::Type>(1830);
inline constexpr QEvent::Type WM_STATES_THREAD_DONE = static_cast<QEvent::Type>(1836);

class TacWindowMessage : public QEvent
{
public:
    TacWindowMessage(QEvent::Type type, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(type), WParam(wParam), LParam(lParam)
    {}
    const std::intptr_t WParam;
    const std::intptr_t LParam;
};

// Sends the message synchronously to every open form of the system (every widget whose class
// derives from TacForm), one after the other.
void SendMessageToAllForms(QEvent::Type type, std::intptr_t wParam, std::intptr_t lParam);

// Sends the message synchronously to every open form whose class name (its meta-object class
// name) equals className.
void SendMessageToFormsOfClass(const QString& className, QEvent::Type type, std::intptr_t wParam,
                               std::intptr_t lParam);

// Posts the message to every open form of that class; it is handled after the current event.
void PostMessageToFormsOfClass(const QString& className, QEvent::Type type, std::intptr_t wParam,
                               std::intptr_t lParam);

// The handle a form passes as wParam to name itself, and the way back from it.
std::intptr_t WindowHandle(const QWidget* form);
