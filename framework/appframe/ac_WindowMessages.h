#pragma once

#include <QEvent>

#include <cstdint>

class QWidget;

// The system's window messages between forms, as Qt events carrying the same numbers.
inline constexpr QEvent::Type WM_DBCACHE_REFRESH = static_cast<QEvent::Type>(1830);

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
