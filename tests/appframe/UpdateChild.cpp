// A program that updates the settings database as the desktop program does, answering every question
// with Yes, and that stops itself (SIGSTOP) in the step it is told, so that the test kills it there.
// Arguments: program folder, data folder, program version, step (backup, testrestore, replace,
// script, rollback). It prints "STOPPED <step written down>" before it stops.
#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_UpdateJournal.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Logger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>

namespace {

void Print(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The file's inode; 0 while it does not exist (the restore removes it first).
ino_t Inode(const QString& file)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
}

// A restore is stopped once it writes rows, past the creation of the database: a process killed
// while the engine holds one of its shared mutexes would leave that mutex locked for every other.
constexpr qint64 MidRestore = 1 << 20;

// Decides when the update has got into the step asked for.
class Stopper
{
public:
    Stopper(QString step, QString journalFile, QString database)
        : m_step(std::move(step)), m_journal(std::move(journalFile)), m_database(std::move(database))
    {}

    // The database file as it is just before a restore replaces it.
    void BeforeRestore() { m_inode = Inode(m_database); }
    void Statement(const QString& text)
    {
        if (m_step == QLatin1String("script") && text.contains(QLatin1String("WHILE")))
            Stop();
    }
    void Check()
    {
        const std::optional<TacUpdateState> state = m_journal.Read();
        if (!state)
            return;
        const auto reached = [&](TacUpdateStep step, bool inside) {
            return (state->Step == step && inside) || state->Step > step;
        };
        if ((m_step == QLatin1String("backup") &&
             reached(TacUpdateStep::Backup, QFileInfo(state->BackupFile).size() > 0)) ||
            (m_step == QLatin1String("testrestore") &&
             reached(TacUpdateStep::TestRestore, QFileInfo(state->TestDatabase).size() > MidRestore)) ||
            (m_step == QLatin1String("replace") && reached(TacUpdateStep::Replace, Replaced())) ||
            (m_step == QLatin1String("rollback") && reached(TacUpdateStep::Rollback, Replaced())))
            Stop();
    }

private:
    bool Replaced() const
    {
        return m_inode != 0 && Inode(m_database) != m_inode && QFileInfo(m_database).size() > MidRestore;
    }
    void Stop()
    {
        const std::optional<TacUpdateState> state = m_journal.Read();
        Print(QStringLiteral("STOPPED %1").arg(state ? static_cast<int>(state->Step) : -1));
        std::raise(SIGSTOP);
    }

    QString m_step;
    TacUpdateJournal m_journal;
    QString m_database;
    ino_t m_inode = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 5) {
        Print(QStringLiteral("usage: program-folder data-folder version step"));
        return 2;
    }
    SetErrorDisplay([](const QString& text) { Print(QStringLiteral("ERROR ") + text); });
    TacAppCentre centre(nullptr, arguments[1]);
    centre.SetDataFolder(arguments[2]);
    centre.SetProgramVersion(arguments[3]);
    const QString database = centre.DatabaseConnectionString({}, 0, centre.NameSettingsDatabase());
    Stopper stopper(arguments[4], centre.UpdateJournalFileName({}, 0, centre.NameSettingsDatabase()),
                    database);

    TacLogger logger;
    logger.SetLoggingInterval(TacLoggerInterval::Manual);
    logger.SetEnabled(true);
    logger.OnChangeText = [&](QObject*, const QString& text) { stopper.Statement(text); };
    centre.SetDefaultLogger(&logger);
    centre.OnSplashScreenText = [&](const QString& text) {
        Print(text);
        if (text.startsWith(QLatin1String("Optimalizuji")) || text.startsWith(QLatin1String("Obnovuji")))
            stopper.BeforeRestore();
    };

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        stopper.Check();
        if (QWidget* box = QApplication::activeModalWidget()) {
            auto* yes = box->findChild<QAbstractButton*>(QStringLiteral("Yes"));
            auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("OK"));
            if (QAbstractButton* button = yes ? yes : ok)
                button->click();
        }
    });
    watch.start(1);
    const bool connected = centre.ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false);
    Print(connected ? QStringLiteral("CONNECTED") : QStringLiteral("NOT CONNECTED"));
    centre.SetDefaultLogger(nullptr);
    return 0;
}
