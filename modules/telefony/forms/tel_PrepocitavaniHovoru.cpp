/*
 * Runs the recalculation of calls in the background and mirrors it in the progress window. The
 * action asks the user, creates one progress entry per calculation step, then starts the worker
 * thread and the poll timer. From there two paths update the same entries: the thread's StepDone
 * signal finishes a step, while the timer reads from the database how far the current one has
 * come. CalcDone ends the run: the timer stops, the thread is released, the outcome is reported
 * and the entries are removed. m_thread doubles as the mark of a running calculation, which the
 * timer checks before it starts again.
 */
#include "tel_PrepocitavaniHovoru.h"

#include "tel_u_list.h"

#include "telefony/import/tel_u_calculatethread.h"

#include "repository/controls/rps_SecurityTags.h"
#include "repository/forms/rps_BarManager.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_ProgressManager.h"

#include "fb/Transaction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString RootName = QStringLiteral("Přepočet");
// In milliseconds. The handler stops the timer and starts it again at its end, so the pause is
// counted from the end of one poll to the start of the next.
constexpr int ProgressInterval = 5000;

} // namespace

TTelPrepocitavaniHovoru::TTelPrepocitavaniHovoru(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral(" Přepočet hovorů"));
    SetHelpContext(9140);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.PREPOCET");

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(12, 12, 12, 12);
    m_zmenene = new QCheckBox(QStringLiteral("Přepočítat &změněné *"), ClientArea());
    m_zmenene->setObjectName(QStringLiteral("chbxZmenene"));
    layout->addWidget(m_zmenene);
    auto* note =
        new QLabel(QStringLiteral("* Typ úhrady změněný ručně u hovorů, které nejsou uzavřené v platbě, "
                                  "nahradí přepočet vypočteným typem úhrady."),
                   ClientArea());
    note->setObjectName(QStringLiteral("lblPoznamka"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    actPrepocitat = NewGridAction(this, "actPrepocitat", QStringLiteral("Přepočítat"),
                                  QStringLiteral("Přepočítat"), QStringLiteral("Funkce"));
    connect(actPrepocitat, &QAction::triggered, this, [this] { PrepocitatHovory(m_zmenene->isChecked()); });
    // The button stays hidden; a click on it goes through the action, so both share one path into
    // PrepocitatHovory().
    auto* start = new QPushButton(ClientArea());
    start->setObjectName(QStringLiteral("btnPrepocitat"));
    start->setText(actPrepocitat->iconText());
    start->setVisible(false);
    connect(start, &QPushButton::clicked, actPrepocitat, &QAction::trigger);

    // The timer is only prepared here. PrepocitatHovory() starts it, once the thread is running.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerProgress"));
    m_timer->setInterval(ProgressInterval);
    connect(m_timer, &QTimer::timeout, this, &TTelPrepocitavaniHovoru::TimerProgressTimer);
    resize(460, 220);
}

TTelPrepocitavaniHovoru::~TTelPrepocitavaniHovoru()
{
    // The timer goes first, so that no further poll starts while the window is being taken down.
    m_timer->stop();
    // The run ends before the window goes: its reports must not reach a destroyed window.
    if (m_thread) {
        disconnect(m_thread.get(), nullptr, this, nullptr);
        m_thread.reset();
    }
    RemoveProgress();
}

TacProgressAction* TTelPrepocitavaniHovoru::ProgressRoot() const
{
    return m_root;
}

void TTelPrepocitavaniHovoru::BuildMenu()
{
    TrpsMenuForm::BuildMenu();
    CreateMainMenuSubItem(GetCaption(QStringLiteral("functions")), GetCategory(QStringLiteral("functions")),
                          QStringLiteral("siFunkce"), 1, false);
    CreateMenuItem(actPrepocitat, QStringLiteral("siFunkce"), -1, false);
}

void TTelPrepocitavaniHovoru::BuildToolbars()
{
    TrpsMenuForm::BuildToolbars();
    // The caption carries the menu's mnemonic mark, which the bar's name must not have. The same
    // string then names the bar for its button, so both calls have to use this stripped text.
    const QString bar = GetCaption(QStringLiteral("functions")).remove(u'&');
    CreateToolBar(bar, dsTop, 1, 0, false, true);
    CreateToolBarButton(actPrepocitat, bar, -1, false);
}

void TTelPrepocitavaniHovoru::PrepocitatHovory(bool changedOnly)
{
    if (acMessageDlg(
            GetMessage(QStringLiteral("messages.modules.telefony.confirmations.confirm_calculation_calls")),
            mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    // A non-null base implies a non-null AppCentre, which is why the code after the check on base
    // uses AppCentre without testing it again.
    TacDatabase* base = AppCentre ? AppCentre->BaseDatabase() : nullptr;
    try {
        if (!base)
            throw EacException(
                GetMessage(QStringLiteral("messages.modules.telefony.errors.error_calculation_calls")));
        if (TacProgressManager* manager = AppCentre->ProgressManager()) {
            // The entries exist before the thread starts, so the first StepDone already finds its
            // step in m_steps. Without a progress manager the map stays empty and the calculation
            // runs all the same, just without a display.
            m_root = manager->AddAction(nullptr);
            m_root->SetProgressName(RootName);
            m_root->SetCaption(RootName);
            m_root->SetProgressMode(TacProgressMode());
            for (const telefony::TTelCalculationStep& step : telefony::CalculationSteps) {
                TacProgressAction* entry = manager->AddAction(m_root);
                entry->SetProgressName(QString::fromUtf8(step.ProgressName));
                entry->SetCaption(QString::fromUtf8(step.ProgressName));
                entry->SetProgressText(QString());
                // A step begins as text alone; the timer switches it to a bar once the database
                // reports progress for it.
                entry->SetProgressMode(pmText);
                m_steps[step.Part] = entry;
                entry->Show();
            }
            m_root->Show();
        }
        // The thread is given the connection's parameters and not the connection itself, so it can
        // open its own and leave the application's to the window.
        m_thread = std::make_unique<telefony::TCalculateThread>(
            changedOnly, static_cast<const kis::fb::Attachment&>(*base).Params());
        // Queued delivery makes the slots run in the window's thread, where widgets and progress
        // entries may be touched. Connecting before start() means that no early signal is lost.
        connect(m_thread.get(), &telefony::TCalculateThread::StepDone, this,
                &TTelPrepocitavaniHovoru::ThreadStep, Qt::QueuedConnection);
        connect(m_thread.get(), &telefony::TCalculateThread::CalcDone, this,
                &TTelPrepocitavaniHovoru::ThreadDone, Qt::QueuedConnection);
        m_thread->start();
        m_timer->start();
    } catch (const std::exception& error) {
        // Puts the window back to its state before the start, so a failed start leaves neither a
        // running timer nor orphaned entries and the user can try again.
        m_timer->stop();
        m_thread.reset();
        RemoveProgress();
        if (AppCentre)
            AppCentre->AppException(this, error);
    }
}

void TTelPrepocitavaniHovoru::ThreadStep(int part, bool succeeded)
{
    // find() is used instead of the index operator so that an unknown step adds nothing to the
    // map. The pointer can also be null, because QPointer clears itself when the progress entry is
    // destroyed elsewhere.
    const auto found = m_steps.find(part);
    if (found == m_steps.end() || !found->second)
        return;
    TacProgressAction* entry = found->second;
    // Fills the bar completely, 100 of 100, whatever record count the last poll had set. A short
    // step may end before any poll has seen it.
    entry->SetMax(100);
    entry->SetPosition(100);
    if (succeeded)
        entry->SetCompleted(true);
    else
        entry->SetError(true);
    if (entry->ProgressMode() & pmProgress)
        entry->SetProgressMode(TacProgressMode());
    entry->SetProgressText(QString());
}

void TTelPrepocitavaniHovoru::ThreadDone(bool succeeded)
{
    m_timer->stop();
    // The root is completed after a failed run too; success or failure is told by the message
    // below.
    if (m_root)
        m_root->SetCompleted(true);
    // The thread has ended: what it kept is read before it goes.
    const std::optional<telefony::TTelCalculationFailure> failure =
        m_thread ? m_thread->Failure() : std::nullopt;
    // The thread is released before any message box opens. The box runs its own event loop, and by
    // then m_thread must already be empty so that nothing takes the calculation for a running one.
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
    if (succeeded) {
        acMessageDlg(
            GetMessage(QStringLiteral("messages.modules.telefony.confirmations.complete_calculation_calls")),
            mtConfirmation, {mbOK}, 0);
    } else if (AppCentre) {
        // A failure kept by the thread names its own message; otherwise the general one is used.
        // Details, if there are some, follow on a new line.
        const QString key = failure
                                ? failure->MessageKey()
                                : QStringLiteral("messages.modules.telefony.errors.error_calculation_calls");
        QString text = GetMessage(key);
        if (failure && !failure->Message.isEmpty())
            text += u'\n' + failure->Message;
        AppCentre->AppException(this, EacException(text));
    }
    // Comes after the message, so the finished steps stay visible until the user has answered it.
    RemoveProgress();
}

void TTelPrepocitavaniHovoru::TimerProgressTimer()
{
    // Stopped for the length of the poll, since processEvents() below could otherwise let a second
    // timeout enter this method while the first is still at work.
    m_timer->stop();
    try {
        TacDatabase* base = AppCentre ? AppCentre->BaseDatabase() : nullptr;
        if (base) {
            // Created at the first poll and kept for the later ones. In Firebird, read_committed
            // lets the same transaction see what others have committed since the last poll, and
            // rec_version with nowait reads the last committed version without waiting for a
            // writer.
            if (!m_progressTransaction)
                m_progressTransaction = std::make_unique<kis::fb::Transaction>(
                    *base, QStringList{QStringLiteral("read"), QStringLiteral("nowait"),
                                       QStringLiteral("read_committed"), QStringLiteral("rec_version")});
            const std::optional<telefony::TTelCalculationProgress> progress =
                telefony::ReadCalculationProgress(*base, *m_progressTransaction);
            if (progress) {
                const auto found = m_steps.find(progress->Step);
                // A step that is already completed is left alone: a poll may still report it after
                // StepDone has closed its bar, and would otherwise set it back. With 200 records
                // of which 50 are done, the bar gets maximum 200 and position 50.
                if (found != m_steps.end() && found->second && !found->second->Completed()) {
                    found->second->SetProgressMode(pmProgress);
                    found->second->SetMax(progress->RecordsCount);
                    found->second->SetPosition(progress->ActualRecord);
                }
            }
        }
        // May deliver a queued CalcDone right here, so ThreadDone() can run inside this call and
        // release the thread.
        QCoreApplication::processEvents();
    } catch (const std::exception& error) {
        // A failed poll is only logged. It costs one update of the display and does not disturb
        // the calculation.
        if (Logger())
            Logger()->Writeln(QString::fromLocal8Bit(error.what()) + QStringLiteral("; object:") +
                              objectName());
    }
    // Tested after processEvents(), so a run that ended during the poll does not set the timer
    // going again.
    if (m_thread)
        m_timer->start();
}

void TTelPrepocitavaniHovoru::RemoveProgress()
{
    // Can be called repeatedly and without a run: a root that is gone or has no manager is
    // skipped. Once the map is cleared, a late ThreadStep() finds no entry and returns.
    if (m_root && m_root->Manager())
        m_root->Manager()->RemoveAction(m_root);
    m_root = nullptr;
    m_steps.clear();
}
