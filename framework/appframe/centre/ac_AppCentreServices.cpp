// Services of the application centre for windows and the host: messages to the forms of a
// class, the application's exception and action hooks, help, progress of a company change,
// the running-windows test, and the restart through the updater.
#include "ac_AppCentrePrivate.h"

#include "ac_ModuleCentre.h"
#include "ac_Update.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_FocusHighLighter.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_HelpWindow.h"
#include "appframe/ui/ac_ProgressManager.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "appframe/ui/ac_WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QWidget>

#include <sys/stat.h>

namespace {

// Every base form on the screen, in the screen's order.
QList<QPointer<TacForm>> ScreenForms()
{
    // The entries are guarded pointers: a form destroyed while a caller walks the list turns null
    // there, so each caller tests an entry before using it.
    QList<QPointer<TacForm>> forms;
    // Without a QApplication there are no widgets to ask for, and the list stays empty.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return forms;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = qobject_cast<TacForm*>(widget))
            forms.append(form);
    return forms;
}

// One match is enough: the class name, the object name or the window tag marks a window as the
// host's own, which GetFormsRunnig then leaves out.
bool IsHostWindow(const QWidget* widget)
{
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    return className == QLatin1String("TfrmMain") || className == QLatin1String("TfrmSplashScreen") ||
           widget->objectName() == QLatin1String("TfrmMain") || WindowTag(widget) == acHostWindowTag;
}

// Every ampersand goes, so "&Tisk" becomes "Tisk".
QString WithoutHotKey(QString caption)
{
    return caption.remove(u'&');
}

} // namespace

// Delivers the message at once, to each form whose own class name equals className in any letter
// case; forms of derived classes do not match. The result tells whether at least one form was
// addressed, not what it did with the message.
bool TacAppCentre::SendMessageToFormClass(const QString& className, QEvent::Type message,
                                          std::intptr_t wParam, std::intptr_t lParam)
{
    bool sent = false;
    // The list is a snapshot, so a handler may open or close forms during the loop; forms opened
    // meanwhile do not get the message.
    for (const QPointer<TacForm>& form : ScreenForms()) {
        if (!form ||
            QString::fromLatin1(form->metaObject()->className()).compare(className, Qt::CaseInsensitive) != 0)
            continue;
        // A fresh event for each form, on the stack, because sendEvent returns after the handler
        // has run and does not take ownership.
        TacWindowMessage event(message, wParam, lParam);
        QCoreApplication::sendEvent(form, &event);
        sent = true;
    }
    return sent;
}

// Matches forms as SendMessageToFormClass does, but only queues the message: the handlers run
// later from the event loop, and true means that it was queued for at least one form.
bool TacAppCentre::PostMessageToFormClass(const QString& className, QEvent::Type message,
                                          std::intptr_t wParam, std::intptr_t lParam)
{
    bool posted = false;
    for (const QPointer<TacForm>& form : ScreenForms()) {
        if (!form ||
            QString::fromLatin1(form->metaObject()->className()).compare(className, Qt::CaseInsensitive) != 0)
            continue;
        // postEvent takes ownership and deletes the event after delivery, so it has to come from
        // the heap, one for each form.
        QCoreApplication::postEvent(form, new TacWindowMessage(message, wParam, lParam));
        posted = true;
    }
    return posted;
}

// Stays silent once the centre is terminated or the application object is gone, when a dialog
// could no longer be shown properly. Otherwise HandleDatabaseError has the first say, and only
// what it declines reaches the general dialog, with the centre standing in for a null sender.
void TacAppCentre::AppException(QObject* sender, const std::exception& exception)
{
    if (d->terminated || !QCoreApplication::instance())
        return;
    if (!HandleDatabaseError(exception, {}))
        acShowDatabaseException(exception, {}, sender ? sender : this);
}

void TacAppCentre::AppOnActionExecute(const QAction* action) const
{
    // Actions without an object name are skipped, since the log line identifies an action by that
    // name; the line is also written only when the logger has programmer logs switched on.
    if (!action || !d->defaultLogger || action->objectName().isEmpty() ||
        !d->defaultLogger->Options().ProgrammerLogs())
        return;
    // An action actPrint with the text "&Tisk" is logged as "Tisk" [actPrint]. Both values go into
    // one arg call, so a "%2" inside the caption is not taken for a placeholder.
    const QString line = action->text().isEmpty()
                             ? QStringLiteral("Byla spuštěna akce \"%1\".").arg(action->objectName())
                             : QStringLiteral("Byla spuštěna akce \"%1\" [%2].")
                                   .arg(WithoutHotKey(action->text()), action->objectName());
    d->defaultLogger->Writeln(line, lfTimeStamp);
}

void TacAppCentre::ShowHelp(int helpContext)
{
    // A context without a page of its own shows the contents rather than nothing.
    if (!HTMLHelp_Topic(QStringLiteral("%1.html").arg(helpContext)))
        HTMLHelp_Topic(QString());
}

bool TacAppCentre::HTMLHelp_Topic(const QString& topic)
{
    const QString page = topic.isEmpty() ? QStringLiteral("index.html") : topic;
    // Tested before the window is made, so a missing page neither creates nor changes the help
    // window; ShowHelp relies on this false to fall back to the contents.
    if (HelpPageFile(HelpFolder(), page).isEmpty())
        return false;
    if (!d->helpWindow) {
        d->helpWindow = std::make_unique<TacHelpWindow>(HelpFolder());
        d->helpWindow->setObjectName(QStringLiteral("frmHelp"));
    }
    // Over a modal dialog the help is modal too, or the dialog would keep the user out of it.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality =
        modal && modal != d->helpWindow.get() ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a new modality to a visible window only after it has been hidden and shown again.
    if (d->helpWindow->windowModality() != modality) {
        d->helpWindow->hide();
        d->helpWindow->setWindowModality(modality);
    }
    return d->helpWindow->ShowPage(page);
}

TacHelpWindow* TacAppCentre::HelpWindow() const
{
    // Null until HTMLHelp_Topic has first been asked for a page that exists; the centre keeps
    // ownership.
    return d->helpWindow.get();
}

const QMetaObject& TacAppCentre::GetFocusHighLighterClass() const
{
    // An override has to name a class derived from TFocusHighLighter with an invokable constructor
    // taking a QObject*, or FocusHighLighter ends up with null.
    return TFocusHighLighter::staticMetaObject;
}

TFocusHighLighter* TacAppCentre::FocusHighLighter()
{
    // Made on first use: the class is a virtual choice, which the constructor cannot make.
    if (!d->focusHighLighter) {
        // newInstance gives null when the class has no matching invokable constructor. Nothing is
        // remembered in that case, so the next call tries again.
        QObject* made = GetFocusHighLighterClass().newInstance(Q_ARG(QObject*, this));
        d->focusHighLighter = qobject_cast<TFocusHighLighter*>(made);
        if (!d->focusHighLighter)
            delete made; // not a highlighter: no highlighting
    }
    return d->focusHighLighter;
}

void TacAppCentre::ScreenActiveControlChanged()
{
    QWidget* control = QApplication::focusWidget();
    // Focus may rest on no widget of this application, for example after a switch to another
    // program.
    if (!control)
        return;
    if (TFocusHighLighter* highLighter = FocusHighLighter())
        highLighter->DoFocusColor(control);
}

void TacAppCentre::FormCloseNotification(TacForm* form)
{
    // A form may be destroyed while an earlier one handles the notification, hence the null test
    // inside the loop.
    for (const QPointer<TacForm>& open : ScreenForms())
        if (open)
            open->FormCloseNotification(form);
}

void TacAppCentre::FormLockChanged(TacForm* form)
{
    if (OnFormLockChange)
        OnFormLockChange(form);
}

void TacAppCentre::FormClosed(const QObject* sender)
{
    // The hook takes a non-const QObject, so the const of the sender is cast away here.
    if (OnFormClose)
        OnFormClose(const_cast<QObject*>(sender));
}

void TacAppCentre::NextFormActivated(TacForm* form)
{
    if (OnNextFormActivated)
        OnNextFormActivated(form);
}

// True as soon as one visible window other than the host's is found. Hidden windows do not count,
// and without a QApplication the answer is false.
bool TacAppCentre::GetFormsRunnig() const
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QWidget* window = *it;
        if (window->isVisible() && !IsHostWindow(window))
            return true;
    }
    // MDI children live inside the main window.
    for (const QPointer<TacForm>& form : ScreenForms())
        if (form && form->IsMDIChild() && form->isVisible() && !IsHostWindow(form))
            return true;
    return false;
}

// Pairs with EndProgressAction, which deletes the action made here. Without a progress manager
// nothing is made, and InfoTextToProgressAction does nothing either.
void TacAppCentre::BeginProgressAction(const QString& caption)
{
    if (!d->progressManager)
        return;
    d->progressAction = d->progressManager->AddAction(nullptr);
    d->progressAction->SetCaption(caption);
    d->progressAction->SetAnimate(aviCopyFiles);
    d->progressAction->SetProgressMode(pmText | pmAnimate);
    d->progressAction->Show();
}

void TacAppCentre::EndProgressAction()
{
    // With no action running the pointer is null and the delete has no effect.
    delete d->progressAction.data();
}

void TacAppCentre::InfoTextToProgressAction(const QString& text)
{
    if (!d->progressManager || !d->progressAction)
        return;
    d->progressAction->SetProgressText(text);
    // Lets the new text be painted while the caller is busy. Other waiting events, user input
    // included, are handled here too, so callers must be ready for code that runs in between.
    QCoreApplication::processEvents();
}

// Falls back to 512 when the settings are missing or inactive, or when the value is not a positive
// whole number: "300" gives 300, while "abc", "0" and "-5" give 512.
qint64 TacAppCentre::MaxProgramFileMB() const
{
    constexpr qint64 DefaultMB = 512;
    if (!d->settings || !d->settings->Active())
        return DefaultMB;
    bool number = false;
    const qint64 setting =
        d->settings->GetValue(QStringLiteral("MaxProgramFileMB")).AsString().toLongLong(&number);
    return number && setting > 0 ? setting : DefaultMB;
}

QString TacAppCentre::ProgramDigestStore() const
{
    // One store per program folder: an installed copy and a build share the data folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(d->programPath).canonicalFilePath());
    // The name carries the first 12 hex digits of the folder's MD5, used only to tell folders
    // apart. The canonical path has its symbolic links resolved, so a folder reached through a
    // link finds the same store.
    return QDir(DataFolder())
        .filePath(QStringLiteral("ProgramFiles-%1.digests")
                      .arg(QString::fromLatin1(
                          QCryptographicHash::hash(folder, QCryptographicHash::Md5).toHex().left(12))));
}

bool TacAppCentre::ProgramFilesUpdated() const
{
    return d->programFilesUpdated;
}

// Gives 0 when there was nothing to do or the check is switched off, 1 when program files were
// updated, and -1 after a failure that the user has already been told about.
int TacAppCentre::CheckProgramVersion()
{
    // Cleared first, so that a skipped or failed check does not leave the answer of an earlier one
    // in ProgramFilesUpdated.
    d->programFilesUpdated = false;
    if (d->testModul || d->noUpdate)
        return 0;
    TacSQLWaitCursor cursor;
    Announce(QStringLiteral("Kontroluji verzi aplikace.."));
    const QString failed = QStringLiteral("Nepodařilo se aktualizovat aplikaci!");
    try {
        TacUpdate update(this);
        update.SetProgramFolder(d->programPath);
        // The setting is in megabytes and the limit in bytes: the default 512 becomes 536870912.
        update.SetMaxFileSize(MaxProgramFileMB() * 1024 * 1024);
        update.SetDigestStore(ProgramDigestStore());
        update.SetMode(umInternal);
        update.OnSplashScreenText = [this](const QString& text) { Announce(text); };
        update.SetSettings(d->settingsDatabase.get());
        update.SetActive(true);
        // Both flags start as false, so success has to be reported explicitly by Update.
        bool ok = false;
        bool updated = false;
        update.Update(ok, updated);
        if (!ok) {
            acShowMessage(failed);
            return -1;
        }
        d->programFilesUpdated = updated;
        return updated ? 1 : 0;
    } catch (const std::exception& error) {
        if (!HandleDatabaseError(error, failed))
            acShowDatabaseException(error, failed);
        return -1;
    }
}

namespace {

// What tells one journal from another that took its place: size, time and inode.
QByteArray JournalIdentity(const QString& journal)
{
    // An empty result means that the journal could not be examined, which HandOverUnfinishedCopy
    // treats as no journal.
    struct stat info = {};
    if (::stat(QFile::encodeName(journal).constData(), &info) != 0)
        return {};
    // A file of 120 bytes, changed at second 1000 and nanosecond 5, with inode 42 gives "120
    // 1000.5 42". The nanoseconds are not padded, as the text is only compared for equality.
    return QByteArray::number(qint64(info.st_size)) + ' ' + QByteArray::number(qint64(info.st_mtim.tv_sec)) +
           '.' + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(quint64(info.st_ino));
}

} // namespace

// True means that no copy is pending and the start may go on; false means that it must not. The
// first start that meets a journal records its identity and passes the work to the updater; a
// later start that meets the same journal reports the failure instead of restarting again.
bool TacAppCentre::HandOverUnfinishedCopy()
{
    const QString journal = UpdateJournalPath();
    const QString handedOver = journal + QStringLiteral(".handed-over");
    const QByteArray identity = JournalIdentity(journal);
    if (identity.isEmpty()) {
        // With the journal gone the record has no meaning, and the next journal gets its own
        // attempt.
        QFile::remove(handedOver);
        return true;
    }
    QFile record(handedOver);
    // An equal identity shows that the updater has already been given this very journal and left
    // it in place.
    const bool again = record.open(QIODevice::ReadOnly) && record.readAll() == identity;
    record.close();
    QSaveFile written(handedOver);
    // The record has to be on disk before the restart. If it cannot be written, the error is shown
    // at once, because without it each start would hand the journal over again in an endless
    // circle. QSaveFile replaces the record only on commit, so a half-written one is never read.
    if (again || !written.open(QIODevice::WriteOnly) || written.write(identity) != identity.size() ||
        !written.commit()) {
        ShowErrorMessage(
            QStringLiteral("Kopírování nových souborů programu do složky %1 bylo přerušeno a aktualizační "
                           "program ho nedokázal dokončit ani vrátit.\rProgram nelze spustit, dokud složku "
                           "programu neopravíte: obnovte ji z instalace nebo ze zálohy (vedle souborů "
                           "programu mohou ležet skryté soubory \".jméno.update-old\" s původním obsahem a "
                           "\".jméno.update-new\" s novým), pak smažte soubor %2 a program spusťte znovu.")
                .arg(QDir::toNativeSeparators(d->programPath), QDir::toNativeSeparators(journal)));
        return false;
    }
    // Terminates only if the updater was started; otherwise Restart shows its own message, and the
    // start is still refused.
    Restart(true);
    return false;
}

void TacAppCentre::Restart(bool terminate)
{
    const QString updater = UpdaterPath();
    if (!QFileInfo::exists(updater)) {
        // The message catalogue may give nothing, so a built-in text with the same placeholder
        // stands ready.
        QString text = GetMessage(QStringLiteral("messages.errors.file_not_found"));
        if (text.isEmpty())
            text = QStringLiteral("Nebyl nalezen soubor \"%1\"!");
        ShowErrorMessage(text.arg(QDir::toNativeSeparators(updater)));
        return;
    }
    // Restart mode: the updater waits until this program has ended and starts it again.
    if (!QProcess::startDetached(updater, {QCoreApplication::applicationFilePath(), QStringLiteral("-r")},
                                 d->programPath)) {
        ShowErrorMessage(
            QStringLiteral("Nepodařilo se spustit program %1!").arg(QDir::toNativeSeparators(updater)));
        return;
    }
    // Reached only when the updater runs. With terminate false the caller has to end the program
    // itself, as the updater waits for that.
    if (terminate)
        Terminate();
}
