#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kis::test {

// Steps that WhenModal has armed and not yet run: while there are any, a modal window is expected.
inline int pendingModalSteps = 0;
// The modal windows a step is acting in right now: one may stay open a while for what the step
// started in it (a database built after its OK), and is expected meanwhile.
inline QList<QPointer<QWidget>> modalsInSteps;

// The program's progress window, modal while work the user can stop shows in it: no window a
// step waits for, and no window left unanswered.
inline bool IsProgressWindow(const QWidget* window)
{
    return window && window->objectName() == QLatin1String("frmProgress");
}

// Runs `step` on the next modal window that opens other than `current`, from the event loop
// that the modal window runs. The step may itself arrange for windows it opens.
inline void WhenModal(std::function<void(QWidget*)> step, QWidget* current = nullptr)
{
    auto* timer = new QTimer(qApp);
    const QPointer<QWidget> previous(current);
    ++pendingModalSteps;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step), previous, current] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || IsProgressWindow(modal) || (modal == current && previous))
            return;
        timer->stop();
        timer->deleteLater();
        --pendingModalSteps;
        modalsInSteps.append(modal);
        const auto done = qScopeGuard([modal = QPointer<QWidget>(modal)] {
            modalsInSteps.removeOne(modal);
            modalsInSteps.removeAll(QPointer<QWidget>());
        });
        step(modal);
    });
    timer->start(10);
}

// Runs `step` on the progress window once it shows, from the event loop that runs meanwhile.
inline void WhenProgressShows(std::function<void(QWidget*)> step)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!IsProgressWindow(window) || !window->isVisible())
                continue;
            timer->stop();
            timer->deleteLater();
            step(window);
            return;
        }
    });
    timer->start(10);
}

template <class T> T* FindChild(QWidget* window, const QString& name)
{
    return window->findChild<T*>(name);
}

} // namespace kis::test
