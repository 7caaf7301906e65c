#pragma once

#include <QString>

#include <exception>
#include <functional>

class QObject;

// How the database routines show what went wrong: an error box with a translated text, or the
// exception dialog for an error they do not translate themselves. A replacement display (tests,
// the service without windows) receives the text that would be shown.
void acShowDatabaseErrorBox(const QString& text);
void acShowDatabaseException(const std::exception& error, const QString& text, QObject* sender = nullptr);
// An error box with its own caption, for the components that report failures of devices.
void acShowErrorBox(const QString& caption, const QString& text);

using TacErrorDisplay = std::function<void(const QString& text)>;
// Replaces the windows for both kinds; an empty display restores them.
void SetErrorDisplay(TacErrorDisplay display);
