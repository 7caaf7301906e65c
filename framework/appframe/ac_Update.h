#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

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
// copies it over the program folder once the program has ended.
class TacUpdate : public QObject
{
    Q_OBJECT
public:
    explicit TacUpdate(QObject* owner = nullptr);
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

    // Ok is false when something failed (and was shown); Updated when files were written.
    void Update(bool& ok, bool& updated);

    std::function<void(const QString&)> OnSplashScreenText;

private:
    void WriteChangedFiles(bool& updated);

    bool m_active = false;
    TUpdateMode m_mode = umInternal;
    QPointer<TacDatabase> m_settings;
    QPointer<TacTransaction> m_transaction;
    std::unique_ptr<TacQuery> m_query;
    QString m_programFolder;
};
