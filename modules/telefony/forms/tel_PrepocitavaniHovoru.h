#pragma once

#include "repository/forms/rps_MenuForm.h"

#include <QPointer>

#include <map>
#include <memory>

class QCheckBox;
class QTimer;
class TacProgressAction;

namespace kis::fb {
class Transaction;
}

namespace telefony {
class TCalculateThread;
}

// Starts the recalculation of calls on a thread and a connection of its own and shows its steps in
// the application's progress window, polled every five seconds; at the end tells the user how it
// went. Closing the window waits for a running recalculation.
class TTelPrepocitavaniHovoru : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelPrepocitavaniHovoru(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
    ~TTelPrepocitavaniHovoru() override;

    QCheckBox* chbxZmenene() const { return m_zmenene; }
    QTimer* TimerProgress() const { return m_timer; }
    // The running recalculation; none before the start and after the end.
    telefony::TCalculateThread* CalcThread() const { return m_thread.get(); }
    TacProgressAction* ProgressRoot() const;

    // Asks, shows the progress entries and starts the thread.
    void PrepocitatHovory(bool changedOnly);

    QAction* actPrepocitat;

protected:
    void BuildMenu() override;
    void BuildToolbars() override;

private:
    void ThreadStep(int part, bool succeeded);
    void ThreadDone(bool succeeded);
    void TimerProgressTimer();
    void RemoveProgress();

    QCheckBox* m_zmenene = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<telefony::TCalculateThread> m_thread;
    std::unique_ptr<kis::fb::Transaction> m_progressTransaction;
    QPointer<TacProgressAction> m_root;
    std::map<int, QPointer<TacProgressAction>> m_steps;
};
