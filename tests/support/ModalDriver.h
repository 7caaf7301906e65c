#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kis::test {

// Steps that WhenModal has armed and not yet run: while there are any, a modal window is expected.
inline int pendingModalSteps = 0;

// Runs `step` on the next modal window that opens other than `current`, from the event loop
// that the modal window runs. The step may itself arrange for windows it opens.
inline void WhenModal(std::function<void(QWidget*)> step, QWidget* current = nullptr)
{
    auto* timer = new QTimer(qApp);
    const QPointer<QWidget> previous(current);
    ++pendingModalSteps;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step), previous, current] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || (modal == current && previous))
            return;
        timer->stop();
        timer->deleteLater();
        --pendingModalSteps;
        step(modal);
    });
    timer->start(10);
}

template <class T> T* FindChild(QWidget* window, const QString& name)
{
    return window->findChild<T*>(name);
}

} // namespace kis::test
