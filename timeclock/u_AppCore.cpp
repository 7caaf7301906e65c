/*
 * Connects the program's one database object, first to the settings database and then to a company
 * database, and turns failures into messages on screen. ConnectSettings and ConnectBase share
 * Connect, which closes what is open, sets new parameters and opens again; ConnectBase then reads
 * the unit levels. Units and unit items are loaded in a transaction of their own and kept in
 * memory as sorted lists. ReadSetting passes errors on, whereas LoadUnits and CheckTransaction
 * show the problem themselves and return false.
 */
#include "u_AppCore.h"

#include "dm_Connection.h"
#include "u_ErrorTranslation.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/Services.h"
#include "fb/Statement.h"
#include "ui/Values.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

// Set by the constructor and cleared by the destructor of the instance it points to, so it must
// not be used before a core exists.
TAppCore* AppCore = nullptr;

namespace {

// The static local is created on first use, so it does not depend on the order in which global
// objects are initialised.
QString& SettingsFileOverride()
{
    static QString file;
    return file;
}

const QString SettingsDatabase = QStringLiteral("Settings");

// Runs a select in the transaction and hands each row to the reader.
template <class Reader> void ForEachRow(TacTransaction& transaction, const QString& sql, Reader reader)
{
    // The transaction must have a default database, which is dereferenced here. Starting and
    // ending the transaction is left to the caller.
    kis::fb::Statement statement(*transaction.DefaultDatabase(), transaction, sql);
    statement.Execute();
    while (statement.Fetch())
        reader(statement);
}

// Returns the first column whose alias or name matches, ignoring case, or -1 when there is none.
int ColumnIndex(const kis::fb::Statement& statement, const QString& name)
{
    for (int c = 0; c < statement.ColumnCount(); ++c)
        if (statement.Column(c).Alias.compare(name, Qt::CaseInsensitive) == 0 ||
            statement.Column(c).Name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

TAppCore::TAppCore(TdmConnection& connection, const QString& programFolder, QObject* owner)
    : QObject(owner), m_connection(connection), m_programFolder(programFolder),
      m_traUnits(std::make_unique<TacTransaction>())
{
    m_traUnits->setObjectName(QStringLiteral("traUnits"));
    m_traUnits->SetParams({QStringLiteral("read_committed"), QStringLiteral("nowait")});
    m_traUnits->SetDefaultDatabase(&connection.Database());
    const QString messages = QDir(programFolder).filePath(QStringLiteral("messages.xml"));
    // A missing file is accepted: GetMessage gives empty texts while the messages are inactive.
    if (QFileInfo::exists(messages))
        m_messages.Load(messages);
    AppCore = this;
}

TAppCore::~TAppCore()
{
    // A core created later may have taken over the pointer, which then has to stay.
    if (AppCore == this)
        AppCore = nullptr;
    // The transaction is rolled back and destroyed before the database it points to is closed.
    if (m_traUnits->InTransaction())
        m_traUnits->Rollback();
    m_traUnits.reset();
    if (Database().Connected())
        Database().Close();
    m_messages.Close();
}

TacDatabase& TAppCore::Database() const
{
    return m_connection.Database();
}

QString TAppCore::DataFolder() const
{
    return m_dataFolder.isEmpty() ? kis::fb::Client::DefaultDataFolder() : m_dataFolder;
}

QString TAppCore::ConnectionString(const QString& server, int port, const QString& name) const
{
    // Server "srv", port 3050 and name "Demo" give "srv/3050:Demo".
    if (!server.trimmed().isEmpty())
        return QStringLiteral("%1/%2:%3").arg(server.trimmed()).arg(port).arg(name);
    if (QFileInfo(name).isAbsolute())
        return name;
    // A name is never a path into another folder: it names a database of this computer.
    QString file = QFileInfo(name).fileName();
    // "../other/Demo" has been cut to "Demo" and becomes "Demo.fdb"; "Demo.FDB" keeps its ending
    // because case is ignored.
    if (!file.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        file += QStringLiteral(".fdb");
    return QDir(DataFolder()).filePath(file);
}

std::unique_ptr<QSettings> TAppCore::UserSettings()
{
    // A file set for tests wins over the user's stored settings. The caller owns the new object,
    // and QSettings writes pending changes at the latest when it is destroyed.
    if (!SettingsFileOverride().isEmpty())
        return std::make_unique<QSettings>(SettingsFileOverride(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Kestrovan"), QStringLiteral("TimeClock"));
}

void TAppCore::SetUserSettingsFile(const QString& fileName)
{
    SettingsFileOverride() = fileName;
}

bool TAppCore::ConnectSettings(const QString& server, int port, const QString& user, const QString& password)
{
    return Connect(server, port, SettingsDatabase, user, password);
}

bool TAppCore::ConnectBase(const QString& server, int port, const QString& databaseName, const QString& user,
                           const QString& password)
{
    if (!Connect(server, port, databaseName, user, password))
        return false;
    // The levels are a setting of the company database, so it has to be open first. A failed read
    // does not fail the connection.
    ReadUnitLevels();
    return true;
}

bool TAppCore::Connect(const QString& server, int port, const QString& databaseName, const QString& user,
                       const QString& password)
{
    TacDatabase& database = Database();
    // Used for the first attempt and again after the database was brought online. It closes first
    // because the same object may still be connected to the settings database.
    const auto attach = [&] {
        if (database.Connected())
            database.Close();
        database.SetParams({QStringLiteral("USER_NAME=") + user, QStringLiteral("PASSWORD=") + password,
                            QStringLiteral("LC_CTYPE=WIN1250"), QStringLiteral("SQL_ROLE_NAME=USERS")});
        database.SetDatabaseName(ConnectionString(server, port, databaseName));
        database.Open();
    };
    try {
        attach();
        return true;
    } catch (const std::exception& error) {
        // The question is asked only for an engine error whose text contains "shutdown", in either
        // case of letters.
        const auto* engine = dynamic_cast<const kis::fb::Error*>(&error);
        const bool shutDown =
            engine && engine->Text().contains(QLatin1String("shutdown"), Qt::CaseInsensitive);
        if (shutDown &&
            acMessageDlg(
                QStringLiteral("Datová databáze je připojena pro výhradní připojení. To může být "
                               "způsobeno tím, že převod databáze na novou verzi právě probíhá, nebo "
                               "naposledy prováděný převod neproběhl úspěšně do konce.\r"
                               "Chcete databázi připojit pro standartní použití?"),
                mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
            BringDatabaseOnline(server, port, databaseName, user, password);
            try {
                // This is the last attempt: a second failure is shown without asking again.
                attach();
                return true;
            } catch (const std::exception& again) {
                ShowError(again, QStringLiteral("Nepodařilo se připojit k datové databázi!"));
                return false;
            }
        }
        // Reached for other errors, and when the user declines to bring the database online.
        ShowError(error, QStringLiteral("Nepodařilo se připojit k datové databázi!"));
        return false;
    }
}

bool TAppCore::BringDatabaseOnline(const QString& server, int port, const QString& databaseName,
                                   const QString& user, const QString& password)
{
    const TacHourGlassCursor cursor;
    const kis::fb::Services services({server.trimmed(), port, user, password});
    // The service already has the server and port, so a remote database is passed by its bare
    // name, without the "server/port:" prefix. For this computer ConnectionString gives the file's
    // path.
    services.BringOnline(server.trimmed().isEmpty() ? ConnectionString(server, port, databaseName)
                                                    : databaseName);
    return true;
}

QString TAppCore::ReadSetting(const QString& name)
{
    // A transaction of its own keeps the read apart from the units' and the windows' transactions.
    // It is committed on success and rolled back before an error is passed on.
    TacTransaction transaction;
    transaction.SetParams({QStringLiteral("nowait")});
    transaction.SetDefaultDatabase(&Database());
    transaction.StartTransaction();
    try {
        kis::fb::Statement qRead(Database(), transaction,
                                 QStringLiteral("EXECUTE PROCEDURE P_SYS$SETTINGS_READ(:ANAME)"));
        qRead.SetParam(QStringLiteral("ANAME"), name);
        qRead.Execute();
        const int column = ColumnIndex(qRead, QStringLiteral("VALUE"));
        // A result without the VALUE column reads as an empty string, not as an error.
        const QString value = column >= 0 ? qRead.Value(column).AsString() : QString();
        transaction.Commit();
        return value;
    } catch (...) {
        if (transaction.InTransaction())
            transaction.Rollback();
        throw;
    }
}

void TAppCore::ReadUnitLevels()
{
    try {
        bool number = false;
        // " 1 " is trimmed and gives 1; an empty or non-numeric text leaves number false and gives
        // 2.
        const int value = ReadSetting(QStringLiteral("MODULES.WORKREPORTS.UTVARY")).trimmed().toInt(&number);
        UnitLevels = number ? quint8(value) : 2;
    } catch (const std::exception&) {
        // An unreadable setting is not reported, and the default applies.
        UnitLevels = 2;
    }
}

bool TAppCore::LoadUnits()
{
    if (!CheckTransaction(m_traUnits.get()))
        return false;
    try {
        if (!m_traUnits->InTransaction())
            m_traUnits->StartTransaction();
        // Rows are gathered in local lists and moved to the members after both selects, the commit
        // and the sorting, so a failure leaves the previous lists as they were.
        QVector<TUnitRow> units;
        QVector<TUnitRow> items;
        ForEachRow(
            *m_traUnits, QStringLiteral("SELECT ID, KOD, NAZEV FROM P_GLO_UTVARY_UNITS_R"),
            [&](const kis::fb::Statement& row) {
                units.append({row.Value(0).AsInt(), row.Value(1).AsString(), row.Value(2).AsString(), 0});
            });
        ForEachRow(*m_traUnits,
                   QStringLiteral("SELECT ID, KOD, NAZEV, ID_GLO_UTVARY FROM P_GLO_POLOZKY_UTVARU_UNITS_R"),
                   [&](const kis::fb::Statement& row) {
                       items.append({row.Value(0).AsInt(), row.Value(1).AsString(), row.Value(2).AsString(),
                                     row.Value(3).AsInt()});
                   });
        m_traUnits->Commit();
        // Offered by their codes, in Czech order.
        const auto byCode = [](const TUnitRow& a, const TUnitRow& b) {
            return kis::ui::CzechCollator().compare(a.KOD, b.KOD) < 0;
        };
        // The stable sort keeps rows with equal codes in the order the database returned them.
        std::stable_sort(units.begin(), units.end(), byCode);
        std::stable_sort(items.begin(), items.end(), byCode);
        m_units = std::move(units);
        m_unitItems = std::move(items);
        return true;
    } catch (const std::exception& error) {
        if (m_traUnits->InTransaction())
            m_traUnits->Rollback();
        ShowError(error, QStringLiteral("Nastala chyba při načítání útvaů a položek!"));
        return false;
    }
}

QString TAppCore::GetMessage(const QString& key) const
{
    // A key without a dot gives empty text without a lookup.
    if (!m_messages.Active() || !key.contains(u'.'))
        return {};
    return m_messages.GetMessage(key);
}

void TAppCore::ShowError(const std::exception& error, const QString& text)
{
    if (!TranslateDatabaseError(error, text))
        acShowDatabaseException(error, text);
}

bool TAppCore::TranslateDatabaseError(const std::exception& error, const QString& text)
{
    // The lookup is handed over as a function, so the translation needs no access to this class.
    // No result means nothing was shown, and ShowError falls back to the exception dialog.
    const std::optional<QString> shown =
        TimeClockErrorText(error, text, [this](const QString& key) { return GetMessage(key); });
    if (!shown)
        return false;
    acShowDatabaseErrorBox(*shown);
    return true;
}

bool TAppCore::CheckTransaction(TacTransaction* transaction)
{
    // The transaction is tested before its database, and the database before its state, because
    // each test dereferences what the one before it found.
    QString problem;
    if (!transaction)
        problem = QStringLiteral("Transaction is not assigned!");
    else if (!transaction->DefaultDatabase() || !transaction->DefaultDatabase()->Connected())
        problem = QStringLiteral("Database is not connected!");
    if (problem.isEmpty())
        return true;
    // Wrapped in an exception so that it takes the same path to the screen as a caught error.
    ShowError(EacException(problem), {});
    return false;
}
