#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "ac_UpdateFiles.h"

#include <functional>
#include <memory>
#include <vector>

namespace kis::fb {
class Statement;
}

class TacDatabase;
class TacQuery;
class TacTransaction;

enum TUpdateMode
{
    umInternal, // the file list comes from the settings database
    umExternal  // nothing is read
};

// Brings the program files in line with the list of the settings database: every missing or
// different file is written into the update folder beside the program, from where the updater
// copies it over the program folder once the program has ended. The list gives names, sizes and
// digests; only the files that differ are fetched, each streamed to disk.
class TacUpdate : public QObject
{
    Q_OBJECT
public:
    explicit TacUpdate(QObject* owner = nullptr);
    // Ends the list's transaction when the check began it.
    ~TacUpdate() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    TUpdateMode Mode() const { return m_mode; }
    void SetMode(TUpdateMode mode) { m_mode = mode; }

    // Stored only.
    QString Password;
    QString Server;
    QString User;

    TacDatabase* Settings() const { return m_settings; }
    // Also makes the connection's default transaction the file list's.
    void SetSettings(TacDatabase* settings);
    TacTransaction* Transaction() const { return m_transaction; }
    void SetTransaction(TacTransaction* transaction);

    // The folder of the program files, ending with "/"; the update folder is "Update/" in it.
    const QString& ProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString& folder);
    QString UpdateFolder() const;

    // A listed file larger than this (bytes) is refused; negative: no limit.
    void SetMaxFileSize(qint64 bytes) { m_maxFileSize = bytes; }
    // Where the digests of the program files are remembered between starts (see TacFileDigests);
    // empty: every file that might have changed is read at every check.
    void SetDigestStore(const QString& file) { m_digestStore = file; }

    // Ok is false when something failed (and was shown); Updated when files were written.
    void Update(bool& ok, bool& updated);

    std::function<void(const QString&)> OnSplashScreenText;
    // Called before every change on the disk with its running number (for tests that stop there).
    std::function<void(int step)> OnStep;

private:
    void WriteChangedFiles(bool& updated);
    std::vector<TacProgramFile> ListedFiles() const;
    std::vector<TacProgramFile> ChangedFiles(const std::vector<TacProgramFile>& files);
    void Fetch(kis::fb::Statement& content, const TacProgramFile& file);
    void Step();

    bool m_active = false;
    TUpdateMode m_mode = umInternal;
    QPointer<TacDatabase> m_settings;
    QPointer<TacTransaction> m_transaction;
    bool m_startedTransaction = false;
    std::unique_ptr<TacQuery> m_query;
    QString m_programFolder;
    qint64 m_maxFileSize = -1;
    QString m_digestStore;
    int m_steps = 0;
};
