#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The steps of a database update in their order; each is written down before it begins.
enum class TacUpdateStep
{
    Shutdown,    // the database goes into maintenance; nothing in it has changed
    Backup,      // the backup is written
    TestRestore, // the backup is proven by a restore into a test database
    Replace,     // the database is replaced by its proven backup, which from here is the clean state
    Scripts,     // the update flag is set and the scripts run
    Rollback,    // a script failed and the backup is restored
    Online       // the database is whole again (updated or restored); only going online is left
};

// Enough of an unfinished update to put its database back as it was.
struct TacUpdateState
{
    TacUpdateStep Step = TacUpdateStep::Shutdown;
    QString Database; // as the services reach it
    QString FromVersion;
    QString ToVersion;
    QString BackupFile;   // the backup taken before the update, as the database's server sees it
    QString TestDatabase; // the test restore of that backup
    QDateTime Started;
};

// The record of an update in progress: a small file, readable by its owner only, replaced whole and
// synced to disk before each step, and removed when the update has come to an end.
class TacUpdateJournal
{
public:
    explicit TacUpdateJournal(QString fileName) : m_fileName(std::move(fileName)) {}

    const QString& FileName() const { return m_fileName; }
    bool Exists() const;
    // The state written down; none when there is no record or it cannot be read.
    std::optional<TacUpdateState> Read() const;
    // False when the state could not be written down.
    bool Write(const TacUpdateState& state) const;
    bool Remove() const;

private:
    QString m_fileName;
};
