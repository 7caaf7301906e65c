#pragma once

#include <functional>

class QObject;

// A listener that only learns who fired the event.
using TNotifyEvent = std::function<void(QObject* sender)>;
