/*
 * Gathers the program's paths and parameters once, in the constructor, and answers questions about
 * its title, version, priority and single running instance. It also works before a
 * QCoreApplication exists, by reading Linux's /proc instead. Title is worked out at each call, so
 * its answer can change once the application object has been created.
 */
#include "ac_Exception.h"
#include "ac_NamedLock.h"
#include "ac_SystemInfo.h"
#include "ac_Utils.h"
#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace {

QString ProgramFile()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QStringList ProgramParams()
{
    if (QCoreApplication::instance())
        return QCoreApplication::arguments().mid(1);
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    QStringList params;
    const QList<QByteArray> items = cmdline.readAll().split('\0');
    for (qsizetype i = 1; i < items.size(); ++i) {
        // Each argument in cmdline ends with a zero byte, so the split leaves one empty item at
        // the end, which is dropped. Earlier empty items are real arguments: a program started
        // with -x and "" splits into name, -x, "" and "", and yields the two parameters.
        if (i + 1 < items.size() || !items[i].isEmpty())
            params << QString::fromLocal8Bit(items[i]);
    }
    return params;
}

// A lower nice value means a higher priority. The values must stay distinct, because GetPriority
// finds the priority by comparing against them.
int NiceValue(TacAppPriority priority)
{
    switch (priority) {
    case pcHigh:
        return -10;
    case pcIdle:
        return 19;
    case pcRealtime:
        return -20;
    case pcNormal:
        break;
    }
    return 0;
}

} // namespace

TacAppInfo::TacAppInfo()
{
    try {
        m_params = ProgramParams();
        const QFileInfo program(ProgramFile());
        m_exeName = program.absoluteFilePath();
        m_exePath = NormalDir(program.absolutePath());
        QDir parent = program.absoluteDir();
        // The root directory has no parent, so a program placed there reports its own directory.
        m_parentPath = parent.cdUp() ? NormalDir(parent.absolutePath()) : m_exePath;
        // Only the last suffix counts, with its dot: "app.tar.gz" gives ".gz", and a name without
        // a suffix gives an empty string, not a lone dot.
        m_exeExt = program.suffix().isEmpty() ? QString() : u'.' + program.suffix();
    } catch (...) {
        // Whatever was read so far stays.
    }
}

TacAppInfo::~TacAppInfo() = default;

// Takes off exactly one leading character and ignores case: "-Debug" and "/debug" match "debug",
// "--debug" does not.
bool FindCmdLineSwitch(const QStringList& params, const QString& name)
{
    for (const QString& param : params) {
        if (param.size() > 1 && (param[0] == u'-' || param[0] == u'/') &&
            param.mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString TacAppInfo::Title() const
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::applicationDisplayName();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationName();
    return QFileInfo(m_exeName).completeBaseName();
}

QString TacAppInfo::FileVersion() const
{
    QStringList parts = QStringLiteral(KIS_VERSION).split(u'.');
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return parts.mid(0, 3).join(u'.');
}

void TacAppInfo::SetPriority(TacAppPriority priority)
{
    if (::setpriority(PRIO_PROCESS, 0, NiceValue(priority)) != 0)
        throw EacException(QStringLiteral("Nelze nastavit prioritu procesu: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

TacAppPriority TacAppInfo::GetPriority() const
{
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells it from a failure.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    if (nice == -1 && errno != 0)
        throw EacException(QStringLiteral("Nelze zjistit prioritu procesu: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
    for (const TacAppPriority priority : {pcHigh, pcIdle, pcRealtime}) {
        if (NiceValue(priority) == nice)
            return priority;
    }
    // A nice value set from outside that matches none of the three, such as 5, is reported as
    // normal.
    return pcNormal;
}

// True means the lock could not be had. A process already holding it gets false without trying
// again. The lock name contains the title, so programs with the same title exclude each other.
bool TacAppInfo::TestOnlyOneInstance()
{
    if (m_instanceLock)
        return false;
    m_instanceLock = AcquireNamedLock(Title() + QStringLiteral(" Mutex For Only One Instance"));
    return m_instanceLock == nullptr;
}
