#pragma once

#include <QIcon>
#include <QString>

enum TSoundType
{
    stProgramError,
    stProgramClose,
    stCriticalBatteryAlarm,
    stEmptyRecycleBin,
    stMailBeep,
    stMaximize,
    stMenuCommand,
    stMenuPopup,
    stMinimize,
    stNavigating,
    stProgramStart,
    stRestoreDown,
    stRestoreUp,
    stSystemAsterisk,
    stSystemExclamation,
    stSystemExit,
    stSystemHand,
    stSystemQuestion,
    stSystemStart
};

// The icon of a file's type from the desktop's icon theme; the file need not exist. An
// existing icon file is its own icon.
QIcon GetAssociatedIcon(const QString& fileName);

// True when the system has a sound output device.
bool SoundCardExists();
// The system's name of the sound event ("Open" for stProgramStart).
QString SoundEventName(TSoundType sound);
// Plays the desktop's sound for the event without waiting; quietly nothing where the desktop
// has no sound player or no sound for it.
void PlaySystemSound(TSoundType sound);
