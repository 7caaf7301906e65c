/*
 * Gathers log text in memory and appends it to a file. Writeln() shapes a line; WriteString()
 * filters it by the current group, mirrors it to the editor and callback, and buffers it;
 * SaveLog() moves the buffer to the file on a timer tick, at once in Always mode, or at
 * destruction. m_fileMutex guards the file and its name, m_bufferMutex the waiting bytes, and
 * where both are held the file mutex comes first. Switching the logger on moves an oversized log
 * into a zip archive.
 */
#include "ac_Logger.h"

#include "ac_SystemInfo.h"
#include "ac_Utils.h"
#include "zip/Zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextEdit>
#include <QThread>

namespace {

std::atomic<TacLogger*> defaultLogger{nullptr};
// One value for the whole process: a group set in one thread also applies to lines written by the
// others.
std::atomic<TacLoggerGroup> currentGroup{TacLoggerGroup::Programmer};

const QString LineBreak = QStringLiteral("\r\n");
// The deployment's Czech short date and long time formats, fixed so that archive names never
// depend on the machine's locale (a "/" would make them invalid).
const QString DateFormat = QStringLiteral("d.M.yyyy");
const QString TimeFormat = QStringLiteral("H:mm:ss");

// However long the program runs and however often its log is rotated, the archives take no more
// than this many (the newest).
constexpr int MaxLogBackups = 20;

// QDir::Time sorts the newest first, so with 23 archives those at index 20 to 22 are removed.
void PruneLogBackups(const QString& folder)
{
    const QFileInfoList archives =
        QDir(folder).entryInfoList({QStringLiteral("AppLog_*.zip")}, QDir::Files, QDir::Time);
    for (qsizetype i = MaxLogBackups; i < archives.size(); ++i)
        QFile::remove(archives[i].absoluteFilePath());
}

// Breaks are dropped without a space in their place: "a", CR LF, "b" becomes "ab".
QString OneLine(QString text)
{
    text.remove(LineBreak);
    // Texts made on this platform break lines with a bare LF; they too must stay on one line.
    text.remove(u'\n');
    text.remove(u'\r');
    return text;
}

QColor GroupColor(TacLoggerGroup group)
{
    switch (group) {
    case TacLoggerGroup::User:
        return Qt::black;
    case TacLoggerGroup::Framework:
        return Qt::darkGreen;
    case TacLoggerGroup::Programmer:
        return QColor(0x80, 0, 0); // maroon
    case TacLoggerGroup::DBCommands:
        return Qt::blue;
    }
    return Qt::black;
}

// An unnamed component shows its class in brackets, such as "(QTimer)".
QString ComponentPart(const QObject* component)
{
    const QString name = component->objectName();
    return name.isEmpty() ? QStringLiteral("(%1)").arg(QLatin1String(component->metaObject()->className()))
                          : name;
}

} // namespace

TacLogger::TacLogger(QObject* owner) : QObject(owner), m_timer(this)
{
    m_timer.setInterval(SaveIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TacLogger::OnTimeOut);
    SetLoggingInterval(TacLoggerInterval::Normal);
}

TacLogger::~TacLogger()
{
    // From m_destroying on, WriteString() takes no more text and UpdateTimer() cannot start the
    // timer again. The exchange clears the default logger only if it is this one; it needs a local
    // copy of the pointer because a failed exchange overwrites it.
    m_timer.stop();
    m_destroying = true;
    TacLogger* self = this;
    defaultLogger.compare_exchange_strong(self, nullptr);
    // A logger switched off writes nothing more; its owner saves what it wants kept before.
    SaveLog();
}

QString TacLogger::FileName() const
{
    QMutexLocker lock(&m_fileMutex);
    return m_fileName;
}

void TacLogger::SetFileName(const QString& fileName)
{
    QMutexLocker lock(&m_fileMutex);
    m_fileName = fileName;
}

QTextEdit* TacLogger::RichEdit() const
{
    return m_richEdit;
}

void TacLogger::SetRichEdit(QTextEdit* richEdit)
{
    // WriteString() may run in any thread and asks only the flag; the pointer itself is used in
    // Mirror(), in the logger's thread.
    m_richEdit = richEdit;
    m_hasRichEdit = richEdit != nullptr;
}

void TacLogger::SetEnabled(bool value)
{
    // The exchange tests and sets in one step, so of two threads setting the same value only one
    // goes on.
    if (m_enabled.exchange(value) == value)
        return;
    if (value)
        CheckLogSize();
    UpdateTimer();
}

void TacLogger::SetLoggingInterval(TacLoggerInterval value)
{
    if (m_interval.exchange(value) == value)
        return;
    UpdateTimer();
}

void TacLogger::UpdateTimer()
{
    // A QTimer may be started and stopped only in its own thread. The queued call reads the state
    // anew when it runs, so late calls still settle on the newest setting.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &TacLogger::UpdateTimer, Qt::QueuedConnection);
        return;
    }
    if (m_enabled && m_interval == TacLoggerInterval::Normal && !m_destroying)
        m_timer.start();
    else
        m_timer.stop();
}

void TacLogger::OnTimeOut()
{
    // Stopped while saving, so the next interval counts from the end of the save.
    m_timer.stop();
    SaveLog();
    UpdateTimer();
}

void TacLogger::Writeln(const QString& text, TacLoggerFlags flags)
{
    if (!m_enabled)
        return;
    QString line = OneLine(text);
    if (flags.testFlag(lfTimeStamp)) {
        const QDateTime now = QDateTime::currentDateTime();
        line = now.date().toString(DateFormat) + QStringLiteral("  ") + now.time().toString(TimeFormat) +
               QStringLiteral("   ") + line;
    }
    // The dashes match the whole line, time stamp included: "Start" is followed by five of them.
    QString output = line + LineBreak;
    // The dash line goes with its line in one piece, so no other thread's line comes between.
    if (flags.testFlag(lfUnderLine))
        output += QString(line.size(), u'-') + LineBreak;
    WriteString(output);
}

bool TacLogger::GroupPasses(TacLoggerGroup group) const
{
    switch (group) {
    case TacLoggerGroup::User:
        return m_options.UserLogs();
    case TacLoggerGroup::Framework:
        return m_options.FrameworkLogs();
    case TacLoggerGroup::Programmer:
        return m_options.ProgrammerLogs();
    case TacLoggerGroup::DBCommands:
        return true; // the database components test DBLogs themselves
    }
    return false;
}

void TacLogger::WriteString(const QString& text)
{
    if (m_destroying)
        return;
    // Read once, so that the filter and the colour agree even if another thread changes the group
    // meanwhile.
    const TacLoggerGroup group = GetLoggerGroup();
    if (!GroupPasses(group))
        return;
    try {
        // The lambda holds copies of group and text, as it may run after this call has returned.
        // Qt drops it if the logger is destroyed first.
        if (m_hasRichEdit || OnChangeText) {
            if (QThread::currentThread() == thread())
                Mirror(group, text);
            else
                QMetaObject::invokeMethod(
                    this, [this, group, text] { Mirror(group, text); }, Qt::QueuedConnection);
        }
        {
            // The lock must end with this block: SaveLog() takes the file mutex and then this one,
            // so holding it on would reverse the order and let two threads block each other.
            QMutexLocker lock(&m_bufferMutex);
            m_buffer += text.toUtf8();
        }
        if (m_interval == TacLoggerInterval::Always)
            SaveLog();
    } catch (...) {
    }
}

void TacLogger::Mirror(TacLoggerGroup group, const QString& text)
{
    try {
        if (QTextEdit* edit = m_richEdit) {
            // Text ending in CR LF leaves an empty last piece, taken off here because append()
            // starts a new paragraph itself; otherwise each line would be followed by a blank one.
            // Text without a final break survives as the rest.
            QStringList lines = text.split(LineBreak);
            const QString rest = lines.takeLast();
            for (const QString& line : std::as_const(lines)) {
                edit->setTextColor(GroupColor(group));
                edit->append(line);
            }
            if (!rest.isEmpty())
                edit->append(rest);
            edit->ensureCursorVisible();
        }
        if (OnChangeText)
            OnChangeText(this, text);
    } catch (...) {
    }
}

void TacLogger::SaveLog()
{
    try {
        // Held over the whole save, so two threads cannot write their buffers in the wrong order.
        // While the logger is off or has no file name, the text stays in the buffer.
        QMutexLocker lock(&m_fileMutex);
        if (m_enabled && !m_fileName.isEmpty())
            SaveBuffer();
    } catch (...) {
    }
}

void TacLogger::SaveBuffer()
{
    QByteArray pending;
    {
        QMutexLocker lock(&m_bufferMutex);
        if (m_buffer.isEmpty())
            return;
        // Swapped out under a short lock, so other threads can go on logging during the slow file
        // access.
        pending.swap(m_buffer);
    }
    bool saved = false;
    QFile file(m_fileName);
    if (!file.exists() || CanWriteToFile(m_fileName)) {
        // The log holds statements with their values: it is its owner's.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // The permissions passed to open() apply only to a file it creates; this call is for a
            // log that existed before.
            RestrictFileAccess(m_fileName);
            // The length to return to: if a write to a log of 1000 bytes stops after 300, the file
            // is cut back to 1000 and the whole buffer waits for the next save.
            const qint64 oldSize = file.size();
            saved = file.write(pending) == pending.size() && file.flush();
            // A half-written buffer would be written twice by the next attempt.
            if (!saved)
                file.resize(oldSize);
        }
    }
    if (!saved) {
        // Put in front, because other threads may have added newer lines since the swap.
        QMutexLocker lock(&m_bufferMutex);
        m_buffer.prepend(pending);
    }
}

QString TacLogger::BackupFolder() const
{
    return QFileInfo(FileName()).absoluteDir().filePath(QStringLiteral("LogBackups"));
}

QString TacLogger::LogBackupBaseName(QDate date)
{
    return QStringLiteral("AppLog_%1").arg(date.toString(DateFormat));
}

QString TacLogger::NextLogBackupName() const
{
    const QDir folder(BackupFolder());
    const QString base = LogBackupBaseName(QDate::currentDate());
    QString candidate = base + QStringLiteral(".zip");
    // The first archive of a day has no number, the next ones get "_1", "_2" and so on, so an
    // existing archive is not overwritten.
    for (int counter = 1; folder.exists(candidate); ++counter)
        candidate = QStringLiteral("%1_%2.zip").arg(base).arg(counter);
    return folder.filePath(candidate);
}

void TacLogger::CheckLogSize()
{
    try {
        // BackupFolder(), through FileName(), and ZipLogFile() lock this mutex again in the same
        // thread, so it has to be a recursive one.
        QMutexLocker lock(&m_fileMutex);
        const QFileInfo log(m_fileName);
        if (m_fileName.isEmpty() || !log.exists() || log.size() <= MaxLogSize)
            return;
        if (!MakePrivateFolder(BackupFolder()))
            return;
        // The log goes only once its archive is complete; after a failure it stays and keeps
        // growing. The next save creates a new file.
        if (ZipLogFile(NextLogBackupName()))
            QFile::remove(m_fileName);
        PruneLogBackups(BackupFolder());
    } catch (...) {
    }
}

bool TacLogger::ZipLogFile(const QString& archivePath)
{
    try {
        QMutexLocker lock(&m_fileMutex);
        const QFileInfo log(m_fileName);
        if (m_fileName.isEmpty() || !log.exists())
            return false;
        kis::zip::Writer archive(archivePath);
        archive.AddFile(log.fileName(), log.absoluteFilePath());
        archive.Close();
        RestrictFileAccess(archivePath);
        return true;
    } catch (...) {
        return false;
    }
}

// Free functions

TacLogger* DefaultLogger()
{
    return defaultLogger;
}

void SetDefaultLogger(TacLogger* logger)
{
    defaultLogger = logger;
}

TacLogger* FindLogger(const QObject* component)
{
    // Climbs the parents to the nearest provider. If the component itself is a provider, its
    // logger is returned even when null; a null from further up is replaced by the default logger.
    if (!component)
        return DefaultLogger();
    if (const auto* provider = dynamic_cast<const TacLoggerProvider*>(component))
        return provider->Logger();
    if (const QObject* owner = component->parent()) {
        if (TacLogger* logger = FindLogger(owner))
            return logger;
    }
    return DefaultLogger();
}

QString GetComponentName(const QObject* component)
{
    if (!component)
        return {};
    const QObject* owner = component->parent();
    // Gives "Form.Button"; without a parent the dot stays, as in ".Button".
    return (owner ? ComponentPart(owner) : QString()) + u'.' + ComponentPart(component);
}

TacLoggerGroup GetLoggerGroup()
{
    return currentGroup;
}

void SetLoggerGroup(TacLoggerGroup group)
{
    currentGroup = group;
}

void SwapLoggerGroup(TacLoggerGroup newGroup, TacLoggerGroup& previousGroup)
{
    // Reading and replacing are one step, so previousGroup is exactly the value that was displaced
    // and can be set again later.
    previousGroup = currentGroup.exchange(newGroup);
}

QString DefaultLogFileName()
{
    const QString name = QStringLiteral("KestrovanIS.log");
    const QString programDir = AppInfo().ExePath();
    // Joined without a separator, so ExePath() has to end with one.
    const QFileInfo besideProgram(programDir + name);
    // The folder must be writable as well as the log, since a new log and the LogBackups folder
    // are created in it.
    if (QFileInfo(programDir).isWritable() && (!besideProgram.exists() || besideProgram.isWritable()))
        return besideProgram.absoluteFilePath();
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    MakePrivateFolder(dataDir);
    return QDir(dataDir).filePath(name);
}
