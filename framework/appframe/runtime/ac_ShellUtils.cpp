/*
 * Finds file icons through a chain of fallbacks and serves sound events from one constant table.
 * The event's enum value is the table index; the row gives the name to report and the theme sound
 * to play. Playback is handed to an external program, and only when an output device and that
 * program are found.
 */
#include "ac_ShellUtils.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

struct SoundEvent
{
    const char* name;           // the system's event name
    const char* desktopSoundId; // the freedesktop sound theme's name, nullptr when none fits
};

// Rows follow the order of TSoundType, since EventOf indexes by position: stProgramStart is 10 and
// gets "Open". Insert or move a row and its enumerator together.
const SoundEvent SoundEvents[] = {
    {"AppGPFault", "dialog-error"},
    {"Close", nullptr},
    {"CriticalBatteryAlarm", "battery-caution"},
    {"EmptyRecycleBin", "trash-empty"},
    {"MailBeep", "message-new-email"},
    {"Maximize", nullptr},
    {"MenuCommand", nullptr},
    {"MenuPopup", nullptr},
    {"Minimize", nullptr},
    {"Navigating", nullptr},
    {"Open", nullptr},
    {"RestoreDown", nullptr},
    {"RestoreUp", nullptr},
    {"SystemAsterisk", "dialog-information"},
    {"SystemExclamation", "dialog-warning"},
    {"SystemExit", "service-logout"},
    {"SystemHand", "dialog-error"},
    {"SystemQuestion", "dialog-question"},
    {"SystemStart", "service-login"},
};

const SoundEvent& EventOf(TSoundType sound)
{
    return SoundEvents[static_cast<int>(sound)];
}

} // namespace

QIcon GetAssociatedIcon(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (file.isFile() && file.suffix().compare(QStringLiteral("ico"), Qt::CaseInsensitive) == 0) {
        const QIcon own(file.absoluteFilePath());
        if (!own.isNull())
            return own;
    }
    const QMimeDatabase mimes;
    // An existing file may be typed by its content; for a missing one only the extension can
    // count.
    const QMimeType mime = file.exists() ? mimes.mimeTypeForFile(file)
                                         : mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull()) {
        const QFileIconProvider provider;
        icon = file.exists() ? provider.icon(file) : provider.icon(QFileIconProvider::File);
    }
    return icon;
}

bool SoundCardExists()
{
    // Playback nodes end in "p", as in pcmC0D0p, capture nodes in "c". Device nodes are listed
    // only with QDir::System; a missing folder gives an empty list, hence False.
    return !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*D*p")}, QDir::System).isEmpty();
}

QString SoundEventName(TSoundType sound)
{
    return QString::fromLatin1(EventOf(sound).name);
}

void PlaySystemSound(TSoundType sound)
{
    const char* soundId = EventOf(sound).desktopSoundId;
    if (!soundId || !SoundCardExists())
        return;
    const QString player = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    if (player.isEmpty())
        return;
    QProcess::startDetached(player, {QStringLiteral("-i"), QString::fromLatin1(soundId)});
}
