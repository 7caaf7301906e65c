#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

// The time clock's own words for the database errors it recognises (lock conflict, foreign and
// unique keys, refused login, the database's own exceptions, unknown objects, a lost network);
// none for any other error. `message` gives the text of a key of messages.xml.
std::optional<QString> TimeClockErrorText(const std::exception& error, const QString& text,
                                          const std::function<QString(const QString& key)>& message);
