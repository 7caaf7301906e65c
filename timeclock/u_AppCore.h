#pragma once

#include "appframe/models/ac_Messages.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <exception>
#include <memory>

class QSettings;
class TacDatabase;
class TacTransaction;
class TdmConnection;

// One row of the units or unit items offered to the user (an item names its owning unit).
struct TUnitRow
{
    int ID = 0;
    QString KOD;
    QString NAZEV;
    int ID_GLO_UTVARY = 0;
};

// The time clock's application core: who logged in where, the one connection (settings database
// first, then the company database), the unit levels setting, the units in memory, the message
// texts and the error display. One instance lives for the program's life and every window reaches
// it through `AppCore`.
class TAppCore : public QObject
{
    Q_OBJECT
public:
    TAppCore(TdmConnection& connection, const QString& programFolder, QObject* owner = nullptr);
    ~TAppCore() override;

    // As typed in the login dialog; the password is kept in memory only.
    QString UserName;
    QString Password;
    QString Server;
    int Port = 0;
    // The chosen company database: its name and the name shown in the status bar.
    QString DatabaseName;
    QString DatabaseFullName;
    // The logged-in user's person, set by the main window.
    int Worker = 0;
    // 0: neither unit nor unit item, 1: unit only, else both.
    quint8 UnitLevels = 2;

    const QString& ProgramFolder() const { return m_programFolder; }
    TdmConnection& Connection() const { return m_connection; }
    TacDatabase& Database() const;

    // Where the embedded engine keeps the databases of this computer (an empty server).
    QString DataFolder() const;
    void SetDataFolder(const QString& folder) { m_dataFolder = folder; }
    // "server/port:name" for a server; for this computer the file of the name in the data folder.
    QString ConnectionString(const QString& server, int port, const QString& name) const;

    bool ConnectSettings(const QString& server, int port, const QString& user, const QString& password);
    bool ConnectBase(const QString& server, int port, const QString& databaseName, const QString& user,
                     const QString& password);
    // Takes a database that is shut down back to normal use; an error passes to the caller.
    bool BringDatabaseOnline(const QString& server, int port, const QString& databaseName,
                             const QString& user, const QString& password);
    // The value of a company-database setting; an error passes to the caller.
    QString ReadSetting(const QString& name);
    bool LoadUnits();
    const QVector<TUnitRow>& Units() const { return m_units; }
    const QVector<TUnitRow>& UnitItems() const { return m_unitItems; }

    QString GetMessage(const QString& key) const;
    // A translated database error in an error box; anything else in the exception dialog.
    void ShowError(const std::exception& error, const QString& text);
    bool TranslateDatabaseError(const std::exception& error, const QString& text);
    // True when the transaction exists and its database is connected; otherwise says why.
    bool CheckTransaction(TacTransaction* transaction);

    // The user's stored settings of the program (a file instead, for tests).
    static std::unique_ptr<QSettings> UserSettings();
    static void SetUserSettingsFile(const QString& fileName);

private:
    bool Connect(const QString& server, int port, const QString& databaseName, const QString& user,
                 const QString& password);
    void ReadUnitLevels();

    TdmConnection& m_connection;
    QString m_programFolder;
    QString m_dataFolder;
    TacMessages m_messages;
    std::unique_ptr<TacTransaction> m_traUnits;
    QVector<TUnitRow> m_units;
    QVector<TUnitRow> m_unitItems;
};

extern TAppCore* AppCore;
