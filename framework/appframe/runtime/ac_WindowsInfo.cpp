/*
 * Gathers facts about the computer, the user, folders, screens and memory and keeps them as
 * ready-made text. The constructor calls Refresh, which fills the members one after another from
 * the helpers above it and ends with the memory figures from /proc/meminfo. Helpers mostly answer
 * a failed query with a substitute or an empty result. In a GUI application the object also
 * listens for the end of the session and lets its OnEndSession handler object; the destructor ends
 * that connection.
 */
#include "ac_SystemInfo.h"
#include "ac_Utils.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>
#include <QSysInfo>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

QString CurrentUserName()
{
    // The effective user is the account the process acts as. The entry lies in static storage that
    // a later call may overwrite, so the name is copied at once.
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString LastIPv4Address(const QString& hostName)
{
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid; the socket type
    // keeps each address from being listed once per type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (hostName.isEmpty() || ::getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &found) != 0)
        return QStringLiteral("<Unknown>");
    QString last;
    for (const addrinfo* item = found; item; item = item->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(item->ai_addr);
        // Each address overwrites the one before, so a host with several gets the last one listed.
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            last = QString::fromLatin1(text);
    }
    ::freeaddrinfo(found);
    return last.isEmpty() ? QStringLiteral("<Unknown>") : last;
}

QString OperatingSystemText()
{
    utsname names{};
    if (::uname(&names) != 0)
        return QSysInfo::prettyProductName();
    int numbers[3] = {0, 0, 0};
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"))
            .match(QString::fromLatin1(names.release));
    // A release such as "6.8.0-45-generic" gives 6, 8 and 0. A part that is missing is captured as
    // empty text and becomes 0.
    for (int i = 0; i < 3; ++i)
        numbers[i] = match.captured(i + 1).toInt();
    return QStringLiteral("%1 v%2.%3.%4 %5")
        .arg(QString::fromLatin1(names.sysname))
        .arg(numbers[0])
        .arg(numbers[1])
        .arg(numbers[2])
        .arg(QSysInfo::prettyProductName());
}

QStringList EnvironmentLines()
{
    QStringList lines = QProcessEnvironment::systemEnvironment().toStringList();
    // The equals sign belongs to the prefix, so a variable whose name merely begins the same way
    // is not masked.
    const QString secret = QString::fromLatin1(SystemPasswordVariable) + u'=';
    for (QString& line : lines) {
        if (line.startsWith(secret))
            line = secret + QStringLiteral("********");
    }
    return lines;
}

QStringList ScreenModes()
{
    QStringList modes;
    // Screens exist only under a QGuiApplication; a console program gets an empty list.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return modes;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Qt reports sizes in device-independent pixels: 1280 x 720 at a ratio of 1.5 is listed as
        // 1920 x 1080. Equal screens appear once.
        const QSize size = screen->size() * screen->devicePixelRatio();
        const QString mode =
            QStringLiteral("%1 x %2 (%3 bits)").arg(size.width()).arg(size.height()).arg(screen->depth());
        if (!modes.contains(mode))
            modes << mode;
    }
    return modes;
}

QString FirstLocation(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QMap<QString, QString> StandardFolders()
{
    QMap<QString, QString> folders;
    folders.insert(QStringLiteral("Desktop"), FirstLocation(QStandardPaths::DesktopLocation));
    folders.insert(QStringLiteral("Personal"), FirstLocation(QStandardPaths::DocumentsLocation));
    folders.insert(QStringLiteral("My Pictures"), FirstLocation(QStandardPaths::PicturesLocation));
    folders.insert(QStringLiteral("Fonts"), FirstLocation(QStandardPaths::FontsLocation));
    folders.insert(QStringLiteral("AppData"), FirstLocation(QStandardPaths::GenericConfigLocation));
    folders.insert(QStringLiteral("Local AppData"), FirstLocation(QStandardPaths::GenericDataLocation));
    folders.insert(QStringLiteral("Cache"), FirstLocation(QStandardPaths::GenericCacheLocation));
    folders.insert(QStringLiteral("Programs"), FirstLocation(QStandardPaths::ApplicationsLocation));
    const QStringList shared = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The user's own folder comes first and the shared ones after it. A single entry is therefore
    // the user's, and the value stays empty.
    folders.insert(QStringLiteral("Common AppData"), shared.size() > 1 ? shared.last() : QString());
    return folders;
}

// /proc/meminfo in kilobytes.
QMap<QString, qint64> MemoryFigures()
{
    QMap<QString, qint64> figures;
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return figures;
    // Files in /proc report a size of 0, so the whole content is read at once instead of relying
    // on the size.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // "MemTotal:   16314148 kB" is squeezed to two words, of which the first is the number.
        // Text that is no number becomes 0.
        const QList<QByteArray> value = line.mid(colon + 1).simplified().split(' ');
        figures.insert(QString::fromLatin1(line.left(colon)), value.value(0).toLongLong());
    }
    return figures;
}

QString Kilobytes(qint64 value)
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).toString(value) + QStringLiteral(" Ko");
}

} // namespace

TacWindowsInfo::TacWindowsInfo()
{
    Refresh();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The lambda holds this object's address, so the connection must not outlive it. The
        // handler is looked up when the signal arrives and may be set after construction.
        m_sessionConnection =
            QObject::connect(app, &QGuiApplication::commitDataRequest, app, [this](QSessionManager& manager) {
                bool allowExit = true;
                if (OnEndSession)
                    OnEndSession(*this, allowExit);
                // Cancelling needs the session manager's leave to interact; without it the
                // handler's refusal has no effect.
                if (!allowExit && manager.allowsInteraction())
                    manager.cancel();
            });
    }
}

TacWindowsInfo::~TacWindowsInfo()
{
    QObject::disconnect(m_sessionConnection);
}

void TacWindowsInfo::Refresh()
{
    try {
        m_computerName = QSysInfo::machineHostName();
        m_userName = CurrentUserName();
        // Uses the computer name read two steps earlier, so that order matters.
        m_ipAddress = LastIPv4Address(m_computerName);
        m_versionText = OperatingSystemText();
        m_environment = EnvironmentLines();
        m_displayModes = ScreenModes();
        m_tempDir = GetTempDir();
        m_homeDir = NormalDir(QDir::homePath());
        m_folders = StandardFolders();
        RefreshMemoryStatus();
    } catch (...) {
        // Whatever was read so far stays.
    }
}

void TacWindowsInfo::RefreshMemoryStatus()
{
    const QMap<QString, qint64> figures = MemoryFigures();
    // A figure missing from the map reads as 0, so an unreadable /proc/meminfo shows zeros.
    const qint64 total = figures.value(QStringLiteral("MemTotal"));
    const qint64 available = figures.value(QStringLiteral("MemAvailable"));
    const qint64 commitLimit = figures.value(QStringLiteral("CommitLimit"));
    const qint64 committed = figures.value(QStringLiteral("Committed_AS"));
    // Multiplying before the integer division keeps the percentage: total 16000 and available 4000
    // give 75. A total of 0 would divide by zero and is shown as 0.
    m_memoryLoad = QStringLiteral("%1 %").arg(total > 0 ? (total - available) * 100 / total : 0);
    m_totalPhys = Kilobytes(total);
    m_availPhys = Kilobytes(available);
    m_totalPageFile = Kilobytes(figures.value(QStringLiteral("SwapTotal")));
    m_availPageFile = Kilobytes(figures.value(QStringLiteral("SwapFree")));
    m_totalVirtual = Kilobytes(commitLimit);
    // Linux may commit more memory than the limit, so the difference is held at 0: limit 10000 and
    // committed 12000 give 0, not -2000.
    m_availVirtual = Kilobytes(qMax<qint64>(0, commitLimit - committed));
}
