/*
 * Polls for the active modal window while a test runs and fails the test when an unexpected one
 * outlasts the grace period. A GoogleTest listener starts and stops the polling around each test.
 * The timer fires from whichever event loop is running, including the one a modal window runs
 * itself, and shares the lists kept by WhenModal to tell expected windows from others.
 */
#include "ModalWatchdog.h"

#include "ModalDriver.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace kis::test {

namespace {

std::chrono::milliseconds unexpectedModalGrace{5000};

QString Describe(QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return QStringLiteral("%1 \"%2\" (%3): %4")
        .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(), window->objectName(),
             texts.join(QStringLiteral(" | ")));
}

class Watchdog
{
public:
    Watchdog()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
    }
    void Start()
    {
        m_seen = nullptr;
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }

private:
    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || IsProgressWindow(modal) || pendingModalSteps > 0 || modalsInSteps.contains(modal)) {
            m_seen = nullptr;
            return;
        }
        // A window seen for the first time only starts the clock. With a grace of 5000 ms it is
        // reported at the first check after that, provided it was the active unexpected one at
        // every check between.
        if (modal != m_seen) {
            m_seen = modal;
            m_openFor.start();
            return;
        }
        if (m_openFor.elapsed() < unexpectedModalGrace.count())
            return;
        ADD_FAILURE() << "Unexpected modal window " << Describe(modal).toStdString();
        // Forgetting the window gives it a new grace period if it stays open after being closed
        // here.
        m_seen = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }

    QTimer m_timer;
    // The guarded pointer turns null when the window is destroyed, so a later window at the same
    // address counts as new.
    QPointer<QWidget> m_seen;
    QElapsedTimer m_openFor;
};

class WatchdogListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { m_watchdog.Start(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_watchdog.Stop(); }

    Watchdog m_watchdog;
};

} // namespace

void InstallModalWatchdog()
{
    // The listener list owns what it is given.
    ::testing::UnitTest::GetInstance()->listeners().Append(new WatchdogListener);
}

std::chrono::milliseconds SetUnexpectedModalGrace(std::chrono::milliseconds grace)
{
    return std::exchange(unexpectedModalGrace, grace);
}

} // namespace kis::test
