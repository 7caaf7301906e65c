#pragma once

#include <QByteArray>
#include <QDate>
#include <QFlags>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>

class QTextEdit;

enum class TacLoggerGroup
{
    User = 0,
    Framework = 1,
    Programmer = 2,
    DBCommands = 3
};

enum class TacLoggerInterval
{
    Always = 0, // save after every write
    Normal = 1, // save by the timer
    Manual = 2  // no automatic save
};

enum TacLoggerFlag
{
    lfTimeStamp = 0x1,
    lfUnderLine = 0x2
};
Q_DECLARE_FLAGS(TacLoggerFlags, TacLoggerFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TacLoggerFlags)

using TOnChangeText = std::function<void(QObject* sender, const QString& newText)>;

// Which groups a logger keeps. All on by default.
class TacLoggerOptions
{
public:
    bool UserLogs() const { return m_userLogs; }
    void SetUserLogs(bool value) { m_userLogs = value; }
    bool ProgrammerLogs() const { return m_programmerLogs; }
    void SetProgrammerLogs(bool value) { m_programmerLogs = value; }
    bool FrameworkLogs() const { return m_frameworkLogs; }
    void SetFrameworkLogs(bool value) { m_frameworkLogs = value; }
    // Tested by the database components before they format a line.
    bool DBLogs() const { return m_dbLogs; }
    void SetDBLogs(bool value) { m_dbLogs = value; }

private:
    std::atomic<bool> m_userLogs{true};
    std::atomic<bool> m_programmerLogs{true};
    std::atomic<bool> m_frameworkLogs{true};
    std::atomic<bool> m_dbLogs{true};
};

// Buffered log file. Any thread may write; the buffer reaches the file by a timer on the
// logger's own thread (Normal), at once (Always) or on SaveLog (Manual). Switching the logger
// on moves a file larger than MaxLogSize into a zip archive in LogBackups beside it.
class TacLogger : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 MaxLogSize = 1048576;
    static constexpr int SaveIntervalMs = 1000;

    explicit TacLogger(QObject* owner = nullptr);
    ~TacLogger() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    QString FileName() const;
    void SetFileName(const QString& fileName);
    TacLoggerInterval LoggingInterval() const { return m_interval; }
    void SetLoggingInterval(TacLoggerInterval value);
    TacLoggerOptions& Options() { return m_options; }
    const TacLoggerOptions& Options() const { return m_options; }
    // Optional on-screen mirror; updated on the logger's thread.
    QTextEdit* RichEdit() const;
    void SetRichEdit(QTextEdit* richEdit);

    // Called with every text that passes, on the logger's thread.
    TOnChangeText OnChangeText;

    // One line: line breaks removed, optionally time-stamped and underlined. Ignored while off.
    void Writeln(const QString& text, TacLoggerFlags flags = {});
    void WriteString(const QString& text);
    void SaveLog();
    void CheckLogSize();
    bool ZipLogFile(const QString& archivePath);

    // "LogBackups" in the log file's folder.
    QString BackupFolder() const;
    QString NextLogBackupName() const;
    static QString LogBackupBaseName(QDate date);

private:
    void OnTimeOut();
    void UpdateTimer();
    void SaveBuffer();
    void Mirror(TacLoggerGroup group, const QString& text);
    bool GroupPasses(TacLoggerGroup group) const;

    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_destroying{false};
    std::atomic<TacLoggerInterval> m_interval{TacLoggerInterval::Manual};
    TacLoggerOptions m_options;
    QPointer<QTextEdit> m_richEdit; // used on the logger's thread only
    std::atomic<bool> m_hasRichEdit{false};
    QTimer m_timer;

    // The file mutex serialises saving and rotation; the buffer mutex only guards the buffer,
    // so writers never wait for the disk. Order: file, then buffer.
    mutable QRecursiveMutex m_fileMutex;
    QString m_fileName;
    QMutex m_bufferMutex;
    QByteArray m_buffer;
};

// Gives the logger of a component: TacLoggerProvider objects (forms, data modules) answer with
// their own; others with their owner's (QObject parent), else the default logger.
class TacLoggerProvider
{
public:
    virtual ~TacLoggerProvider() = default;
    virtual TacLogger* Logger() const = 0;
};

TacLogger* DefaultLogger();
void SetDefaultLogger(TacLogger* logger);
TacLogger* FindLogger(const QObject* component);

// "owner.component", each part the objectName or "(ClassName)" when that is empty.
QString GetComponentName(const QObject* component);

// One current group for the whole process, Programmer at start: a worker thread switching to
// DBCommands reclassifies what the other threads write meanwhile.
TacLoggerGroup GetLoggerGroup();
void SetLoggerGroup(TacLoggerGroup group);
void SwapLoggerGroup(TacLoggerGroup newGroup, TacLoggerGroup& previousGroup);

// Switches the group for a scope and restores the previous one, also when an error passes.
class TacLoggerGroupScope
{
public:
    explicit TacLoggerGroupScope(TacLoggerGroup group) { SwapLoggerGroup(group, m_previous); }
    ~TacLoggerGroupScope() { SetLoggerGroup(m_previous); }
    TacLoggerGroupScope(const TacLoggerGroupScope&) = delete;
    TacLoggerGroupScope& operator=(const TacLoggerGroupScope&) = delete;

private:
    TacLoggerGroup m_previous;
};

// "KestrovanIS.log" beside the program, or in the user's data folder when the program folder
// cannot be written.
QString DefaultLogFileName();
