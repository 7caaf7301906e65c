/*
 * Works out the program and update folders from the program path it is given, waits for the
 * running application to end, then either copies the update over the program or just starts it
 * again. RunMode picks the path from the parameters. Both paths compute the folders first, wait
 * next, and work off a leftover copy journal before starting the program. The folders and the last
 * busy file are members shared between these steps, so ComputePaths must run before anything that
 * reads them.
 */
#include "upd_Updater.h"

#include "upd_Files.h"

#include "lock/NamedLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

namespace {

// Held by the running application.
constexpr char ApplicationLockName[] = "KestrovanIS";

// The whole rest after the dash or slash is compared, so "-r" and "/R" match while "-restart" does
// not.
bool IsRestartSwitch(const QString& param)
{
    return (param.startsWith(u'-') || param.startsWith(u'/')) &&
           param.mid(1).compare(QLatin1String("r"), Qt::CaseInsensitive) == 0;
}

// Strips one pair of quotes, and only when both are there. The length check keeps a lone quote
// character from counting as both its own start and end.
QString WithoutQuotes(QString path)
{
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2);
    return path;
}

// Waits in a local event loop instead of sleeping, so the window keeps repainting. Other events
// are handled meanwhile too, so slots may run during a wait.
void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// The window is not made the parent, so the updater's lifetime stays with its creator. The
// QPointer turns null if the window is destroyed first.
TUpdater::TUpdater(QWidget* window) : m_window(window) {}

// Two parameters without a switch still mean an update; RunMode then uses the first as the path
// and ignores the second.
TUpdaterMode TUpdater::DispatchByParams(const QStringList& params)
{
    switch (params.size()) {
    case 0:
        return TUpdaterMode::None;
    case 1:
        return TUpdaterMode::Update;
    case 2:
        return IsRestartSwitch(params[0]) || IsRestartSwitch(params[1]) ? TUpdaterMode::Restart
                                                                        : TUpdaterMode::Update;
    default:
        return TUpdaterMode::BadParams;
    }
}

void TUpdater::RunMode(const QStringList& params, const QString& commandLine)
{
    QCoreApplication::processEvents();
    switch (DispatchByParams(params)) {
    case TUpdaterMode::None:
        break;
    case TUpdaterMode::Update:
        UpdateApplication(params[0]);
        break;
    case TUpdaterMode::Restart:
        // The switch may stand before the path or after it.
        RestartApplication(IsRestartSwitch(params[0]) ? params[1] : params[0]);
        break;
    case TUpdaterMode::BadParams:
        // The command line is filled in last, so a "%1" inside it is not taken for a placeholder.
        ShowMessage(QStringLiteral("Incorect number of parameters:: PC:%1 ParamStr: %2")
                        .arg(params.size())
                        .arg(commandLine));
        break;
    }
}

void TUpdater::SetWaits(int firstWaitMs, int waitStepMs, int maxWaitSteps)
{
    m_firstWaitMs = firstWaitMs;
    m_waitStepMs = waitStepMs;
    m_maxWaitSteps = maxWaitSteps;
}

// The callback is optional; calling an empty std::function would throw.
void TUpdater::SetStatusText(const QString& text)
{
    if (OnStatusText)
        OnStatusText(text);
}

// An absolute path keeps the folders valid whatever the working directory is. The program folder
// ends with a slash, which the joins rely on: "C:/App/prog.exe" gives "C:/App/" and
// "C:/App/Update/".
void TUpdater::ComputePaths(const QString& programPath)
{
    m_programPath = QFileInfo(WithoutQuotes(programPath)).absoluteFilePath();
    m_programFolder = QFileInfo(m_programPath).absolutePath() + u'/';
    m_updateFolder = m_programFolder + QStringLiteral("Update/");
}

// The named lock is asked first, and a null list means that only the lock counts. The search ends
// at the first file in use. The busy file is set only there and is not reset here, so callers
// clear it before they wait.
bool TUpdater::IsApplicationBusy(const QStringList* lockList)
{
    if (kis::lock::IsNamedLockHeld(QLatin1String(ApplicationLockName)))
        return true;
    if (lockList) {
        for (const QString& file : *lockList) {
            if (!IsFileFree(file)) {
                m_busyFile = file;
                return true;
            }
        }
    }
    return false;
}

// Polls after a first pause. With the default waits that is 1000 ms and then up to 400 steps of
// 200 ms, about 81 seconds plus the time the checks take.
bool TUpdater::WaitForApplication(const QStringList* lockList)
{
    m_counter = 0;
    Wait(m_firstWaitMs);
    while (IsApplicationBusy(lockList) && m_counter < m_maxWaitSteps) {
        ++m_counter;
        Wait(m_waitStepMs);
    }
    return m_counter < m_maxWaitSteps;
}

bool TUpdater::UpdateApplication(const QString& programPath)
{
    SetStatusText(QStringLiteral("Aktualizuji aplikaci.."));
    m_busyFile.clear();
    ComputePaths(programPath);
    // A new updater never comes through the update folder: this one is running.
    const QString updaterCopy = m_updateFolder + QLatin1String(UpdaterFileName);
    if (QFileInfo::exists(updaterCopy) && !QFile::remove(updaterCopy))
        ShowMessage(QStringLiteral("Nepodařilo se smazat soubor %1!").arg(QLatin1String(UpdaterFileName)));

    // Listed once, before the wait; a file that disappears during it counts as free.
    const QStringList lockList = CollectFiles(m_programFolder);
    if (!WaitForApplication(&lockList)) {
        ShowMessage(QStringLiteral("Nepodařilo se ukončit aplikaci! Soubor \"%1\" nebyl uvolněn z paměti "
                                   "počítače!\nRestartujte počítač, a zkuste aplikaci spustit znova.")
                        .arg(QDir::toNativeSeparators(m_busyFile)));
        return false;
    }
    QString failure;
    // An earlier copy that was cut short must be settled first, so that the new copy starts from a
    // whole set of files.
    if (!RecoverUpdateCopy(m_programFolder, &failure)) {
        ShowStuckCopy(failure);
        return false;
    }
    if (!CopyUpdateFiles(m_updateFolder, m_programFolder, {}, &failure)) {
        // The journal tells the two failures apart: if it is still there, putting the old files
        // back failed too and the program must not be started.
        if (QFileInfo::exists(CopyJournalPath(m_programFolder))) {
            ShowStuckCopy(failure);
            return false;
        }
        // The old files are all back: the program can run as it was, and is not handed the same
        // files again.
        WriteFailedCopy(m_updateFolder);
        ShowErrorBox(QStringLiteral("Nepodařilo se přesunout aktualizované soubory aplikace!\n%1\nProgram se "
                                    "spustí v dosavadní verzi. Aktualizace proběhne znovu, až správce "
                                    "zveřejní nové soubory programu nebo až smažete soubor %2.")
                         .arg(failure, QDir::toNativeSeparators(m_updateFolder +
                                                                QLatin1String(kis::update::FailedCopyName))));
        StartApplication();
        // False means that the update was not made, although the program has just been started in
        // its old version.
        return false;
    }
    // Only reached after a successful copy, because these files are the source a later attempt
    // would need.
    DeleteFolderFiles(m_updateFolder);
    // The picture folder, when it has been emptied; whatever stays in it stays.
    for (const QString& folder : QDir(m_updateFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (folder.compare(QLatin1String("images"), Qt::CaseInsensitive) == 0)
            QDir(m_updateFolder).rmdir(folder);
    StartApplication();
    return true;
}

bool TUpdater::RestartApplication(const QString& programPath)
{
    SetStatusText(QStringLiteral("Restartuji aplikaci.."));
    m_busyFile.clear();
    ComputePaths(programPath);
    // Without a lock list only the application's lock is waited for, since a plain restart
    // replaces no files.
    if (!WaitForApplication(nullptr))
        return false;
    // A copy of program files cut short is finished or undone before the program runs; the program
    // is not started on a mix of versions, nor handed back the same journal.
    QString failure;
    if (!RecoverUpdateCopy(m_programFolder, &failure)) {
        ShowStuckCopy(failure);
        return false;
    }
    StartApplication();
    return true;
}

// All three texts go into one arg call, which replaces them in a single pass, so a percent sign in
// a path or in the reason cannot be mistaken for a placeholder.
void TUpdater::ShowStuckCopy(const QString& failure)
{
    ShowErrorBox(
        QStringLiteral("Kopírování nových souborů programu do složky %1 bylo přerušeno a nelze ho "
                       "dokončit ani vrátit (%2).\nProgram se nespustí, dokud složku programu "
                       "neopravíte: obnovte ji z instalace nebo ze zálohy (vedle souborů programu mohou "
                       "ležet skryté soubory \".jméno.update-old\" s původním obsahem a "
                       "\".jméno.update-new\" s novým), pak smažte soubor %3 a program spusťte znovu.")
            .arg(QDir::toNativeSeparators(m_programFolder), failure,
                 QDir::toNativeSeparators(CopyJournalPath(m_programFolder))));
}

// Started detached, so the program goes on running after the updater exits, with the program
// folder as its working directory and no parameters.
void TUpdater::StartApplication()
{
    QProcess::startDetached(m_programPath, {}, m_programFolder);
}

void TUpdater::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    m_window);
    box.exec();
}

void TUpdater::ShowErrorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, m_window);
    box.exec();
}
